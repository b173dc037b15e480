#include "framework/objects/TlvCopyPasteItems.h"

#include <array>

#include "framework/archive/TlvArchive.h"
#include "framework/strategy/TlvStrategyClasses.h"

TLV_IMPLEMENT_SERIAL(TlvCopyPasteItems, TlvPersistent, 2)

namespace {

// The lists of the bundle, in stored order: the fifteen of the original layout, then the two
// that layout left out (so no kind of item is lost on copy).
constexpr std::array<TlvTypeMask, 17> kStoredLists{{
    TlvTypeMask::AllUnitTypes(),
    {0, 0, 0, 0x6038, 0},
    {0, 0, 0, 0x10700, 0},
    {0, 0, 0, 0x40, 0},
    {0, 0, 0, 0x800, 0},
    TlvTypeMask::DigitalPointKinds(),
    {0, TlvKindBits::kAnalog, 0, 0, 0},
    TlvTypeMask::PidLoops(),
    TlvTypeMask::EventReactions(),
    {0, 0, 0, 0x8003, 0},
    {0, 0, 0, 0x4, 0},
    TlvTypeMask::EventReactionGroups(),
    {0, 0x100, 0, 0, 0},
    {0, 0, 0, 0x80000000u, 0},
    {0, 0, 0, 0x1000, 0},
    {0, 0, 0, 0x40000, 0},
    {0, 0x400, 0, 0, 0},
}};
constexpr std::size_t kOriginalListCount = 15;

// Whether a word starts a class record (0xFFFF, 0x8000 | index, or 0x7FFF before a large
// index) rather than an item list (its version dword).
constexpr bool StartsClassRecord(std::uint16_t w) noexcept { return (w & 0x8000) != 0 || w == 0x7FFF; }

// Whether more follows and it starts an item list rather than the class record of an array.
bool NextIsList(const TlvArchiveReader& r) {
    std::uint16_t w = 0;
    return r.PeekWord(w) && !StartsClassRecord(w);
}

// Whether more follows and it starts with a class record.
bool NextIsClass(const TlvArchiveReader& r) {
    std::uint16_t w = 0;
    return r.PeekWord(w) && StartsClassRecord(w);
}

}  // namespace

TlvCopyPasteItems::~TlvCopyPasteItems() = default;

void TlvCopyPasteItems::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        if (!m_lists) {
            w.Fail("no item lists attached to the bundle");
            return;
        }
        for (const TlvTypeMask& mask : kStoredLists) {
            TlvSelkinItemList* list = m_lists->GetListForMask(mask);
            if (list == nullptr) {
                w.Fail("the item lists lack a list the bundle carries");
                return;
            }
            list->Serialize(ar);
        }
        w.WriteClass(TlvObjectArray::StaticClass());
        m_objects.Serialize(ar);
        if (!m_unitObjects.IsEmpty()) {
            w.WriteClass(TlvObjectArray::StaticClass());
            m_unitObjects.Serialize(ar);
        }
        return;
    }

    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    if (!m_lists) {
        r.Fail("no item lists attached to the bundle");
        return;
    }
    // Everything is read into temporaries and put in place only when the whole bundle was read.
    std::vector<std::pair<TlvSelkinItemList*, std::unique_ptr<TlvSelkinItemList>>> loaded;
    for (std::size_t i = 0; i < kStoredLists.size() && r.IsOk(); ++i) {
        if (i >= kOriginalListCount && !NextIsList(r)) break;
        TlvSelkinItemList* target = m_lists->GetListForMask(kStoredLists[i]);
        if (target == nullptr) {
            r.Fail("the item lists lack a list the bundle carries");
            return;
        }
        auto temp = std::make_unique<TlvSelkinItemList>(target->GetTypeMask(), target->GetSortMode());
        temp->Serialize(ar);
        // The receiving list's mask decides which items it holds and where the bundle stores
        // it again: a pasted bundle must not replace it.
        if (r.IsOk() && !(temp->GetTypeMask() == target->GetTypeMask())) {
            r.Fail("a list of the bundle has another type mask than the list receiving it");
            return;
        }
        loaded.emplace_back(target, std::move(temp));
    }
    TlvObjectArray objects;
    TlvObjectArray unitObjects;
    if (m_objectRule.objectClass) objects.AcceptOnly(*m_objectRule.objectClass, m_objectRule.maxCount);
    if (m_unitObjectRule.objectClass) unitObjects.AcceptOnly(*m_unitObjectRule.objectClass, m_unitObjectRule.maxCount);
    if (schema > 1 && r.IsOk() && r.ReadClass(TlvObjectArray::StaticClass()) != nullptr) {
        objects.Serialize(ar);
        if (r.IsOk() && NextIsClass(r) && r.ReadClass(TlvObjectArray::StaticClass()) != nullptr)
            unitObjects.Serialize(ar);
    }
    if (!r.IsOk()) return;

    for (auto& [target, temp] : loaded) target->AppendFrom(*temp);
    m_objects.AppendFrom(objects);
    m_unitObjects.AppendFrom(unitObjects);
}

TlvClassRegistry TlvCopyPasteItems::BundleClasses() {
    TlvClassRegistry registry = TlvClassRegistry::Framework();
    RegisterStrategyClasses(registry);
    return registry;
}

std::vector<std::uint8_t> TlvCopyPasteItems::WriteClipboardBytes() {
    TlvArchiveWriter w;
    w.WriteClass(StaticClass());
    Serialize(w);
    if (!w.IsOk()) return {};
    return w.TakeBytes();
}

int TlvCopyPasteItems::ReadClipboardBytes(std::span<const std::uint8_t> bytes, const TlvClassRegistry& registry,
                                          const TlvAppContext* context) {
    TlvArchiveReader r(bytes, registry, context);
    if (r.ReadClass(StaticClass()) == nullptr) return 0;
    Serialize(r);
    return r.IsOk() ? 1 : 0;
}
