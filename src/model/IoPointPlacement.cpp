/*
 * Answers where a point may stand on an I/O unit. FindIoUnitByAddress walks the store's units for
 * one port and address. TlvPartnerUnits uses it once, at construction, to hold copies of a unit's
 * shared-rack partners, and its two queries then map a channel or module position of this unit
 * onto the partner's point or module slots. The point_positions searches walk the list's row data
 * or the unit's slots cyclically for a free target. IsPointUsedByLoopOrEvent scans the PID loops
 * and then the event/reactions of the store.
 */
#include "model/IoPointPlacement.h"

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "model/CIoUnitData.h"
#include "model/TlvEventReaction.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

namespace {

// These unit families are tested against a unit's type mask. The two shared-rack ones choose the
// partner rule in the constructor, and the modular pair decides whether a move looks at module
// definitions.
constexpr TlvTypeMask kSharedRackDigital = UnitFamily::kSharedRackDigital.Mask();
constexpr TlvTypeMask kSharedRackAnalog = UnitFamily::kSharedRackAnalog.Mask();
constexpr TlvTypeMask kModuleChecked = (UnitFamily::kModularDigital | UnitFamily::kModularAnalog).Mask();

// Fills the first "%s" of the format with the partner's name; a format without one comes back
// unchanged.
std::string WithName(const char* format, const TlvIoUnit& partner) {
    std::string text = format;
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, partner.GetName().str());
    return text;
}

constexpr const char* kUsedByAnalog = "Used by Frell analog module on I/O unit %s.";
constexpr const char* kUsedByDigital = "Used by Frell digital module on I/O unit %s.";

// Used on the partner's point table: a position holds a point when its slot entry is not free.
bool HoldsPoint(const TlvIoUnit& unit, int position) { return !unit.GetPointSlot(position).IsFree(); }

// Gives the module type code of an analog or digital module definition, and 0 for any other
// definition or for null, so that FindChannelForMove can compare modules of either family.
std::uint32_t ModuleCode(const TlvIoModuleDefinition* definition) {
    if (const auto* analog = dynamic_cast<const TlvAnalogModuleDefinition*>(definition))
        return analog->GetModuleTypeCode();
    if (const auto* digital = dynamic_cast<const TlvDigitalModuleDefinition*>(definition))
        return digital->GetModuleTypeCode();
    return 0;
}

}  // namespace

// Each step of the walk replaces item with the next copy, so only the matching unit is moved out
// through CIoUnitData::As. The controller port is compared with the unit code byte.
std::unique_ptr<TlvIoUnit> FindIoUnitByAddress(CIoUnitData& data, std::uint16_t address, std::uint8_t unitCode) {
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false)) {
        const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
        if (unit != nullptr && unit->GetControllerPort() == unitCode && unit->GetSerialAddress() == address)
            return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }
    return nullptr;
}

// Partners are found from the rack base, which is the address with its two low bits cleared.
// Example: a digital unit at 13 has base 12, m_offset true, and its partner is at 14; an analog
// unit at 14 gets its partners at 12 and 13.
TlvPartnerUnits::TlvPartnerUnits(CIoUnitData& data, const TlvIoUnit& unit) {
    // Two slots keep Partner(0) and Partner(1) indexable; a slot stays null when no unit is found
    // or the unit shares no rack.
    m_partners.resize(2);
    const std::uint16_t address = unit.GetSerialAddress();
    const auto base = static_cast<std::uint16_t>(address & ~3u);
    m_offset = address != base;
    if (unit.GetTypeMask().Intersects(kSharedRackDigital)) {
        m_digital = true;
        m_partners[0] = FindIoUnitByAddress(data, static_cast<std::uint16_t>(base + 2), unit.GetControllerPort());
    } else if (unit.GetTypeMask().Intersects(kSharedRackAnalog)) {
        m_analog = true;
        // An analog unit at base + 3 looks up no partners, so both queries return 0 for it.
        m_lastInRack = address == base + 3;
        if (!m_lastInRack) {
            m_partners[0] = FindIoUnitByAddress(data, base, unit.GetControllerPort());
            m_partners[1] = FindIoUnitByAddress(data, static_cast<std::uint16_t>(base + 1), unit.GetControllerPort());
        }
    }
}

