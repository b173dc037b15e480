/*
 * Runs the send dialog's operations against devices. RunSendPlan hands each plan run to
 * ConfigureUnit or ClearUnitFlash. Both build an opener for the unit's road with UnitOpener and do
 * their work inside RunOnOpenedClient, then report a failed open from the returned
 * DeviceOperationResult. ConfigureOpenUnit writes the temperature units and the watchdog time,
 * then runs each feature step through one TlvSendContext, and ends the unit with a FAILED line, a
 * Complete line, or no line at all when stopped. StoreToFlash turns the connection-loss latch off
 * before the store and restart sequence.
 */
#include "send/engine/TlvSendEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/DeviceOperation.h"
#include "memmap/client/DeviceSequences.h"
#include "send/engine/SendText.h"
#include "send/engine/SendUnitKinds.h"

namespace {

// Puts the device error text into a std::string whose c_str can be passed to SendText.
std::string ErrorText(int result) {
    std::string text;
    FormatDeviceErrorText(result, &text);
    return text;
}

// How the client opens on the unit's road, with the power-up clear on; the display name is the
// unit's name for serial units and the address otherwise. Empty when a serial unit has no
// stored connection (the line is written).
std::optional<DeviceOpener> UnitOpener(const TlvSendUnitSnapshot& unit, const std::string& address, int port,
                                       int timeoutMs, TlvSendEnvironment& env, std::string& displayName) {
    if (SendUnitKinds::IsSerial(*unit.unit)) {
        displayName = std::string(unit.unit->GetName().view());
        // The bold line is the only report for this unit; the caller returns on the empty result.
        if (!unit.hasConnection) {
            env.log.BoldLine(SendText("No device connection for Device: %s", displayName.c_str()));
            return std::nullopt;
        }
        // A stored connection without a route yields an opener that always reports
        // kMemMapNotConnected. The open then fails, and the caller writes its "Could not open"
        // line.
        if (!unit.connectionRoute) return DeviceOpener([](TlvFrellIoMemMap&) { return kMemMapNotConnected; });
        // The route and its time-out are copied into the opener, which uses the connection's own
        // time-out rather than the dialog's. env is captured by reference, so the opener must not
        // outlive it.
        return DeviceOpener([&env, route = *unit.connectionRoute, routeTimeoutMs = unit.connectionTimeoutMs](
                                TlvFrellIoMemMap& client) {
            return OpenDeviceRoute(env.access, env.ui, client, route, routeTimeoutMs, true, false);
        });
    }
    displayName = address;
    // Non-serial units open at the run's address and port with the dialog's time-out.
    return EthernetOpener(env.access, &env.ui, address, port, timeoutMs, true);
}

// Watchdog milliseconds, a fraction of one cut off; empty for a time that no 32-bit word holds.
// A float holds few decimal fractions exactly: 0.29 s is 0.28999999 s, and cutting its
// 289.99999 ms would write 289. A product within the float's own error of a whole number is
// that number.
std::optional<std::uint32_t> WatchdogMs(const TlvIoUnit& unit) {
    // A disabled watchdog writes a time of 0.
    if (!unit.GetWatchdogEnabled()) return 0u;
    const double ms = static_cast<double>(unit.GetWatchdogSeconds()) * 1000.0;
    // A NaN or negative time yields no value, which ConfigureOpenUnit reports as a Watchdog
    // failure without sending a request.
    if (std::isnan(ms) || ms < 0.0) return std::nullopt;
    const double whole = std::nearbyint(ms);
    // Example: 0.29 s as a float gives 289.99999165 ms. nearbyint gives 290, and the gap of about
    // 8.3e-6 is within 290 × 1.19e-7 ≈ 3.5e-5, so 290 is written. A 1.5 ms product is 0.5 from its
    // nearest whole number, so floor gives 1.
    const double cut = std::fabs(ms - whole) <= ms * std::numeric_limits<float>::epsilon() ? whole : std::floor(ms);
    // Above the largest 32-bit unsigned value no word can hold the time.
    if (cut > 4294967295.0) return std::nullopt;
    return static_cast<std::uint32_t>(cut);
}

void StoreToFlash(TlvSendContext& ctx, const TlvSendOptions& options) {
    TlvFrellIoMemMap& client = ctx.Client();
    // Nothing turns the latch back on, so it stays off for the rest of this unit's context.
    ctx.DisarmLatch();
    ctx.Log().BeginPending("  Saving configuration to flash...");
    // The store and restart wait FlashTimeoutMs, not the dialog's request time-out.
    client.SetTimeout(FlashTimeoutMs(options.timeoutMs));
    // The writes are done: the sequence starts with the store.
    WriteStoreRestartSetup setup;
    // The restart step runs only when the option asks for it; the callback handles both steps.
    setup.restart = options.restart;
    WriteStoreRestart(
        client, {}, platform::RealClock(), {},
        [&](SequenceStep step, int code) {
            if (step == SequenceStep::Store) {
                // A failed store replaces the pending text with its failure line and counts one
                // failure. A successful store and a successful restart count nothing.
                if (code != kMemMapSuccess) {
                    ctx.Log().EndPending(SendText("    Save to flash - Operation Failed! (%s)", ErrorText(code).c_str()),
                                         true);
                    ctx.AddFailures(1);
                } else {
                    ctx.Log().EndPending("  Configuration saved to flash", false);
                }
            } else if (step == SequenceStep::Restart) {
                if (code == kMemMapSuccess)
                    ctx.Note("  Device Restarted");
                else
                    ctx.BoldFailure(SendText("    Restart Device - Operation Failed! (%s)", ErrorText(code).c_str()));
            }
        },
        setup);
}

// The unit's configuration on an open client.
void ConfigureOpenUnit(const TlvSendSnapshot& snapshot, const TlvSendUnitSnapshot& unit, const std::string& name,
                       const TlvSendOptions& options, TlvSendEnvironment& env, TlvFrellIoMemMap4096& client) {
    env.log.Line(SendText("Configuring Device: %s", name.c_str()));
    // A negative time-out is raised to 0 before the unsigned cast; for example, -5 becomes 0.
    client.SetTimeout(static_cast<std::uint32_t>(std::max(0, options.timeoutMs)));

    // A fresh context for each unit, so the failure count and the latch start anew per unit.
    TlvSendContext ctx(client, env.log, options, unit, snapshot, env.stopRequested);
    const TlvIoUnit& model = *unit.unit;
    if (SendUnitKinds::HasTemperatureUnits(model)) {
        const int r = ctx.Check(client.WriteTemperatureUnits(static_cast<std::uint32_t>(SendUnitKinds::TemperatureUnitsFlag(model))));
        // When the write lost the connection, Check has already latched it and ShouldStop is true,
        // so no Temperature line is written; the FAILED line reports the unit instead.
        if (r != kMemMapSuccess && !ctx.ShouldStop()) ctx.Failure("    Could not configure Temperature.");
    }
    if (!ctx.ShouldStop()) {
        const std::optional<std::uint32_t> ms = WatchdogMs(model);
        // A watchdog time that cannot be represented sends nothing and is reported like a failed
        // write.
        const int r = ms ? ctx.Check(client.WriteWatchdogTime(*ms)) : kMemMapIndexOutOfRange;
        if (r != kMemMapSuccess && !ctx.ShouldStop()) ctx.Failure("    Could not configure Watchdog.");
    }
    for (const SendFeatureStep& step : env.steps) {
        // Checked before each step, so a loss or a stop ends the walk. Steps with no send function
        // are passed over.
        if (ctx.ShouldStop()) break;
        if (step.send) step.send(ctx);
    }

    // A lost unit gets no flash store and no Complete line; its failure count is not shown.
    if (ctx.Lost()) {
        env.log.BoldLine(SendText("Device: %s FAILED - communication lost (%s)", name.c_str(),
                                  ErrorText(ctx.LostResult()).c_str()));
        return;
    }
    // A closing dialog: the unit ends where it stands, without a flash store.
    if (ctx.StopRequested()) return;
    // The failures counted below include any from the store and the restart.
    if (options.saveToFlash) StoreToFlash(ctx, options);

    const int failures = ctx.Failures();
    // Example: 1 failure gives "Complete - 1 failure", 3 give "Complete - 3 failures".
    if (failures == 0)
        env.log.Line(SendText("Device: %s Complete", name.c_str()));
    else
        env.log.BoldLine(SendText("Device: %s Complete - %d %s", name.c_str(), failures,
                                  failures == 1 ? "failure" : "failures"));
}

}  // namespace

