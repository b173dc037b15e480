#pragma once
// What the event/reaction editor and its mask dialog decide without a window, over the I/O unit
// data set of one unit: the definition pair the unit's type offers, the unit's items that suit
// an operand, the texts and words of the values, the ranges a float value must lie in, the
// channels of the must-on/must-off mask pair, and the storing of an event/reaction with its
// reference bookkeeping.
//
// Value kinds are those of the definitions (TlvEventReaction::kUnsigned and its siblings). A
// mask pair is packed with the must-on word in bits 0..15 and the must-off word in 16..31.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "framework/objects/TlvTypeMask.h"
#include "model/TlvIoUnit.h"

class CIoUnitData;
class TlvEventReaction;
class TlvSelkinItem;
class TlvTreeSink;

class TlvEventReactionBuilder {
public:
    // The value type whose event values take any finite float.
    static constexpr int kValueTypeTotal = 4;
    // The reaction whose first value is a rate scaled by the point's span.
    static constexpr int kScaledRateReaction = 25;
    // The texts of the value types, by code.
    static constexpr const char* kValueTypeTexts[] = {"Current", "Average", "Maximum", "Minimum", "Total"};
    // The mask pair covers the first 16 point positions.
    static constexpr int kMaskChannels = 16;

    struct Offered {
        const TlvEventDefinitionList* events = nullptr;
        const TlvReactionDefinitionList* reactions = nullptr;
        bool IsEmpty() const { return events == nullptr; }
    };
    struct ItemEntry {
        std::string name;
        int id = -1;
    };
    struct FloatRange {
        float minimum = 0;
        float maximum = 0;
    };
    struct MaskPair {
        std::uint16_t mustOn = 0;
        std::uint16_t mustOff = 0;
        bool operator==(const MaskPair&) const = default;
    };
    // Which value a float range is for.
    enum class ValueUse { Event, ReactionFirst, ReactionSecond };
    // One row of the mask dialog. state: 1 "X", 2 "On", 3 "Off"; 0 for a channel that is not
    // enabled (it contributes no bit).
    struct MaskChannel {
        bool used = false;
        bool output = false;
        bool enabled = false;
        std::string name;
        int state = 0;
    };
    enum class CommitResult { Stored, NameUsed, NameRefused, Failed };
    // What storing reaches beyond the data set; every member may be empty.
    struct CommitHooks {
        TlvTreeSink* tree = nullptr;
        // The document's name hook: non-zero refuses the name.
        std::function<int(const std::string& name, const TlvTypeMask& kind)> checkName;
        // Told once after an add raised the unit's reference count.
        std::function<void(int ioUnitId)> unitReferenceCountChanged;
    };

    TlvEventReactionBuilder(CIoUnitData& data, const TlvDefinitionStore& definitions, int ioUnitId);

    int IoUnitId() const { return m_ioUnitId; }
    void SetIoUnitId(int ioUnitId) { m_ioUnitId = ioUnitId; }
    // A copy of the unit; null when it is not stored.
    std::unique_ptr<TlvIoUnit> Unit() const;

    // --- definitions
    // The event/reaction kind of a unit type: the digital or the analog kind, else empty.
    static TlvTypeMask EventReactionKindOf(std::uint64_t unitTypeKey);
    // The pair the unit's type offers (looked up by its type key); empty for a unit that is not
    // stored, an unknown type, or a type neither digital nor analog.
    Offered OfferedDefinitions() const;
    // The unit's event/reaction kind, as OfferedDefinitions decides; empty when none.
    TlvTypeMask EventReactionKind() const;

    // --- items
    // The mask an item's own type must meet to suit the operand: the operand itself, widened to
    // both PID loop kinds when it names either.
    static TlvTypeMask SuitingMask(const TlvTypeMask& operandMask);
    // The unit's items that suit the operand, from the list TlvEventReaction::OperandItemFilter
    // names, sorted by name ignoring case.
    std::vector<ItemEntry> ItemsFor(const TlvTypeMask& operandMask) const;
    // The unit id an item belongs to; -1 for an item without one.
    static int OwnerUnitOf(const TlvSelkinItem& item);

    // --- values
    // "%lu", "%ld" or "%-1.7g" of the word for kinds 1..3 (locale-free); empty for others. The
    // editor shows a float through ShowFloatInEdit (EditValidators.h), in the same text.
    static std::string ValueText(std::uint32_t word, std::int32_t kind);
    // A mask word in base 10, 16 (capital letters) or 2 by radix 0, 1, 2; no prefix.
    static std::string MaskText(std::uint16_t word, int radix);
    static std::uint32_t PackMasks(const MaskPair& masks) {
        return static_cast<std::uint32_t>(masks.mustOn) | (static_cast<std::uint32_t>(masks.mustOff) << 16);
    }
    static MaskPair UnpackMasks(std::uint32_t word) {
        return {static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::uint16_t>(word >> 16)};
    }
    // The word of a kind that reads no text: -1 for kind -1, the mask pair for kind 4 (the
    // stored word unchanged for a reaction's second value), 0 for any other kind.
    static std::uint32_t FixedWord(std::int32_t kind, const MaskPair& masks, std::uint32_t stored, ValueUse use);
    // The range a float value must lie in (single precision). valueType: the chosen event value
    // type, or -1 when none is chosen.
    FloatRange FloatRangeFor(const TlvTypeMask& operandMask, int itemId, ValueUse use, int valueType,
                             int reactionDefinitionId) const;

    // --- the must-on/must-off mask pair
    // Channels 0 .. min(point count, 16) - 1 of the unit (none for a unit that is not stored).
    std::vector<MaskChannel> MaskChannels(bool eventSide, const MaskPair& masks) const;
    // The pair of channel states (1 X, 2 On, 3 Off; any other adds no bit); channel i is bit i.
    static MaskPair PackChannelStates(const std::vector<int>& states);

    // --- storing
    // Whether another event/reaction than ownId bears the name, ignoring case, or an item of
    // another list does (the file reader refuses an event/reaction whose name is used).
    bool IsNameTaken(const std::string& name, int ownId) const;
    // Stores e: adding when add (e then gets the next id), else replacing the stored one with
    // id eventReactionId. On success eventReactionId is e's id and the references of e are
    // counted. Nothing is stored on NameUsed, NameRefused and Failed.
    CommitResult Commit(TlvEventReaction& e, bool add, int& eventReactionId, const CommitHooks& hooks);

private:
    const TlvIoUnitAddressDefinition* UnitType(const TlvIoUnit& unit) const;

    CIoUnitData& m_data;
    const TlvDefinitionStore& m_definitions;
    int m_ioUnitId;
};
