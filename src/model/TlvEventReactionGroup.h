#pragma once
// A name for a run of an I/O unit's event/reactions: the group covers the event/reaction
// numbers firstIndex..lastIndex (inclusive) of its unit. Groups are items of the I/O unit data
// set with the kind mask TlvModelMasks::kEventReactionGroups; the unit keeps, per run of 16
// event/reactions, the id of the group that names it.

#include <cstdint>
#include <memory>
#include <span>

#include "framework/objects/TlvSelkinItem.h"
#include "model/TlvModelMasks.h"

class TlvEventReactionGroup : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvEventReactionGroup)

public:
    // The kind mask of groups.
    static constexpr TlvTypeMask kKindMask = TlvModelMasks::kEventReactionGroups;

    explicit TlvEventReactionGroup(int mode = 1, const TlvAppContext* context = nullptr);
    // The item part of a packed record only; the group's own fields keep their defaults.
    TlvEventReactionGroup(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvEventReactionGroup(const TlvEventReactionGroup& other) = default;
    TlvEventReactionGroup& operator=(const TlvEventReactionGroup& other) = default;
    ~TlvEventReactionGroup() override;

    // Takes the item part (as the item assignment does) and the three fields of the other group.
    virtual TlvEventReactionGroup* CopyGroup(const TlvEventReactionGroup* other);

    // Controller download text. Pass 2: "<first index> %<unit name> <security> E/RGroup )<name>";
    // pass 3: ")<name> ,"; pass 4: ")<name> ENABLE"; other passes write nothing. 0 when the
    // stream is bad, or in pass 2 when the owning unit is not in the data set (after the first
    // index has been written); else 1.
    int WriteDownload(std::ostream& out, int pass) override;
    // Groups have no packed record of their own: nothing is written.
    void ExportRecord(std::span<std::uint8_t> record) const override;
    void ReservedNotify(int argument) override;
    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // The data set's in-place update: the other group's item part and fields.
    int AssignFrom(const TlvSelkinItem& other) override;

    // Schema 2: unit id, first index, last index (one byte each), then the item part.
    void Serialize(TlvArchive& ar) override;

    std::int32_t ioUnitId = -1;
    std::uint8_t firstIndex = 0;
    std::uint8_t lastIndex = 0;
};