namespace {

// The road's own reason for a failed open (a serial port's device and the system's words).
std::string OpenProblemSuffix(const DeviceOperationResult& trip) {
    // An empty reason adds nothing to the line.
    return trip.openProblem.empty() ? std::string() : " - " + trip.openProblem;
}

}  // namespace

std::uint32_t FlashTimeoutMs(int timeoutMs) {
    // The product is computed in 64 bits, so tripling a large int cannot overflow. Examples: -5
    // and 2000 both give 10000; 5000 gives 15000; the upper bound caps the product at the largest
    // 32-bit value.
    const std::int64_t tripled = 3 * static_cast<std::int64_t>(std::max(0, timeoutMs));
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(tripled, 10000, 0xFFFFFFFF));
}

void ConfigureUnit(const TlvSendSnapshot& snapshot, const TlvSendUnitSnapshot& unit, const std::string& address,
                   int port, const TlvSendOptions& options, TlvSendEnvironment& env) {
    std::string name;
    const std::optional<DeviceOpener> open = UnitOpener(unit, address, port, options.timeoutMs, env, name);
    // UnitOpener has already written the line for a serial unit with no connection.
    if (!open) return;
    const DeviceOperationResult trip = RunOnOpenedClient<TlvFrellIoMemMap4096>(
        *open, [&](TlvFrellIoMemMap4096& client) { ConfigureOpenUnit(snapshot, unit, name, options, env, client); });
    // The name was set by UnitOpener before the open; this line also carries the open's result
    // code.
    if (!trip.opened)
        env.log.BoldLine(SendText("Could not open Device: %s  (%d)", name.c_str(), trip.code) + OpenProblemSuffix(trip));
}

