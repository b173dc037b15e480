// One unit's send against the device simulator: the requests it makes and the report it writes.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "send/SendTestSupport.h"
#include "send/engine/RecordingSendLog.h"
#include "send/engine/TlvSendEngine.h"
#include "sim/ScratchPadBehaviour.h"
#include "storage/TagDatabaseReader.h"
#include "support/RecordingUiHooks.h"
#include "support/SimulatorClient.h"

namespace {

using namespace sendtest;
using devsim::DeviceSimulator;

// Values seen on the command word below: 3 stores to flash, 5 restarts the device and 4 clears
// flash.
constexpr std::uint32_t kCommandWord = 0xF0380000;
constexpr std::uint32_t kTemperatureWord = 0xF0380008;
constexpr std::uint32_t kWatchdogWord = 0xF0380010;
constexpr std::uint32_t kTestValues = 0xF0D81000;  // scratch-pad integers

// A feature step of the tests: writes ten values, one request each, ending at a lost
// connection, and reports how many were written.
void WriteTenValues(TlvSendContext& ctx) {
    int good = 0;
    for (std::uint32_t i = 0; i < 10; ++i) {
        const int r = ctx.Check(ctx.Client().WriteQuadlet(kTestValues + 4 * i, i));
        // Checked before counting, so a lost connection leaves the step with neither the note nor
        // the count line.
        if (ctx.ShouldStop()) return;
        if (r == kMemMapSuccess) ++good;
    }
    // Note lines are not failures; the count line's shortfall from 10 is what the complete line
    // counts.
    ctx.Note("  Note: values are test values.");
    ctx.CountLine("  %d of %d test values written.", good, 10);
}
// The second step has no sender, and the send passes over it without a line.
constexpr std::array<SendFeatureStep, 2> kTestSteps{{{1, "test values", &WriteTenValues}, {2, "no sender yet", nullptr}}};

// Global so that a captureless stop callback can read it; it outlives each test and has to be
// reset before use.
std::atomic<bool> g_stopAfterStep{false};
void RequestStop(TlvSendContext&) { g_stopAfterStep = true; }
constexpr std::array<SendFeatureStep, 2> kStoppingSteps{{{1, "stop", &RequestStop}, {2, "test values", &WriteTenValues}}};

// Each test stores units pointed at simulators, snapshots them and runs the send plan, then
// inspects the recorded log and the simulators' requests.
class SendEngineTest : public ::testing::Test {
protected:
    void SetUp() override { options.timeoutMs = 500; }

    template <typename U = TlvDigitalAnalogIoUnit>
    int AddUnit(const char* name, std::uint64_t type, const DeviceSimulator* device,
                void (*adjust)(TlvIoUnit&) = nullptr) {
        const bool serial = type == kSerialType;
        auto unit = db.AddUnit<U>(name, type, serial ? 1 : 8, serial ? "5" : "127.0.0.1");
        if (device) {
            const bool udp = access.socketType == DeviceAccessSettings::kSocketDatagram;
            unit->SetIpPort(udp ? device->UdpPort() : device->TcpPort());
        }
        if (adjust) adjust(*unit);
        db.data.UpdateItem(unit.get());
        return unit->GetId();
    }

    // Uses the unit walk, with no selected addresses, and the program's step table unless other
    // steps are given; the stop callback, when set, goes into the environment.
    void Send(std::vector<int> units, SendOperation operation = SendOperation::Configure,
              std::span<const SendFeatureStep> steps = SendFeatureSteps(), std::function<bool()> stop = {}) {
        const auto plan = BuildSendPlan(db.storage, units, {});
        const TlvSendSnapshot snapshot = TakeSendSnapshot(db.storage, access, plan);
        TlvSendEnvironment env{access, ui, log, std::move(stop), steps};
        RunSendPlan(snapshot, plan, operation, options, env);
    }

