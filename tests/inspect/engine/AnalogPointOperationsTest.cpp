/*
 * Drives TlvAnalogPointOperations through a client against the simulator's point behaviour, in
 * both the 4096-point and the 64-point layouts. Refresh fills the snapshot s for one module and
 * point. Act, the value rows and the module texts all work from that snapshot, so each test
 * refreshes before it acts. Act, TakeReading and SendValues are checked by the exact requests the
 * device logged and by the pauses the shared recording clock saw. The two-point calculation, the
 * point classification and the pane text helpers are checked as plain functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "inspect/engine/PointPaneTexts.h"
#include "inspect/engine/TlvAnalogPointOperations.h"
#include "inspect/PointPaneTestSupport.h"
#include "sim/PointBehaviour.h"
#include "support/SimulatorClient.h"

namespace {

using devsim::PointLayout;
using testsupport::R;
using testsupport::W;
using Action = TlvAnalogPointOperations::Action;
using Outcome = TlvAnalogPointOperations::Outcome;

class AnalogPointOperationsTest : public testsupport::SimulatorClientTest<TlvFrellIoMemMap4096> {
protected:
    void SetUp() override {
        SimulatorClientTest::SetUp();
        devsim::InstallPointBehaviour(device);
    }
    // Keeps the layout for Index and PresetInput and sets it on the simulator, so it must be
    // called before PresetInput.
    void Use(PointLayout layout) {
        layout_ = layout;
        devsim::SetPointLayout(device, layout);
    }
    // An analog input module (type 0x41, four channels) at module 1, point 2 configured.
    void PresetInput(float value = 5.0f) {
        const int n = Index(1, 2);
        devsim::PresetModuleType(device, layout_, 1, 0x41);
        devsim::PresetPointRecord(device, layout_, n, {0x41, 0x0C, 0, 0.5f, 2.0f, 10.0f, -10.0f, 0, 0, 0, "Level"});
        devsim::PresetAnalogValues(device, layout_, n, value, 100.0f, 1.0f, 9.0f, 1234);
    }
    // 64 points per module in the 4096 layout and 4 in the 64 layout: point 2 of module 1 is index
    // 66 or 6, the factor in the addresses below.
    int Index(int m, int p) const { return m * (layout_ == PointLayout::Points4096 ? 64 : 4) + p; }

    PointLayout layout_ = PointLayout::Points4096;
    // The operations share this clock, so each pause is recorded with the number of requests made
    // before it.
    pointtest::RecordingClock clock{device};
    TlvAnalogPointOperations ops{clock};
    AnalogPointSnapshot s;
};

TEST_F(AnalogPointOperationsTest, RefreshReadsThePointInEitherLayout) {
    struct Case {
        PointLayout layout;
        std::vector<std::string> requests;
        std::size_t rows;
        const char* scaledAddress;
    };
    // After four reads common to both layouts, the 4096 layout reads a 192-byte record at
    // 0xF0100000 + 192 * 66 and a 64-byte value block, while the 64 layout reads a 64-byte record
    // and a 16-byte block. Row 0's address is the start of the value block: 0xF0260000 + 64 * 66 =
    // 0xF0261080, and 0xF0A00000 + 64 * 6 = 0xF0A00180.
    const Case cases[] = {
        {PointLayout::Points4096,
         {R(0xF0300020, 4), R(0xF0260000, 4), R(0xF03A7F16, 4), R(0xF03A7F1A, 4), R(0xF0100000 + 192 * 66, 192),
          R(0xF0260000 + 64 * 66, 64), R(0xF02A000C + 64 * 66, 4)},
         5, "0xFFFF F026 1080"},
        {PointLayout::Points64,
         {R(0xF0300020, 4), R(0xF0260000, 4), R(0xF03A7F16, 4), R(0xF03A7F1A, 4), R(0xF0C00000 + 64 * 6, 64),
          R(0xF0A00000 + 64 * 6, 16), R(0xF0B0000C + 64 * 6, 4)},
         4, "0xFFFF F0A0 0180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Use(c.layout);
        PresetInput();
        device.ClearLog();
        // Refresh returns 1 on success.
        ASSERT_EQ(1, ops.Refresh(client, 1, 2, false, s));
        EXPECT_EQ(c.requests, Requests());
        const auto rows = TlvAnalogPointOperations::ValueRows(s);
        ASSERT_EQ(c.rows, rows.size());
        EXPECT_EQ(c.scaledAddress, rows[0].address);
        EXPECT_EQ("5.000", rows[0].value);
        EXPECT_TRUE(s.kind.input);
        EXPECT_EQ(4, s.selectablePoints);
        // Only the 4096 layout has a fifth row, which shows 1234 from the preset values.
        if (c.rows == 5) {
            EXPECT_EQ("1234", rows[4].value);
        }
    }
}

TEST_F(AnalogPointOperationsTest, SinglePointUnitUsesPointZero) {
    // Unit type 226 makes the unit single-point: the requested point 2 becomes point 0 and the
    // module name becomes Unknown.
    devsim::PresetUnitType(device, 226);
    PresetInput();
    devsim::PresetPointRecord(device, layout_, Index(1, 0), {0, 0x20C, 0, 0, 1, 10, 0, 0, 0, 0, "One"});
    ASSERT_EQ(1, ops.Refresh(client, 1, 2, false, s));
    EXPECT_TRUE(s.singlePointUnit);
    EXPECT_EQ(0, s.point);
    EXPECT_EQ(Index(1, 0), s.pointIndex);
    EXPECT_EQ("Unknown", TlvAnalogPointOperations::ModuleName(s));
    EXPECT_EQ(0u, TlvAnalogPointOperations::ModuleBoxText(s).find("Module:\tUnknown\r\nPoint:\t"));
    // Bit 0x200 of the point type is ignored on this unit: 0x0C is an input.
    EXPECT_FALSE(ClassifyAnalogPoint(true, 0x0C, 0x20C, false).input);
    // The last argument decides whether bit 0x200 of the point type is ignored.
    EXPECT_TRUE(ClassifyAnalogPoint(true, 0x0C, 0x20C, true).input);
}

TEST_F(AnalogPointOperationsTest, ClassificationOfModuleAndPointTypes) {
    struct Case {
        std::uint32_t module, point;
        bool input, output, tpo, power;
    };
    const Case cases[] = {
        {0x0C, 0x0C, true, false, false, false},  {0x92, 0x92, false, true, false, false},
        {0x92, 0xA9, false, true, true, false},   {0x92, 0xAA, false, true, true, false},
        {0xB9, 0x92, false, true, true, false},   {0x48, 0xB6, false, false, false, true},
        {0x48, 0xB7, false, false, false, true},  {0x48, 0xBC, true, false, false, false},
        {0x55, 0x300, true, false, false, false}, {0, 0x0C, false, false, false, false},
        {0x0C, 0x100, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << " " << c.point);
        const AnalogClassification k = ClassifyAnalogPoint(true, c.module, c.point, false);
        EXPECT_EQ(c.input, k.input);
        EXPECT_EQ(c.output, k.output);
        EXPECT_EQ(c.tpo, k.tpo);
        EXPECT_EQ(c.power, k.power);
    }
    // With the first argument false, no kind is set.
    const AnalogClassification none = ClassifyAnalogPoint(false, 0x0C, 0x0C, false);
    EXPECT_FALSE(none.input || none.output || none.tpo || none.power);
}

TEST_F(AnalogPointOperationsTest, WriteWaitsThenReadsBack) {
    for (PointLayout layout : {PointLayout::Points4096, PointLayout::Points64}) {
        Use(layout);
        PresetInput();
        ASSERT_EQ(1, ops.Refresh(client, 1, 2, false, s));
        device.ClearLog();
        clock.sleeps.clear();
        int code = 0;
        // WriteScaled writes the value, pauses 250 ms after that single request, then reads again.
        ASSERT_EQ(Outcome::Done, ops.Act(client, Action::WriteScaled, 7.5f, s, &code));
        const auto a = s.Addresses();
        ASSERT_EQ(4u, Requests().size());
        EXPECT_EQ(W(a.outputScaled, 4), Requests()[0]);
        EXPECT_EQ(R(0xF0260000, 4), Requests()[1]);
        ASSERT_EQ(1u, clock.sleeps.size());
        EXPECT_EQ(250u, clock.sleeps[0].ms);
        EXPECT_EQ(1u, clock.sleeps[0].requestsBefore);
        // The unit shows the written output in its read area.
        EXPECT_EQ("7.500", TlvAnalogPointOperations::ValueRows(s)[0].value);
    }
}

TEST_F(AnalogPointOperationsTest, FailedReadBackAndFailedWrite) {
    PresetInput();
    ASSERT_EQ(1, ops.Refresh(client, 1, 2, false, s));
    // Only reads of the value block are refused, so the write itself succeeds.
    device.SetReadRcode(0xF0260000 + 64 * 66, 0xF0260000 + 64 * 66 + 63, devsim::kRcodeUnsupportedArea);
    int code = 0;
    EXPECT_EQ(Outcome::NotReadBack, ops.Act(client, Action::WriteCounts, 1.0f, s, &code));
    // Code 1 reports the write's success; the snapshot is marked invalid because it could not be
    // read back.
    EXPECT_EQ(1, code);
    EXPECT_FALSE(s.valid);
    // Writes to the whole range are refused: Act returns the device's code and never pauses.
    device.SetWriteRcode(0xF02A0000, 0xF02DFFFF, devsim::kRcodeUnsupportedArea);
    clock.sleeps.clear();
    EXPECT_EQ(Outcome::Failed, ops.Act(client, Action::WriteTpoPeriod, 1.0f, s, &code));
    EXPECT_EQ(0xE005, code);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ("Error writing area: ", pointpane::ErrorStatus(true, code).substr(0, 20));
}

TEST_F(AnalogPointOperationsTest, ClearAndCalculateReadsActOnTheUnit) {
    for (PointLayout layout : {PointLayout::Points4096, PointLayout::Points64}) {
        Use(layout);
        PresetInput(4.0f);
        ASSERT_EQ(1, ops.Refresh(client, 1, 2, false, s));
        const auto a = s.Addresses();
        const std::uint32_t record = devsim::PointRecordAddress(layout, Index(1, 2));
        int code = 0;
        device.ClearLog();
        ASSERT_EQ(Outcome::Done, ops.Act(client, Action::ClearMinimum, 0, s, &code));
        // Clearing the minimum is a read of its clear address, after which the minimum equals the
        // current value, 4.
        EXPECT_EQ(R(a.clearMinimum, 4), Requests()[0]);
        EXPECT_EQ(4.0f, s.values.minimum);
        ASSERT_EQ(Outcome::Done, ops.Act(client, Action::ClearMaximum, 0, s, &code));
        EXPECT_EQ(4.0f, s.values.maximum);
        device.ClearLog();
        ASSERT_EQ(Outcome::Done, ops.Act(client, Action::CalculateOffset, 0, s, &code));
        EXPECT_EQ(R(a.calculateOffset, 4), Requests()[0]);
        // The calculate reads make the unit store the offset at record + 0x0C and the gain at
        // record + 0x10.
        EXPECT_EQ(devsim::CalculatedOffset(4.0f), device.GetFloat(record + 0x0C));
        ASSERT_EQ(Outcome::Done, ops.Act(client, Action::CalculateGain, 0, s, &code));
        EXPECT_EQ(devsim::CalculatedGain(2.0f, 10.0f, 4.0f), device.GetFloat(record + 0x10));
    }
}

TEST_F(AnalogPointOperationsTest, TwoPointCalculation) {
    float gain = 0, offset = 0;
    using TwoPoint = TlvAnalogPointOperations::TwoPoint;
    // Gain (100 - 0) / (6 - 1) = 20; offset 0 / 20 - 1 = -1.
    ASSERT_EQ(TwoPoint::Calculated, TlvAnalogPointOperations::CalculateTwoPoint(0, 100, 1, 6, &gain, &offset));
    EXPECT_EQ("20.000000", pointpane::FloatText(gain, 6));
    EXPECT_EQ("-1.000000", pointpane::FloatText(offset, 6));
    // Equal expected values, or equal readings, give SameValues.
    EXPECT_EQ(TwoPoint::SameValues, TlvAnalogPointOperations::CalculateTwoPoint(5, 5, 1, 6, &gain, &offset));
    EXPECT_EQ(TwoPoint::SameValues, TlvAnalogPointOperations::CalculateTwoPoint(0, 100, 3, 3, &gain, &offset));
    // A gain or offset beyond any float is never handed out: the device would get an infinity.
    const float big = std::numeric_limits<float>::max();
    const struct {
        float lowExpected, highExpected, lowActual, highActual;
    } overflowing[] = {
        {-1e38f, 1e38f, 1.0f, 1.0001f},                               // the gain overflows
        {-big, big, 0.0f, 1.0f},                                       // the difference overflows
        {1.0f, 2.0f, 0.0f, std::numeric_limits<float>::infinity()},    // a reading of infinity
        {1.0f, 2.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()},   // a reading that is no number
        {3e38f, 2e38f, -1.5e38f, 1.5e38f},                             // the offset overflows
    };
    for (const auto& c : overflowing) {
        gain = 7.0f;
        offset = 8.0f;
        EXPECT_EQ(TwoPoint::NotFinite, TlvAnalogPointOperations::CalculateTwoPoint(c.lowExpected, c.highExpected,
                                                                                  c.lowActual, c.highActual, &gain,
                                                                                  &offset))
            << c.lowExpected << " " << c.highExpected << " " << c.lowActual << " " << c.highActual;
        // NotFinite leaves the gain and offset as they were.
        EXPECT_EQ(7.0f, gain);
        EXPECT_EQ(8.0f, offset);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // ActualValue is reading / gain - offset, so 6 / 2 - 1 = 2. When the gain is zero, NaN or
    // infinite it is reading - offset, 6 - 1 = 5.
    for (float g : {0.0f, nan, inf}) EXPECT_EQ(5.0f, TlvAnalogPointOperations::ActualValue(6.0f, g, 1.0f));
    EXPECT_EQ(2.0f, TlvAnalogPointOperations::ActualValue(6.0f, 2.0f, 1.0f));
    EXPECT_EQ("NaN", pointpane::FloatText(nan, 3));
    EXPECT_EQ("NaN", pointpane::FloatText(-inf, 5));
}

TEST_F(AnalogPointOperationsTest, ReadingAndSendingValues) {
    PresetInput(6.0f);  // gain 2, offset 0.5
    float actual = 0;
    device.ClearLog();
    ASSERT_EQ(1, ops.TakeReading(client, 1, 2, &actual));
    // 6 / 2 - 0.5 = 2.5.
    EXPECT_EQ(2.5f, actual);
    // After the two value reads, the gain at record + 0x10 is read before the offset at record +
    // 0x0C.
    EXPECT_EQ((std::vector<std::string>{R(0xF0260000, 4), R(0xF0260000 + 64 * 66, 64), R(0xF0100010 + 192 * 66, 4),
                                        R(0xF010000C + 192 * 66, 4)}),
              Requests());
    // A failed offset write leaves the gain unwritten.
    device.SetWriteRcode(0xF010000C + 192 * 66, 0xF010000F + 192 * 66, devsim::kRcodeUnsupportedArea);
    device.ClearLog();
    // The offset, -1, is written first; its refusal returns the device's code and leaves the gain,
    // 20, unwritten.
    EXPECT_EQ(0xE005, ops.SendValues(client, 1, 2, -1.0f, 20.0f));
    EXPECT_EQ((std::vector<std::string>{R(0xF0260000, 4), W(0xF010000C + 192 * 66, 4)}), Requests());
    device.ClearRcodes();
    ASSERT_EQ(1, ops.SendValues(client, 1, 2, -1.0f, 20.0f));
    EXPECT_EQ(20.0f, device.GetFloat(0xF0100010 + 192 * 66));
}

TEST_F(AnalogPointOperationsTest, ChannelCountsAndAutoCorrect) {
    // Shift on a power monitor offers 16 points.
    devsim::PresetPointRecord(device, layout_, Index(1, 2), {0x48, 0xB6, 0, 0, 1, 1, 0, 0, 0, 0, "Power"});
    // With shift set, a power monitor point offers 16 points.
    ASSERT_EQ(1, ops.Refresh(client, 1, 2, true, s));
    EXPECT_EQ(16, s.selectablePoints);
    EXPECT_TRUE(s.kind.power);
    // A point type 0 beyond the module's channels asks for its last channel.
    devsim::PresetModuleType(device, layout_, 1, 0x41);
    devsim::PresetPointRecord(device, layout_, Index(1, 9), {0x41, 0, 0, 0, 1, 1, 0, 0, 0, 0, ""});
    ASSERT_EQ(1, ops.Refresh(client, 1, 9, false, s));
    // Point 9 of a four-channel module with point type 0 selects channel 3, the last one, while
    // s.point stays 9.
    EXPECT_EQ(3, s.selectPoint);
    EXPECT_EQ(9, s.point);
}

TEST(PointPaneTexts, DecimalNumbersAndDeviceTexts) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    // Leading spaces are skipped and reading stops at the first character that cannot continue the
    // number: "0x10" gives 0, "1,5" gives 1 and "1e" gives 1. When there is no number at all, it
    // returns false and sets the value to 0.
    const Case cases[] = {{"  12.5abc", true, 12.5}, {"-3e2", true, -300}, {"1e", true, 1}, {".5", true, 0.5},
                          {"abc", false, 0},         {"", false, 0},      {"0x10", true, 0}, {"NaN", false, 0},
                          {"-", false, 0},           {"1,5", true, 1}};
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(c.number, pointpane::ReadDecimalPrefix(c.text, &v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
    // A control character shows as ?, a NUL ends the text, and the width cuts it short.
    EXPECT_EQ("ab?c", pointpane::ShownDeviceText(std::string("ab\x01" "c\0zz", 7), 50));
    EXPECT_EQ("abc", pointpane::ShownDeviceText("abcdef", 3));
    // Row addresses carry a leading FFFF group; box addresses are eight digits in two groups.
    EXPECT_EQ("0xFFFF F026 1080", pointpane::RowAddressText(0xF0261080));
    EXPECT_EQ("0xF0B0 0000", pointpane::BoxAddressText(0xF0B00000));
}

}  // namespace
