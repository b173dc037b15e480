/*
 * Exercises TlvDigitalPointOperations against the simulated device. Refresh reads the unit type,
 * the module type, the point record and the point's value area into a DigitalPointSnapshot, and
 * the static ValueRows, PointBoxText, ModuleBoxText and CommandAddresses only format that
 * snapshot. Run sends one command for the refreshed point, waits once on the clock, then rereads
 * the value area. Most tests pin the exact request log, so they clear it after presetting device
 * memory and before the call under test.
 */
#include <gtest/gtest.h>

#include "inspect/PointPaneTestSupport.h"
#include "inspect/engine/TlvDigitalPointOperations.h"
#include "sim/PointBehaviour.h"
#include "support/SimulatorClient.h"

namespace {

using devsim::PointLayout;
using testsupport::R;
using testsupport::W;
using Command = TlvDigitalPointOperations::Command;
using Outcome = TlvDigitalPointOperations::Outcome;

class DigitalPointOperationsTest : public testsupport::SimulatorClientTest<> {
protected:
    void SetUp() override {
        SimulatorClientTest::SetUp();
        // The command tests check device memory after each command, so the simulated device needs
        // this point behaviour to answer command requests.
        devsim::InstallPointBehaviour(device);
    }
    // A digital input point (module type 0) at module m, point p of the 4096-point records.
    void PresetInput(int m, int p, std::uint32_t type = 0x100, std::uint32_t feature = 0) {
        // The record index is 64 * m + p in the 4096-point layout, so module 2, point 1 gives 129,
        // the record RefreshRequestSequence reads at 0xF0100004 + 192 * 129. Type 0x100 reads back
        // as an input; a test that wants an output overwrites the type quadlet with 0x180.
        devsim::PresetModuleType(device, PointLayout::Points4096, m, 0);
        devsim::PresetPointRecord(device, PointLayout::Points4096, 64 * m + p, {0, type, feature, 0, 1, 0, 0, 0, 0, 0, "Door"});
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        // Counting these labels shows which row set ValueRows picked for the current snapshot.
        for (const auto& row : TlvDigitalPointOperations::ValueRows(s)) out.push_back(row.label);
        return out;
    }

