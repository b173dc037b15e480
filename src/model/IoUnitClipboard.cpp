/*
 * Builds the clipboard copy of an I/O unit and reads such a copy back. CollectIoUnitBundle fills a
 * two-list bundle with the stored unit, the points its slots name and the unit's PID loops. Each
 * list item enters through CollectForClipboard, which adds it once and then pulls in the items it
 * references through CollectDependencies; the recursion ends because an id already in its list is
 * refused. TlvIoUnit::CopyToClipboard writes that bundle's bytes to the context's clipboard and
 * reports failures through the UI hooks. ReadIoUnitClipboardBundle reverses this, restricted to
 * the model's bundle classes and object rules.
 */
#include "model/IoUnitClipboard.h"

#include "framework/strategy/TlvPointerVariable.h"
#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvClipboardConnection.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelClasses.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "platform/Clipboard.h"
#include "platform/UiHooks.h"

namespace {

// Collects the data set's copy of an item when there is one.
void CollectStored(int id, const TlvTypeMask& mask, TlvItemListsManager& set, const CIoUnitData& data) {
    // An empty mask means the reference names no kind of item, so nothing is fetched.
    if (mask.IsEmpty()) return;
    std::unique_ptr<TlvSelkinItem> item;
    // A lookup that does not answer 1 (for example, a target that was deleted) is skipped
    // silently; if the set refuses the item as a duplicate, it is destroyed here.
    if (data.GetItemById(item, id, mask) == 1 && item) CollectForClipboard(item, set, data);
}

// Only the first branch whose mask the object's kind meets is taken. A failed dynamic_cast, where
// the class does not match the mask, collects nothing.
void CollectDependencies(const TlvSelkinItem& object, TlvItemListsManager& set, const CIoUnitData& data) {
    const TlvTypeMask& kind = object.GetTypeMask();
    if (kind.Intersects(TlvItemListsManager::kPointerMask)) {
        if (const auto* pointer = dynamic_cast<const TlvPointerVariable*>(&object))
            CollectStored(pointer->GetTargetId(), pointer->GetTargetTypeMask(), set, data);
    } else if (kind.Intersects(TlvModelMasks::kDigitalPoints) || kind.Intersects(TlvModelMasks::kAnalogPoints)) {
        if (const auto* point = dynamic_cast<const TlvIoPoint*>(&object))
            CollectStored(point->GetIoUnitId(), TlvModelMasks::kIoUnits, set, data);
    } else if (kind.Intersects(TlvModelMasks::kPidLoops)) {
        if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&object)) {
            CollectStored(loop->ioUnitId, TlvModelMasks::kIoUnits, set, data);
            // Only point sources hold a point id; a host source holds a float's bits and a loop
            // source holds a loop id, so neither may be looked up as a point.
            if (loop->inputSource == TlvPidLoop::kFromPoint)
                CollectStored(static_cast<int>(loop->input), TlvModelMasks::kAnalogPoints, set, data);
            if (loop->setpointSource == TlvPidLoop::kFromPoint)
                CollectStored(static_cast<int>(loop->setpoint), TlvModelMasks::kAnalogPoints, set, data);
            if (loop->outputSource == TlvPidLoop::kFromPoint)
                CollectStored(loop->outputPointId, TlvModelMasks::kAnalogPoints, set, data);
        }
    } else if (kind.Intersects(TlvModelMasks::kEventReactionGroups)) {
        if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(&object))
            CollectStored(group->ioUnitId, TlvModelMasks::kIoUnits, set, data);
    } else if (kind.Intersects(TlvModelMasks::kEventReactions)) {
        if (const auto* er = dynamic_cast<const TlvEventReaction*>(&object)) {
            CollectStored(er->ioUnitId, TlvModelMasks::kIoUnits, set, data);
            // The item's kind is filtered by the definition's operand mask; a half without a
            // definition brings no item along.
            if (const auto* ev = er->FindEventDefinition())
                CollectStored(er->eventItemId, TlvEventReaction::OperandItemFilter(ev->GetOperandMask()), set,
                              data);
            if (const auto* re = er->FindReactionDefinition())
                CollectStored(er->reactionItemId, TlvEventReaction::OperandItemFilter(re->GetOperandMask()),
                              set, data);
        }
    }
}

// CannotOpen and every result not listed here read "Could not open clipboard".
const char* FailureText(platform::ClipboardResult result) {
    switch (result) {
    case platform::ClipboardResult::FormatNotRegistered: return "Clipboard format could not be registered";
    case platform::ClipboardResult::CannotAllocate: return "Could not allocate clipboard structure";
    default: return "Could not open clipboard";
    }
}

}  // namespace

