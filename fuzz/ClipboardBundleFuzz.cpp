// The clipboard bundle reader of the paste command: whatever another program left on the
// clipboard under the bundle's format goes through the archive reader, with every class a
// bundle may carry, into a mode-2 lists manager and an object array. A bundle that reads must
// write again, and what it writes must read again.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/archive/TlvClassRegistry.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvNumericLiteral.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinBaseGraphic.h"
#include "framework/strategy/TlvSelkinDefaults.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringLiteral.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "framework/strategy/TlvSubOperandDescription.h"
#include "framework/strategy/TlvSubroutineInfo.h"
#include "framework/strategy/TlvWatchItem.h"
#include "framework/strategy/TlvXrefDatum.h"
#include "fuzz/FuzzTarget.h"
#include "support/EveryStrategyObject.h"
#include "model/TlvMemMapTag.h"
#include "model/IoUnitClipboard.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

namespace {

// The paste command's reader: the classes a pasted bundle may carry (framework's and model's).
std::unique_ptr<TlvCopyPasteItems> Paste(std::span<const std::uint8_t> bytes) {
    static const TlvAppContext context;
    return ReadIoUnitClipboardBundle(bytes, &context);
}

using testsupport::Named;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bundle = Paste(std::span<const std::uint8_t>(data, size));
    if (!bundle) return 0;
    const std::vector<std::uint8_t> again = bundle->WriteClipboardBytes();
    FUZZ_CHECK(!again.empty());
    FUZZ_CHECK(Paste(again) != nullptr);
    return 0;
}

// Bundles written by the bundle's own writer: an empty one, one with an item in lists of
// several kinds, and one whose object array holds one object of every class it may carry.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        seeds.push_back(bundle.WriteClipboardBytes());
    }
    {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        TlvItemListsManager& lists = *bundle.GetLists();
        auto addTo = [&](std::unique_ptr<TlvSelkinItem> item) {
            if (TlvSelkinItemList* list = lists.GetListForMask(item->GetTypeMask())) list->Add(std::move(item));
        };
        addTo(Named(std::make_unique<TlvIntegerVariable>(7), "count"));
        addTo(Named(std::make_unique<TlvFloatVariable>(2.5f), "level"));
        addTo(Named(std::make_unique<TlvStringVariable>(TlvPavexString("abc", 3), 8), "label"));
        addTo(Named(std::make_unique<TlvPointerVariable>(4, 0, -1, TlvTypeMask(0, 0, 0, 0x80000008u, 0)), "ptr"));
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetAddress(0xF0D81000);
        tag->SetIntValue(42);
        tag->SetIoUnitId(3);
        bundle.GetObjects().Add(std::move(tag));
        seeds.push_back(bundle.WriteClipboardBytes());
    }
    {
        // A unit's copy: the unit with a point in its table, a PID loop on it, a tag.
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        TlvItemListsManager& lists = *bundle.GetLists();
        auto unit = std::make_unique<TlvAnalogIoUnit>();
        unit->SetName("unit");
        unit->SetId(1);
        unit->SetTypeMask(TlvTypeMask(0, 0, 0x4000, 0, 0));
        unit->SetPointCount(4);
        unit->SetModuleCount(4);
        unit->SetEventReactionCount(16);
        unit->AllocPointSlots(4, true);
        unit->AllocEventReactionGroupIds(16);
        unit->SetPointSlot(0, TypeMaskWithValue{TlvModelMasks::kAnalogInputPoint, 2});
        lists.GetListForMask(TlvModelMasks::kIoUnits)->Add(std::move(unit));
        auto point = std::make_unique<TlvAnalogPoint>();
        point->SetName("in");
        point->SetId(2);
        point->SetTypeMask(TlvModelMasks::kAnalogInputPoint);
        point->SetIoUnitId(1);
        lists.GetListForMask(TlvModelMasks::kAnalogPoints)->Add(std::move(point));
        auto loop = std::make_unique<TlvPidLoop>();
        loop->SetName("loop");
        loop->SetId(3);
        loop->SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop->ioUnitId = 1;
        loop->input = 2;
        lists.GetListForMask(TlvModelMasks::kPidLoops)->Add(std::move(loop));
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(1);
        bundle.GetObjects().Add(std::move(tag));
        seeds.push_back(bundle.WriteClipboardBytes());
    }
    {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        testsupport::AddEveryStrategyObject(bundle.GetObjects());
        seeds.push_back(bundle.WriteClipboardBytes());
    }
}