void ClearUnitFlash(const TlvSendUnitSnapshot& unit, const std::string& address, int port,
                    const TlvSendOptions& options, TlvSendEnvironment& env) {
    std::string name;
    const std::optional<DeviceOpener> open = UnitOpener(unit, address, port, options.timeoutMs, env, name);
    if (!open) return;
    const DeviceOperationResult trip = RunOnOpenedClient(*open, [&](TlvFrellIoMemMap& client) {
        client.SetTimeout(static_cast<std::uint32_t>(std::max(0, options.timeoutMs)));
        // Clearing flash sends one command with no context, latch or failure count; the result is
        // only a report line.
        if (client.SendCommand(DeviceCommand::ClearFlash) == kMemMapSuccess)
            env.log.Line(SendText("Flash cleared on Device: %s", name.c_str()));
        else
            env.log.BoldLine(SendText("Clear Flash on Device: %s - Operation Failed!", name.c_str()));
    });
    // Unlike ConfigureUnit's open line, this one carries no result code.
    if (!trip.opened) env.log.BoldLine(SendText("Could not open Device: %s", name.c_str()) + OpenProblemSuffix(trip));
}

void RunSendPlan(const TlvSendSnapshot& snapshot, std::span<const SendPlanEntry> plan, SendOperation operation,
                 const TlvSendOptions& options, TlvSendEnvironment& env) {
    for (const SendPlanEntry& entry : plan) {
        // Checked before and after each run, so a stop during a unit skips that unit's empty line
        // and every later run.
        if (env.stopRequested && env.stopRequested()) return;
        const TlvSendUnitSnapshot* unit = snapshot.Unit(entry.unitId);
        // A unit missing from the snapshot also loses its empty line, since the continue comes
        // first.
        if (!unit) continue;
        if (operation == SendOperation::Configure)
            ConfigureUnit(snapshot, *unit, entry.address, entry.port, options, env);
        else
            ClearUnitFlash(*unit, entry.address, entry.port, options, env);
        if (env.stopRequested && env.stopRequested()) return;
        if (entry.emptyLineAfter) env.log.Line("");
    }
}
