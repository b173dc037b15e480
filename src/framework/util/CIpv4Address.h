#pragma once
// IPv4 addresses as plain values: one 32-bit number in host byte order, the first field of the
// dotted text in the most significant byte. 0 stands for "no address".
//
// Dotted texts are read by one rule everywhere (this parser, the dotted-address checks and the
// host resolution): four decimal fields of one to three digits, each 0 to 255, separated by
// dots, nothing else. Leading zeros are allowed and always read as decimal, so 010.001.000.009
// is 10.1.0.9 wherever it is met.

#include <cstdint>
#include <string>
#include <string_view>

// Why a dotted text was refused; Ok when it is an address.
enum class Ipv4TextFault {
    Ok,
    InvalidFormat,   // empty field or not exactly four fields
    FieldValue,      // a field above 255
    InvalidCharacter,
    FieldWidth,      // a field of more than three digits
};

// Walks the text left to right and reports the first fault met; on Ok and when value is given,
// *value receives the address in host byte order.
Ipv4TextFault CheckIpv4Text(std::string_view text, std::uint32_t* value = nullptr);

// The address in host byte order, 0 when the text is not a dotted IPv4 address.
std::uint32_t ParseIpv4Address(std::string_view text);

// "%d.%d.%d.%d" of the four bytes, most significant first.
std::string FormatIpv4Address(std::uint32_t value);

// Whether two IPv4 networks (address and mask, host byte order) overlap as the interface checks
// read it: either address lies in the other's range [address AND mask, address OR NOT mask].
bool NetworksOverlap(std::uint32_t ip, std::uint32_t mask, std::uint32_t otherIp, std::uint32_t otherMask);

// True when the text is a dotted IPv4 address by the rule above.
bool IsValidIpv4Text(std::string_view text);

class CIpv4Address {
public:
    CIpv4Address() = default;
    explicit CIpv4Address(std::string_view text) : m_value(ParseIpv4Address(text)) {}
    explicit CIpv4Address(std::uint32_t value) : m_value(value) {}

    CIpv4Address& operator=(std::string_view text) {
        m_value = ParseIpv4Address(text);
        return *this;
    }
    CIpv4Address& SetValue(std::uint32_t value) {
        m_value = value;
        return *this;
    }
    std::uint32_t GetValue() const { return m_value; }
    std::string ToString() const { return FormatIpv4Address(m_value); }

    // -1, 0 or 1; the values compare as unsigned numbers.
    int Compare(const CIpv4Address& other) const {
        return m_value < other.m_value ? -1 : (m_value > other.m_value ? 1 : 0);
    }

    bool operator==(const CIpv4Address& other) const { return Compare(other) == 0; }
    bool operator==(std::string_view text) const { return m_value == ParseIpv4Address(text); }
    bool operator==(std::uint32_t value) const { return m_value == value; }
    bool operator<(const CIpv4Address& other) const { return Compare(other) < 0; }

private:
    std::uint32_t m_value = 0;
};
