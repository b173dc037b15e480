#pragma once
// Moving one configured point to a free position of its own unit or of another unit that can
// hold that kind of point. The point keeps its id, name and settings; its unit, position and
// module definition change. The "Move Point To" dialog lists what this class offers and runs
// Move on the user's choice.
//
// Receiving units: a digital point with feature bits goes to the unit types whose digital
// feature mask shares one; a digital point without, and other digital points, to the digital
// and mixed types; an analog point to the types its module (by module number) is made for.
// Positions: every position of the destination is listed; only free positions that can take
// the point, and where the tag database reader would take it back, carry their index (see
// Targets).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/objects/TlvTypeMask.h"

class CIoUnitData;
class TlvDefinitionStore;
class TlvIoModuleDefinition;
class TlvIoPoint;
class TlvIoUnit;
class TlvTreeSink;

class TlvPointMove {
public:
    struct Unit {
        int id;
        std::string name;
    };
    struct Target {
        std::string text;
        // The position the point would take; -1 when the position cannot take it.
        int index;
    };
    enum Result : int {
        kMoved = 1,
        kNotAvailable = 0,      // the chosen entry cannot take the point
        kInconsistent = -1,     // the source unit's table does not hold the point there
        kNeedsPair = -2,        // a two-channel point needs an even, free pair
        kNotMoved = -3,         // the data set refused (unit or point missing)
    };
    static constexpr const char* kInconsistentText =
        "An error has been detected in the tag database which prevents this I/O point from being moved.";
    static constexpr const char* kNeedsPairText =
        "This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n";

    // pointKind (the type mask of the point's slot) picks the list the point is read from:
    // digital and analog points are numbered apart, so the id alone may name a point of each.
    TlvPointMove(CIoUnitData& data, const TlvDefinitionStore& definitions, int sourceUnitId, int pointId,
                 const TlvTypeMask& pointKind, bool sameUnitOnly);
    ~TlvPointMove();

    // The unit types that may receive the point (empty when the point is not stored).
    const TlvTypeMask& ReceivingFilter() const { return m_receiving; }
    // The source unit alone with sameUnitOnly, else every unit meeting the filter, store order.
    std::vector<Unit> Units() const;
    // One entry per position of the destination, "[mm] [cc] : " and the occupant's name, the
    // partner's message or "Not Used"; free positions beyond their module's channels are left
    // out.
    std::vector<Target> Targets(int destinationUnitId) const;
    // Moves the point; the tree (may be null) loses the old node and gets the new one.
    Result Move(int destinationUnitId, int newIndex, TlvTreeSink* tree);

    // What the opener reads after a move.
    int SourceUnitId() const { return m_sourceUnitId; }
    int PointId() const { return m_pointId; }
    int DestinationUnitId() const { return m_destinationUnitId; }
    int NewIndex() const { return m_newIndex; }
    const TlvTypeMask& PointType() const { return m_pointType; }
    int ChannelCount() const { return m_channelCount; }

private:
    std::unique_ptr<TlvIoUnit> FetchUnit(int unitId) const;
    std::unique_ptr<TlvIoPoint> FetchPoint(int pointId, const TlvTypeMask& kind) const;
    const TlvIoModuleDefinition* PointDefinition() const;
    TlvTypeMask MakeReceivingFilter(const TlvIoUnit* source) const;
    // Whether the tag database reader takes the point at the position once moved there (its
    // type and feature on the unit, the position, the other points of its module): a move that
    // it would not read back is never offered nor made.
    // unit is the destination as UnitAfterLeaving gives it.
    bool ReaderTakes(const TlvIoUnit& unit, const TlvIoPoint& point, int index) const;
    // A copy of the destination without the point (when it is the point's own unit).
    std::unique_ptr<TlvIoUnit> UnitAfterLeaving(int destinationUnitId, const TlvIoPoint& point) const;
    // Whether a free position of a modular destination refuses the point.
    bool RefusedByModule(const TlvIoUnit& destination, int index, int channel) const;
    // The definition id the point carries on the destination.
    int RemappedDefinition(const TlvIoPoint& point, const TlvIoUnit& destination, int newIndex) const;

    CIoUnitData& m_data;
    const TlvDefinitionStore& m_definitions;
    int m_sourceUnitId;
    int m_pointId;
    bool m_sameUnitOnly;
    TlvTypeMask m_pointType;
    int m_definitionId = -1;
    bool m_scaled = false;
    int m_channelCount = 0;
    TlvTypeMask m_receiving;
    int m_destinationUnitId = -1;
    int m_newIndex = -1;
};
