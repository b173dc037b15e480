#pragma once
// The model object of an Inspect pane that edits a device area live instead of a feature object
// of the tag database: an object with an id and a changed mark that owns its own copy of the
// area object(s) for one instance of the area.
//
// A pane keeps one such object for the instance on display, reads the device into its area(s),
// builds a temporary object with the same id and index from its controls, marks the temporary
// changed when its area differs from the kept one, and assigns the temporary to the kept
// object. Assignment copies the changed mark, index, count, id and the area values; each object
// keeps its own area objects. The areas (passwords and keys among their values) live only in
// memory: nothing here logs or stores them.
//
// The instance index follows one rule per family: an index outside its range stands for 0 (it
// is not clamped to the nearest bound).
//   - InspectIndex::None:    no index; the area is constructed with no argument.
//   - InspectIndex::Fixed:   0 <= index <= MaxIndex; the area is constructed with (index).
//   - InspectIndex::Counted: 0 <= index <= count - 1; every area is constructed with (index,
//                            count).

#include <cstddef>
#include <memory>
#include <tuple>

#include "framework/objects/TlvSelkinObject.h"
#include "memmap/areas/CMM_Email.h"
#include "memmap/areas/CMM_EventMsg.h"
#include "memmap/areas/CMM_HighDensityDigital.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_PidConfig.h"
#include "memmap/areas/CMM_PidStatus.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "memmap/areas/CMM_SerialModule.h"
#include "memmap/areas/CMM_Stream.h"

enum class InspectIndex { None, Fixed, Counted };

template <InspectIndex Kind, int MaxIndex, typename... Areas>
class TlvInspectAreaObject : public TlvSelkinObject {
    static_assert(sizeof...(Areas) >= 1, "an inspect model object owns at least one area");

public:
    static constexpr InspectIndex kIndexKind = Kind;

    explicit TlvInspectAreaObject(int id)
        requires(Kind == InspectIndex::None)
        : m_areas(std::make_unique<Areas>()...) {
        SetId(id);
    }
    TlvInspectAreaObject(int id, int index)
        requires(Kind == InspectIndex::Fixed)
        : m_index(IndexRule(index, MaxIndex + 1)), m_areas(std::make_unique<Areas>(m_index)...) {
        SetId(id);
    }
    TlvInspectAreaObject(int id, int index, int count)
        requires(Kind == InspectIndex::Counted)
        : m_index(IndexRule(index, count)), m_count(count), m_areas(std::make_unique<Areas>(m_index, count)...) {
        SetId(id);
    }

    // A new object with its own areas holding the other's values.
    TlvInspectAreaObject(const TlvInspectAreaObject& other)
        : TlvSelkinObject(other), m_index(other.m_index), m_count(other.m_count), m_areas(MakeAreasLike(other)) {
        *this = other;
    }

    TlvInspectAreaObject& operator=(const TlvInspectAreaObject& other) {
        if (this == &other) return *this;
        m_changed = other.m_changed;
        m_index = other.m_index;
        m_count = other.m_count;
        SetId(other.GetId());
        CopyAreas(other, std::index_sequence_for<Areas...>{});
        return *this;
    }

    ~TlvInspectAreaObject() override = default;

    // 0 or 1: the pane's edits differ from the values last taken over.
    int GetChanged() const { return m_changed; }
    void SetChanged(int changed) { m_changed = changed ? 1 : 0; }
    // The area instance the object stands for (0 for the families without an index).
    int GetIndex() const { return m_index; }
    // The loop count of the counted family (0 for the others).
    int GetCount() const { return m_count; }

    // The owned area objects, in constructor order.
    template <std::size_t I = 0>
    auto& Area() {
        return *std::get<I>(m_areas);
    }
    template <std::size_t I = 0>
    const auto& Area() const {
        return *std::get<I>(m_areas);
    }

    // The index an object stands for: 0 <= index < limit, else 0.
    static int IndexRule(int index, int limit) { return index >= 0 && index < limit ? index : 0; }

private:
    std::tuple<std::unique_ptr<Areas>...> MakeAreasLike(const TlvInspectAreaObject& other) const {
        if constexpr (Kind == InspectIndex::None)
            return {std::make_unique<Areas>()...};
        else if constexpr (Kind == InspectIndex::Fixed)
            return {std::make_unique<Areas>(other.m_index)...};
        else
            return {std::make_unique<Areas>(other.m_index, other.m_count)...};
    }
    template <std::size_t... I>
    void CopyAreas(const TlvInspectAreaObject& other, std::index_sequence<I...>) {
        ((*std::get<I>(m_areas) = *std::get<I>(other.m_areas)), ...);
    }

    int m_changed = 0;
    int m_index = 0;
    int m_count = 0;
    std::tuple<std::unique_ptr<Areas>...> m_areas;
};

// The model objects of the Inspect panes that keep their area this way.
using TlvInspectEmailObject = TlvInspectAreaObject<InspectIndex::None, 0, CMM_Email>;
using TlvInspectEventMessage = TlvInspectAreaObject<InspectIndex::Fixed, 127, CMM_EventMsg>;
using TlvInspectHighDensityDigital = TlvInspectAreaObject<InspectIndex::Fixed, 15, CMM_HighDensityDigital>;
// Area<0>() is the loop's status, Area<1>() its configuration.
using TlvInspectPIDLoop = TlvInspectAreaObject<InspectIndex::Counted, 0, CMM_PidStatus, CMM_PidConfig>;
using TlvInspectPPP = TlvInspectAreaObject<InspectIndex::None, 0, CMM_PPP>;
using TlvInspectSerialModule = TlvInspectAreaObject<InspectIndex::Fixed, 15, CMM_SerialModule>;
using TlvInspectSNMP = TlvInspectAreaObject<InspectIndex::None, 0, CMM_SNMPAgent>;
using TlvInspectStreaming = TlvInspectAreaObject<InspectIndex::None, 0, CMM_Stream>;