TlvPartnerUnits::~TlvPartnerUnits() = default;

int TlvPartnerUnits::IsChannelUsedByPairedModule(int channel, std::string& text) const {
    if (m_digital) {
        const TlvIoUnit* partner = Partner(0);
        if (partner == nullptr) return 0;
        // Two digital channels face one analog channel, and the unit at base + 1 starts at analog
        // position 8; k is rounded down to even so that the pair k, k + 1 is tested. Example:
        // channel 5 on the base unit tests analog positions 2 and 3, while channel 0 on base + 1
        // tests 8 and 9.
        int k = channel / 2 + (m_offset ? 8 : 0);
        k -= k % 2;
        if (!HoldsPoint(*partner, k) && !HoldsPoint(*partner, k + 1)) return 0;
        text = WithName(kUsedByAnalog, *partner);
        return 1;
    }
    if (m_analog && !m_lastInRack) {
        // Channels 0 .. 7 face the unit at base and 8 .. 15 face the unit at base + 1; each analog
        // pair faces four digital positions. Example: channel 9 tests positions 0 .. 3 of the unit
        // at base + 1, and channel 5 tests positions 8 .. 11 of the unit at base.
        const TlvIoUnit* partner = Partner(channel > 7 ? 1 : 0);
        if (partner == nullptr) return 0;
        const int local = channel > 7 ? channel - 8 : channel;
        const int k = (local / 2) * 4;
        for (int p = k; p < k + 4; ++p)
            if (HoldsPoint(*partner, p)) {
                text = WithName(kUsedByDigital, *partner);
                return 1;
            }
    }
    return 0;
}

int TlvPartnerUnits::GetPartnerUse(int modulePosition, std::string& text) const {
    if (m_digital) {
        const TlvIoUnit* partner = Partner(0);
        if (partner == nullptr) return 0;
        // Module positions of the unit at base + 1 sit four modules up in the analog partner's
        // rack.
        const int position = modulePosition + (m_offset ? 4 : 0);
        if (partner->GetModuleSlot(position).IsFree()) return 0;
        text = WithName(kUsedByAnalog, *partner);
        return 1;
    }
    if (m_analog && !m_lastInRack) {
        // Analog module positions 4 and up face the unit at base + 1, renumbered from 0.
        const bool upper = modulePosition > 3;
        const TlvIoUnit* partner = Partner(upper ? 1 : 0);
        if (partner == nullptr) return 0;
        if (partner->GetModuleSlot(upper ? modulePosition - 4 : modulePosition).IsFree()) return 0;
        text = WithName(kUsedByDigital, *partner);
        return 1;
    }
    return 0;
}

int IsChannelUsedByPairedModule(CIoUnitData& data, const TlvIoUnit& unit, int channel, std::string& text) {
    // Builds the partner set for this call only, so each call repeats the store walks.
    return TlvPartnerUnits(data, unit).IsChannelUsedByPairedModule(channel, text);
}

namespace point_positions {

namespace {
// Rows past the end of rows count as free; -2 (taken by the partner) does not.
bool IsFreeRow(const std::vector<int>& rows, int row) {
    return row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)] == -1;
}
}  // namespace

int FindFreeRow(const std::vector<int>& rows, int count, int start, bool backwards) {
    if (count <= 0) return -1;
    // An out-of-range start, such as -1, begins at the last row when going backwards or the first
    // row when going forwards. Example: count 4 and start 2 backwards tests rows 2, 1, 0, 3.
    if (start < 0 || start >= count) start = backwards ? count - 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int row = backwards ? (start - step + count) % count : (start + step) % count;
        if (IsFreeRow(rows, row)) return row;
    }
    return -1;
}

