/*
 * Maps class names to runtime class descriptors for lookup by name, and builds the registry of the
 * framework's own serializable classes.
 */
#include "framework/TlvClassRegistry.h"

#include "framework/TlvCopyPasteItems.h"
#include "framework/TlvObjectArray.h"
#include "framework/TlvSelkinItem.h"
#include "framework/TlvSelkinObject.h"
#include "framework/TlvTypeMask.h"

TlvClassRegistry& TlvClassRegistry::Register(const TlvRuntimeClass& cls) {
    // Registering a name again replaces the earlier descriptor. Only a pointer is kept, so the
    // descriptor must outlive the registry.
    m_classes[cls.name] = &cls;
    return *this;
}

const TlvRuntimeClass* TlvClassRegistry::Find(std::string_view name) const {
    const auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
}

// Returns a registry holding exactly the five framework classes, by value.
TlvClassRegistry TlvClassRegistry::Framework() {
    TlvClassRegistry r;
    r.Register(TlvObjectArray::StaticClass())
        .Register(TlvSelkinObject::StaticClass())
        .Register(TlvTypeMask::StaticClass())
        .Register(TlvSelkinItem::StaticClass())
        .Register(TlvCopyPasteItems::StaticClass());
    return r;
}
