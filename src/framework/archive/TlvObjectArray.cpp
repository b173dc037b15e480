/*
 * Owns archivable objects as unique pointers in insertion order. Storing writes the count and each
 * object. Loading first checks the count against the AcceptOnly limit, then reads each object into
 * a temporary vector under the accepted class. The objects move into the array only when the
 * reader is still ok at the end.
 */
#include "framework/archive/TlvObjectArray.h"

#include "framework/archive/TlvArchive.h"

#include <iterator>

const TlvRuntimeClass& TlvObjectArray::StaticClass() {
    // Created by no one but its owner (null creation function) and not versionable, so a class
    // record with a schema other than 0 is refused.
    static const TlvRuntimeClass info{"CObArray", 0, false, &TlvPersistent::StaticClass(), nullptr};
    return info;
}

TlvPersistent* TlvObjectArray::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_objects[static_cast<std::size_t>(index)].get();
}

void TlvObjectArray::Add(std::unique_ptr<TlvPersistent> object) {
    if (object) m_objects.push_back(std::move(object));
}

std::unique_ptr<TlvPersistent> TlvObjectArray::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = m_objects.begin() + index;
    auto object = std::move(*it);
    m_objects.erase(it);
    return object;
}

void TlvObjectArray::AppendFrom(TlvObjectArray& other) {
    // Appending to itself would move the objects onto its own end and then clear them all.
    if (&other == this) return;
    m_objects.insert(m_objects.end(), std::make_move_iterator(other.m_objects.begin()),
                     std::make_move_iterator(other.m_objects.end()));
    other.m_objects.clear();
}

void TlvObjectArray::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteCount(m_objects.size());
        for (auto& o : m_objects) w.WriteObject(o.get());
        return;
    }
    auto& r = ar.Reader();
    const std::size_t count = r.ReadCount(2);
    // Checked before any object is read, so an oversized count builds nothing.
    if (count > m_maxCount) {
        r.Fail("more objects than the array takes");
        return;
    }
    // Every archivable class derives from TlvPersistent, so with no rule any class passes.
    const TlvRuntimeClass& accepted = m_accepted ? *m_accepted : TlvPersistent::StaticClass();
    std::vector<std::unique_ptr<TlvPersistent>> read;
    for (std::size_t i = 0; i < count && r.IsOk(); ++i) {
        TlvPersistent* p = nullptr;
        if (!r.TakeObjectOf(accepted, p, false)) break;
        read.emplace_back(p);
    }
    // On failure the objects already read are destroyed with the temporary vector, and the array
    // keeps what it had.
    if (!r.IsOk()) return;
    for (auto& o : read) m_objects.push_back(std::move(o));
}
