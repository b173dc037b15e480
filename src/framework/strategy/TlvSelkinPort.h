#pragma once
// A port description: an 8-bit port type and a code derived from it.

#include <array>
#include <cstdint>

#include "framework/text/TlvTalvaneString.h"
#include "framework/objects/TlvTypeMask.h"

class TlvSelkinPort {
public:
    // One entry of the port table that the port queries take.
    struct TableEntry {
        TlvTalvaneString text;
        int number = 0;
    };
    using Table = std::array<TableEntry, 256>;

    TlvSelkinPort() = default;

    int GetType() const noexcept { return m_type; }
    int GetDerivedCode() const noexcept { return m_derivedCode; }
    // Keeps the low 8 bits as the port type and returns the derived code: 0 for types 0 to 3,
    // 3 for 8 to 10, 7 for every other type.
    int SetType(int type) noexcept;

    // The port table query: answers -1 and fills nothing.
    static int QueryTable(Table& table, int value, const TlvTypeMask& mask);
    // The number of the table entry an 8-bit address selects after the query: always 0.
    static int LookUpAddress(std::uint8_t address, const TlvTypeMask& mask);
    // Stores the query's answer in *out and returns 1 when it is at least 1, else 0.
    static int FindPortNumber(int* out, const TlvTypeMask& mask);

private:
    std::int32_t m_derivedCode = 6;
    std::uint8_t m_type = 8;
};
