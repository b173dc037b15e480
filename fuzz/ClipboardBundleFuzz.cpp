// The clipboard bundle reader: whatever another program left on the clipboard under the bundle's
// format goes through the archive reader, with every class a bundle may carry, into a mode-2
// lists manager and an object array. A
// bundle that reads must write again, and what it writes must read again.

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
#include "model/TlvModelClasses.h"

namespace {

// The classes a pasted bundle may carry: the framework's and the model's.
const TlvClassRegistry& Registry() {
    static const TlvClassRegistry registry = ModelBundleClasses();
    return registry;
}

int Paste(std::span<const std::uint8_t> bytes, TlvCopyPasteItems& bundle) {
    static const TlvAppContext context;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    return bundle.ReadClipboardBytes(bytes, Registry(), &context);
}

using testsupport::Named;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TlvCopyPasteItems bundle;
    const int read = Paste(std::span<const std::uint8_t>(data, size), bundle);
    FUZZ_CHECK(read == 0 || read == 1);
    if (read != 1) return 0;
    const std::vector<std::uint8_t> again = bundle.WriteClipboardBytes();
    FUZZ_CHECK(!again.empty());
    TlvCopyPasteItems copy;
    FUZZ_CHECK(Paste(again, copy) == 1);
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
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        testsupport::AddEveryStrategyObject(bundle.GetObjects());
        seeds.push_back(bundle.WriteClipboardBytes());
    }
}
