#pragma once
// The clipboard bundle: a mode-2 lists manager with the items being copied, and an array of
// further objects (the unit's memory-map tags). Stored as one object of the framework archive.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/archive/TlvClassRegistry.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/archive/TlvObjectArray.h"
#include "framework/archive/TlvPersistent.h"

class TlvCopyPasteItems : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvCopyPasteItems)

public:
    // The clipboard format the bundle travels in.
    static constexpr const char* kClipboardFormat = "Talvane I/O Unit Clipboard Format";

    TlvCopyPasteItems() = default;
    TlvCopyPasteItems(const TlvCopyPasteItems&) = delete;
    TlvCopyPasteItems& operator=(const TlvCopyPasteItems&) = delete;
    ~TlvCopyPasteItems() override;

    TlvItemListsManager* GetLists() const noexcept { return m_lists.get(); }
    void SetLists(std::unique_ptr<TlvItemListsManager> lists) { m_lists = std::move(lists); }
    std::unique_ptr<TlvItemListsManager> TakeLists() { return std::move(m_lists); }
    TlvObjectArray& GetObjects() noexcept { return m_objects; }
    const TlvObjectArray& GetObjects() const noexcept { return m_objects; }
    // Further objects of the copied unit that are not memory-map tags (its device connection).
    // They are stored after the tag array, and only when there are any: a reader that knows
    // only the tag array reads the bundle as before and leaves them.
    TlvObjectArray& GetUnitObjects() noexcept { return m_unitObjects; }
    const TlvObjectArray& GetUnitObjects() const noexcept { return m_unitObjects; }

    // Schema 2: the fifteen lists of the mode-2 manager in a fixed order, the two remaining
    // lists after them, then a class record of the object array and its part, then (when it
    // holds any) the unit objects' array the same way. Loading takes the two extra lists and
    // the unit objects only when they are present and the arrays only for schema 2 and above,
    // and changes nothing unless the whole bundle was read. Needs an attached manager;
    // storing without one fails the archive.
    void Serialize(TlvArchive& ar) override;

    // The classes a bundle may carry as far as the framework knows them: its own
    // (TlvClassRegistry::Framework) and the strategy classes with the counted string they hold
    // (RegisterStrategyClasses). The code that reads a bundle starts from these and adds only
    // the classes of later layers that a bundle may carry (the unit's memory-map tags).
    static TlvClassRegistry BundleClasses();

    // What loading takes into the tag array and the unit objects' array: objects of the class
    // only, at most maxCount (see TlvObjectArray::AcceptOnly). None set: any object.
    struct ObjectRule {
        const TlvRuntimeClass* objectClass = nullptr;
        std::size_t maxCount = static_cast<std::size_t>(-1);
    };
    void SetObjectRules(const ObjectRule& objects, const ObjectRule& unitObjects) {
        m_objectRule = objects;
        m_unitObjectRule = unitObjects;
    }

    // The clipboard bytes: the bundle's class record followed by Serialize.
    std::vector<std::uint8_t> WriteClipboardBytes();
    // Reads clipboard bytes into this bundle (which needs an attached mode-2 manager) with the
    // classes of the registry (see BundleClasses); a class it does not hold fails the read.
    // 1 on success; 0 (bundle unchanged) when the bytes are not a complete bundle.
    int ReadClipboardBytes(std::span<const std::uint8_t> bytes, const TlvClassRegistry& registry,
                           const TlvAppContext* context);

private:
    std::unique_ptr<TlvItemListsManager> m_lists;
    TlvObjectArray m_objects;
    TlvObjectArray m_unitObjects;
    ObjectRule m_objectRule;
    ObjectRule m_unitObjectRule;
};
