/*
 * Parses, prints and compares the three-byte vendor prefix: "XX-XX-XX" text becomes three bytes,
 * the bytes print back as upper-case text, and a hardware address matches when its first three
 * bytes equal them.
 */
#include "tools/engine/TlvVendorMacPrefix.h"

#include <cstdio>
#include <cstring>

#include "framework/text/AsciiText.h"
#include "platform/Settings.h"

std::optional<TlvVendorMacPrefix> TlvVendorMacPrefix::Parse(std::string_view text) {
    text = AsciiTrimmed(text);
    // After trimming, the text must be exactly 8 characters long: two hex digits per byte and a
    // '-' between bytes, so 3 * 3 - 1.
    if (text.size() != 3 * kBytes - 1) return std::nullopt;
    std::array<std::uint8_t, kBytes> bytes{};
    for (std::size_t i = 0; i < kBytes; ++i) {
        const int high = AsciiHexDigitValue(text[3 * i]);
        const int low = AsciiHexDigitValue(text[3 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The last pair has no '-' after it, so the separator is checked only after the first two
        // pairs.
        if (i + 1 < kBytes && text[3 * i + 2] != '-') return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return TlvVendorMacPrefix(bytes);
}

std::string TlvVendorMacPrefix::ReadSetting(const platform::Settings& settings) {
    return settings.ReadText(kSettingGroup, kSettingKey).value_or(std::string());
}

std::string TlvVendorMacPrefix::ToString() const {
    // Nine bytes hold the eight printed characters and the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X", m_bytes[0], m_bytes[1], m_bytes[2]);
    return text;
}

bool TlvVendorMacPrefix::Matches(const std::uint8_t* hardwareAddress) const {
    return std::memcmp(hardwareAddress, m_bytes.data(), kBytes) == 0;
}
