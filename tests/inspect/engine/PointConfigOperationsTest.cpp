/*
 * Runs the point configuration pane's operations against the simulator. Refresh reads a point's
 * unit, record and temperature units into a snapshot; BuildRows turns that snapshot into display
 * rows; Gather parses the shown texts back into a point; and Apply writes the area. Most tests
 * follow that order: Refresh, Build, Gather with one row edited, copy the gathered point into the
 * snapshot's area, then Apply. The snapshot and the rows are fixture state shared by these steps.
 * Further cases cover the choice helpers that return row updates, how the layout probe affects a
 * refresh, and how a digital point type is spread over its module's block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <tuple>

#include "definitions/ModuleRangeTables.h"
#include "framework/util/ConversionUtils.h"
#include "inspect/PointPaneTestSupport.h"
#include "inspect/engine/TlvPointConfigOperations.h"
#include "sim/PointBehaviour.h"
#include "support/ShippedDefinitions.h"
#include "support/SimulatorClient.h"

namespace {

using devsim::PointLayout;
using testsupport::R;
using testsupport::W;
using K = PointConfigRowKind;
using Outcome = TlvPointConfigOperations::Outcome;

class PointConfigOperationsTest : public testsupport::SimulatorClientTest<TlvFrellIoMemMap4096> {
protected:
    void Use(PointLayout layout) { devsim::SetPointLayout(device, layout); }
    // Returns the first row of that kind and coefficient; a null result means the row was not
    // built. Plain rows have coefficient 0, which is why it is the default.
    const PointConfigRow* Row(K kind, int coefficient = 0) const {
        for (const auto& row : rows)
            if (row.kind == kind && row.coefficient == coefficient) return &row;
        return nullptr;
    }
    // Rebuilds the rows from the current snapshot and the shipped thermistor curves, so it must
    // follow a Refresh.
    void Build() { rows = TlvPointConfigOperations::BuildRows(s, testsupport::ShippedDefinitions().ThermistorCurves()); }
    // The texts of the rows as shown, with one row changed (an edit mark on it).
    bool GatherWith(K kind, const std::string& text, CMM_Point* out, std::string* bad) {
        // Every row of the given kind gets the text and an edit mark; the others keep their shown
        // value without one. On failure, bad receives the refused row's label.
        std::vector<std::string> texts;
        std::vector<bool> edited;
        for (const auto& row : rows) {
            texts.push_back(row.kind == kind ? text : row.value);
            edited.push_back(row.kind == kind);
        }
        return TlvPointConfigOperations::Gather(s, rows, texts, edited, out, bad);
    }
    // In these tests a full read returns 1, and a read with part of the area refused returns -13.
    int Refresh(int m, int p) { return ops.Refresh(client, m, p, false, s); }

    // Apply sleeps through this clock, so its waits appear in clock.sleeps.
    pointtest::RecordingClock clock{device};
    TlvPointConfigOperations ops{clock};
    PointConfigSnapshot s;
    std::vector<PointConfigRow> rows;
};

TEST_F(PointConfigOperationsTest, RefreshReadsTheUnitTheAreaAndTheTemperatureUnits) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 66, {0x41, 0x0C, 0, 0.5f, 2, 10, -10, 0, 0, 0, "Level"});
    // Module 1, point 2 resolves to record 66 in the 4096-point layout, which is 64 per module
    // plus 2.
    ASSERT_EQ(1, Refresh(1, 2));
    const auto requests = Requests();
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(R(0xF0300020, 4), requests[0]);
    EXPECT_EQ(R(0xF0100000, 4), requests[1]);  // the pane's layout probe
    EXPECT_EQ(R(0xF0100000, 4), requests[2]);  // the area's own
    EXPECT_EQ(R(0xF030004C, 4), requests.back());
    EXPECT_EQ(66, s.pointIndex);
    EXPECT_EQ(4, s.selectablePoints);
    EXPECT_FALSE(s.fahrenheit);
    Build();
    ASSERT_NE(nullptr, Row(K::Offset));
    EXPECT_EQ("0.50000", Row(K::Offset)->value);
    // Records are 192 bytes from 0xF0100000, so 192 × 66 = 0x3180, and the offset field at +0xC
    // gives 0xF010318C.
    EXPECT_EQ("0xFFFF F010 318C", Row(K::Offset)->address);
    EXPECT_EQ(1, Row(K::Offset)->editKind);
    EXPECT_EQ(7, Row(K::PointType)->editKind);
    EXPECT_EQ(0, Row(K::UpperClamp)->editKind);  // an input module
    EXPECT_EQ(50, Row(K::Name)->parameter);
    EXPECT_EQ(nullptr, Row(K::FastSettle));
    EXPECT_EQ(nullptr, Row(K::Curve));
}

TEST_F(PointConfigOperationsTest, UnsupportedFieldsHaveNoRowsAndAreNotWritten) {
    Use(PointLayout::Points64);
    device.SetReadRcode(0xF0C01000, 0xF0C011FF, devsim::kRcodeUnsupportedArea);  // the clamps
    device.SetWriteRcode(0xF0C01000, 0xF0C011FF, devsim::kRcodeUnsupportedArea);
    devsim::PresetPointRecord(device, PointLayout::Points64, 6, {0xCF, 0x92, 0, 0, 1, 5, -5, 0, 0, 0, "Valve"});
    // The refused clamp range makes the refresh return -13 instead of 1, yet it still fills the
    // snapshot.
    ASSERT_EQ(-13, Refresh(1, 2));
    Build();
    EXPECT_EQ(nullptr, Row(K::UpperClamp));
    EXPECT_EQ(nullptr, Row(K::LowerClamp));
    EXPECT_EQ(15, Row(K::Name)->parameter);
    CMM_Point gathered;
    std::string bad;
    ASSERT_TRUE(GatherWith(K::UpperScaled, "8", &gathered, &bad));
    s.area->Copy(gathered);
    // The unit refuses the clamps again: a partly supported area is written all the same.
    EXPECT_EQ(Outcome::Done, ops.Apply(client, s).outcome);
    // The upper scaled value sits at offset 0x14 of point 6's 64-byte record, and the edited 8
    // reached it.
    EXPECT_EQ(8.0f, device.GetFloat(0xF0C00014 + 64 * 6));
}

// A layout probe that times out tells no layout: the refresh fails with the time-out and reads
// no record of either layout (the 64-point one would be another point's).
TEST_F(PointConfigOperationsTest, AProbeTimeOutFailsTheRefreshWithoutALayout) {
    Use(PointLayout::Points64);
    devsim::PresetPointRecord(device, PointLayout::Points64, 6, {0xCF, 0x92, 0, 0, 1, 5, -5, 0, 0, 0, "Valve"});
    client.SetTimeout(400);
    devsim::FaultRule late;
    late.kind = devsim::FaultKind::Delay;
    late.onlyKind = devsim::RequestKind::Read;
    late.first = 0xF0100000;
    late.last = 0xF0100003;
    // 550 ms is past the client's 400 ms time-out, so the layout probe read times out.
    late.delayMs = 550;
    device.AddFault(late);
    EXPECT_EQ(kMemMapTimeout, Refresh(1, 2));
    EXPECT_FALSE(s.valid);
    const auto requests = Requests();
    // No read of point 6's 64-point record was sent, so no guessed layout was used.
    EXPECT_EQ(requests.end(), std::find(requests.begin(), requests.end(), R(0xF0C00000 + 64 * 6, 4)));
}

TEST_F(PointConfigOperationsTest, ValuesNobodyChangedAreWrittenBackAsRead) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0x41, 0x0C, 0, 0, 1.0000123f, 10, 0.0001f, 0, 0, 0, "A"});
    ASSERT_EQ(1, Refresh(0, 0));
    Build();
    // The row shows five decimals, but the exact float bits read are what gets written back,
    // because that row was not edited.
    EXPECT_EQ("1.00001", Row(K::Gain)->value);
    CMM_Point gathered;
    std::string bad;
    ASSERT_TRUE(GatherWith(K::Name, "Renamed", &gathered, &bad));
    s.area->Copy(gathered);
    ASSERT_EQ(Outcome::Done, ops.Apply(client, s).outcome);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(1.0000123f), device.GetQuadlet(0xF0100010));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(0.0001f), device.GetQuadlet(0xF0100018));
    EXPECT_EQ("Renamed", s.area->pointName.value);
    // A single 250 ms wait is made during Apply.
    ASSERT_EQ(1u, clock.sleeps.size());
    EXPECT_EQ(250u, clock.sleeps[0].ms);
}

TEST_F(PointConfigOperationsTest, EditedNumbersAreCheckedBeforeAnythingIsSent) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0x41, 0x0C, 0, 0, 1, 10, 0, 0, 0, 0, "A"});
    ASSERT_EQ(1, Refresh(0, 0));
    Build();
    struct Case {
        K kind;
        const char* text;
        const char* row;
    };
    const Case cases[] = {{K::Offset, "abc", "Offset"},
                          {K::Gain, "", "Gain"},
                          {K::FilterWeight, "-", "Filter Weight (0=disable)"},
                          {K::LowerScaled, "x1", "Lower Scaled Units"},
                          // Beyond any float: written, it would be an infinity.
                          {K::UpperScaled, "1e39", "Upper Scaled Units"},
                          {K::Gain, "-1e39", "Gain"},
                          // Beyond the 32-bit word: cut to it, another feature would be written.
                          {K::Feature, "0x 1FFFFFFFF", "Point Feature"}};
    for (const Case& c : cases) {
        CMM_Point gathered;
        std::string bad;
        // Each bad text stops Gather before any request is sent, and bad names the row's label.
        EXPECT_FALSE(GatherWith(c.kind, c.text, &gathered, &bad)) << c.row;
        EXPECT_EQ(c.row, bad);
    }
}

TEST_F(PointConfigOperationsTest, DigitalPointTypeSpreadsOverTheModuleBlock) {
    struct Case {
        std::uint32_t unit;
        std::size_t typeWrites;
    };
    // Unit 60 spreads the new type to three other points of the block, while units 88 and 225
    // spread it to none.
    for (const Case c : {Case{60, 3}, Case{88, 0}, Case{225, 0}}) {
        SCOPED_TRACE(c.unit);
        device.ClearMemory();
        Use(PointLayout::Points64);
        devsim::PresetUnitType(device, c.unit);
        devsim::PresetPointRecord(device, PointLayout::Points64, 5, {0, 0x180, 0, 0, 1, 0, 0, 0, 0, 0, "Out"});
        const int read = Refresh(1, 1);
        ASSERT_TRUE(read == 1 || read == -13) << read;
        s.area->pointType.value = 0x100;  // a digital input type, as gathered from the list
        device.ClearLog();
        const auto result = ops.Apply(client, s);
        std::size_t typeWrites = 0;
        // A write at offset 4 of a 64-byte record is a point type write; the chosen point's own is
        // left out, so only the spread is counted.
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write && r.address % 64 == 4 &&
                r.address != 0xF0C00004 + 64u * static_cast<std::uint32_t>(s.pointIndex))
                ++typeWrites;
        EXPECT_EQ(c.typeWrites, typeWrites);
        EXPECT_TRUE(result.pointTypeNotWritten.empty());
    }
    // Failed writes are reported by point.
    device.SetWriteRcode(0xF0C00004 + 64 * 7, 0xF0C00007 + 64 * 7, devsim::kRcodeUnsupportedArea);
    devsim::PresetUnitType(device, 60);
    const int read = Refresh(1, 1);
    ASSERT_TRUE(read == 1 || read == -13) << read;
    s.area->pointType.value = 0x100;
    EXPECT_EQ(std::vector<int>{7}, ops.Apply(client, s).pointTypeNotWritten);
    // A digital type left as read goes to no other point of the block.
    device.ClearMemory();
    devsim::PresetUnitType(device, 60);
    devsim::PresetPointRecord(device, PointLayout::Points64, 5, {0, 0x100, 0, 0, 1, 0, 0, 0, 0, 0, "In"});
    const int unchanged = Refresh(1, 1);
    ASSERT_TRUE(unchanged == 1 || unchanged == -13) << unchanged;
    device.ClearLog();
    ops.Apply(client, s);
    for (const auto& r : device.Log())
        EXPECT_FALSE(r.kind == devsim::RequestKind::Write && r.address % 64 == 4 &&
                     r.address != 0xF0C00004 + 64u * static_cast<std::uint32_t>(s.pointIndex))
            << std::hex << r.address;
}

TEST_F(PointConfigOperationsTest, PointTypeChoiceFillsRangesAndWatchdogRows) {
    const TlvDefinitionStore& defs = testsupport::ShippedDefinitions();
    // A thermocouple point: the range comes from the definitions, in degrees F when the unit says so.
    const TlvAnalogModuleDefinition* thermocouple = nullptr;
    for (const TlvAnalogModuleDefinition* d : defs.AnalogInputModules())
        if (d->GetModuleTypeCode() == 0x66 && d->GetPointTypeCode() == 5) thermocouple = d;  // type J
    ASSERT_NE(nullptr, thermocouple);
    devsim::PresetTemperatureUnits(device, true);
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0x66, 0, 0, 0, 1, 0, 0, 0, 0, 0, ""});
    ASSERT_EQ(1, Refresh(0, 0));
    EXPECT_TRUE(s.fahrenheit);
    std::string label;
    GetPointTypeDescription(0x66, 0, static_cast<int>(thermocouple->GetPointTypeCode()), &label);
    auto updates = TlvPointConfigOperations::PointTypeChosen(s, label, &defs.AnalogInputModules(), &defs.AnalogOutputModules());
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(K::UpperScaled, updates[0].kind);
    char expected[32];
    // The expected text is the definition's maximum converted from Celsius, printed to three
    // decimals, because the unit reports Fahrenheit.
    std::snprintf(expected, sizeof expected, "%0.3f", double{CelsiusToFahrenheit(thermocouple->GetMaximum())});
    EXPECT_EQ(expected, updates[0].text);

    // Output to input resets the watchdog rows.
    devsim::PresetPointRecord(device, PointLayout::Points4096, 64, {0xCF, 0x92, 0, 0, 1, 5, -5, 0, 1.5f, 1, "Out"});
    ASSERT_EQ(1, Refresh(1, 0));
    Build();
    EXPECT_EQ(1, Row(K::WatchdogValue)->editKind);
    // An unknown type label with no definitions still yields the two watchdog updates: a value of
    // "0.0" that can no longer be edited, and "Disabled".
    updates = TlvPointConfigOperations::PointTypeChosen(s, "no such type", nullptr, nullptr);
    ASSERT_EQ(2u, updates.size());
    EXPECT_EQ("0.0", updates[0].text);
    EXPECT_EQ(0, updates[0].editKind);
    EXPECT_EQ("Disabled", updates[1].text);
}

TEST_F(PointConfigOperationsTest, LoadCellRowsOnTheFirstPointOfFour) {
    for (int p : {0, 1}) {
        devsim::PresetPointRecord(device, PointLayout::Points4096, 64 + p, {11, 0x40, 0, 0, 1, 0, 0, 0, 0, 0, ""});
        // Stores -3 as its unsigned bit pattern in the point's load cell word, which lies 64 bytes
        // per point past 0xF02A0014.
        device.SetQuadlet(0xF02A0014 + 64u * (64 + static_cast<std::uint32_t>(p)), static_cast<std::uint32_t>(-3));
        ASSERT_EQ(1, Refresh(1, p));
        Build();
        if (p == 0) {
            ASSERT_NE(nullptr, Row(K::FastSettle));
            EXPECT_EQ("-3", Row(K::FastSettle)->value);
            // Record 64 gives 0xF02A0014 + 64 × 64 = 0xF02A1014.
            EXPECT_EQ("0xFFFF F02A 1014", Row(K::FastSettle)->address);
            // A number beyond the 32-bit word is refused, not cut to another number.
            for (const auto& [kind, text, label] : {std::tuple{K::FastSettle, "3000000000", "Load Cell Fast Settle Level"},
                                                    std::tuple{K::LoadCellFilter, "-2147483649", "Load Cell Filter Weight"}}) {
                CMM_Point gathered;
                std::string bad;
                EXPECT_FALSE(GatherWith(kind, text, &gathered, &bad)) << text;
                EXPECT_EQ(label, bad);
            }
            CMM_Point gathered;
            std::string bad;
            ASSERT_TRUE(GatherWith(K::FastSettle, "-2147483648", &gathered, &bad));
            EXPECT_EQ(INT32_MIN, gathered.loadCellFastSettleLevel.value);
        } else {
            EXPECT_EQ(nullptr, Row(K::FastSettle));
        }
    }
}

TEST_F(PointConfigOperationsTest, VoltageCurrentQuestion) {
    // The question is asked only for these from/to point type pairs on module 207. Any other pair,
    // or module 206, gets an empty string.
    EXPECT_EQ("Are you sure you want to change the point type from Voltage to Current?",
              TlvPointConfigOperations::VoltageCurrentQuestion(207, 145, 148));
    EXPECT_EQ("Are you sure you want to change the point type from Current to Voltage?",
              TlvPointConfigOperations::VoltageCurrentQuestion(207, 149, 144));
    EXPECT_EQ("", TlvPointConfigOperations::VoltageCurrentQuestion(207, 144, 147));
    EXPECT_EQ("", TlvPointConfigOperations::VoltageCurrentQuestion(206, 145, 148));
}

TEST_F(PointConfigOperationsTest, ThermistorCurves) {
    const CSteinhartList& curves = testsupport::ShippedDefinitions().ThermistorCurves();
    ASSERT_GT(curves.GetCount(), 0);
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {84, 0x20, 0, 0, 1, 0, 0, 0, 0, 0, ""});
    ASSERT_EQ(1, Refresh(0, 0));
    Build();
    ASSERT_NE(nullptr, Row(K::Curve));
    // Point type 0x20 on module 84 gets a curve row showing "Unknown" with no address, plus
    // coefficient rows.
    EXPECT_EQ("Unknown", Row(K::Curve)->value);
    EXPECT_EQ("", Row(K::Curve)->address);
    ASSERT_NE(nullptr, Row(K::Coefficient, 3));
    const SteinhartCurve* first = curves.GetAt(0);
    std::string current;
    // Choosing a curve by name sets current to that name and returns five updates; the second is
    // coefficient a printed with %e.
    const auto updates = TlvPointConfigOperations::CurveChosen(first->name.GetString(), curves, &current);
    ASSERT_EQ(5u, updates.size());
    EXPECT_EQ(first->name.GetString(), current);
    char a[32];
    std::snprintf(a, sizeof a, "%e", double{first->a});
    EXPECT_EQ(a, updates[1].text);
}

TEST_F(PointConfigOperationsTest, SinglePointUnitsOfferLegacyModules) {
    devsim::PresetUnitType(device, 226);
    devsim::PresetPointRecord(device, PointLayout::Points4096, 64, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, ""});
    ASSERT_EQ(1, Refresh(1, 3));
    // On unit 226, asking for point 3 of module 1 resolves to point 0, record 64, with one
    // selectable point.
    EXPECT_EQ(0, s.point);
    EXPECT_EQ(64, s.pointIndex);
    EXPECT_EQ(1, s.selectablePoints);
    Build();
    EXPECT_EQ(7, Row(K::ModuleType)->editKind);
    EXPECT_EQ(PointConfigChoices::Modules, Row(K::ModuleType)->choices);
    EXPECT_EQ("Unknown", Row(K::ModuleType)->value);
    EXPECT_EQ(0, Row(K::PointType)->editKind);
    const auto updates = TlvPointConfigOperations::ModuleTypeChosen(s, "not a module");
    // An unknown module name still returns four updates, showing "Unknown" and "0.0".
    ASSERT_EQ(4u, updates.size());
    EXPECT_EQ("Unknown", updates[1].text);
    EXPECT_EQ("0.0", updates[3].text);
}

TEST_F(PointConfigOperationsTest, Type88UnitBeyondThe64PointLayoutIsRefused) {
    Use(PointLayout::Points64);
    devsim::PresetUnitType(device, 88);
    device.ClearLog();
    // For unit 88, module 20 point 0 falls at record 64 × 5, beyond the 64-point layout, so the
    // refresh returns -1.
    EXPECT_EQ(-1, Refresh(20, 0));  // record 64 * 5: not in the 64-point layout
    for (const auto& r : device.Log()) EXPECT_FALSE(r.address >= 0xF0C00000 + 64 * 64 && r.address < 0xF0C01000);
}

}  // namespace
