/*
 * Implements the event/reaction group item: construction with the group kind mask, copying, the
 * controller download lines per pass, and archiving. CopyGroup and the default copy carry the unit
 * id and the index run along with the item part. Serialize stores the three fields before the item
 * part and, when loading, takes them over only after the item part has been read without error.
 */
#include "model/TlvEventReactionGroup.h"

#include <ostream>

#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/objects/TlvIoUnitStore.h"

TLV_IMPLEMENT_SERIAL(TlvEventReactionGroup, TlvSelkinItem, 2)

TlvEventReactionGroup::TlvEventReactionGroup(int mode, const TlvAppContext* context) : TlvSelkinItem(mode, context) {
    // Only this constructor sets the kind mask; the record constructor does not.
    SetTypeMask(kKindMask);
}

TlvEventReactionGroup::TlvEventReactionGroup(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinItem(record, context) {}

TlvEventReactionGroup::~TlvEventReactionGroup() = default;

TlvEventReactionGroup* TlvEventReactionGroup::CopyGroup(const TlvEventReactionGroup* other) {
    // A null or self source changes nothing and still returns this group.
    if (other == nullptr || other == this) return this;
    TlvSelkinItem::operator=(*other);
    ioUnitId = other->ioUnitId;
    firstIndex = other->firstIndex;
    lastIndex = other->lastIndex;
    return this;
}

int TlvEventReactionGroup::WriteDownload(std::ostream& out, int pass) {
    if (!out) return 0;
    const std::string_view name = GetName().view();
    switch (pass) {
    case 2: {
        // For example, first index 16 of unit "U1", security 2 and name "G" give the line "16 %U1
        // 2 E/RGroup )G".
        out << static_cast<int>(firstIndex) << ' ';
        const TlvAppContext* context = GetContext();
        std::unique_ptr<TlvSelkinItem> unit;
        if (context == nullptr || context->ioUnitData == nullptr ||
            context->ioUnitData->GetItemById(unit, ioUnitId, TlvModelMasks::kIoUnits) == 0 || !unit)
            return 0;
        out << '%' << unit->GetName().view() << ' ';
        out << static_cast<int>(GetSecurity()) << " E/RGroup )" << name << '\n';
        break;
    }
    case 3:
        out << ')' << name << " ,\n";
        break;
    case 4:
        out << ')' << name << " ENABLE\n";
        break;
    default:
        break;
    }
    return 1;
}

int TlvEventReactionGroup::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

void TlvEventReactionGroup::ExportRecord(std::span<std::uint8_t> record) const { (void)record; }

void TlvEventReactionGroup::ReservedNotify(int argument) { (void)argument; }

std::unique_ptr<TlvSelkinItem> TlvEventReactionGroup::CloneItem() const {
    return std::make_unique<TlvEventReactionGroup>(*this);
}

void TlvEventReactionGroup::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(ioUnitId);
        w.WriteByte(firstIndex);
        w.WriteByte(lastIndex);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const std::int32_t unitId = r.ReadInt32();
    const std::uint8_t first = r.ReadByte();
    const std::uint8_t last = r.ReadByte();
    SerializeItemPart(ar);
    // When a read fails, the fields keep their previous values.
    if (!r.IsOk()) return;
    ioUnitId = unitId;
    firstIndex = first;
    lastIndex = last;
}
