#pragma once
// The working object of a feature page: a feature object of the tag database model (owner id,
// modified mark, one area) or a bare area of a pane-only page. The page edits it through this
// interface; a device job works on a Clone and hands it back, and the page takes it as its new
// working object, answered marks included.

#include <memory>

#include "memmap/areas/CMM_Base.h"
#include "model/CVNXStorage.h"

class FeatureWork {
public:
    virtual ~FeatureWork() = default;
    virtual CMM_Base& Area() = 0;
    // The values and the modified mark; the answered marks start cleared.
    virtual std::unique_ptr<FeatureWork> Clone() const = 0;
    // The other's values and modified mark; this object's answered marks stay.
    virtual void AssignValues(const FeatureWork& other) = 0;
    virtual bool SameValues(const FeatureWork& other) const = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified() = 0;
    // A successful pane read: the object now holds what the device has.
    virtual void ClearModified() = 0;
    // Configuration mode: copies the unit's stored object (true when there is one); replaces the
    // unit's stored objects by a copy of this one (used) or by none.
    virtual bool Load(const CVNXStorage& /*store*/, int /*unitId*/) { return false; }
    virtual void Store(CVNXStorage& /*store*/, int /*unitId*/, bool /*used*/) const {}
};

// A single-object feature of the model (TlvFeatureObject of a single area).
template <class Object>
class FeatureObjectWork final : public FeatureWork {
public:
    explicit FeatureObjectWork(int unitId) : m_object(unitId) {}
    explicit FeatureObjectWork(const Object& object) : m_object(object) {}
    CMM_Base& Area() override { return m_object.GetArea(); }
    std::unique_ptr<FeatureWork> Clone() const override { return std::make_unique<FeatureObjectWork>(m_object); }
    void AssignValues(const FeatureWork& other) override {
        m_object = static_cast<const FeatureObjectWork&>(other).m_object;
    }
    bool SameValues(const FeatureWork& other) const override {
        return m_object.GetArea() == static_cast<const FeatureObjectWork&>(other).m_object.GetArea();
    }
    bool IsModified() const override { return m_object.GetModified() != 0; }
    void SetModified() override { m_object.SetModified(1); }
    void ClearModified() override { m_object.SetModified(0); }
    bool Load(const CVNXStorage& store, int unitId) override {
        const auto stored = store.Objects<Object>().OfUnit(unitId);
        if (stored.empty()) return false;
        m_object = *stored.front();
        return true;
    }
    void Store(CVNXStorage& store, int unitId, bool used) const override {
        auto& list = store.Objects<Object>();
        list.DeleteOfUnit(unitId);
        if (used) list.Add(std::make_unique<Object>(m_object));
    }
    Object& Get() { return m_object; }

private:
    Object m_object;
};

// A bare area (pane-only pages).
template <class AreaClass>
class FeatureAreaWork final : public FeatureWork {
public:
    FeatureAreaWork() = default;
    explicit FeatureAreaWork(const AreaClass& area) : m_area(area) {}
    CMM_Base& Area() override { return m_area; }
    std::unique_ptr<FeatureWork> Clone() const override {
        auto copy = std::make_unique<FeatureAreaWork>(m_area);
        copy->m_modified = m_modified;
        return copy;
    }
    void AssignValues(const FeatureWork& other) override {
        const auto& o = static_cast<const FeatureAreaWork&>(other);
        m_area = o.m_area;
        m_modified = o.m_modified;
    }
    bool SameValues(const FeatureWork& other) const override {
        return m_area == static_cast<const FeatureAreaWork&>(other).m_area;
    }
    bool IsModified() const override { return m_modified; }
    void SetModified() override { m_modified = true; }
    void ClearModified() override { m_modified = false; }

private:
    AreaClass m_area;
    bool m_modified = false;
};

// The model object of an Inspect pane (TlvInspectAreaObject: an id, a changed mark and its own
// area objects for one instance); the page works on its first area.
template <class Object>
class InspectObjectWork final : public FeatureWork {
public:
    explicit InspectObjectWork(const Object& object) : m_object(object) {}
    CMM_Base& Area() override { return m_object.template Area<0>(); }
    std::unique_ptr<FeatureWork> Clone() const override { return std::make_unique<InspectObjectWork>(m_object); }
    void AssignValues(const FeatureWork& other) override {
        m_object = static_cast<const InspectObjectWork&>(other).m_object;
    }
    bool SameValues(const FeatureWork& other) const override {
        return m_object.template Area<0>() == static_cast<const InspectObjectWork&>(other).m_object.template Area<0>();
    }
    bool IsModified() const override { return m_object.GetChanged() != 0; }
    void SetModified() override { m_object.SetChanged(1); }
    void ClearModified() override { m_object.SetChanged(0); }
    Object& Get() { return m_object; }

private:
    Object m_object;
};