    storagetest::OpenDatabase db;
    DeviceAccessSettings access;
    testsupport::RecordingUiHooks ui;
    RecordingSendLog log;
    TlvSendOptions options;
};

// --- temperature units and watchdog ------------------------------------------------------

struct UnitCase {
    const char* name;
    std::uint64_t type;
    bool watchdogEnabled;
    float watchdogSeconds;
    std::vector<std::uint32_t> temperature;  // values written to the temperature word
    std::vector<std::uint32_t> watchdog;     // values written to the watchdog word
    bool watchdogFails;
};

TEST_F(SendEngineTest, TemperatureUnitsOnlyForItsKindsAndWatchdogMillisecondsWithinOneWord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Mixed units write 1 and analog units 0 to the temperature word, digital units nothing;
    // 0.0015 s is 1.5 ms, written as 1; 0.29f is just under 0.29, yet 290 is expected where
    // truncating it times 1000 would give 289; a disabled watchdog writes 0, while NaN, negative
    // seconds and 5e6 s (5e9 ms) write nothing and cost one failure.
    const std::vector<UnitCase> cases{
        {"mixed, Fahrenheit, 2.5 s", kMixedType, true, 2.5f, {1}, {2500}, false},
        {"analog, Celsius, 1.5 ms truncated", kAnalogType, true, 0.0015f, {0}, {1}, false},
        {"digital, 0.29 s (a float just below) is 290 ms", kDigitalType, true, 0.29f, {}, {290}, false},
        {"digital, watchdog off", kDigitalType, false, 2.5f, {}, {0}, false},
        {"digital, NaN seconds", kDigitalType, true, nan, {}, {}, true},
        {"digital, negative seconds", kDigitalType, true, -1.0f, {}, {}, true},
        {"digital, beyond 4294967295 ms", kDigitalType, true, 5e6f, {}, {}, true},
    };
    // Without flash the log ends at the complete line and no command is written.
    options.saveToFlash = false;
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator per case, so its requests belong to this case alone.
        Device device;
        int id = 0;
        if (c.type == kAnalogType)
            id = AddUnit<TlvAnalogIoUnit>(c.name, c.type, &device.sim);
        else if (c.type == kDigitalType)
            id = AddUnit<TlvDigitalIoUnit>(c.name, c.type, &device.sim);
        else
            id = AddUnit(c.name, c.type, &device.sim);
        std::unique_ptr<TlvSelkinItem> item;
        db.data.GetItemById(item, id, TlvModelMasks::kIoUnits);
        // The watchdog settings go through the stored unit seen as a TlvIoUnit and are saved so
        // the snapshot takes them.
        auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        unit->SetWatchdogEnabled(c.watchdogEnabled);
        unit->SetWatchdogSeconds(c.watchdogSeconds);
        db.data.UpdateItem(unit.get());

        // Only this case's text is compared.
        log.Clear();
        Send({id});
        EXPECT_EQ(WrittenQuadlets(device.sim, kTemperatureWord), c.temperature);
        EXPECT_EQ(WrittenQuadlets(device.sim, kWatchdogWord), c.watchdog);
        EXPECT_EQ(log.Text(), c.watchdogFails ? "Configuring Device: 127.0.0.1\r\n"
                                                "    Could not configure Watchdog.\r\n"
                                                "Device: 127.0.0.1 Complete - 1 failure\r\n\r\n"
                                              : "Configuring Device: 127.0.0.1\r\n"
                                                "Device: 127.0.0.1 Complete\r\n\r\n");
    }
}

// --- flash store and restart ---------------------------------------------------------------

struct FlashCase {
    const char* name;
    bool saveToFlash;
    bool restart;
    std::uint8_t failValue;  // the command value the device refuses (0: none)
    // The values written to the command word, in order.
    std::vector<std::uint32_t> commands;
    // The expected end of the log; nullptr skips that check.
    const char* tail;
    // The lines logged in bold.
    std::vector<std::string> bold;
};