int FindChannelForMove(const TlvIoUnit& unit, const std::vector<int>& rows, int row, bool backwards) {
    const int count = unit.GetPointCount();
    if (row < 0 || row >= count) return -1;
    const TlvTypeMask mask = unit.GetPointSlot(row).mask;
    const bool output = !(mask.Intersects(TlvModelMasks::kDigitalInputPoint) ||
                          mask.Intersects(TlvModelMasks::kAnalogInputPoint));
    const bool digital = !mask.Intersects(TlvModelMasks::kAnalogPoints);
    const bool checked = unit.GetTypeMask().Intersects(kModuleChecked);
    const TlvIoModuleDefinition* own = checked ? unit.GetModuleDefinition(row) : nullptr;
    // step starts at 1, so the point's own row is never returned.
    for (int step = 1; step < count; ++step) {
        const int i = backwards ? (row - step + count) % count : (row + step) % count;
        if (!IsFreeRow(rows, i)) continue;
        if (!checked) return i;
        const TlvIoModuleDefinition* there = unit.GetModuleDefinition(i);
        // On a module of the same direction, an analog point needs a matching module code unless
        // either position has no definition. A module of the other direction is taken only when no
        // definition is there.
        if (unit.ModuleDirectionMatches(output, i) != 0) {
            if (digital || own == nullptr || there == nullptr || ModuleCode(own) == ModuleCode(there)) return i;
        } else if (there == nullptr) {
            return i;
        }
    }
    return -1;
}

int FindChannelPairForMove(const TlvIoUnit& unit, int row, bool backwards) {
    const int count = unit.GetPointCount();
    // odd is false for -1 and 0, so those search even pairs. pairFree tests the unit's own slots,
    // not rows.
    const bool odd = row > 0 && row % 2 == 1;
    const auto pairFree = [&](int i) {
        const int first = odd ? i - 1 : i;
        return first >= 0 && first + 1 < count && unit.GetPointSlot(first).IsFree() &&
               unit.GetPointSlot(first + 1).IsFree();
    };
    const int firstIndex = odd ? 1 : 0;
    // lastIndex is the highest index of the wanted parity below count. Example: count 7 gives 5
    // for odd and 6 for even, and pairFree(6) then fails because 7 is not below count.
    const int lastIndex = odd ? (count % 2 == 0 ? count - 1 : count - 2) : (count % 2 == 0 ? count - 2 : count - 1);
    if (!backwards) {
        // Forwards, the search runs from row by twos to the end, then wraps from firstIndex up to
        // row. Example: count 8 and row 3 test 3, 5, 7 and then 1, which are the pairs (2,3),
        // (4,5), (6,7) and (0,1).
        for (int i = row < 1 ? 0 : row; i < count; i += 2)
            if (pairFree(i)) return i;
        if (row > firstIndex)
            for (int i = firstIndex; i < row; i += 2)
                if (pairFree(i)) return i;
    } else {
        // Backwards, the search runs from row (or from lastIndex for -1) down to 0, then from
        // lastIndex down to just above row.
        const int start = row == -1 ? lastIndex : row;
        for (int i = start; i >= 0; i -= 2)
            if (pairFree(i)) return i;
        if (row != -1 && row < lastIndex)
            for (int i = lastIndex; i > row; i -= 2)
                if (pairFree(i)) return i;
    }
    return -1;
}

}  // namespace point_positions

// Loops are matched by id and kind, event/reactions by id alone. GetFirstItem resets item, so the
// second walk starts afresh.
bool IsPointUsedByLoopOrEvent(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind) {
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kPidLoops, false); item;
         data.GetNextItem(item, TlvModelMasks::kPidLoops, false))
        if (const auto* loop = dynamic_cast<const TlvPidLoop*>(item.get()); loop && loop->UsesPoint(pointId, pointKind))
            return true;
    for (data.GetFirstItem(item, TlvModelMasks::kEventReactions, false); item;
         data.GetNextItem(item, TlvModelMasks::kEventReactions, false))
        if (const auto* er = dynamic_cast<const TlvEventReaction*>(item.get()); er && er->UsesItem(pointId))
            return true;
    return false;
}
