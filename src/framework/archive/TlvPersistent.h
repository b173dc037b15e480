#pragma once
// Root of everything the framework archive can store: run-time class information (name,
// schema, base, creation function) and the virtual Serialize.

#include <cstdint>
#include <memory>
#include <string_view>

class TlvArchive;
class TlvPersistent;
struct TlvAppContext;

// Class information of one archivable class. One constant instance per class; identity is
// its address.
struct TlvRuntimeClass {
    const char* name;                 // the class name written in class records
    std::uint16_t schema;             // schema number written in class records
    bool versionable;                 // false: a record with another schema number is refused
    const TlvRuntimeClass* base;      // null for the root
    std::unique_ptr<TlvPersistent> (*create)();  // null when the archive may not create it

    bool IsDerivedFrom(const TlvRuntimeClass& other) const noexcept {
        for (const TlvRuntimeClass* c = this; c != nullptr; c = c->base)
            if (c == &other) return true;
        return false;
    }
};

class TlvPersistent {
public:
    constexpr TlvPersistent() = default;
    TlvPersistent(const TlvPersistent&) = default;
    TlvPersistent& operator=(const TlvPersistent&) = default;
    constexpr virtual ~TlvPersistent() {}

    static const TlvRuntimeClass& StaticClass();
    virtual const TlvRuntimeClass& GetRuntimeClass() const { return StaticClass(); }
    bool IsKindOf(const TlvRuntimeClass& cls) const noexcept { return GetRuntimeClass().IsDerivedFrom(cls); }

    // Stores or loads this object's fields (after its class record). Loading errors are kept
    // by the reader, which fails the whole read.
    virtual void Serialize(TlvArchive& ar);

    // The archive reader hands every object it creates the reader's context.
    virtual void SetContext(const TlvAppContext* context) { (void)context; }
};

// Declares the run-time class of an archivable class (inside the class body).
#define TLV_DECLARE_CLASS(cls)                                   \
public:                                                          \
    static const TlvRuntimeClass& StaticClass();                 \
    const TlvRuntimeClass& GetRuntimeClass() const override { return StaticClass(); }

// Defines it (in the .cpp). The archive creates objects with the default constructor.
#define TLV_IMPLEMENT_SERIAL(cls, basecls, schemaNumber)                                         \
    const TlvRuntimeClass& cls::StaticClass() {                                                  \
        static const TlvRuntimeClass info{#cls, schemaNumber, true, &basecls::StaticClass(),     \
            []() -> std::unique_ptr<TlvPersistent> { return std::make_unique<cls>(); }};         \
        return info;                                                                             \
    }

// A class the archive names but never creates by itself.
#define TLV_IMPLEMENT_CLASS(cls, basecls, schemaNumber, isVersionable)                           \
    const TlvRuntimeClass& cls::StaticClass() {                                                  \
        static const TlvRuntimeClass info{#cls, schemaNumber, isVersionable, &basecls::StaticClass(), nullptr}; \
        return info;                                                                             \
    }

// Creatable, with a fixed schema: a record that gives another schema number is refused.
#define TLV_IMPLEMENT_SERIAL_FIXED(cls, basecls, schemaNumber)                                   \
    const TlvRuntimeClass& cls::StaticClass() {                                                  \
        static const TlvRuntimeClass info{#cls, schemaNumber, false, &basecls::StaticClass(),    \
            []() -> std::unique_ptr<TlvPersistent> { return std::make_unique<cls>(); }};         \
        return info;                                                                             \
    }