TEST_F(SendEngineTest, FlashStoreAndRestartFollowTheOptionsAndStopAtARefusedCommand) {
    const std::string error = ErrorText(MemMapDeviceError(devsim::kRcodeUndefinedError));
    const std::string saveFailed = "    Save to flash - Operation Failed! (" + error + ")";
    const std::string restartFailed = "    Restart Device - Operation Failed! (" + error + ")";
    // Without flash no restart is sent even when ticked; a refused store sends no restart; each
    // refusal gives a bold failure line and a bold complete line with one failure.
    const std::vector<FlashCase> cases{
        {"flash off, restart ticked", false, true, 0, {}, "Device: 127.0.0.1 Complete\r\n\r\n", {}},
        {"flash only", true, false, 0, {3}, "  Configuration saved to flash\r\nDevice: 127.0.0.1 Complete\r\n\r\n", {}},
        {"flash and restart", true, true, 0, {3, 5},
         "  Configuration saved to flash\r\n  Device Restarted\r\nDevice: 127.0.0.1 Complete\r\n\r\n", {}},
        {"flash refused", true, true, 3, {3}, nullptr, {saveFailed, "Device: 127.0.0.1 Complete - 1 failure"}},
        {"restart refused", true, true, 5, {3, 5}, nullptr, {restartFailed, "Device: 127.0.0.1 Complete - 1 failure"}},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        if (c.failValue) {
            const std::uint8_t refused = c.failValue;
            device.sim.OnWrite(kCommandWord, kCommandWord, [refused](DeviceSimulator&, const devsim::HookCall& call) {
                // Refuses only 4-byte writes whose last byte, the low byte of a big-endian word,
                // is the refused command; any other write gets 0 and is accepted.
                return call.data.size() == 4 && call.data[3] == refused ? devsim::kRcodeUndefinedError : std::uint8_t{0};
            });
        }
        const int id = AddUnit<TlvDigitalIoUnit>(c.name, kDigitalType, &device.sim);
        options.saveToFlash = c.saveToFlash;
        options.restart = c.restart;
        log.Clear();
        Send({id});
        EXPECT_EQ(WrittenQuadlets(device.sim, kCommandWord), c.commands);
        if (c.tail) {
            EXPECT_TRUE(log.Text().ends_with(c.tail)) << log.Text();
        }
        EXPECT_EQ(log.BoldLines(), c.bold);
    }
}

TEST_F(SendEngineTest, FlashTimeoutIsThreeTimesTheTimeoutButAtLeastTenSeconds) {
    // The flash time-out is the larger of three times the time-out and 10000 ms: 2000 gives 6000,
    // raised to 10000, while 5000 gives 15000.
    const std::vector<std::pair<int, std::uint32_t>> cases{{0, 10000}, {2000, 10000}, {5000, 15000}, {10000000, 30000000}};
    for (const auto& [timeout, flash] : cases) EXPECT_EQ(FlashTimeoutMs(timeout), flash) << timeout;

    // A flash store answered after twice the request time-out still succeeds.
    Device device;
    options.timeoutMs = 200;
    // Only command-word writes are delayed, 400 ms against a 200 ms time-out; the flash store
    // waits by the longer flash time-out and so gets its answer.
    device.sim.AddFault({.kind = devsim::FaultKind::Delay, .onlyKind = devsim::RequestKind::Write, .first = kCommandWord,
                         .last = kCommandWord, .delayMs = 400});
    Send({AddUnit<TlvDigitalIoUnit>("slow flash", kDigitalType, &device.sim)});
    EXPECT_EQ(log.Text(), "Configuring Device: 127.0.0.1\r\n  Configuration saved to flash\r\nDevice: 127.0.0.1 Complete\r\n\r\n");
}

// --- opening -------------------------------------------------------------------------------

TEST_F(SendEngineTest, UnitsThatCannotBeOpenedGetOneLineAndNoCompleteLine) {
    Device refused;
    refused.sim.SetQuadlet(0xF0300020, 0x101);  // a unit type this program must not manage
    const int a = AddUnit<TlvDigitalIoUnit>("A", kDigitalType, &refused.sim);
    const int s = AddUnit<TlvDigitalIoUnit>("S", kSerialType, nullptr);
    Send({a, s});
    Send({a, s}, SendOperation::ClearFlash);
    // Each failed open is one line and a blank line with no complete line; Configure adds the
    // result code in brackets, ClearFlash does not, and the serial unit has no stored connection
    // at all.
    EXPECT_EQ(log.Text(),
              "Could not open Device: 127.0.0.1  (-26)\r\n\r\n"
              "No device connection for Device: S\r\n\r\n"
              "Could not open Device: 127.0.0.1\r\n\r\n"
              "No device connection for Device: S\r\n\r\n");
    // Nothing reached the command word.
    EXPECT_TRUE(WrittenQuadlets(refused.sim, kCommandWord).empty());
}

TEST_F(SendEngineTest, ASerialPortThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    const int s = AddUnit<TlvDigitalIoUnit>("S", kSerialType, nullptr);
    db.storage.Connections().Add(std::make_unique<TlvSerialConnection>("S", 200, 5, 2, 76800));
    // Index 2, the connection's fourth argument, maps to a path that does not exist, so opening
    // fails with the system's reason.
    access.serialDevices[2] = "/dev/ttyNoSuchUsb0";
    Send({s});
    Send({s}, SendOperation::ClearFlash);
    // Both operations name the path and the system's reason; only Configure carries the result
    // code.
    EXPECT_EQ(log.Text(),
              "Could not open Device: S  (-9) - The serial port /dev/ttyNoSuchUsb0 cannot be opened: No such file or "
              "directory\r\n\r\n"
              "Could not open Device: S - The serial port /dev/ttyNoSuchUsb0 cannot be opened: No such file or "
              "directory\r\n\r\n");
}

