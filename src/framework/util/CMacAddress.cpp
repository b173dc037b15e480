/*
 * Reads, writes and orders six-byte hardware addresses. Validation runs before any byte is
 * written, so parsing fills either all six bytes or none. The text constructor and EqualsText both
 * go through ParseMacAddress.
 */
#include "framework/util/CMacAddress.h"

#include <cstdio>
#include <cstring>

#include "framework/text/AsciiText.h"

bool IsValidMacAddressText(std::string_view text) {
    if (text.size() != 17) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Separators sit at indices 2, 5, 8, 11 and 14; every other index must be a hex digit.
        if (i % 3 == 2) {
            if (text[i] != '-') return false;
        } else if (AsciiHexDigitValue(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

bool ParseMacAddress(std::string_view text, CMacAddress& out) {
    if (!IsValidMacAddressText(text)) return false;
    // Byte i comes from the digit pair at 3*i and 3*i+1, so "0A" gives 10.
    for (std::size_t i = 0; i < 6; ++i)
        out.m_bytes[i] =
            static_cast<std::uint8_t>(AsciiHexDigitValue(text[3 * i]) * 16 + AsciiHexDigitValue(text[3 * i + 1]));
    return true;
}

std::string FormatMacAddress(const std::uint8_t* b) {
    // Room for 17 characters plus the terminating zero.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
    return text;
}

CMacAddress::CMacAddress(const std::uint8_t* bytes) { std::memcpy(m_bytes.data(), bytes, m_bytes.size()); }

CMacAddress::CMacAddress(std::string_view text) { ParseMacAddress(text, *this); }

void CMacAddress::GetBytes(std::uint8_t* out) const { std::memcpy(out, m_bytes.data(), m_bytes.size()); }

bool CMacAddress::EqualsText(std::string_view text) const {
    CMacAddress parsed;
    // An invalid text never equals any address.
    return ParseMacAddress(text, parsed) && parsed.m_bytes == m_bytes;
}

int CMacAddress::Compare(const CMacAddress& other) const {
    auto high = [](const std::array<std::uint8_t, 6>& b) {
        return static_cast<std::uint32_t>(b[5]) << 24 | static_cast<std::uint32_t>(b[4]) << 16 |
               static_cast<std::uint32_t>(b[3]) << 8 | b[2];
    };
    auto low = [](const std::array<std::uint8_t, 6>& b) { return static_cast<std::uint32_t>(b[1]) << 8 | b[0]; };
    // The upper four bytes decide first. Because byte 5 outweighs byte 0, 00-00-00-00-00-01 sorts
    // after 01-00-00-00-00-00.
    std::uint32_t a = high(m_bytes), b = high(other.m_bytes);
    if (a == b) {
        a = low(m_bytes);
        b = low(other.m_bytes);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}
