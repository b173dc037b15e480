// The point and PID loop senders against the simulator in both point layouts.

#include <gtest/gtest.h>

#include <bit>

#include "framework/util/ConversionUtils.h"
#include "send/engine/PointSenders.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;
using testsupport::W;
using Strings = std::vector<std::string>;

constexpr int kScalableInput = 1004;      // type 12, scalable
constexpr int kClearedRangeInput = 1002;  // type 4, range kind 0x42
constexpr int kThermistorInput = 1078;    // type 0xBC with four extended parameters
constexpr int kCurrentOutput = 2020;      // type 3 among the outputs
constexpr int kModuleAreaOutput = 640;    // code 0xE1: timing registers in the module area
constexpr int kPlainOutput = 600;
// A unit of this type has no fixed device index for a position: the test computes it with
// RemapPointIndex.
constexpr std::uint64_t kRemappedType = kMixedType;

// In the 4096-point layout, records are 192 bytes apart from 0xF0100000, so device index 65 is at
// 0xF01030C0. In the 64-point layout they are 64 bytes apart from 0xF0C00000.
std::uint32_t RecordAddress(int devIdx, bool is4096) {
    return is4096 ? 0xF0100000u + 192u * static_cast<std::uint32_t>(devIdx)
                  : 0xF0C00000u + 64u * static_cast<std::uint32_t>(devIdx);
}

class PointSendersTest : public SenderTest {
protected:
    // The device has the 64-point layout: the 4096-point records are not there.
    void Use64PointLayout() { device.sim.SetReadRcode(0xF0100000, 0xF0100003, devsim::kRcodeUnsupportedArea); }
    // Reads the word at the address, like Word.
    std::uint32_t Float(std::uint32_t address) const { return Word(address); }
    // Gives a float's raw bits for comparison with device words: 2.0f gives 0x40000000.
    static std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
};

