#pragma once
// The operations behind the send dialog's buttons, as synchronous core functions that the
// dialog runs as one job on its worker thread: configuring a unit (temperature units,
// communication watchdog, every feature sender in order, optionally storing the configuration
// in flash and restarting the device) and erasing the configuration stored in a unit's flash.
// All outcomes are report lines; nothing is retried; the tag database is read only through the
// snapshot taken before the job.

#include <functional>
#include <span>
#include <string>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/UiHooks.h"
#include "send/engine/SendFeatureSteps.h"
#include "send/engine/SendPlan.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendLog.h"
#include "send/engine/TlvSendSnapshot.h"

enum class SendOperation { Configure = 0, ClearFlash = 1 };

// What a send runs with besides the snapshot and the options.
struct TlvSendEnvironment {
    const DeviceAccessSettings& access;
    platform::UiHooks& ui;  // the opener's busy cursor; from a worker it posts
    TlvSendLog& log;
    std::function<bool()> stopRequested = {};
    std::span<const SendFeatureStep> steps = SendFeatureSteps();
};

// Flash store and restart wait 3 x the time-out, never less than 10000 ms.
std::uint32_t FlashTimeoutMs(int timeoutMs);

void ConfigureUnit(const TlvSendSnapshot& snapshot, const TlvSendUnitSnapshot& unit, const std::string& address,
                   int port, const TlvSendOptions& options, TlvSendEnvironment& env);
void ClearUnitFlash(const TlvSendUnitSnapshot& unit, const std::string& address, int port,
                    const TlvSendOptions& options, TlvSendEnvironment& env);

// Every run of the plan in order, with the empty lines it asks for; units missing from the
// snapshot are skipped silently; a stop request ends the walk.
void RunSendPlan(const TlvSendSnapshot& snapshot, std::span<const SendPlanEntry> plan, SendOperation operation,
                 const TlvSendOptions& options, TlvSendEnvironment& env);
