#pragma once
// An owning array of archivable objects, stored in the archive as the platform's object array
// ("CObArray": its class record, a count, then each object).

#include <memory>
#include <vector>

#include "framework/archive/TlvPersistent.h"

class TlvObjectArray : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvObjectArray)

public:
    TlvObjectArray() = default;
    TlvObjectArray(const TlvObjectArray&) = delete;
    TlvObjectArray& operator=(const TlvObjectArray&) = delete;

    int GetCount() const noexcept { return static_cast<int>(m_objects.size()); }
    bool IsEmpty() const noexcept { return m_objects.empty(); }
    // Null outside the array.
    TlvPersistent* GetAt(int index) const;
    // Takes the object; null is ignored.
    void Add(std::unique_ptr<TlvPersistent> object);
    // Unlinks the object at the index and hands it over; null outside the array.
    std::unique_ptr<TlvPersistent> RemoveAt(int index);
    void RemoveAll() { m_objects.clear(); }
    // Moves every object of the other array to the end of this one, in their order, in one step.
    void AppendFrom(TlvObjectArray& other);

    // What loading accepts: objects of that class (or derived from it) only, at most maxCount
    // of them. Reading stops at the count or at the first object of another class, before that
    // object is built, so data that holds what the array is never given costs nothing more.
    void AcceptOnly(const TlvRuntimeClass& objectClass, std::size_t maxCount) {
        m_accepted = &objectClass;
        m_maxCount = maxCount;
    }

    // The array's own part (without its class record): the count, then each object. Loading
    // appends nothing unless every object was read.
    void Serialize(TlvArchive& ar) override;

private:
    std::vector<std::unique_ptr<TlvPersistent>> m_objects;
    const TlvRuntimeClass* m_accepted = nullptr;  // none: any class
    std::size_t m_maxCount = static_cast<std::size_t>(-1);
};
