#pragma once
// The classes an archive reader may create or accept, by class name. A registry is a value
// built by the code that reads a bundle, holding just the classes that bundle may contain;
// a class record naming anything else fails the read.

#include <map>
#include <string>
#include <string_view>

#include "framework/archive/TlvPersistent.h"

class TlvClassRegistry {
public:
    TlvClassRegistry() = default;

    // Adds a class (a later registration under the same name replaces the earlier one).
    TlvClassRegistry& Register(const TlvRuntimeClass& cls);
    const TlvRuntimeClass* Find(std::string_view name) const;
    bool Contains(const TlvRuntimeClass& cls) const { return Find(cls.name) == &cls; }
    std::size_t Size() const noexcept { return m_classes.size(); }

    // The framework's own archivable classes: the array record, framework object, type mask,
    // framework item and the copy/paste bundle.
    static TlvClassRegistry Framework();

private:
    std::map<std::string, const TlvRuntimeClass*, std::less<>> m_classes;
};
