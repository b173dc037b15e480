/*
 * Keeps archivable classes by name so a reader can look a class record up; each entry points at a
 * class's single constant info, and Contains compares addresses.
 */
#include "framework/archive/TlvClassRegistry.h"

#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/archive/TlvObjectArray.h"
#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TlvSelkinObject.h"
#include "framework/objects/TlvTypeMask.h"

TlvClassRegistry& TlvClassRegistry::Register(const TlvRuntimeClass& cls) {
    // The transparent comparator lets Find search with a string_view without building a string.
    m_classes[cls.name] = &cls;
    return *this;
}

const TlvRuntimeClass* TlvClassRegistry::Find(std::string_view name) const {
    const auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
}

TlvClassRegistry TlvClassRegistry::Framework() {
    TlvClassRegistry r;
    // Register returns the registry, so the five calls chain on one value.
    r.Register(TlvObjectArray::StaticClass())
        .Register(TlvSelkinObject::StaticClass())
        .Register(TlvTypeMask::StaticClass())
        .Register(TlvSelkinItem::StaticClass())
        .Register(TlvCopyPasteItems::StaticClass());
    return r;
}
