// The memory-map tag and assembly instance senders against the simulator.

#include <gtest/gtest.h>

#include "send/engine/RawMemMapSenders.h"
#include "send/engine/SendText.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;
using testsupport::W;
using Strings = std::vector<std::string>;

// Adds to SenderTest two helpers that put memory-map tags and assembly instances into the open
// database, so each Run takes them into its snapshot.
class RawMemMapSendersTest : public SenderTest {
protected:
    // Returns the tag as stored in the database's tag array, so the caller can set its value after
    // adding it; the array keeps ownership.
    TlvMemMapTag& AddTag(int unit, std::uint32_t address, int type) {
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(unit);
        tag->SetAddress(address);
        tag->SetValueType(type);
        auto& tags = db.storage.MemMapTags();
        return *tags.GetAt(tags.Add(std::move(tag)));
    }
    // Member n gets index n, the fixed 0x71 and memberBits[n] as its bit count; the instance
    // belongs to the fixture's unit.
    CAssemblyInstance& AddInstance(int id, std::vector<std::uint16_t> memberBits) {
        auto instance = std::make_unique<CAssemblyInstance>(id, unitId);
        for (std::size_t n = 0; n < memberBits.size(); ++n)
            instance->AddMember(std::make_unique<CAssemblyMember>(static_cast<int>(n), 0x71, memberBits[n]));
        auto& instances = db.storage.AssemblyInstances();
        return *instances.GetAt(instances.Add(std::move(instance)));
    }
};

TEST_F(RawMemMapSendersTest, TagsAreWrittenByTheirTypeAndEveryTagNotSentIsNamed) {
    EXPECT_EQ(Run(&SendMemMapTags), "");  // no tags in the database: no line
    // A tag of another unit is not counted, yet the store holding any tag at all is enough for the
    // count line to appear, here as 0 of 0.
    const int other = db.AddUnit<TlvDigitalAnalogIoUnit>("Other", kMixedType, 8, "127.0.0.2")->GetId();
    AddTag(other, 0xF0D81000, TlvMemMapTag::kInt32);
    EXPECT_EQ(Run(&SendMemMapTags), "  0 of 0 MemMap Tags successfully sent.\r\n");

    // Tags are added out of address order; the expected writes below follow this insertion order,
    // not the addresses.
    AddTag(unitId, 0xF0D82000, TlvMemMapTag::kFloat).SetFloatValue(1.5f);
    AddTag(unitId, 0xF0D81000, TlvMemMapTag::kInt32).SetIntValue(-2);
    AddTag(unitId, 0xF0D81010, TlvMemMapTag::kInt64).SetInt64Value(2, 1);
    AddTag(unitId, 0xF0D83000, TlvMemMapTag::kString).SetStringValue(TlvTalvaneString("ab"));
    AddTag(unitId, 0xF0D83100, TlvMemMapTag::kString);
    AddTag(unitId, 0xF0D83200, TlvMemMapTag::kNotSet);
    // Each skipped tag gets its own line and adds one failure, matching the count line's
    // shortfall: 6 tags, 4 sent.
    EXPECT_EQ(Run(&SendMemMapTags), Text({"    Memory map tag at F0D83100 not sent: empty text.",
                                          "    Memory map tag at F0D83200 not sent: unknown value type 0.",
                                          "  4 of 6 MemMap Tags successfully sent."}));
    EXPECT_EQ(failures, 2);
    // The 8-byte tag takes two 4-byte writes, and the text tag two writes at one address: three
    // zero bytes, one more than its text, then the two characters over them.
    EXPECT_EQ(Writes(), (Strings{W(0xF0D82000, 4), W(0xF0D81000, 4), W(0xF0D81010, 4), W(0xF0D81014, 4),
                                 W(0xF0D83000, 3), W(0xF0D83000, 2)}));
    // -2 read back as a big-endian 32-bit word is 0xFFFFFFFE.
    EXPECT_EQ(Word(0xF0D81000), 0xFFFFFFFEu);
    // SetInt64Value(2, 1) puts its second argument in the first word and its first argument in the
    // word after it.
    EXPECT_EQ(Word(0xF0D81010), 1u);
    EXPECT_EQ(Word(0xF0D81014), 2u);
    EXPECT_EQ(WriteData(0xF0D83000), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(WriteData(0xF0D83000, 1), (std::vector<std::uint8_t>{'a', 'b'}));

    // An 8-byte tag still writes both words; it is sent only when both were, and its line
    // carries the first failure.
    device.sim.SetWriteRcode(0xF0D81010, 0xF0D81010, devsim::kRcodeUndefinedError);
    // Each Run clears the simulator log, so the checks below see this run only.
    const std::string log = Run(&SendMemMapTags);
    EXPECT_NE(log.find(SendText("    Direct write to memory map failed! (Address: F0D81010  Error: %d)\r\n",
                                MemMapDeviceError(devsim::kRcodeUndefinedError))),
              std::string::npos)
        << log;
    // The 8-byte tag now fails as well as the two skipped ones: 3 of 6.
    EXPECT_NE(log.find("  3 of 6 MemMap Tags successfully sent."), std::string::npos);
    // The second word is still written even though the write of the first one failed.
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF0D81014), std::vector<std::uint32_t>{2});
}

