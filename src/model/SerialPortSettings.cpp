/*
 * Parses and formats the serial port cells: choice lookup by device code, the end-of-message bytes
 * in two text forms, and decimal setting numbers. Every parser writes its output only on success,
 * so a false return leaves the caller's value as it was.
 */
#include "model/SerialPortSettings.h"

#include <charconv>

#include "framework/text/AsciiText.h"

namespace serial_port {

namespace {

// Both spaces and tabs are trimmed here. ParseEom trims only spaces with its own loops.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// A linear scan where the first matching code wins; a span with no match gives nullptr.
const char* TextOf(std::span<const SettingChoice> choices, std::int32_t code) {
    for (const SettingChoice& c : choices)
        if (c.code == code) return c.text;
    return nullptr;
}

std::string EomText(const std::array<std::uint8_t, 4>& eom) {
    return CMM_SerialPortModuleBase::GetEomText(eom);
}

bool ParseEom(std::string_view text, std::array<std::uint8_t, 4>& eom) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // After the "0x" prefix, blanks are skipped so that EomText's own "0x 0D0A0000" parses back.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    // Exactly eight digits are needed: "0x 0D0A0000" gives the bytes 0x0D, 0x0A, 0, 0, and "0D0A"
    // fails.
    if (text.size() != 8) return false;
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        const int high = AsciiHexDigitValue(text[2 * i]);
        const int low = AsciiHexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    eom = bytes;
    return true;
}

bool StoredEomText(std::string_view text, std::string& stored) {
    text = TrimBlanks(text);
    // No blank is skipped after the prefix here, so "0x 0D" fails on the blank. Empty text, after
    // trimming, becomes "00000000".
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.size() > 8) return false;
    std::string digits(8, '0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = AsciiHexDigitValue(text[i]);
        if (digit < 0) return false;
        // The digit's value indexes the upper-case digit string, so "0d" is stored as "0D".
        digits[i] = "0123456789ABCDEF"[digit];
    }
    stored = digits;
    return true;
}

bool ParseSettingNumber(std::string_view text, std::int32_t& value) {
    text = TrimBlanks(text);
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars takes a leading '-' but not '+'. A value beyond 32 bits reports an error, and
    // trailing non-digits leave end short; each case returns false.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace serial_port
