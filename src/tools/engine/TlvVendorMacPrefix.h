#pragma once
// The first three bytes of the hardware addresses of the maker's units. The DHCP/BootP server
// answers only requests whose client hardware address begins with them. The value is a per-user
// setting ("Vendor MAC Prefix" in the group "Defaults", text "XX-XX-XX") with no built-in default.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Settings;
}

class TlvVendorMacPrefix {
public:
    static constexpr std::size_t kBytes = 3;
    static constexpr const char* kSettingGroup = "Defaults";
    static constexpr const char* kSettingKey = "Vendor MAC Prefix";

    TlvVendorMacPrefix() = default;
    explicit TlvVendorMacPrefix(const std::array<std::uint8_t, kBytes>& bytes) : m_bytes(bytes) {}

    // Three pairs of hexadecimal digits (either case) separated by '-', blanks around the text
    // ignored; nothing when the text is anything else (also when it is empty).
    static std::optional<TlvVendorMacPrefix> Parse(std::string_view text);

    // The text of the per-user setting; empty when it is not set.
    static std::string ReadSetting(const platform::Settings& settings);

    // "%02X-%02X-%02X".
    std::string ToString() const;
    // True when the six-byte hardware address begins with the prefix.
    bool Matches(const std::uint8_t* hardwareAddress) const;
    const std::array<std::uint8_t, kBytes>& Bytes() const { return m_bytes; }

    bool operator==(const TlvVendorMacPrefix&) const = default;

private:
    std::array<std::uint8_t, kBytes> m_bytes{};
};
