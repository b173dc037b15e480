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

    // The array's own part (without its class record): the count, then each object. Loading
    // appends nothing unless every object was read.
    void Serialize(TlvArchive& ar) override;

private:
    std::vector<std::unique_ptr<TlvPersistent>> m_objects;
};
