#pragma once
// One event/reaction of an I/O unit: when the event of its event definition occurs on one
// item, the reaction of its reaction definition acts on another. Event/reactions are items of
// the I/O unit data set with a kind mask inside TlvModelMasks::kEventReactions; the kind bit
// also picks the definition family (digital, analog and two further families). They are
// numbered per unit by index; runs of 16 indexes form the groups an event/reaction group names.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/objects/TlvSelkinItem.h"
#include "model/TlvModelMasks.h"

class CIoUnitData;
class TlvDefinitionStore;
class TlvEventDefinition;
class TlvReactionDefinition;

class TlvEventReaction : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvEventReaction)

public:
    // Value kinds of the definitions.
    static constexpr std::int32_t kAlwaysMinusOne = -1;
    static constexpr std::int32_t kNoValue = 0;
    static constexpr std::int32_t kUnsigned = 1;
    static constexpr std::int32_t kSigned = 2;
    static constexpr std::int32_t kFloat = 3;
    // Must-on point mask in the low 16 bits, must-off mask in the high 16 bits; bit n names
    // the point in slot n of the owning unit.
    static constexpr std::int32_t kPointMasks = 4;

    // Watch attribute bits and their texts' string table numbers.
    static constexpr TlvWatchAttribute kWatchAttributes[] = {{1, 61285}, {2, 61286}, {4, 61287}, {8, 61288}};
    // Their texts, in the same order.
    static constexpr const char* kWatchAttributeTexts[] = {"Event Occurring", "Event Occurred", "Scan Status",
                                                           "Interrupt"};

    explicit TlvEventReaction(int mode = 1, const TlvAppContext* context = nullptr);
    // The item part of a packed record only; the own fields keep their defaults.
    TlvEventReaction(std::span<const std::uint8_t> record, const TlvAppContext* context);
    // The values are copied only as far as the definitions give them a meaning: a value whose
    // definition is missing or takes no value is 0 in the copy.
    TlvEventReaction(const TlvEventReaction& other);
    // As the copy, but a value that is not copied keeps the target's value.
    TlvEventReaction& operator=(const TlvEventReaction& other);
    ~TlvEventReaction() override;

    std::uint8_t GetIndex() const noexcept { return index; }

    // --- dialog commands
    // The Edit Event/Reaction dialog for this event/reaction: the id it reports after OK, -1
    // after Cancel.
    int RunEditDialog(int ioUnitId, std::uint8_t group);
    // The dialog in its add form for a group of the unit (0 to the unit's event/reaction
    // count); after OK the document is marked changed. The new id; -1 after Cancel, for a
    // missing unit, a unit without event/reactions or a group outside it.
    int RunAddDialog(int ioUnitId, int group);
    // -1: the unit list (selecting unit 0); else the unit's event/reaction list.
    void RunConfigureDialog(int ioUnitId);
    // Whether the event watches or the reaction acts on the item.
    bool UsesItem(int itemId) const noexcept { return itemId == eventItemId || itemId == reactionItemId; }
    // The event/reaction the reaction acts on; -1 when the reaction acts on another kind of
    // item or its definition is missing.
    int GetReactionTargetId() const;
    // Adds (add) or removes one use of every item the event/reaction names: the event and
    // reaction items and the points of the must-on and must-off masks (slots 0..15 only).
    // Stops silently at the first missing definition, item or unit.
    void UpdateItemReferences(bool add);
    // The positions of the owning unit (bit n: slot n) that the must-on and must-off masks of
    // the event and of the reaction name; 0 when neither takes point masks or a definition is
    // missing.
    std::uint16_t MaskedPositions() const;
    // Whether an item of the kind suits a definition's operand, as the editor offers items: an
    // operand that names loops takes a loop of either kind.
    static bool OperandTakes(const TlvTypeMask& operandMask, const TlvTypeMask& itemKind);
    // ")<group name>" of the first group of the unit whose index run holds this index; "0"
    // when there is none.
    TlvTalvaneString GetGroupOperand() const;

    // Controller download text. Pass 1: "<security> E/R %~<name>"; pass 3: " %~<name> ,";
    // pass 2: the unit, event and reaction lines (0 at the first missing unit, definition or
    // item, keeping what was written). Numbers are written the same in every locale.
    int WriteDownload(std::ostream& out, int pass) override;
    // The event/reaction's report block: labels in bold, padded to 20 characters.
    void WriteReport(TlvReportDocument& report, bool withDescription) const;
    int GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) override;
    int ReservedStateQuery() override { return 0; }
    void ExportRecord(std::span<std::uint8_t> record) const override;
    void ReservedNotify(int argument) override;
    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // The data set's in-place update: the assignment above.
    int AssignFrom(const TlvSelkinItem& other) override;

    // Schema 3: the two definition ids, the unit id, index (a byte) and the remaining fields
    // (32 bits each), then the item part. Schemas up to 2 hold the definition ids only.
    void Serialize(TlvArchive& ar) override;

    // The data set filter of the item that a definition's operand mask names, the same for an
    // event's operand and a reaction's (the lists the event/reaction editor offers items from);
    // empty when the mask names no kind of item.
    static TlvTypeMask OperandItemFilter(const TlvTypeMask& operandMask);

    // The definitions of the family the own kind bit picks; null when not found.
    const TlvEventDefinition* FindEventDefinition() const;
    const TlvReactionDefinition* FindReactionDefinition() const;

    // The text of a 32-bit value by a value kind: "-1", "0", unsigned, signed, "%9.4f" of the
    // float, or the swapped mask pair; empty for an unknown kind. Locale-free.
    static std::string ValueText(std::uint32_t value, std::int32_t kind);

    std::int32_t ioUnitId = -1;
    std::uint8_t index = 0;
    std::int32_t interruptOnEvent = 0;
    std::int32_t scanOnRun = 0;
    std::int32_t eventDefinitionId = -1;
    std::int32_t eventItemId = -1;
    std::uint32_t eventValue = 0;
    std::int32_t eventIndex = 0;
    std::int32_t reactionDefinitionId = -1;
    std::int32_t reactionItemId = -1;
    std::uint32_t reactionValue = 0;
    std::int32_t reactionIndex = 0;
    std::uint32_t reactionValue2 = 0;
    std::int32_t reserved = 0;
    std::int32_t enabled = 0;

private:
    void CopyValues(const TlvEventReaction& other, bool keepUncopied);
    const TlvDefinitionStore* Definitions() const;
    CIoUnitData* Data() const;
};