TEST_F(PointSendersTest, DeviceIndexesOfTheThreeUnitKindsInBothLayouts) {
    struct Case {
        const char* name;
        std::uint64_t type;
        int position;
        bool is4096;
        int devIdx;
        std::uint32_t pointType;
    };
    // Four points a module map position 5 (module 1, channel 1) to 64·1+1 = 65 in the 4096 layout.
    // The 64 layout case uses position 1, which maps to 1. A module a point maps position 3 to
    // device point 12 in both layouts. A devIdx of -1 means the index is computed by remapping.
    const std::vector<Case> cases{
        {"four points a module, 4096", kDigitalType, 5, true, 65, 12},
        {"four points a module, 64", kDigitalType, 1, false, 1, 12},
        {"a module a point, 4096", kAnalogType, 3, true, 12, 12 + 0x200},
        {"a module a point, 64", kAnalogType, 3, false, 12, 12 + 0x200},
        {"remapped, 4096", kRemappedType, 5, true, -1, 12},
        {"remapped, 64", kRemappedType, 5, false, -1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's unsupported-area code, so a 4096 case really sees the 4096
        // records.
        device.sim.ClearRcodes();
        if (!c.is4096) Use64PointLayout();
        auto u = db.AddUnit<TlvDigitalAnalogIoUnit>(c.name, c.type, 8, "127.0.0.1");
        db.AddAnalog(*u, "AI", c.position, kScalableInput, false);
        int devIdx = c.devIdx;
        if (devIdx < 0) {
            // The 4096 layout remaps with 64 slots a module and the 64 layout with 4, matching the
            // two layouts' records.
            ASSERT_TRUE(RemapPointIndex(c.position, u->GetPointsPerModule(), c.is4096 ? 64 : 4, devIdx));
        }
        EXPECT_EQ(Run(&SendPoints, u->GetId()), "  1 points successfully configured.\r\n");
        const Strings writes = Writes();
        ASSERT_FALSE(writes.empty());
        // The type word at record+4 is the first thing each point sends.
        EXPECT_EQ(writes.front(), W(RecordAddress(devIdx, c.is4096) + 4, 4));
        EXPECT_EQ(Word(RecordAddress(devIdx, c.is4096) + 4), c.pointType);
    }
}

TEST_F(PointSendersTest, AnalogPointsWriteTypeWatchdogScalingParametersFilterAndName) {
    // Five analog points go at positions 0 to 4. The definition 999999 at position 4 is reported
    // as module 1, channel 0, and is not counted.
    db.AddAnalog(*unit, "Cleared", 0, kClearedRangeInput, false)->SetCustomScaling(true);
    auto scaled = db.AddAnalog(*unit, "Scaled", 1, kScalableInput, false);
    auto thermistor = db.AddAnalog(*unit, "Therm", 2, kThermistorInput, false);
    auto output = db.AddAnalog(*unit, "Out", 3, kCurrentOutput, true);
    auto missing = db.AddAnalog(*unit, "Missing", 4, 999999, false);
    for (TlvAnalogPoint* p : {scaled.get(), output.get()}) {
        p->SetCustomScaling(true);
        p->SetZeroScale(-5);
        p->SetFullScale(5);
        p->SetWatchdogEnabled(true);
        p->SetWatchdogValue(2.5f);
        db.data.UpdateItem(p);
    }
    // The first point's custom scaling is stored too, and still cleared.
    auto cleared = db.Point<TlvAnalogPoint>("Cleared", TlvModelMasks::kAnalogPoints);
    cleared->SetCustomScaling(true);
    cleared->SetFullScale(9);
    db.data.UpdateItem(cleared.get());

    const int pp = unit->GetPointsPerModule();
    std::vector<int> dev(5);
    for (int p = 0; p < 5; ++p) ASSERT_TRUE(RemapPointIndex(p, pp, 64, dev[static_cast<std::size_t>(p)]));
    EXPECT_EQ(Run(&SendPoints), Text({"    Could not configure Analog Input point at 1,0.", "  4 points successfully configured."}));
    EXPECT_EQ(failures, 1);

    const auto record = [&](int p) { return RecordAddress(dev[static_cast<std::size_t>(p)], true); };
    EXPECT_EQ(Word(record(0) + 4), 4u);
    EXPECT_EQ(WriteData(record(0) + 0x14), std::vector<std::uint8_t>(8, 0));
    // The full scale is sent before the zero scale: 5.0f is 0x40A00000 and -5.0f is 0xC0A00000.
    EXPECT_EQ(WriteData(record(1) + 0x14), (std::vector<std::uint8_t>{0x40, 0xA0, 0, 0, 0xC0, 0xA0, 0, 0}));  // 5, -5
    // The watchdog value 2.5f (0x40200000) is followed by its enable word.
    EXPECT_EQ(WriteData(record(1) + 0x24), (std::vector<std::uint8_t>{0x40, 0x20, 0, 0, 0, 0, 0, 1}));      // 2.5, on
    EXPECT_EQ(Word(record(2) + 4), 0xBCu);
    // The thermistor's four extended parameters take 16 bytes at +0x64. The current output has
    // none there.
    EXPECT_EQ(WriteData(record(2) + 0x64).size(), 16u);
    // The output's type 3 reaches the device as 0x83.
    EXPECT_EQ(Word(record(3) + 4), 0x83u);
    EXPECT_TRUE(WriteData(record(3) + 0x64).empty());
    // The name is sent with its terminating zero: "Out" takes 4 bytes.
    EXPECT_EQ(WriteData(record(3) + 0x30), (std::vector<std::uint8_t>{'O', 'u', 't', 0}));
    EXPECT_TRUE(WriteData(record(4) + 4).empty());  // no definition: nothing sent
    const Strings writes = Writes();
    ASSERT_GE(writes.size(), 6u);
    // Each point is sent in this order: type, watchdog, scaling, the word at +0x20, and the name
    // ("Cleared" plus its zero is 8 bytes). Only then is the next point's type word written.
    EXPECT_EQ(Strings(writes.begin(), writes.begin() + 6),
              (Strings{W(record(0) + 4, 4), W(record(0) + 0x24, 8), W(record(0) + 0x14, 8), W(record(0) + 0x20, 4),
                       W(record(0) + 0x30, 8), W(record(1) + 4, 4)}));
}

TEST_F(PointSendersTest, DigitalOutputsGetTheirFeatureEntryAndModuleBitWord) {
    // Positions 32 and 33 lie on module 8 of a unit of four points a module, channels 0 and 1.
    auto tpo = db.AddDigital(*unit, "TPO", 33, kModuleAreaOutput, true, 0x10000);
    tpo->SetPeriod(2.0f);
    db.data.UpdateItem(tpo.get());
    auto pulses = db.AddDigital(*unit, "Pulses", 32, kPlainOutput, true, 0x20000);
    pulses->SetPeriod(1.0f);
    pulses->SetPercent(25.0f);
    pulses->SetInitialDelay(0.5f);
    pulses->SetPulseCount(7);
    pulses->SetInvertPulse(true);
    db.data.UpdateItem(pulses.get());
    // An input at position 34 (module 8, channel 2) is counted but gets no feature entry.
    db.AddDigital(*unit, "In", 34, kPlainOutput, false, 0x4);

    EXPECT_EQ(Run(&SendPoints), "  3 points successfully configured.\r\n");
    // Feature entries are 48 bytes apart from 0xF08C4000.
    const auto entry = [](int p) { return 0xF08C4000u + 48u * static_cast<std::uint32_t>(p); };
    // The TPO output: period, then the module area's timing words and the channel's bit.
    EXPECT_EQ(WriteData(entry(33)), (std::vector<std::uint8_t>{0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Definition 640 points the TPO at module 8's timing words, 64 bytes a module, with bit 2 for
    // channel 1.
    EXPECT_EQ(device.sim.GetQuadlet(entry(33) + 0x1C), 0xF180C004u + 64 * 8);
    EXPECT_EQ(device.sim.GetQuadlet(entry(33) + 0x20), 2u);
    EXPECT_EQ(device.sim.GetQuadlet(entry(33) + 0x24), 0xF180C00Cu + 64 * 8);
    // TPO bit words are 4 bytes a module from 0xF08C0040, so module 8's is 0xF08C0060.
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF08C0060), std::vector<std::uint32_t>{2});
    // The pulse train: percent, period, delay, count, inverted mode 6, the point's own words.
    const auto head = WriteData(entry(32));
    ASSERT_EQ(head.size(), 20u);
    // The pulse train's inverted mode gives 6 in the last head word, and its count of 7 sits in
    // the word before.
    EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], 6);
    EXPECT_EQ(head[12] << 24 | head[13] << 16 | head[14] << 8 | head[15], 7);
    // Definition 600 uses the point's own write words: device point 4·8+0 = 32 gives 0xF0900000 +
    // 64·32.
    EXPECT_EQ(device.sim.GetQuadlet(entry(32) + 0x1C), 0xF0900000u + 256 * 8);
    EXPECT_EQ(device.sim.GetQuadlet(entry(32) + 0x20), 1u);
    EXPECT_EQ(device.sim.GetQuadlet(entry(32) + 0x24), 0xF0900004u + 256 * 8);
    // Pulse train bit words start at 0xF08C0080, so module 8's is 0xF08C00A0.
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF08C00A0), std::vector<std::uint32_t>{1});
    EXPECT_TRUE(WriteData(entry(34)).empty());  // inputs have no entry

    // Without the feature area the outputs are configured and counted all the same.
    device.sim.ClearMemory();
    device.sim.SetReadRcode(0xF08C4000, 0xF08C4003, devsim::kRcodeUnsupportedArea);
    EXPECT_EQ(Run(&SendPoints), "  3 points successfully configured.\r\n");
    EXPECT_TRUE(WriteData(entry(33)).empty());
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF08C0060), std::vector<std::uint32_t>{});

    // A failing point type names the point by module and channel.
    device.sim.ClearRcodes();
    int dev = 0;
    // The type word of the input at position 34 fails. The line names it 8,2, and only the two
    // outputs count.
    ASSERT_TRUE(RemapPointIndex(34, unit->GetPointsPerModule(), 64, dev));
    device.sim.SetWriteRcode(RecordAddress(dev, true) + 4, RecordAddress(dev, true) + 4, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendPoints), Text({"    Could not configure Digital Input point at 8,2.", "  2 points successfully configured."}));
}