TEST_F(SendEngineTest, ClearFlashSendsCommandFourAndReportsTheOutcome) {
    Device good, bad;
    // Every command-word write to this simulator is refused.
    bad.sim.SetWriteRcode(kCommandWord, kCommandWord, devsim::kRcodeUndefinedError);
    Send({AddUnit<TlvDigitalIoUnit>("G", kDigitalType, &good.sim)}, SendOperation::ClearFlash);
    Send({AddUnit<TlvDigitalIoUnit>("B", kDigitalType, &bad.sim)}, SendOperation::ClearFlash);
    EXPECT_EQ(WrittenQuadlets(good.sim, kCommandWord), std::vector<std::uint32_t>{4});
    // The failed clear carries no error text, unlike the refused flash store and restart.
    EXPECT_EQ(log.Text(), "Flash cleared on Device: 127.0.0.1\r\n\r\nClear Flash on Device: 127.0.0.1 - Operation Failed!\r\n\r\n");
}

// --- failures and connection loss ----------------------------------------------------------

TEST_F(SendEngineTest, CompleteLineCountsFailureLinesAndTheShortfallOfCountLines) {
    Device device;
    // The refused watchdog write is one failure, and the refused test values at index 2 and 3 are
    // two more.
    device.sim.SetWriteRcode(kWatchdogWord, kWatchdogWord, devsim::kRcodeUndefinedError);
    device.sim.SetWriteRcode(kTestValues + 8, kTestValues + 12, devsim::kRcodeUnsupportedArea);
    options.saveToFlash = false;
    Send({AddUnit<TlvDigitalIoUnit>("A", kDigitalType, &device.sim)}, SendOperation::Configure, kTestSteps);
    // 1 watchdog failure plus the 10 - 8 shortfall makes 3; the note adds none, and the step with
    // no sender adds no line.
    EXPECT_EQ(log.Text(),
              "Configuring Device: 127.0.0.1\r\n"
              "    Could not configure Watchdog.\r\n"
              "  Note: values are test values.\r\n"
              "  8 of 10 test values written.\r\n"
              "Device: 127.0.0.1 Complete - 3 failures\r\n\r\n");
    // Only the complete line is bold here; the watchdog line is not.
    EXPECT_EQ(log.BoldLines(), std::vector<std::string>{"Device: 127.0.0.1 Complete - 3 failures"});
}

// Runs the dead-unit case over both stream and datagram sockets.
class DeadUnitTest : public SendEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeadUnitTest, ADeadUnitCostsOneRequestBeyondTheLastAnswerAndTheNextUnitIsSentFully) {
    access.socketType = GetParam();
    options.timeoutMs = 300;
    Device dead, alive;
    const int a = AddUnit("Dead", kMixedType, &dead.sim);
    const int b = AddUnit("Alive", kMixedType, &alive.sim);
    // Open (unit type, power-up flag), temperature, watchdog and two values answer; then silence.
    constexpr std::size_t kAnswered = 6;
    dead.sim.StopAnsweringAfter(kAnswered);
    Send({a, b}, SendOperation::Configure, kTestSteps);

