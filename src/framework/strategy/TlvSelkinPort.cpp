/*
 * Implements the mapping from port type to derived code, and the lookups built on the static table
 * query.
 */
#include "framework/strategy/TlvSelkinPort.h"

int TlvSelkinPort::SetType(int type) noexcept {
    // The type is cut to 8 bits before it is classified. For example, SetType(264) stores 8 and
    // returns 3.
    m_type = static_cast<std::uint8_t>(type);
    if (m_type <= 3)
        m_derivedCode = 0;
    else if (m_type >= 8 && m_type <= 10)
        m_derivedCode = 3;
    else
        m_derivedCode = 7;
    return m_derivedCode;
}

int TlvSelkinPort::QueryTable(Table& table, int value, const TlvTypeMask& mask) {
    (void)table;
    (void)value;
    (void)mask;
    return -1;
}

int TlvSelkinPort::LookUpAddress(std::uint8_t address, const TlvTypeMask& mask) {
    Table table;
    const int answer = QueryTable(table, -1, mask);
    // A negative answer means the table was not filled, so 0 is returned without reading it.
    if (answer < 0) return 0;
    return table[address].number;
}

int TlvSelkinPort::FindPortNumber(int* out, const TlvTypeMask& mask) {
    Table table;
    const int answer = QueryTable(table, -1, mask);
    // Only answers of 1 or more count as a port number. Zero and negative answers return 0 and
    // leave *out untouched.
    if (answer < 1) return 0;
    if (out != nullptr) *out = answer;
    return 1;
}
