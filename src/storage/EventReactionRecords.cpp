#include "storage/EventReactionRecords.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "framework/text/AsciiCase.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

constexpr TagMessage kBadName{kTagLead, "The name is empty, longer than 50 characters or holds a control character"};
constexpr TagMessage kNameUsed{kTagLead, "This name is already used"};
constexpr std::string_view kKeptAs = "This name is already used; the item is kept as ";
constexpr TagMessage kItemMissing{kTagLead, "Warning, unable to find item ", true, " for Event/Reaction"};
constexpr std::string_view kUnitKind = "I/O unit";

// The name, the description and the security level that begin both records; false when the
// record stops (its outcome is in fields).
bool ReadItemPart(TagReadContext& context, TagFieldReader& fields, std::string& name, std::string& description,
                  std::int32_t& security) {
    if (!fields.Text(name).Ok()) return false;
    if (!IsReadableItemName(name)) {
        context.ErrorAtField(kBadName);
        fields.Stop(TagOutcome::Refused);
        return false;
    }
    // Whether another item has the name is known after the last line (StoreEventReactions).
    // Descriptions keep the item descriptions' rule: commas become blanks on writing.
    return fields.Text(description).Int(security).Ok();
}

// Stores the item under the next id of its list, with its tree node; its id.
int Store(const TagFileModel& model, TlvSelkinItem& item) {
    CIoUnitData& items = model.Items();
    int id = 0;
    items.GetNextId(id, item.GetTypeMask());
    item.SetId(id);
    items.AddItem(&item);
    if (TlvTreeSink* tree = model.Tree()) {
        tree->InsertObjectNode(&item);
        items.UpdateItem(&item);
    }
    return id;
}

// The filter of the item an event/reaction's definition names; empty without definition.
TlvTypeMask ItemFilter(const TlvEventReaction& er, bool reaction) {
    if (reaction) {
        const TlvReactionDefinition* re = er.FindReactionDefinition();
        return re ? TlvEventReaction::OperandItemFilter(re->GetOperandMask()) : TlvTypeMask();
    }
    const TlvEventDefinition* ev = er.FindEventDefinition();
    return ev ? TlvEventReaction::OperandItemFilter(ev->GetOperandMask()) : TlvTypeMask();
}

std::string ItemName(const TagFileModel& model, const TlvEventReaction& er, int itemId, bool reaction) {
    if (itemId == -1) return {};
    const TlvTypeMask filter = ItemFilter(er, reaction);
    std::unique_ptr<TlvSelkinItem> item;
    if (filter.IsEmpty() || !model.Items().GetItemById(item, itemId, filter) || !item) return {};
    return std::string(item->GetName().view());
}

// Whether another item of any list has the item's name. The reader refuses an event/reaction or
// group whose name is already used, and points, modules and PID loops come first in the file, so
// such a name would save fine and lose the item on reopening.
bool NameSharedWithAnotherItem(const CIoUnitData& items, const TlvSelkinItem& item) {
    const TlvItemListsManager* lists = items.GetItemLists();
    if (!lists) return false;
    for (int i = 0; i < lists->GetCount(); ++i) {
        const TlvSelkinItemList* list = lists->GetAt(i);
        const TlvSelkinItem* found = list ? list->FindByName(item.GetName()) : nullptr;
        if (found && found != &item) return true;
    }
    return false;
}

// Fails the save when the item's name is another item's too; true when the save goes on.
bool NameIsOwn(TagWriteContext& context, const TlvSelkinItem& item, std::string_view kind, std::string_view unitName) {
    if (!NameSharedWithAnotherItem(context.Model().Items(), item)) return true;
    std::string what("its ");
    what.append(kind).append(" \"").append(item.GetName().view()).append("\" has the name of another item");
    context.Fail(kUnitKind, unitName, what);
    return false;
}

}  // namespace

TagOutcome ReadEventReactionGroupRecord(TagReadContext& context) {
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    TagFieldReader fields(context);
    std::string name, description;
    std::int32_t security = 0, first = 0, last = 0;
    if (!ReadItemPart(context, fields, name, description, security)) return fields.Outcome();
    std::string_view firstToken, lastToken;
    if (!fields.Token(firstToken).Token(lastToken).Ok()) return fields.Outcome();
    first = tagvalue::ReadInt(firstToken);
    last = tagvalue::ReadInt(lastToken);
    // The run must lie in the unit's group table, one group to a run of 16.
    const int runs = unit->GetEventReactionGroupIdCount();
    if (first < 0 || first / 16 >= runs) {
        context.Error(kTagIndexRange, firstToken);
        return TagOutcome::Refused;
    }
    if (last < first || last >= runs * 16 || last > 0xFF) {
        context.Error(kTagIndexRange, lastToken);
        return TagOutcome::Refused;
    }
    auto group = std::make_unique<TlvEventReactionGroup>(1, context.Model().context);
    group->SetName(TlvTalvaneString(name));
    group->SetDescription(TlvTalvaneString(description));
    group->SetSecurity(static_cast<std::uint8_t>(security));
    group->SetTypeMask(TlvEventReactionGroup::kKindMask);
    group->ioUnitId = unit->GetId();
    group->firstIndex = static_cast<std::uint8_t>(first);
    group->lastIndex = static_cast<std::uint8_t>(last);
    context.State().pendingEventReactionGroups.push_back({std::move(group), {}, {}, context.QuotedLine()});
    return TagOutcome::Stored;
}