bool CollectForClipboard(std::unique_ptr<TlvSelkinItem>& object, TlvItemListsManager& set, const CIoUnitData& data) {
    if (!object) return false;
    TlvSelkinItemList* list = set.GetListForMask(object->GetTypeMask());
    // The duplicate check lets the recursion terminate: a point's unit that is the unit being
    // copied is found already present.
    if (list == nullptr || list->FindById(object->GetId()) != nullptr) return false;
    // Keep a raw pointer because the list owns the object after the move and object is left empty.
    TlvSelkinItem* added = object.get();
    list->Add(std::move(object));
    // Dependencies are collected after the add, so a reference back to this object finds it in the
    // set.
    CollectDependencies(*added, set, data);
    return true;
}

std::unique_ptr<TlvCopyPasteItems> CollectIoUnitBundle(const TlvIoUnit& unit, CIoUnitData& data,
                                                       const CVNXStorage* store) {
    auto bundle = std::make_unique<TlvCopyPasteItems>();
    // The same list-set argument as ReadIoUnitClipboardBundle uses, so reading builds the same
    // kind of set.
    bundle->SetLists(std::make_unique<TlvItemListsManager>(2));
    TlvItemListsManager& set = *bundle->GetLists();

    // The unit comes from the data set's stored copy by id, not from the object passed in.
    CollectStored(unit.GetId(), unit.GetTypeMask(), set, data);
    for (int p = 0; p < unit.GetPointSlotCount(); ++p) {
        const TypeMaskWithValue slot = unit.GetPointSlot(p);
        // A value of -1 marks a free slot. A two-channel point named by two slots is collected
        // once because the second add is refused by id.
        if (slot.value != -1) CollectStored(slot.value, slot.mask, set, data);
    }
    // Collecting fetches by id, which leaves the walk where it is.
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kPidLoops, false); item;
         data.GetNextItem(item, TlvModelMasks::kPidLoops, false)) {
        const auto* loop = dynamic_cast<const TlvPidLoop*>(item.get());
        // Only the unit's own loops are collected. A loop's point on another unit still brings
        // that point and its unit, so a bundle can hold several units.
        if (loop != nullptr && loop->ioUnitId == unit.GetId()) CollectForClipboard(item, set, data);
    }

    // Without a store, the bundle carries no memory-map tags and no connection.
    if (store != nullptr) {
        for (const TlvMemMapTag* tag : store->MemMapTags().OfUnit(unit.GetId()))
            bundle->GetObjects().Add(std::make_unique<TlvMemMapTag>(*tag));
        // The way to reach the unit, which bears the unit's name.
        if (const TlvDeviceConnection* connection = store->FindDeviceConnection(unit.GetName().str());
            connection != nullptr && TlvClipboardConnection::IsCarriedKind(connection->GetConnectionType()))
            bundle->GetUnitObjects().Add(std::make_unique<TlvClipboardConnection>(*connection));
    }
    return bundle;
}

void TlvIoUnit::CopyToClipboard() const {
    const TlvModelContext* context = ModelContext();
    platform::UiHooks* ui = context != nullptr ? context->ui : nullptr;
    const auto fail = [ui](const char* text) {
        if (ui != nullptr) ui->Error(text);
    };
    // A missing context or clipboard is reported as the open failure; with no UI hooks, failures
    // pass silently.
    if (context == nullptr || context->clipboard == nullptr) return fail(FailureText(platform::ClipboardResult::CannotOpen));

    std::vector<std::uint8_t> bytes;
    if (CIoUnitData* data = IoUnitData()) {
        auto bundle = CollectIoUnitBundle(*this, *data, context->store);
        bytes = bundle->WriteClipboardBytes();
    }
    // Bytes stay empty when there is no data set or when writing produced nothing; both cases are
    // reported as the allocation failure.
    if (bytes.empty()) return fail(FailureText(platform::ClipboardResult::CannotAllocate));
    const platform::ClipboardResult result = context->clipboard->SetData(TlvCopyPasteItems::kClipboardFormat, bytes);
    if (result != platform::ClipboardResult::Ok) fail(FailureText(result));
}

std::unique_ptr<TlvCopyPasteItems> ReadIoUnitClipboardBundle(std::span<const std::uint8_t> bytes,
                                                             const TlvAppContext* context) {
    // The registry is built once, on first use, and is shared by every later read.
    static const TlvClassRegistry registry = ModelBundleClasses();
    auto bundle = std::make_unique<TlvCopyPasteItems>();
    bundle->SetLists(std::make_unique<TlvItemListsManager>(2));
    // A unit's copy puts only its memory-map tags and one connection in the arrays: reading
    // stops at anything else, before it is built (a field-less object costs the data 2 bytes).
    bundle->SetObjectRules({&TlvMemMapTag::StaticClass()}, {&TlvClipboardConnection::StaticClass(), 1});
    // Any result other than 1 discards the partly read bundle.
    if (bundle->ReadClipboardBytes(bytes, registry, context) != 1) return nullptr;
    return bundle;
}