// The unit's slot table and the point keep their type masks apart (a file may hold them
// differing): an output slot whose point does not say it is an output gets no feature entry.
TEST_F(PointSendersTest, AFeatureEntryOnlyForAPointThatIsAnOutputItself) {
    // The unit's slot still marks the point as an output, but the point's own type mask is
    // replaced.
    auto point = db.AddDigital(*unit, "Was output", 33, kPlainOutput, true, 0x10000);
    point->SetTypeMask(TlvTypeMask(0x40000000u, 0, 0, 0, 0));
    db.data.UpdateItem(point.get());

    EXPECT_EQ(Run(&SendPoints), "  1 points successfully configured.\r\n");
    // Neither the TPO nor the pulse bit word is written.
    EXPECT_TRUE(WriteData(0xF08C4000u + 48u * 33).empty());
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF08C0060), std::vector<std::uint32_t>{});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF08C00A0), std::vector<std::uint32_t>{});
}

TEST_F(PointSendersTest, EmptyModulesGetANoteAndAUnitWithoutPointsNoLine) {
    const int pp = unit->GetPointsPerModule();
    ASSERT_GT(pp, 1);
    int dev = 0;
    // A module type is placed in the record of module 2's first point while the unit has no
    // points.
    ASSERT_TRUE(RemapPointIndex(2 * pp, pp, 64, dev));
    device.sim.SetQuadlet(RecordAddress(dev, true), 0x12);  // a module of the analog input definitions
    // A unit with no points prints only the note, with no count line.
    EXPECT_EQ(Run(&SendPoints), "    Note: Module of type QM-063 exists at position 2 but was not configured.\r\n");
    db.AddAnalog(*unit, "AI", 0, kScalableInput, false);
    // Every write fails, so the failure line comes before the note and the count is 0.
    device.sim.SetWriteRcode(0, 0xFFFFFFFF, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendPoints), Text({"    Could not configure Analog Input point at 0,0.",
                                      "    Note: Module of type QM-063 exists at position 2 but was not configured.",
                                      "  0 points successfully configured."}));
}

