/*
 * Tests the unit-type set tables through IsUnitTypeIn, then the helpers that read the unit-type
 * word or probe a quadlet on a simulated device. The helpers return 1 on success, and on a failed
 * read they return the device's error code (response code 5 comes back as 0xE005).
 */
#include "memmap/client/UnitTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SimulatorClient.h"

namespace {

using testsupport::R;

TEST(UnitTypes, SetMembership) {
    const struct {
        std::uint32_t type;
        bool controlEngine, shortPpp, zantis, pppFlag, controller, controllerWithIo;
    } cases[] = {
        {78, true, false, false, true, true, true},     {151, false, true, false, true, false, false},
        {0x10A, false, false, true, false, false, false}, {403, true, false, false, true, true, false},
        {96, false, false, false, false, true, false},  {0x107, false, false, true, false, true, true},
        {92, false, false, false, false, false, false}, {0, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.controlEngine, IsUnitTypeIn(kControlEngineUnitTypes, c.type));
        EXPECT_EQ(c.shortPpp, IsUnitTypeIn(kShortPppStateUnitTypes, c.type));
        EXPECT_EQ(c.zantis, IsUnitTypeIn(kZantisUnitTypes, c.type));
        EXPECT_EQ(c.pppFlag, IsUnitTypeIn(kPppStatusFlagUnitTypes, c.type));
        EXPECT_EQ(c.controller, IsUnitTypeIn(kControllerUnitTypes, c.type));
        EXPECT_EQ(c.controllerWithIo, IsUnitTypeIn(kControllerWithIoUnitTypes, c.type));
    }
    EXPECT_TRUE(IsUnitTypeIn(kUnitTypeSetC, 92));
    EXPECT_TRUE(IsUnitTypeIn(kUnitTypeSetD, 127));
    // An empty set contains nothing, not even type 0.
    EXPECT_FALSE(IsUnitTypeIn({}, 0));
}

class UnitTypeProbes : public testsupport::SimulatorClientTest<> {};

TEST_F(UnitTypeProbes, ReadTheTypeWordAndKeepTheirOutputOnFailure) {
    // 155 is in the short-PPP set but not in the control-engine set, so the same read yields
    // opposite flags.
    device.SetQuadlet(kUnitTypeAddress, 155);
    bool inSet = false;
    EXPECT_EQ(1, ReadUnitTypeIn(&client, kShortPppStateUnitTypes, &inSet));
    EXPECT_TRUE(inSet);
    EXPECT_EQ(1, ReadUnitTypeIn(&client, kControlEngineUnitTypes, &inSet));
    EXPECT_FALSE(inSet);

    device.SetReadRcode(kUnitTypeAddress, kUnitTypeAddress + 3, 5);
    // inSet starts as true before the failing read, so the check after it shows that an error
    // leaves the output untouched.
    inSet = true;
    EXPECT_EQ(0xE005, ReadUnitTypeIn(&client, kPppStatusFlagUnitTypes, &inSet));
    EXPECT_TRUE(inSet);
    // Each of the three calls with a client reads the four-byte type word again. The null-client
    // call sends no request.
    EXPECT_EQ((std::vector<std::string>(3, R(kUnitTypeAddress, 4))), Requests());
    EXPECT_EQ(kMemMapCommunicationError, ReadUnitTypeIn(nullptr, kZantisUnitTypes, &inSet));

    bool present = true;
    // Unlike ReadUnitTypeIn, ProbeQuadlet does write its output on an error: present becomes
    // false.
    device.SetReadRcode(0xF1001000, 0xF1001003, 5);
    EXPECT_EQ(0xE005, ProbeQuadlet(&client, 0xF1001000, &present));
    EXPECT_FALSE(present);
    EXPECT_EQ(1, ProbeQuadlet(&client, 0xF0100000, &present));
    EXPECT_TRUE(present);
}

}  // namespace
