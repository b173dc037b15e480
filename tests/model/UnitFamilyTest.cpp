// The unit families against the unit types of the shipped definitions (morvboards.def): which
// class a unit is read and made as, how it is reached, and what the send road lists; the point
// and item kinds against the lists they are filed in.

#include <gtest/gtest.h>

#include <cstdint>

#include "ModelTestSupport.h"
#include "framework/objects/TlvItemListsManager.h"
#include "model/TlvModelMasks.h"

namespace {

struct UnitTypeRow {
    const char* model;
    std::uint64_t code;
    bool digital, analog, mixed, readAsMixed, newUnit, modular, serialLine, addressTexts, ethernet, listed,
        temperature, newStyle;
};

// model, code, digital, analog, mixed, read as mixed, new unit, modular, serial line, address
// texts, Ethernet, listed, temperature, new style
constexpr UnitTypeRow kRows[] = {
    {"QM-131", 0x1, true, false, false, false, true, false, false, true, true, true, false, false},
    {"Digital Serial Brain", 0x2, true, false, false, false, true, false, false, false, false, false, false, false},
    {"Digital Simple Board", 0x4, true, false, false, false, true, false, false, false, false, false, false, false},
    {"Digital Serial Rack", 0x2000, true, false, false, false, true, true, false, false, false, false, false, false},
    {"Analog Serial Brain", 0x8, false, true, false, false, true, false, false, false, false, false, true, false},
    {"Analog Serial Rack", 0x4000, false, true, false, false, true, true, false, false, false, false, true, false},
    {"QM-130", 0x2000000, false, true, false, false, true, false, false, true, true, true, true, false},
    {"QM-148", 0x80000000, false, false, true, true, true, true, false, true, true, true, true, false},
    {"QM-158", 0x200, false, false, true, true, true, true, true, false, false, true, true, false},
    {"QM-144", 0x10, false, false, true, true, true, true, false, true, true, true, true, false},
    // The newer kinds: read as mixed units and kept by address texts when on the network, but
    // neither made by the unit editor nor sent.
    {"QM-136", 0x4000000, false, false, false, true, false, false, false, true, false, false, false, true},
    {"QM-138", 0x8000000, false, false, false, true, false, false, false, false, false, false, false, true},
    {"SoftKorel", 0x100000000, false, false, false, true, false, false, false, true, false, false, false, true},
    {"QM-172", 0x400000000, false, false, false, true, false, false, false, true, false, false, false, true},
    // A bit no family names.
    {"none", 0x800000000, false, false, false, false, false, false, false, false, false, false, false, false},
};

TEST(UnitFamilyTest, UnitTypesBelongToTheirFamilies) {
    for (const UnitTypeRow& row : kRows) {
        SCOPED_TRACE(row.model);
        const std::uint64_t c = row.code;
        EXPECT_EQ(UnitFamily::kDigital.Has(c), row.digital);
        EXPECT_EQ(UnitFamily::kAnalog.Has(c), row.analog);
        EXPECT_EQ(UnitFamily::kMixed.Has(c), row.mixed);
        EXPECT_EQ(UnitFamily::kMixedClass.Has(c), row.readAsMixed);
        EXPECT_EQ(UnitFamily::kReadClasses.Has(c), row.digital || row.analog || row.readAsMixed);
        EXPECT_EQ(UnitFamily::kNewUnitClasses.Has(c), row.newUnit);
        EXPECT_EQ(UnitFamily::kModular.Has(c), row.modular);
        EXPECT_EQ(UnitFamily::kSerialLine.Has(c), row.serialLine);
        EXPECT_EQ(UnitFamily::kAddressTexts.Has(c), row.addressTexts);
        EXPECT_EQ(UnitFamily::kEthernet.Has(c), row.ethernet);
        EXPECT_EQ(UnitFamily::kListed.Has(c), row.listed);
        EXPECT_EQ(UnitFamily::kTemperatureUnits.Has(c), row.temperature);
        EXPECT_EQ(UnitFamily::kNewStyle.Has(c), row.newStyle);
        EXPECT_EQ(UnitFamily::kAll.Has(c), row.code != 0x800000000);

        // A unit's type mask carries the code in words 2 and 4; tests on it agree with the code.
        const TlvTypeMask unitMask{0, 0, static_cast<std::uint32_t>(c), 0, static_cast<std::uint32_t>(c >> 32)};
        EXPECT_EQ(UnitFamilyBits::CodeOf(unitMask), c);
        EXPECT_EQ(UnitFamily::kMixed.Has(unitMask), row.mixed);
        EXPECT_EQ(unitMask.Intersects(TlvModelMasks::kMixedUnitTypes), row.mixed);
        EXPECT_EQ(unitMask.Intersects(TlvModelMasks::kModularUnitTypes), row.modular);
    }
}

TEST(UnitFamilyTest, PointKindsSplitWordZero) {
    EXPECT_EQ(PointKindBits::kDigitalInput | PointKindBits::kDigitalOutput, PointKindBits::kDigital);
    EXPECT_EQ(PointKindBits::kDigital | PointKindBits::kDigitalFeatures, 0xFFFFFFFFu);
    EXPECT_TRUE(PointKindBits::IsDigital(TlvModelMasks::kDigitalInputPoint));
    EXPECT_FALSE(PointKindBits::IsDigital(TlvModelMasks::kAnalogOutputPoint));
    EXPECT_TRUE(PointKindBits::IsAnalog(TlvModelMasks::kAnalogOutputPoint));
    EXPECT_FALSE(PointKindBits::IsAnalog(TlvTypeMask(0, 4, 0, 0, 0)));
}

// The point and item kinds by their names against the words they stand for, the list of the
// data set each is filed in (its index in a mode-0 list set) and the digital and analog tests.
TEST(UnitFamilyTest, PointAndItemKindsFileIntoTheirLists) {
    struct KindRow {
        const char* what;
        TlvTypeMask named, words;
        int list;
        bool digital, analog;
    } rows[] = {
        {"digital inputs", TlvModelMasks::kDigitalInputPoint, {0xC0000000u, 0, 0, 0, 0}, 5, true, false},
        {"digital outputs", TlvModelMasks::kDigitalOutputPoint, {0x30000000u, 0, 0, 0, 0}, 5, true, false},
        {"plain digital input", TlvModelMasks::kPlainDigitalInputPoint, {0x40000000u, 0, 0, 0, 0}, 5, true, false},
        {"plain digital output", TlvModelMasks::kPlainDigitalOutputPoint, {0x10000000u, 0, 0, 0, 0}, 5, true, false},
        {"input features", {PointKindBits::kDigitalInputFeatures, 0, 0, 0, 0}, {0x3FF, 0, 0, 0, 0}, 5, false, false},
        {"output features", {PointKindBits::kDigitalOutputFeatures, 0, 0, 0, 0}, {0xF0000, 0, 0, 0, 0}, 5, false, false},
        {"analog input", TlvModelMasks::kAnalogInputPoint, {0, 1, 0, 0, 0}, 6, false, true},
        {"analog output", TlvModelMasks::kAnalogOutputPoint, {0, 2, 0, 0, 0}, 6, false, true},
        {"PID loops", TlvModelMasks::kPidLoops, {0, 0x204, 0, 0, 0}, 7, false, false},
        {"current PID loop", {0, TlvKindBits::kPidLoop, 0, 0, 0}, {0, 4, 0, 0, 0}, 7, false, false},
        {"older PID loop", {0, TlvKindBits::kOlderPidLoop, 0, 0, 0}, {0, 0x200, 0, 0, 0}, 7, false, false},
        {"event/reactions", TlvModelMasks::kEventReactions, {0, 0x78, 0, 0, 0}, 8, false, false},
        {"digital event/reaction", TlvModelMasks::kDigitalEventReaction, {0, 0x08, 0, 0, 0}, 8, false, false},
        {"analog event/reaction", TlvModelMasks::kAnalogEventReaction, {0, 0x10, 0, 0, 0}, 8, false, false},
        {"third event/reaction", {0, TlvKindBits::kThirdEventReaction, 0, 0, 0}, {0, 0x20, 0, 0, 0}, 8, false, false},
        {"fourth event/reaction", {0, TlvKindBits::kFourthEventReaction, 0, 0, 0}, {0, 0x40, 0, 0, 0}, 8, false, false},
        {"event/reaction groups", TlvModelMasks::kEventReactionGroups, {0, 0x80, 0, 0, 0}, 9, false, false},
    };
    const TlvItemListsManager lists(0);
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(modeltest::MaskWords(row.named), modeltest::MaskWords(row.words));
        EXPECT_EQ(lists.GetListForMask(row.named), lists.GetAt(row.list));
        EXPECT_EQ(PointKindBits::IsDigital(row.named), row.digital);
        EXPECT_EQ(PointKindBits::IsAnalog(row.named), row.analog);
    }
    // The plain kind of a side.
    EXPECT_EQ(PointKindBits::PlainDigital(false), 0x40000000u);
    EXPECT_EQ(PointKindBits::PlainDigital(true), 0x10000000u);
}

}  // namespace