TagOutcome ReadEventReactionRecord(TagReadContext& context) {
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    TagFieldReader fields(context);
    std::string name, description;
    std::int32_t security = 0;
    if (!ReadItemPart(context, fields, name, description, security)) return fields.Outcome();
    std::uint32_t words[5] = {};
    for (std::uint32_t& word : words) fields.Hex(word);
    std::string_view indexToken;
    if (!fields.Token(indexToken).Ok()) return fields.Outcome();
    const std::int32_t index = tagvalue::ReadInt(indexToken);
    if (index < 0 || index >= unit->GetEventReactionCount() || index > 0xFF) {
        context.Error(kTagIndexRange, indexToken);
        return TagOutcome::Refused;
    }
    auto er = std::make_unique<TlvEventReaction>(1, context.Model().context);
    PendingEventReaction pending;
    fields.Flag(er->enabled, "TRUE").Flag(er->scanOnRun, "TRUE").Flag(er->interruptOnEvent, "TRUE");
    fields.Int(er->eventDefinitionId).Text(pending.eventItemName).Hex(er->eventValue).Int(er->eventIndex);
    fields.Int(er->reactionDefinitionId).Text(pending.reactionItemName).Hex(er->reactionValue).Int(er->reactionIndex);
    fields.Hex(er->reactionValue2).Int(er->reserved);
    if (!fields.Ok()) return fields.Outcome();
    // Only a mask of an event/reaction kind keeps the item in the event/reaction list.
    const TlvTypeMask mask(words[0], words[1], words[2], words[3], words[4]);
    bool outside = false;
    for (int w = 0; w < 5; ++w) outside |= (words[w] & ~TlvModelMasks::kEventReactions.GetWord(w)) != 0;
    if (!mask.Intersects(TlvModelMasks::kEventReactions) || outside) {
        context.Error(kTagIndexRange, static_cast<std::int64_t>(words[1]));
        return TagOutcome::Refused;
    }
    er->SetName(TlvTalvaneString(name));
    er->SetDescription(TlvTalvaneString(description));
    er->SetSecurity(static_cast<std::uint8_t>(security));
    er->SetTypeMask(mask);
    er->ioUnitId = unit->GetId();
    er->index = static_cast<std::uint8_t>(index);
    pending.item = std::move(er);
    pending.line.assign(context.QuotedLine());
    context.State().pendingEventReactions.push_back(std::move(pending));
    return TagOutcome::Stored;
}

