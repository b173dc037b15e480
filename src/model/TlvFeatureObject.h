#pragma once
// The configuration of one device feature of an I/O unit as the tag database holds it: one copy
// of a memory-map area (the configuration values are the area object's own fields), the id of
// the unit it belongs to (the object id), for areas that exist several times on a device the
// instance index, and the flag a configuration dialog sets when it changed the values.
//
// Every feature class is this one template with its area class and index rule
// (TlvFeatureObjects.h). Index rules:
//   a maximum index n      the index lies in 0..n; the constructor takes (owner, index)
//   kFeatureCountedIndex   the index lies in 0..count-1; constructors take (count) and
//                          (owner, index, count), and the object keeps its count
//   kFeatureNoIndex        a single area; the constructor takes (owner)
// An index outside its range becomes 0.
//
// The object name is not used and a copy does not carry it. The modified flag, once set by a
// dialog, survives copies and assignments. The values travel in the tag database text file, so
// feature objects are never archived: the framework object operations see only the object part.

#include <memory>
#include <type_traits>

#include "framework/objects/TlvSelkinObject.h"

inline constexpr int kFeatureNoIndex = -1;
inline constexpr int kFeatureCountedIndex = -2;

// Where the object keeps its area: a heap object of its own (the rule) or inside the object.
enum class TlvAreaHeld { OnHeap, ByValue };

namespace feature_detail {

template <class Area, TlvAreaHeld Held>
class AreaHolder;

template <class Area>
class AreaHolder<Area, TlvAreaHeld::OnHeap> {
public:
    template <class... Args>
    explicit AreaHolder(Args... args) : m_area(std::make_unique<Area>(args...)) {}
    AreaHolder(const AreaHolder& other) : m_area(std::make_unique<Area>(*other.m_area)) {}
    // The values move over; the area object itself stays the same object.
    AreaHolder& operator=(const AreaHolder& other) {
        *m_area = *other.m_area;
        return *this;
    }
    Area& Get() noexcept { return *m_area; }
    const Area& Get() const noexcept { return *m_area; }

private:
    std::unique_ptr<Area> m_area;
};

template <class Area>
class AreaHolder<Area, TlvAreaHeld::ByValue> {
public:
    template <class... Args>
    explicit AreaHolder(Args... args) : m_area(args...) {}
    AreaHolder(const AreaHolder& other) = default;
    AreaHolder& operator=(const AreaHolder& other) = default;
    Area& Get() noexcept { return m_area; }
    const Area& Get() const noexcept { return m_area; }

private:
    Area m_area;
};

}  // namespace feature_detail

template <class Area, int MaxIndex, TlvAreaHeld Held = TlvAreaHeld::OnHeap>
class TlvFeatureObject : public TlvSelkinObject {
    static_assert(MaxIndex >= 0 || MaxIndex == kFeatureNoIndex || MaxIndex == kFeatureCountedIndex);

public:
    using AreaType = Area;
    static constexpr bool kHasIndex = MaxIndex != kFeatureNoIndex;
    static constexpr bool kHasCount = MaxIndex == kFeatureCountedIndex;
    static constexpr bool kAreaByValue = Held == TlvAreaHeld::ByValue;

    // --- single areas
    TlvFeatureObject() requires(!kHasIndex) : m_area() {}
    explicit TlvFeatureObject(int ownerUnitId) requires(!kHasIndex) : m_area() { SetId(ownerUnitId); }

    // --- areas with a fixed index range
    TlvFeatureObject() requires(kHasIndex && !kHasCount) : m_area(0) {}
    TlvFeatureObject(int ownerUnitId, int index) requires(kHasIndex && !kHasCount)
        : m_index(index >= 0 && index <= MaxIndex ? index : 0), m_area(m_index) {
        SetId(ownerUnitId);
    }

    // --- areas counted per unit
    explicit TlvFeatureObject(int count) requires(kHasCount) : m_count(count), m_area(0, count) {}
    TlvFeatureObject(int ownerUnitId, int index, int count) requires(kHasCount)
        : m_index(index >= 0 && index <= count - 1 ? index : 0), m_count(count), m_area(m_index, count) {
        SetId(ownerUnitId);
    }

    // The id, modified flag, index and count, and a separate copy of the area; not the name.
    TlvFeatureObject(const TlvFeatureObject& other)
        : TlvSelkinObject(),
          m_modified(other.m_modified),
          m_index(other.m_index),
          m_count(other.m_count),
          m_area(other.m_area) {
        SetId(other.GetId());
    }

    TlvFeatureObject& operator=(const TlvFeatureObject& other) {
        if (this == &other) return *this;
        m_modified = other.m_modified;
        m_index = other.m_index;
        m_count = other.m_count;
        SetId(other.GetId());
        m_area = other.m_area;
        return *this;
    }

    ~TlvFeatureObject() override = default;

    int GetModified() const noexcept { return m_modified; }
    void SetModified(int modified) noexcept { m_modified = modified; }

    int GetIndex() const noexcept requires(kHasIndex) { return m_index; }
    int GetCount() const noexcept requires(kHasCount) { return m_count; }

    Area& GetArea() noexcept { return m_area.Get(); }
    const Area& GetArea() const noexcept { return m_area.Get(); }

private:
    int m_modified = 0;
    int m_index = 0;
    int m_count = 0;
    feature_detail::AreaHolder<Area, Held> m_area;
};
