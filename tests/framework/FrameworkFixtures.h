#pragma once
// Small helpers shared by the framework tests: an I/O unit store over a mode-0 lists manager,
// an item subclass with its own class record, named objects and byte-text helpers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvIoUnitStore.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/text/TlvPavexString.h"
#include "framework/objects/TlvSelkinItem.h"

namespace fwtest {

class FakeIoUnitStore : public TlvIoUnitStore {
public:
    TlvItemListsManager lists{0};

    int IsNameUsed(const TlvTalvaneString& name, const TlvTypeMask& mask, bool ignoreCase) const override {
        const TlvSelkinItemList* list = lists.GetListForMask(mask);
        return list ? list->IsNameUsed(name, ignoreCase ? 1 : 0) : 0;
    }
    int GetItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) const override {
        out.reset();
        const TlvSelkinItemList* list = lists.GetListForMask(mask);
        const TlvSelkinItem* item = list ? list->FindById(id) : nullptr;
        if (item == nullptr) return 0;
        out = item->CloneItem();
        return 1;
    }
    void AddNamed(const char* name, const TlvTypeMask& mask) {
        auto item = std::make_unique<TlvSelkinItem>(1);
        item->SetName(name);
        item->SetTypeMask(mask);
        lists.GetListForMask(mask)->Add(std::move(item));
    }
};

// An item class of its own: one extra field, a parameter set by its constructor, and a
// counter of live instances so tests can see that owners delete what they hold.
class TestVariable : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TestVariable)

public:
    static inline int live = 0;
    std::int32_t value = 0;

    TestVariable() : TlvSelkinItem(1) {
        SetParameter(5);
        ++live;
    }
    TestVariable(const TestVariable& other) : TlvSelkinItem(other), value(other.value) { ++live; }
    ~TestVariable() override { --live; }

    std::unique_ptr<TlvSelkinItem> CloneItem() const override { return std::make_unique<TestVariable>(*this); }

    void Serialize(TlvArchive& ar) override {
        if (ar.IsStoring())
            ar.Writer().WriteInt32(value);
        else
            value = ar.Reader().ReadInt32();
        SerializeItemPart(ar);
    }
};

inline TlvClassRegistry TestRegistry() {
    TlvClassRegistry r = TlvClassRegistry::Framework();
    r.Register(TestVariable::StaticClass());
    return r;
}

// A plain framework object with a name and an id.
inline std::unique_ptr<TlvSelkinObject> NamedObject(const char* name, int id = -1) {
    auto o = std::make_unique<TlvSelkinObject>();
    o->SetName(name);
    o->SetId(id);
    return o;
}

// The bytes of a counted string; empty for a value without a block.
inline std::string PavexBytes(const TlvPavexString& value) {
    return value.GetData() ? std::string(value.GetData(), value.GetLength()) : std::string();
}

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

inline void Append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (auto b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace fwtest
