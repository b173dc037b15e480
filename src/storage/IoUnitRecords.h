#pragma once
// The I/O unit records of the tag database file: "IOUNIT" (the unit type by its numeric code),
// "IOUNIT2" (by the type's name, for the types whose codes do not fit the older record) and
// "DUPIOUNIT" (one per further address of the unit).
//
// A unit record creates the unit with its companion objects (its first address, e-mail, PPP,
// SNMP agent and stream objects) and makes it the current unit of the lines that follow.
// Addresses are stored as read: reading a file never resolves a name.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;
class CVNXStorage;

TagOutcome ReadIoUnitRecord(TagReadContext& context);
TagOutcome ReadDupIoUnitRecord(TagReadContext& context);

// A port number outside 0..65535.
extern const TagMessage kTagPortOutOfRange;

// "IOUNIT" or "IOUNIT2".
void WriteIoUnitRecord(TagWriteContext& context, const TlvIoUnit& unit);
// One "DUPIOUNIT" per address of the unit after its first.
void WriteDupIoUnitRecords(TagWriteContext& context, const TlvIoUnit& unit);

// The entries of the store's address list that belong to the unit.
int CountIoUnitAddresses(const CVNXStorage& storage, int unitId);

// The unit type groups of the file (word 2 / word 4 of the 64-bit type code).
struct TagUnitTypes {
    // Written as "IOUNIT2".
    static bool IsNewStyle(std::uint64_t code) { return Meets(code, 0x0C000000u, 0x7u); }
    // Kept by their address texts (IP address or host name); every other type is kept by its
    // serial address. Reader and writer both decide by this group, so what is written reads back.
    static bool HasAddressTexts(std::uint64_t code) { return Meets(code, 0xF7FC0031u, 0x7u); }
    // The serial-line types proper: controller port 0 to 3 only.
    static bool IsSerialLine(std::uint64_t code) { return Meets(code, 0x300u, 0); }
    // The reader's creation groups, tested in this order.
    static bool IsDigital(std::uint64_t code) { return Meets(code, 0x01172007u, 0); }
    static bool IsAnalog(std::uint64_t code) { return Meets(code, 0x02005008u, 0); }
    static bool IsMixed(std::uint64_t code) { return Meets(code, 0xFCE80330u, 0x7u); }
    static bool IsInCreationGroup(std::uint64_t code) { return IsDigital(code) || IsAnalog(code) || IsMixed(code); }
    // Dumb boards without a watchdog.
    static bool IsSimpleBoard(std::uint64_t code) { return Meets(code, 0x20004u, 0); }

    static bool Meets(std::uint64_t code, std::uint32_t low, std::uint32_t high) {
        return (static_cast<std::uint32_t>(code) & low) != 0 || (static_cast<std::uint32_t>(code >> 32) & high) != 0;
    }
};