TEST_F(PointSendersTest, PidLoopRecordsCarryTheirSourceAndOutputAddresses) {
    auto ai = db.AddAnalog(*unit, "AI", 1, kScalableInput, false);
    auto tpo = db.AddDigital(*unit, "TPO", 33, kPlainOutput, true, 0x10000);
    TlvPidLoop five;
    // Loop "Five" sits at index 5 and is the source for loop 1's input.
    db.AddPidLoop(five, *unit, "Five", 5);
    TlvPidLoop loop;
    loop.inputSource = TlvPidLoop::kFromPidLoop;
    loop.input = static_cast<std::uint32_t>(five.GetId());
    loop.setpointSource = TlvPidLoop::kFromPoint;
    loop.setpoint = static_cast<std::uint32_t>(ai->GetId());
    loop.outputTypeMask = tpo->GetTypeMask();
    loop.outputPointId = tpo->GetId();
    loop.gain = 2.0f;
    loop.algorithm = 6;
    loop.mode = 1;
    db.AddPidLoop(loop, *unit, "Loop", 1);
    TlvPidLoop host;
    host.inputSource = TlvPidLoop::kFromHost;
    host.input = TlvPidLoop::FloatBits(3.5f);
    host.outputTypeMask = ai->GetTypeMask();
    host.outputPointId = ai->GetId();
    db.AddPidLoop(host, *unit, "Host", 2);

    EXPECT_EQ(Run(&SendPidLoops), "  3 of 3 PID Loops successfully configured.\r\n");
    // PID records are 128 bytes apart, so loop 1 starts at 0xF2100080.
    constexpr std::uint32_t r1 = 0xF2100000 + 128;
    int dev = 0;
    ASSERT_TRUE(RemapPointIndex(1, unit->GetPointsPerModule(), 64, dev));
    // The input from loop 5 points into its record: 0xF2100000 + 5·128 + 0x0C = 0xF210028C.
    EXPECT_EQ(Word(r1 + 0x44), 0xF210028Cu);
    // The setpoint from a point is the 0xF0260000 area word of that point's device index.
    EXPECT_EQ(Word(r1 + 0x48), 0xF0260000u + 64u * static_cast<std::uint32_t>(dev));
    // The output names the TPO's feature entry, 48·33 bytes past 0xF08C4000.
    EXPECT_EQ(Word(r1 + 0x4C), 0xF08C4000u + 48u * 33);
    EXPECT_EQ(Word(r1 + 0x10), Bits(2.0f));
    EXPECT_EQ(Word(r1 + 0x50), 6u);
    EXPECT_EQ(Word(r1 + 0x54), 1u);
    constexpr std::uint32_t r2 = 0xF2100000 + 256;
    // A host input is sent as the float bits themselves at +0, with no source address at +0x44.
    EXPECT_EQ(Word(r2 + 0x00), Bits(3.5f));
    EXPECT_EQ(Word(r2 + 0x44), 0u);
    EXPECT_EQ(Word(r2 + 0x4C), 0xF02A0000u + 64u * static_cast<std::uint32_t>(dev));

    // The 64-point layout of the analog areas.
    device.sim.SetReadRcode(0xF0260000, 0xF0260003, devsim::kRcodeUnsupportedArea);
    Run(&SendPidLoops);
    ASSERT_TRUE(RemapPointIndex(1, unit->GetPointsPerModule(), 4, dev));
    EXPECT_EQ(Word(r1 + 0x48), 0xF0A00000u + 64u * static_cast<std::uint32_t>(dev));
    EXPECT_EQ(Word(r2 + 0x4C), 0xF0B00000u + 64u * static_cast<std::uint32_t>(dev));
}

