#pragma once
// The working copies of an indexed feature of one I/O unit, as its configuration dialog edits
// them: one feature object per number 0 .. count - 1 (made for the unit by the dialog's rule), a
// "used" flag per number, and the two ends of an edit:
//   Load   copies each stored object of the unit into the working object of its number and marks
//          that number used; objects whose number lies outside 0 .. count - 1 are ignored;
//   Store  deletes every stored object of the unit (their entries stay, empty) and appends a
//          copy of each used working object in ascending order; objects whose number lies
//          outside the range were never shown, so they are appended again as they were, after
//          those (a unit whose type has fewer numbers than its file holds loses none of them).
// The modified marks travel with the objects (TlvFeatureObject), so the questions a dialog asks
// before it stores (modified but unused, used after an unused one) are answered from
// Modified() and Used().

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/TlvOwningArray.h"

template <class Object>
class TlvIndexedInstances {
public:
    // The working object of a number for the unit, e.g. TlvAlarmEvent(unitId, number).
    using Maker = std::function<Object(int unitId, int number)>;

    TlvIndexedInstances(int unitId, int count, Maker make) : m_unitId(unitId), m_make(std::move(make)) {
        if (count < 0) count = 0;
        m_objects.reserve(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) m_objects.push_back(std::make_unique<Object>(m_make(unitId, n)));
        m_used.assign(static_cast<std::size_t>(count), false);
    }

    int Count() const { return static_cast<int>(m_objects.size()); }
    int UnitId() const { return m_unitId; }
    bool Contains(int number) const { return number >= 0 && number < Count(); }

    Object& At(int number) { return *m_objects.at(static_cast<std::size_t>(number)); }
    const Object& At(int number) const { return *m_objects.at(static_cast<std::size_t>(number)); }

    bool IsUsed(int number) const { return Contains(number) && m_used[static_cast<std::size_t>(number)]; }
    void SetUsed(int number, bool used) {
        if (Contains(number)) m_used[static_cast<std::size_t>(number)] = used;
    }
    const std::vector<bool>& Used() const { return m_used; }
    std::vector<bool> Modified() const {
        std::vector<bool> out;
        out.reserve(m_objects.size());
        for (const auto& object : m_objects) out.push_back(object->GetModified() != 0);
        return out;
    }

    void Load(const TlvOwningArray<Object>& stored) {
        for (const Object* object : stored.OfUnit(m_unitId)) {
            const int number = object->GetIndex();
            if (!Contains(number)) continue;
            At(number) = *object;
            SetUsed(number, true);
        }
    }

    void Store(TlvOwningArray<Object>& stored) const {
        std::vector<std::unique_ptr<Object>> unseen;
        for (const Object* object : stored.OfUnit(m_unitId))
            if (!Contains(object->GetIndex())) unseen.push_back(std::make_unique<Object>(*object));
        stored.DeleteOfUnit(m_unitId);
        for (int n = 0; n < Count(); ++n)
            if (IsUsed(n)) stored.Add(std::make_unique<Object>(At(n)));
        for (auto& object : unseen) stored.Add(std::move(object));
    }

    // Whether Store would leave the unit's stored objects as they are: the used numbers in
    // ascending order, with the same values and modified marks, then only objects of numbers
    // outside the range (which Store puts back as they were).
    bool MatchesStored(const TlvOwningArray<Object>& stored) const {
        const auto ofUnit = stored.OfUnit(m_unitId);
        std::size_t next = 0;
        for (int n = 0; n < Count(); ++n) {
            if (!IsUsed(n)) continue;
            if (next >= ofUnit.size()) return false;
            const Object& s = *ofUnit[next++];
            if (s.GetIndex() != n || !(s.GetArea() == At(n).GetArea()) || s.GetModified() != At(n).GetModified())
                return false;
        }
        for (; next < ofUnit.size(); ++next)
            if (Contains(ofUnit[next]->GetIndex())) return false;
        return true;
    }
    // The number list of a combo: "%d", and "%d *" for the numbers used now; first is the
    // number shown for instance 0 (pages that count from 1).
    std::vector<std::string> Labels(int first = 0) const {
        std::vector<std::string> out;
        out.reserve(m_objects.size());
        for (int n = 0; n < Count(); ++n) out.push_back(std::to_string(n + first) + (IsUsed(n) ? " *" : ""));
        return out;
    }

private:
    int m_unitId;
    Maker m_make;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<bool> m_used;
};