void StoreEventReactions(TagReadContext& context) {
    const TagFileModel& model = context.Model();
    CIoUnitData& items = model.Items();
    TagReadState& state = context.State();
    // What each unit gains: the groups its table names, and a reference for each item stored (as
    // the editors do), applied once per unit, as a unit's copy holds its point tables and a unit
    // holds up to 256 event/reactions.
    struct UnitChange {
        std::vector<std::pair<int, int>> groups;  // run of 16, group id
        int references = 0;
    };
    std::map<int, UnitChange> units;
    // Stored unless another item has the name; the item keeps its id.
    const auto store = [&](PendingEventReaction& p) {
        const std::string name(p.item->GetName().view());
        if (IsNameReadAsUsed(items, NamedItemKind::EventReaction, name)) {
            const std::string key = AsciiFoldLower(name);
            if (!state.madePointNames.contains(key)) {
                context.ErrorFor(kNameUsed, p.line, name);
                return false;
            }
            // The name is one the reader gave a repeated point, not the file's: the item keeps a
            // name of its own instead of being dropped, and its unit's references by the file's
            // name follow it.
            const TlvTalvaneString kept = MakeUniqueItemName(
                name,
                [&items](const TlvTalvaneString& n) { return IsNameReadAsUsed(items, NamedItemKind::EventReaction, n.view()); },
                state.renameCounters[key]);
            int unitId = -1;
            if (const auto* er = dynamic_cast<const TlvEventReaction*>(p.item.get())) unitId = er->ioUnitId;
            if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(p.item.get())) unitId = group->ioUnitId;
            state.renamedPoints[unitId].emplace(key, kept.str());
            context.WarningFor(TagMessage{kTagLeadBlank, std::string(kKeptAs) + kept.str()}, p.line, name);
            p.item->SetName(kept);
        }
        Store(model, *p.item);
        return true;
    };
    // As the writer writes them: groups first, then event/reactions, each kind in file order.
    for (PendingEventReaction& p : state.pendingEventReactionGroups) {
        if (!store(p)) continue;
        const auto& group = static_cast<const TlvEventReactionGroup&>(*p.item);
        UnitChange& change = units[group.ioUnitId];
        change.groups.emplace_back(group.firstIndex / 16, group.GetId());
        ++change.references;
    }
    state.pendingEventReactionGroups.clear();
    std::vector<const PendingEventReaction*> stored;
    for (PendingEventReaction& p : state.pendingEventReactions)
        if (store(p)) stored.push_back(&p);

    // The item names, now that every item is stored.
    auto resolve = [&](const PendingEventReaction& p, const TlvEventReaction& er, const std::string& name,
                       bool reaction) {
        if (name.empty()) return -1;
        const TlvTypeMask filter = ItemFilter(er, reaction);
        std::unique_ptr<TlvSelkinItem> item;
        // A point of the unit that the reader renamed first, then the item of the name.
        const std::string_view renamed = context.PointNameInUnit(er.ioUnitId, name);
        if (!filter.IsEmpty() && renamed.data() != name.data() &&
            items.GetItemByName(item, TlvTalvaneString(renamed), filter) && item)
            return item->GetId();
        if (!filter.IsEmpty() && items.GetItemByName(item, TlvTalvaneString(name), filter) && item)
            return item->GetId();
        context.WarningFor(kItemMissing, p.line, name);
        return -1;
    };
    for (const PendingEventReaction* p : stored) {
        // A fresh copy: the references of the ones before may have counted this one.
        std::unique_ptr<TlvSelkinItem> item;
        items.GetItemById(item, p->item->GetId(), p->item->GetTypeMask());
        auto er = CIoUnitData::As<TlvEventReaction>(std::move(item));
        if (!er) continue;
        er->eventItemId = resolve(*p, *er, p->eventItemName, false);
        er->reactionItemId = resolve(*p, *er, p->reactionItemName, true);
        items.UpdateItem(er.get());
        ++units[er->ioUnitId].references;
        er->UpdateItemReferences(true);
    }
    state.pendingEventReactions.clear();
    for (const auto& [unitId, change] : units) {
        std::unique_ptr<TlvSelkinItem> item;
        items.GetItemById(item, unitId, TlvModelMasks::kIoUnits);
        auto owner = CIoUnitData::As<TlvIoUnit>(std::move(item));
        if (!owner) continue;
        // As the group dialog does: the unit's table names the group.
        for (const auto& [run, groupId] : change.groups) owner->SetEventReactionGroupId(run, groupId);
        for (int n = 0; n < change.references; ++n) owner->AddReference(-1);
        items.UpdateItem(owner.get());
    }
}

void WriteEventReactionRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const TagFileModel& model = context.Model();
    const int unitId = unit.GetId();
    const std::string_view unitName = unit.GetName().view();
    for (const TlvSelkinItem* item : context.ItemsOfUnit<TlvEventReactionGroup>(TlvModelMasks::kEventReactionGroups, unitId)) {
        if (context.Failed()) return;
        const auto& group = static_cast<const TlvEventReactionGroup&>(*item);
        if (!NameIsOwn(context, group, "event/reaction group", unitName)) return;
        TagLine line(context, "EVENTREACTIONGROUP", kUnitKind, unitName);
        line.ItemName(group.GetName().view(), "group name").Label(group.GetDescription().view(), "group description");
        line.Int(group.GetSecurity()).Int(group.firstIndex).Int(group.lastIndex);
    }
    for (const TlvSelkinItem* item : context.ItemsOfUnit<TlvEventReaction>(TlvModelMasks::kEventReactions, unitId)) {
        if (context.Failed()) return;
        const auto& er = static_cast<const TlvEventReaction&>(*item);
        if (!NameIsOwn(context, er, "event/reaction", unitName)) return;
        TagLine line(context, "EVENTREACTION", kUnitKind, unitName);
        line.ItemName(er.GetName().view(), "event/reaction name")
            .Label(er.GetDescription().view(), "event/reaction description");
        line.Int(er.GetSecurity());
        for (int w = 0; w < 5; ++w) line.Hex8(er.GetTypeMask().GetWord(w));
        line.Int(er.index).Bool(er.enabled != 0).Bool(er.scanOnRun != 0).Bool(er.interruptOnEvent != 0);
        line.Int(er.eventDefinitionId).Label(ItemName(model, er, er.eventItemId, false), "event item");
        line.Hex8(er.eventValue).Int(er.eventIndex);
        line.Int(er.reactionDefinitionId).Label(ItemName(model, er, er.reactionItemId, true), "reaction item");
        line.Hex8(er.reactionValue).Int(er.reactionIndex).Hex8(er.reactionValue2).Int(er.reserved);
    }
}
