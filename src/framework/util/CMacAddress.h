#pragma once
// Ethernet hardware addresses as plain values: six bytes in the order in which they are written
// ("01-23-45-67-89-AB") and sent on the wire.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CMacAddress;

// Exactly 17 characters: six pairs of hexadecimal digits (either case) separated by '-'.
bool IsValidMacAddressText(std::string_view text);

// False (out unchanged) when the text fails IsValidMacAddressText.
bool ParseMacAddress(std::string_view text, CMacAddress& out);

// "%02X-%02X-%02X-%02X-%02X-%02X", upper-case.
std::string FormatMacAddress(const std::uint8_t* bytes);

class CMacAddress {
public:
    CMacAddress() = default;
    explicit CMacAddress(const std::uint8_t* bytes);
    // A text that is not a MAC text gives the all-zero address.
    explicit CMacAddress(std::string_view text);

    void GetBytes(std::uint8_t* out) const;
    std::string ToString() const { return FormatMacAddress(m_bytes.data()); }

    // True when the text, parsed as a MAC text, gives the same six bytes.
    bool EqualsText(std::string_view text) const;

    // The order of the DHCP server's records, which is not the order of the texts: first the
    // 32-bit number of bytes 2..5 (byte 5 most significant), then the 16-bit number of bytes
    // 0..1 (byte 1 most significant).
    int Compare(const CMacAddress& other) const;

    bool operator==(const CMacAddress& other) const { return Compare(other) == 0; }
    bool operator==(const std::uint8_t* bytes) const { return *this == CMacAddress(bytes); }
    bool operator==(std::string_view text) const { return EqualsText(text); }
    bool operator<(const CMacAddress& other) const { return Compare(other) < 0; }

private:
    friend bool ParseMacAddress(std::string_view text, CMacAddress& out);
    std::array<std::uint8_t, 6> m_bytes{};
};
