#include "model/SerialPortSettings.h"

namespace serial_port {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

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
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    if (text.size() != 8) return false;
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    eom = bytes;
    return true;
}

}  // namespace serial_port