    // The seventh request, the first unanswered, is the last the dead unit sees; its time-out ends
    // that unit.
    EXPECT_EQ(dead.sim.Log().size(), kAnswered + 1);
    // A lost unit is not stored to flash.
    EXPECT_TRUE(WrittenQuadlets(dead.sim, kCommandWord).empty());
    // The next unit is sent fully, flash store included, under the default options.
    EXPECT_EQ(WrittenQuadlets(alive.sim, kCommandWord), std::vector<std::uint32_t>{3});
    // The lost unit gets a FAILED line with the time-out's text in place of a complete line.
    EXPECT_EQ(log.Text(),
              "Configuring Device: 127.0.0.1\r\n"
              "Device: 127.0.0.1 FAILED - communication lost (" + ErrorText(kMemMapTimeout) + ")\r\n\r\n"
              "Configuring Device: 127.0.0.1\r\n"
              "  Note: values are test values.\r\n"
              "  10 of 10 test values written.\r\n"
              "  Configuration saved to flash\r\n"
              "Device: 127.0.0.1 Complete\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Tcp, DeadUnitTest, ::testing::Values(DeviceAccessSettings::kSocketStream));
INSTANTIATE_TEST_SUITE_P(Udp, DeadUnitTest, ::testing::Values(DeviceAccessSettings::kSocketDatagram));

TEST_F(SendEngineTest, AStopRequestEndsTheUnitWithoutFlashAndTheWalk) {
    Device first, second;
    const int a = AddUnit<TlvDigitalIoUnit>("A", kDigitalType, &first.sim);
    const int b = AddUnit<TlvDigitalIoUnit>("B", kDigitalType, &second.sim);
    // The flag is global, so it is reset before the run.
    g_stopAfterStep = false;
    // The stop callback is asked after the first step, which set the flag.
    Send({a, b}, SendOperation::Configure, kStoppingSteps, [] { return g_stopAfterStep.load(); });
    // The stop ends the walk: no test values, no flash store, no request to B and no complete
    // line.
    EXPECT_TRUE(WrittenQuadlets(first.sim, kTestValues).empty());
    EXPECT_TRUE(WrittenQuadlets(first.sim, kCommandWord).empty());
    EXPECT_TRUE(second.sim.Log().empty());
    EXPECT_EQ(log.Text(), "Configuring Device: 127.0.0.1\r\n");
}

// The rich sample's demo unit sent to a fresh simulator (its scratch-pad masks handled as a unit
// does): the scratch-pad tables read back hold exactly the values the sample sets, every other
// element still empty, and every memory-map tag reads back as set. So no object of the sample
// writes over another's values, and no tag turns up in a scratch-pad table.
TEST_F(SendEngineTest, TheRichSampleDemoUnitReadsBackEveryScratchPadAndTagValue) {
    // 0 means the sample file was read.
    ASSERT_EQ(ReadTagDatabaseFile(db.model, storagetest::SamplePath("rich.vnx").string(), nullptr, nullptr), 0);
    Device device;
    devsim::ScratchPadBehaviour::ApplyMaskWrites(device.sim);
    auto demo = db.Unit("Demo_Rack");
    ASSERT_TRUE(demo);
    // The demo unit is pointed at this simulator's stream port and saved so the plan and snapshot
    // see it.
    demo->SetIpPort(device.sim.TcpPort());
    db.data.UpdateItem(demo.get());
    const int id = demo->GetId();
    const std::vector<int> units{id};
    const std::vector<std::string> addresses{"127.0.0.1"};  // its own only: nothing off this machine
    const auto plan = BuildSendPlan(db.storage, units, addresses);
    const TlvSendSnapshot snapshot = TakeSendSnapshot(db.storage, access, plan);
    TlvSendEnvironment env{access, ui, log};
    RunSendPlan(snapshot, plan, SendOperation::Configure, options, env);

    // The read ranges of the four scratch-pad tables; the expected tables start zeroed or empty,
    // so any element the sample does not set must read back zero or empty.
    constexpr int kValues = 10240, k64BitValues = 1024, kStrings = 64;
    std::vector<std::int32_t> integers(kValues);
    std::vector<float> floats(kValues);
    std::vector<std::int64_t> wide(k64BitValues);
    std::vector<std::string> strings(kStrings);
    int values = 0;
    // ++values is never zero here, so every entry of the unit is counted and placed; at() fails
    // the test on an index beyond the table.
    for (const auto& v : db.storage.Objects<TlvScratchPadInteger>().Entries())
        if (v && v->ownerUnitId == id && ++values) integers.at(static_cast<std::size_t>(v->index)) = v->value;
    for (const auto& v : db.storage.Objects<TlvScratchPadFloat>().Entries())
        if (v && v->ownerUnitId == id && ++values) floats.at(static_cast<std::size_t>(v->index)) = v->value;
    for (const auto& v : db.storage.Objects<TlvScratchPad64BitInteger>().Entries())
        if (v && v->ownerUnitId == id && ++values) wide.at(static_cast<std::size_t>(v->index)) = v->value;
    // Strings are matched to the unit by GetId rather than by ownerUnitId.
    for (const auto& v : db.storage.Objects<TlvScratchPadString>().Entries())
        if (v && v->GetId() == id && ++values) strings.at(static_cast<std::size_t>(v->index)) = v->text;
    EXPECT_EQ(4, values);  // the sample sets one of each kind

    TlvFrellIoMemMap client;
    ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device.sim));
    std::vector<std::int32_t> readIntegers(kValues);
    std::vector<float> readFloats(kValues);
    std::vector<std::int64_t> readWide(k64BitValues);
    ASSERT_EQ(1, client.ReadScratchPadIntegers(0, kValues, readIntegers));
    ASSERT_EQ(1, client.ReadScratchPadFloats(0, kValues, readFloats));
    ASSERT_EQ(1, client.ReadScratchPad64BitIntegers(0, k64BitValues, readWide));
    for (int i = 0; i < kValues; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(integers[at], readIntegers[at]) << "integer " << i;
        // Floats are compared by bit pattern, so -0.0 and 0.0 differ and a NaN equals itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(floats[at]), std::bit_cast<std::uint32_t>(readFloats[at]))
            << "float " << i << ": " << readFloats[at];
        if (i < k64BitValues) {
            EXPECT_EQ(wide[at], readWide[at]) << "64-bit integer " << i;
        }
    }
    // Strings are read eight slots per request, and both text and stored length must match.
    for (int first = 0; first < kStrings; first += 8) {
        std::array<TlvScratchPadStringSlot, 8> slots{};
        ASSERT_EQ(1, client.ReadScratchPadStrings(first, 8, slots));
        for (int i = 0; i < 8; ++i) {
            const auto& slot = slots[static_cast<std::size_t>(i)];
            EXPECT_EQ(strings.at(static_cast<std::size_t>(first + i)), slot.Text()) << "string " << first + i;
            EXPECT_EQ(strings.at(static_cast<std::size_t>(first + i)).size(), slot.length) << "string " << first + i;
        }
    }
    for (const auto& b : db.storage.Objects<TlvScratchPadBitsObject>().Entries()) {
        if (!b || b->GetId() != id) continue;
        const auto word = [](std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; };
        std::uint64_t read = 0;
        ASSERT_EQ(1, client.ReadScratchPadBits(&read));
        // The expected bits are the stored bits with the on-mask set and the off-mask cleared,
        // each joined from high and low halves: bits 0x1, on 0x4 and off 0x1 give 0x4.
        EXPECT_EQ((word(b->bitsHigh, b->bitsLow) | word(b->onMaskHigh, b->onMaskLow)) & ~word(b->offMaskHigh, b->offMaskLow),
                  read);
    }
    int tags = 0;
    for (const auto& tag : db.storage.MemMapTags().Entries()) {
        if (!tag || tag->GetIoUnitId() != id) continue;
        const std::uint32_t address = tag->GetAddress();
        switch (tag->GetValueType()) {
            case TlvMemMapTag::kFloat: {
                float read = 0;
                ASSERT_EQ(1, client.ReadFloat(address, &read));
                EXPECT_EQ(tag->GetFloatValue(), read) << std::hex << address;
                break;
            }
            case TlvMemMapTag::kInt32: {
                std::uint32_t read = 0;
                ASSERT_EQ(1, client.ReadQuadlet(address, &read));
                EXPECT_EQ(static_cast<std::uint32_t>(tag->GetIntValue()), read) << std::hex << address;
                break;
            }
            case TlvMemMapTag::kInt64: {
                std::uint32_t high = 0, low = 0;
                // The 64-bit tag holds its high word first and its low word at the next address.
                ASSERT_EQ(1, client.ReadQuadlet(address, &high));
                ASSERT_EQ(1, client.ReadQuadlet(address + 4, &low));
                EXPECT_EQ(static_cast<std::uint64_t>(tag->GetInt64Value()), std::uint64_t{high} << 32 | low)
                    << std::hex << address;
                break;
            }
            default: {
                const std::string text(tag->GetStringValue().view());
                // One byte more than the text, filled with 'x', so the read must bring back the
                // terminating zero.
                std::vector<char> read(text.size() + 1, 'x');
                ASSERT_EQ(1, client.ReadBlock(address, static_cast<std::uint16_t>(read.size()), read.data()));
                EXPECT_EQ(text + '\0', std::string(read.begin(), read.end())) << std::hex << address;
            }
        }
        // Every tag of the unit is counted whatever its type.
        ++tags;
    }
    client.Close();
    EXPECT_EQ(6, tags);  // one of each value kind, both integer formats
}

}  // namespace