    // Declared before ops because members initialise in declaration order and ops is built from
    // clock; each recorded sleep carries how many requests had gone out before it.
    pointtest::RecordingClock clock{device};
    TlvDigitalPointOperations ops{clock};
    // Shared by every Refresh and Run in a test; a later Refresh overwrites it.
    DigitalPointSnapshot s;
};

TEST_F(DigitalPointOperationsTest, RefreshRequestSequence) {
    PresetInput(2, 1);
    devsim::PresetDigitalValues(device, 9, 1, 1, 0, 1, 77);
    device.ClearLog();
    ASSERT_EQ(1, ops.Refresh(client, 2, 1, s));
    // Six reads in this order: a common first quadlet, the module type at 0xF0C00000 + 256 * 2,
    // two quadlets and a 50-byte block of record 129 at 192 bytes a record, then the 20-byte value
    // area at 0xF0800000 + 64 * 9, where 9 is 4 * module + point.
    EXPECT_EQ((std::vector<std::string>{R(0xF0300020, 4), R(0xF0C00200, 4), R(0xF0100004 + 192 * 129, 4),
                                        R(0xF0100008 + 192 * 129, 4), R(0xF0100030 + 192 * 129, 50),
                                        R(0xF0800000 + 64 * 9, 20)}),
              Requests());
    EXPECT_TRUE(s.input);
    const auto rows = TlvDigitalPointOperations::ValueRows(s);
    ASSERT_EQ(8u, rows.size());
    EXPECT_EQ("ON", rows[1].value);
    // 0x240 is 64 * 9, so row 1 shows the first quadlet of the point's value area.
    EXPECT_EQ("0xFFFF F080 0240", rows[1].address);
    EXPECT_EQ("77", rows[7].value);
    EXPECT_EQ("Type:\t", TlvDigitalPointOperations::PointBoxText(s).substr(0, 6));
}

TEST_F(DigitalPointOperationsTest, UnitTypes) {
    struct Case {
        std::uint32_t unit;
        int module, point;
        int wantModule, wantPoint, wantIndex;
        std::size_t rows;
    };
    // The index is 4 * module + point for most unit types, so module 1 point 1 gives 5. Type 88
    // uses the module itself. Type 225 forces point 0, so module 3 gives 12. Type 60 with module
    // 20 falls back to module 0 and gives 2.
    const Case cases[] = {
        {88, 21, 3, 21, 0, 21, 5},   // index = module; no counters
        {98, 1, 1, 1, 1, 5, 5},     {102, 1, 1, 1, 1, 5, 5}, {112, 1, 1, 1, 1, 5, 5},
        {116, 1, 1, 1, 1, 5, 5},    {120, 1, 1, 1, 1, 5, 5},
        {225, 3, 2, 3, 0, 12, 8},   // point 0
        {60, 20, 2, 0, 2, 2, 8},    // a module above 15 falls back to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        device.ClearMemory();
        devsim::PresetUnitType(device, c.unit);
        // Zeroes the module-type quadlets at both strides, 256 and 64 bytes a module, so every
        // module reads type 0 whichever stride the unit type selects.
        for (int m = 0; m < 32; ++m) {
            device.SetQuadlet(0xF0C00000 + 256u * static_cast<std::uint32_t>(m), 0);
            device.SetQuadlet(0xF0C00000 + 64u * static_cast<std::uint32_t>(m), 0);
        }
        ASSERT_EQ(1, ops.Refresh(client, c.module, c.point, s));
        EXPECT_EQ(c.wantModule, s.module);
        EXPECT_EQ(c.wantPoint, s.point);
        EXPECT_EQ(c.wantIndex, s.pointIndex);
        EXPECT_EQ(c.rows, Labels().size());
    }
    // Type 88 reads module types at 64 bytes a module and the point from its own record.
    devsim::PresetUnitType(device, 88);
    device.ClearLog();
    ASSERT_EQ(1, ops.Refresh(client, 6, 0, s));
    // Requests()[1] is the module type at the 64-byte stride, 0xF0C00180, instead of 256 bytes a
    // module.
    EXPECT_EQ(R(0xF0C00000 + 64 * 6, 4), Requests()[1]);
    EXPECT_EQ(R(0xF0100004 + 192 * 66, 4), Requests()[2]);
    EXPECT_EQ("Type:\t", TlvDigitalPointOperations::ModuleBoxText(s).substr(0, 6));
}

TEST_F(DigitalPointOperationsTest, FallsBackToThe64PointConfiguration) {
    devsim::SetPointLayout(device, PointLayout::Points64);
    // Record 4 * 1 + 2 = 6 in the 64-point layout. The name has 16 characters but only 15 bytes of
    // it are read, so the snapshot keeps "Pump motor 1234".
    devsim::PresetPointRecord(device, PointLayout::Points64, 4 * 1 + 2, {0, 0x180, 0, 0, 1, 0, 0, 0, 0, 0, "Pump motor 12345"});
    device.ClearLog();
    ASSERT_EQ(1, ops.Refresh(client, 1, 2, s));
    // The 4096-point type quadlet is read first. After it the refresh reads two quadlets and a
    // 15-byte name from the 64-byte record at 0xF0C00000 + 64 * 6.
    EXPECT_EQ((std::vector<std::string>{R(0xF0300020, 4), R(0xF0C00100, 4), R(0xF0100004 + 192 * 66, 4),
                                        R(0xF0C00004 + 64 * 6, 4), R(0xF0C00008 + 64 * 6, 4),
                                        R(0xF0100030 + 192 * 66, 50), R(0xF0C00030 + 64 * 6, 15),
                                        R(0xF0800000 + 64 * 6, 20)}),
              Requests());
    EXPECT_TRUE(s.output);
    EXPECT_EQ("Pump motor 1234", s.name);
    EXPECT_EQ(2u, Labels().size());  // no latches for an output
}

TEST_F(DigitalPointOperationsTest, CommandsOnAStandardPoint) {
    PresetInput(1, 2);
    device.SetQuadlet(0xF0100004 + 192 * 66, 0x180);  // an output
    ASSERT_EQ(1, ops.Refresh(client, 1, 2, s));
    struct Case {
        Command command;
        std::string request;
        std::uint32_t valueAt, value;
    };
    // Value area of module 1 point 2 (index 6). The counter word is preset to 55 so ClearCounter
    // visibly zeroes area + 0x10, and ClearOnLatch is checked on area + 4.
    const std::uint32_t area = 0xF0800000 + 64 * 6;
    device.SetQuadlet(area + 0x10, 55);
    device.SetQuadlet(area + 4, 0);
    // Cases run in order against one device, so each sees the state the earlier ones left. Clear
    // commands go out as 4-byte reads at 0xF0F00000, 0xF0F00100 and 0xF0F00200 plus 4 * 6, not as
    // writes.
    const Case cases[] = {
        {Command::TurnOn, W(0xF0900000 + 64 * 6, 4), area, 1},
        {Command::TurnOff, W(0xF0900004 + 64 * 6, 4), area + 8, 1},  // the off-latch follows
        {Command::CounterOn, W(0xF0900008 + 64 * 6, 4), area + 0x0C, 1},
        {Command::CounterOff, W(0xF090000C + 64 * 6, 4), area + 0x0C, 0},
        {Command::ClearCounter, R(0xF0F00000 + 4 * 6, 4), area + 0x10, 0},
        {Command::ClearOnLatch, R(0xF0F00100 + 4 * 6, 4), area + 4, 0},
        {Command::ClearOffLatch, R(0xF0F00200 + 4 * 6, 4), area + 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        device.ClearLog();
        clock.sleeps.clear();
        int code = 0;
        ASSERT_EQ(Outcome::Done, ops.Run(client, c.command, s, &code));
        ASSERT_EQ(2u, Requests().size());
        EXPECT_EQ(c.request, Requests()[0]);
        EXPECT_EQ(R(area, 20), Requests()[1]);
        // One sleep, after exactly one request, puts the wait between the command and the 20-byte
        // reread of the value area.
        ASSERT_EQ(1u, clock.sleeps.size());
        EXPECT_EQ(1u, clock.sleeps[0].requestsBefore);
        EXPECT_EQ(c.value, device.GetQuadlet(c.valueAt));
    }
}

TEST_F(DigitalPointOperationsTest, HighDensityModule) {
    devsim::PresetHighDensityModule(device, 3, 224, 0x5, 0x1, 0);  // a 32-point input module
    // Counter word of module 3 point 2, at 256 bytes a module and 4 bytes a point; all ones checks
    // the unsigned display.
    device.SetQuadlet(0xF1809000 + 256 * 3 + 4 * 2, 0xFFFFFFFF);
    ASSERT_EQ(1, ops.Refresh(client, 3, 2, s));
    EXPECT_TRUE(s.highDensity);
    EXPECT_TRUE(s.highDensityInput);
    EXPECT_EQ(256u, s.pointType);
    const auto rows = TlvDigitalPointOperations::ValueRows(s);
    EXPECT_EQ("ON", rows[1].value);
    // 0xF1808000 + 64 * 3 = 0xF18080C0, so high-density value rows sit at 64 bytes a module.
    EXPECT_EQ("0xFFFF F180 80C0", rows[1].address);
    EXPECT_EQ("4294967295", rows[7].value);  // unsigned: not a quadrature counter
    const auto a = TlvDigitalPointOperations::CommandAddresses(s);
    EXPECT_EQ(0xF180C0C4u, a[0]);
    EXPECT_EQ(0xF180B308u, a[4]);
    EXPECT_EQ(0xF180A064u, a[5]);

    int code = 0;
    device.ClearLog();
    ASSERT_EQ(Outcome::Done, ops.Run(client, Command::TurnOff, s, &code));
    EXPECT_EQ(W(0xF180C0CC, 4), Requests()[0]);
    // The written quadlet is 4, which is 1 << 2 for point 2, and the off-latch word then holds the
    // same 4.
    EXPECT_EQ(std::vector<std::uint8_t>({0, 0, 0, 4}), WriteData(0));
    EXPECT_EQ(0x1u, device.GetQuadlet(0xF1808000 + 64 * 3 + 4));
    EXPECT_EQ(0x4u, device.GetQuadlet(0xF1808010 + 64 * 3 + 4));  // off-latch
    ASSERT_EQ(Outcome::Done, ops.Run(client, Command::ClearOffLatch, s, &code));
    EXPECT_EQ(0u, device.GetQuadlet(0xF1808010 + 64 * 3 + 4));
    ASSERT_EQ(Outcome::Done, ops.Run(client, Command::ClearCounter, s, &code));
    EXPECT_EQ(0u, device.GetQuadlet(0xF1809000 + 256 * 3 + 4 * 2));
}

TEST_F(DigitalPointOperationsTest, QuadratureCounterIsSignedAndAnalogModulesAreNotClassified) {
    PresetInput(0, 1, 0x100, 4);
    // Feature 4 marks a quadrature counter, so 0xFFFFFFFE shows signed as -2.
    devsim::PresetDigitalValues(device, 1, 0, 0, 0, 1, 0xFFFFFFFE);
    ASSERT_EQ(1, ops.Refresh(client, 0, 1, s));
    EXPECT_EQ("-2", TlvDigitalPointOperations::ValueRows(s)[7].value);

    // With module type 0x0C the refresh still succeeds, but the point is classed as neither input
    // nor output.
    devsim::PresetModuleType(device, PointLayout::Points4096, 0, 0x0C);
    ASSERT_EQ(1, ops.Refresh(client, 0, 1, s));
    EXPECT_FALSE(s.input || s.output);
}

TEST_F(DigitalPointOperationsTest, FailedRefreshAllowsNoCommands) {
    // Only the first module-type quadlet fails. Refresh returns 0xE005 and leaves refreshed false,
    // so both boxes show their captions only.
    device.SetReadRcode(0xF0C00000, 0xF0C00003, devsim::kRcodeUnsupportedArea);
    EXPECT_EQ(0xE005, ops.Refresh(client, 0, 0, s));
    EXPECT_FALSE(s.refreshed);
    EXPECT_EQ("Module:", TlvDigitalPointOperations::ModuleBoxText(s));
    EXPECT_EQ("Point:\r\nFeature:", TlvDigitalPointOperations::PointBoxText(s));
}

}  // namespace
