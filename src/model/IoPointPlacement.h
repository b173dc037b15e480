#pragma once
// Where points of a unit may stand: the shared-rack partner rule, the free-position searches of
// the point list, and the question whether a PID loop or an event/reaction uses a point (which
// keeps a moved point on its own unit).
//
// Shared racks: a digital unit at a base address (its two low bits clear) or base + 1 and an
// analog unit at base + 2, all with the same unit code byte, share one rack of module
// positions. Digital channels 4m .. 4m + 3 of the unit at base (and of the unit at base + 1,
// offset by four modules) face the analog channels 2m and 2m + 1. A free channel of one unit
// is taken when the partner has a point (list form) or a module (tree form) there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIoUnitData;
class TlvIoUnit;
class TlvTypeMask;

// The first unit of the data set (store order) with that unit code byte and 16-bit address;
// null when none. Every other copy read on the way is dropped at once.
std::unique_ptr<TlvIoUnit> FindIoUnitByAddress(CIoUnitData& data, std::uint16_t address,
                                               std::uint8_t unitCode);

// The partners of one unit, looked up once (a fill asks for every row).
class TlvPartnerUnits {
public:
    TlvPartnerUnits(CIoUnitData& data, const TlvIoUnit& unit);
    ~TlvPartnerUnits();
    TlvPartnerUnits(const TlvPartnerUnits&) = delete;
    TlvPartnerUnits& operator=(const TlvPartnerUnits&) = delete;

    // 1 when the partner has a point facing the channel, with the message in text (left
    // alone otherwise); 0 when free, when the unit shares no rack or has no partner.
    int IsChannelUsedByPairedModule(int channel, std::string& text) const;
    // The same rule by module position, on the partner's modules.
    int GetPartnerUse(int modulePosition, std::string& text) const;

private:
    // Partner at base + 2 (digital unit) or at base and base + 1 (analog unit).
    const TlvIoUnit* Partner(int which) const { return m_partners[static_cast<std::size_t>(which)].get(); }

    bool m_digital = false;
    bool m_analog = false;
    bool m_offset = false;  // the address is not the base
    bool m_lastInRack = false;  // an analog unit at base + 3 faces nobody
    std::vector<std::unique_ptr<TlvIoUnit>> m_partners;
};

// The one-off form of the list rule (a copy of the partner is read for the call).
int IsChannelUsedByPairedModule(CIoUnitData& data, const TlvIoUnit& unit, int channel, std::string& text);

// The free-position searches of the point list. rows holds each row's item datum (a point id,
// -1 free, -2 taken by the partner); rows beyond it count as free. -1 when nothing fits.
namespace point_positions {

// The first free row from start (tested first) on, cyclic over 0 .. count - 1. A start of -1
// begins at the first row (forwards) or the last (backwards).
int FindFreeRow(const std::vector<int>& rows, int count, int start, bool backwards);
// A free row the one-channel point at row may move to: on units whose modules are checked only
// a row whose module holds points of the same direction (and, for analog points, the same
// module code) or an empty module position.
int FindChannelForMove(const TlvIoUnit& unit, const std::vector<int>& rows, int row, bool backwards);
// A free pair of positions of the parity of row for a two-channel point (the unit's point
// table only): for an even row the pair at i is (i, i + 1), for an odd one (i - 1, i).
int FindChannelPairForMove(const TlvIoUnit& unit, int row, bool backwards);

}  // namespace point_positions

// True when a PID loop or an event/reaction of the data set uses the point (its id and its
// kind, as digital and analog points are numbered apart). Loops are looked at for every unit
// kind: mixed units carry loops as analog units do.
bool IsPointUsedByLoopOrEvent(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind);