TEST_F(PointSendersTest, PidLoopCleanUpDeactivatesOrSetsToManualTheDevicesOtherLoops) {
    auto sixteen = db.AddUnit<TlvDigitalAnalogIoUnit>("Sixteen loops", 0x10000000, 8, "127.0.0.1");
    // The sixteen loops come from the unit type, not from the loops added below.
    ASSERT_EQ(sixteen->GetPidLoopCount(), 16);  // from the unit's definition
    for (std::uint8_t n : {0, 3, 6}) {
        TlvPidLoop loop;
        db.AddPidLoop(loop, *sixteen, ("L" + std::to_string(n)).c_str(), n);
    }
    // Gives the algorithm word (+0x50) of loop record n; the word after it is the one checked at
    // +4.
    const auto algorithm = [](int n) { return 0xF2100050u + 128u * static_cast<std::uint32_t>(n); };
    for (int action : {1, 2}) {
        SCOPED_TRACE(action);
        device.sim.ClearMemory();
        // Loops 1, 2, 4 and 7 look configured on the device. Loop 5 has no algorithm, and loops 0,
        // 3 and 6 are the unit's own.
        for (int n : {1, 2, 4, 7}) device.sim.SetQuadlet(algorithm(n), 5);  // 5 has none
        options.pidLoopsAction = action;
        EXPECT_EQ(Run(&SendPidLoops, sixteen->GetId()), action == 1
                                          ? Text({"  3 of 3 PID Loops successfully configured.",
                                                  "  Warning - 4 previously configured PID Loops deactivated."})
                                          : Text({"  3 of 3 PID Loops successfully configured.",
                                                  "  Warning - 4 previously configured PID Loops set to Manual Mode."}));
        for (int n : {1, 2, 4, 7}) {
            // Action 1 zeros both words. Action 2 keeps the algorithm and writes 1 to the word
            // after it.
            EXPECT_EQ(device.sim.GetQuadlet(algorithm(n)), action == 1 ? 0u : 5u) << n;
            EXPECT_EQ(device.sim.GetQuadlet(algorithm(n) + 4), action == 1 ? 0u : 1u) << n;
        }
        EXPECT_TRUE(WriteData(algorithm(5) + 4).empty());
    }
    // With action 3 the other loops are left alone: loop 7 gets no write.
    options.pidLoopsAction = 3;
    Run(&SendPidLoops, sixteen->GetId());
    EXPECT_TRUE(WriteData(algorithm(7)).empty());
}

}  // namespace
