// The rules of the event/reaction editor that need no window: the item kinds of the operands,
// the unit's items, the value texts and words, the float ranges and the mask channels.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>

#include "EventReactionFixture.h"
#include "support/ShippedDefinitions.h"

namespace {

using evtest::EventReactionFixture;
using Builder = TlvEventReactionBuilder;
using Use = TlvEventReactionBuilder::ValueUse;

// Reduces the entries to their names in the order ItemsFor returns them, so one comparison checks
// both the membership and the sort order.
std::vector<std::string> Names(const std::vector<Builder::ItemEntry>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
}

TEST(EventReactionBuilder, EveryShippedOperandSelectsAnItemKind) {
    const TlvDefinitionStore& defs = testsupport::ShippedDefinitions();
    int operands = 0;
    // Each definition with a non-empty operand mask is counted and must map to at least one item
    // kind; definitions with no operand take no item and are skipped.
    const auto check = [&](const auto& list) {
        for (const auto* d : list) {
            if (d->GetOperandMask().IsEmpty()) continue;
            ++operands;
            EXPECT_FALSE(TlvEventReaction::OperandItemFilter(d->GetOperandMask()).IsEmpty()) << d->GetName().str();
        }
    };
    check(defs.DigitalEvents());
    check(defs.DigitalReactions());
    check(defs.AnalogEvents());
    check(defs.AnalogReactions());
    // Guards against a definition set that loaded little or nothing, which would let every check
    // above pass without running.
    EXPECT_GT(operands, 20);
}

TEST(EventReactionBuilder, ValueTextsAndFixedWords) {
    // Texts are the same in every locale.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ("4294967295", Builder::ValueText(0xFFFFFFFFu, TlvEventReaction::kUnsigned));
    EXPECT_EQ("-2147483648", Builder::ValueText(0x80000000u, TlvEventReaction::kSigned));
    EXPECT_EQ("0.1", Builder::ValueText(std::bit_cast<std::uint32_t>(0.1f), TlvEventReaction::kFloat));
    // Seven significant digits round 1234567.8 to 1234568, which leaves no decimal part.
    EXPECT_EQ("1234568", Builder::ValueText(std::bit_cast<std::uint32_t>(1234567.8f), TlvEventReaction::kFloat));
    // Point masks have no single value text, so this kind gives an empty string whatever the word.
    EXPECT_EQ("", Builder::ValueText(5, TlvEventReaction::kPointMasks));
    if (previous) std::setlocale(LC_NUMERIC, "C");

    // Every row passes the mask pair {3, 4}. Kind -1 gives all ones for an event, and kinds 0 and
    // 9 give zero. The point-mask kind packs the pair for the event and for the reaction's first
    // value, but keeps the stored word for the reaction's second.
    const struct {
        std::int32_t kind;
        Use use;
        std::uint32_t stored;
        std::uint32_t expected;
    } cases[] = {
        {-1, Use::Event, 7, 0xFFFFFFFFu},
        {0, Use::Event, 7, 0},
        {9, Use::ReactionFirst, 7, 0},
        {TlvEventReaction::kPointMasks, Use::Event, 7, 262147},  // must-on 3, must-off 4
        {TlvEventReaction::kPointMasks, Use::ReactionFirst, 7, 262147},
        {TlvEventReaction::kPointMasks, Use::ReactionSecond, 2, 2},  // left as stored
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Builder::FixedWord(c.kind, {3, 4}, c.stored, c.use)) << c.kind;
    // Must-off goes in the high half of the word: 4 * 65536 + 3 = 262147, and unpacking returns
    // {3, 4}.
    EXPECT_EQ((Builder::MaskPair{3, 4}), Builder::UnpackMasks(262147));

    // Radix 0 is decimal, 1 is upper-case hexadecimal without a prefix, and 2 is binary; a zero
    // word still shows one digit.
    const struct {
        std::uint16_t word;
        int radix;
        const char* text;
    } masks[] = {{5, 0, "5"}, {10, 0, "10"}, {10, 1, "A"}, {0xBEEF, 1, "BEEF"}, {5, 2, "101"}, {10, 2, "1010"}, {0, 2, "0"}};
    for (const auto& m : masks) EXPECT_EQ(m.text, Builder::MaskText(m.word, m.radix));
}

TEST_F(EventReactionFixture, ItemsOfTheUnitSuitingTheOperandSortedByName) {
    const auto& defs = App().Definitions();
    // A misspelt definition name records a failure and yields an empty mask, rather than quietly
    // matching nothing.
    const auto operandOf = [](const auto& list, const char* name) {
        for (const auto* d : list)
            if (d->GetName().str() == name) return d->GetOperandMask();
        ADD_FAILURE() << name;
        return TlvTypeMask();
    };
    const struct {
        int unit;
        TlvTypeMask operand;
        std::vector<std::string> names;
    } cases[] = {
        {lineId, operandOf(defs.DigitalEvents(), "Point On"), {"Counter", "Door", "Lamp", "Motor"}},
        {lineId, operandOf(defs.DigitalEvents(), "Counter >= Value"), {"Counter"}},
        {lineId, operandOf(defs.DigitalReactions(), "Turn On Output"), {"Lamp", "Motor"}},
        {otherId, operandOf(defs.DigitalReactions(), "Turn On Output"), {"Foreign"}},
        {rackId, operandOf(defs.AnalogEvents(), "Input >= Value"), {"Temp"}},
        {rackId, operandOf(defs.AnalogReactions(), "Set Output"), {"Valve"}},
        // Loops of both kinds serve the loop operand.
        {rackId, operandOf(defs.AnalogReactions(), "Set PID Setpoint"), {"LoopNew", "LoopOld"}},
        {rackId, operandOf(defs.AnalogReactions(), "Enable Group Scanning"), {"Shift"}},
        {rackId, TlvTypeMask(), {}},
    };
    // The builder is bound to one unit, so the same operand on otherId offers only that unit's
    // "Foreign", and an empty mask offers no items.
    for (const auto& c : cases) EXPECT_EQ(c.names, Names(Builder(c.unit).ItemsFor(c.operand)));
}

TEST_F(EventReactionFixture, FloatRanges) {
    const TlvTypeMask digitalPoint{0x500003FFu, 0, 0, 0, 0};
    const TlvTypeMask analogInput{0, 1, 0, 0, 0};
    const TlvTypeMask analogOutput{0, 2, 0, 0, 0};
    const TlvTypeMask loop{0, 0x200, 0, 0, 0};
    // "Raw" sits on a module whose definition is missing and is scaled 0..50, so its range can
    // only come from that scaling.
    const int rawId = Scaled(AddPoint<TlvAnalogPoint>("Raw", rackId, 4, evtest::kAnalogIn, evtest::kMissingModule), 0, 50);
    const float finiteLow = std::bit_cast<float>(0xFF7FFFFDu);
    const float finiteHigh = std::bit_cast<float>(0x7F7FFFFDu);
    // Value type 4 on an event spans all finite floats, but as a reaction's first value it falls
    // back to the module's -100..105. The loop case passes tempId, which is also an analog point's
    // id, yet the loop operand keeps the full range rather than that point's.
    const struct {
        const char* what;
        TlvTypeMask operand;
        int item;
        Use use;
        int valueType;
        int reaction;
        float low, high;
    } cases[] = {
        {"digital point", digitalPoint, -1, Use::Event, 4, -1, 0.0f, 429496.71875f},
        {"analog input over its module's range", analogInput, tempId, Use::Event, 0, -1, -100.0f, 105.0f},
        {"total", analogInput, tempId, Use::Event, 4, -1, finiteLow, finiteHigh},
        {"total counts for events only", analogInput, tempId, Use::ReactionFirst, 4, -1, -100.0f, 105.0f},
        {"output", analogOutput, valveId, Use::ReactionFirst, -1, 2, 0.0f, 4096.0f},
        {"scaled rate", analogOutput, valveId, Use::ReactionFirst, -1, 25, 4096.0f / 4096.0f * std::bit_cast<float>(0x3A1FE868u), 81920.0f},
        {"scaled rate: first value only", analogOutput, valveId, Use::ReactionSecond, -1, 25, 0.0f, 4096.0f},
        {"loop setpoint sharing an analog point's id", loop, tempId, Use::ReactionFirst, -1, 7, finiteLow, finiteHigh},
        {"no operand", TlvTypeMask(), -1, Use::Event, 0, -1, finiteLow, finiteHigh},
        {"module definition missing", analogInput, rawId, Use::Event, 0, -1, 0.0f, 50.0f},
    };
    for (const auto& c : cases) {
        const auto range = Builder(rackId).FloatRangeFor(c.operand, c.item, c.use, c.valueType, c.reaction);
        EXPECT_EQ(c.low, range.minimum) << c.what;
        EXPECT_EQ(c.high, range.maximum) << c.what;
    }
    // The EXPECT_EQ above pins the exact bits of the scaled-rate minimum; this line states its
    // size in readable form.
    EXPECT_FLOAT_EQ(0.00061f, Builder(rackId).FloatRangeFor(analogOutput, valveId, Use::ReactionFirst, -1, 25).minimum);
}

TEST_F(EventReactionFixture, MaskChannelsFollowPointsAndSide) {
    // Line: Door (input) 0, Counter (input) 1, Lamp 2 and Motor 3 (outputs), 4..7 free.
    const Builder::MaskPair masks{0x0109, 0x0108};  // bit 3 in both, bit 8 beyond the points
    // On the event side, bit 0 in must-on only gives state 2, and bit 2 in neither mask gives
    // state 1.
    const auto event = Builder(lineId).MaskChannels(true, masks);
    ASSERT_EQ(8u, event.size());
    EXPECT_EQ("Door", event[0].name);
    EXPECT_TRUE(event[0].enabled);
    EXPECT_EQ(2, event[0].state);
    EXPECT_EQ(1, event[2].state);
    EXPECT_EQ(2, event[3].state);  // must-on wins
    // Positions past the unit's points are marked unused and cannot be edited.
    EXPECT_FALSE(event[4].used);
    EXPECT_FALSE(event[4].enabled);
    // On the reaction side, inputs are disabled with state 0, and only outputs can be set.
    const auto reaction = Builder(lineId).MaskChannels(false, masks);
    EXPECT_FALSE(reaction[0].enabled);
    EXPECT_EQ(0, reaction[0].state);
    EXPECT_TRUE(reaction[3].enabled && reaction[3].output);
    std::vector<int> states;
    for (const auto& channel : reaction) states.push_back(channel.state);
    // Only channel 3 has state 2, so must-on is 0x0008. Its must-off bit loses to must-on, and bit
    // 8 lies beyond the eight channels, so must-off is 0.
    EXPECT_EQ((Builder::MaskPair{0x0008, 0}), Builder::PackChannelStates(states));
    // State 2 sets a must-on bit, 3 sets a must-off bit and 1 sets neither: {2, 1, 3} gives
    // must-on bit 0 = 1 and must-off bit 2 = 4.
    EXPECT_EQ((Builder::MaskPair{1, 4}), Builder::PackChannelStates({2, 1, 3}));
    EXPECT_EQ(16u, Builder(rackId).MaskChannels(true, {}).size());  // 64 positions: the first 16
    // An id with no unit in the fixture yields no channels.
    EXPECT_TRUE(Builder(4711).MaskChannels(true, {}).empty());
}

}  // namespace