TEST_F(RawMemMapSendersTest, AssemblyInstancesWriteCountSizeAndMemberRecordsWithinTheUnitsLimits) {
    EXPECT_EQ(Run(&SendAssemblyInstances), "");
    // 8 + 5 = 13 bits, which the size word carries as two bytes.
    CAssemblyInstance& first = AddInstance(101, {8, 5});
    first.GetMember(1)->SetInstanceId(0x0203);
    first.GetMember(1)->SetAttributeId(4);
    AddInstance(100, {});
    AddInstance(116, {1});
    AddInstance(102, std::vector<std::uint16_t>(5, 1000));  // 625 bytes: beyond 500

    // 100 and 101 are configured; 116 gets an indented skip line and 102 an unindented too-large
    // line, and both count as failures.
    EXPECT_EQ(Run(&SendAssemblyInstances), Text({"    Assembly Instance 116 not sent: index out of range.",
                                                 "  Assembly Instance 102 is too large - 5000 bits.",
                                                 "  2 of 4 Assembly Instances successfully configured."}));
    EXPECT_EQ(failures, 2);
    // Each id has its own 0x10000-byte block from 0xF1900000, so 101 is at 0xF1910000 and 100 at
    // 0xF1900000; 101 writes member count, byte size and records, while 100, with no members,
    // writes one word.
    EXPECT_EQ(Writes(), (Strings{W(0xF1910000, 4), W(0xF1910004, 4), W(0xF1910008, 16), W(0xF1900000, 4)}));
    EXPECT_EQ(Word(0xF1910000), 2u);
    EXPECT_EQ(Word(0xF1910004), 2u);  // 13 bits
    // Each member is an 8-byte record of four big-endian 16-bit fields: bit count, 0x71, instance
    // id and attribute id.
    EXPECT_EQ(WriteData(0xF1910008), (std::vector<std::uint8_t>{0, 8, 0, 0x71, 0, 0, 0, 0, 0, 5, 0, 0x71, 2, 3, 0, 4}));
    EXPECT_EQ(Word(0xF1900000), 0u);

    device.sim.SetWriteRcode(0xF1910004, 0xF1910004, devsim::kRcodeUndefinedError);
    // The refused size write gives this error line naming the instance and the device error.
    EXPECT_NE(Run(&SendAssemblyInstances).find("  Error with Assembly Instance 101 - 0xE007.\r\n"), std::string::npos);

    // The instances hold 2 + 0 + 1 + 5 members, one more than the new limit.
    unit->SetMaxAssemblyMembers(7);  // the unit has 8 members
    // Run snapshots the store, so the new limit must be saved there before it counts.
    db.data.UpdateItem(unit.get());
    EXPECT_EQ(Run(&SendAssemblyInstances), "  Maximum number of Assembly Members exceeded for Device: U\r\n");
    // The member limit is checked before any request, so the simulator sees none.
    EXPECT_TRUE(device.sim.Log().empty());
}

}  // namespace
