#pragma once
// The I/O unit's type code and the sets of unit types that decide what a device offers or how
// it is handled. A type is tested against a set with IsUnitTypeIn only; ReadUnitTypeIn reads the
// type from the device first.

#include <cstdint>
#include <span>

class TlvFrellIoMemMap;

// The unit type quadlet of every device.
inline constexpr std::uint32_t kUnitTypeAddress = 0xF0300020;

using UnitTypeSet = std::span<const std::uint32_t>;

// Units that run a control engine (the status page checks its port).
inline constexpr std::uint32_t kControlEngineUnitTypes[] = {
    78, 82, 86, 90, 102, 104, 106, 108, 110, 120, 122, 124, 127, 138, 140, 146, 147, 401, 403};
// Units that number their PPP states with the short six-state list.
inline constexpr std::uint32_t kShortPppStateUnitTypes[] = {151, 152, 155, 156, 157, 158, 159};
// Units whose PPP status page carries the status flag.
inline constexpr std::uint32_t kPppStatusFlagUnitTypes[] = {
    78,  102, 104, 106, 108, 110, 120, 122, 124, 127, 138,
    140, 146, 147, 151, 152, 155, 156, 157, 158, 159, 403};
// Units whose serial events keep the short record (no e-mail flag, no trap words).
inline constexpr std::uint32_t kShortSerialEventUnitTypes[] = {156};
// The newer controller family this program must not manage: the opener refuses it (-26) unless
// access is switched on, and the status page does not judge its coprocessor firmware.
inline constexpr std::uint32_t kZantisUnitTypes[] = {0x101, 0x103, 0x107, 0x108, 0x10A};
inline constexpr std::uint32_t kUnitTypeSetC[] = {78,  92,  102, 104, 106, 108, 110,
                                                  112, 114, 116, 118, 120, 122, 124};
inline constexpr std::uint32_t kUnitTypeSetD[] = {127, 138, 140, 146, 147, 403};
// Controllers, and the controllers that also carry I/O (the device tools tell them apart).
inline constexpr std::uint32_t kControllerUnitTypes[] = {
    78, 82, 86, 90, 96, 102, 104, 106, 108, 110, 120, 122, 124, 138, 140, 146, 147, 257, 263,
    401, 403};
inline constexpr std::uint32_t kControllerWithIoUnitTypes[] = {78,  82,  86,  90,  102, 104, 120,
                                                               122, 138, 140, 146, 147, 257, 263};
// Units whose hardware date decides whether a firmware image fits.
inline constexpr std::uint32_t kFirmwareVersionCheckedUnitTypes[] = {78,  88,  98,  100, 110,
                                                                     116, 118, 120, 122, 124};
// Units whose firmware images carry a processor-family code that must match.
inline constexpr std::uint32_t kFirmwareTypeCheckedUnitTypes[] = {127, 138, 140, 146, 147};

constexpr bool IsUnitTypeIn(UnitTypeSet set, std::uint32_t unitType) {
    for (const std::uint32_t type : set) {
        if (type == unitType) return true;
    }
    return false;
}

// Reads the unit type and, only when that read returns 1, sets *inSet to IsUnitTypeIn (after a
// failed read it is left as it was). Returns the read's result; -9 without a client.
int ReadUnitTypeIn(TlvFrellIoMemMap* client, UnitTypeSet set, bool* inSet);

// Whether the device has the quadlet at address at all (the probes of a layout or a feature):
// *present false, then true when the read returns 1. Returns the read's result; -9 without a
// client.
int ProbeQuadlet(TlvFrellIoMemMap* client, std::uint32_t address, bool* present);
