#include "inspect/engine/TlvCustomDataLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "framework/util/ConversionUtils.h"
#include "framework/util/FirmwareVersion.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/engine/TlvCustomValueFormat.h"
#include "memmap/client/BigEndian.h"
#include "memmap/client/ErrorCodeText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The number at the start of the text as strtoll reads it (blanks, a sign, decimal digits),
// held within the 64-bit range; 0 when there is none.
std::int64_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min<std::uint64_t>(magnitude * 10 + static_cast<unsigned>(text[i] - '0'), kLimit);
    if (negative) return magnitude >= kLimit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, kLimit - 1));
}

// The number at the start of the text as strtod reads a decimal number; 0 when there is none.
float LeadingFloat(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return static_cast<float>(value);
}

// The low `size` bytes of the value, most significant first; bytes above the eighth repeat
// the sign.
void StoreLowBytes(std::vector<std::uint8_t>& bytes, std::int64_t value) {
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = i < 8 ? static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i))
                                        : (value < 0 ? 0xFF : 0x00);
        bytes[size - 1 - i] = byte;
    }
}

std::string ElapsedTimeText(std::uint32_t seconds) {
    const unsigned days = seconds / 86400, hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60;
    char text[40];
    if (days != 0) std::snprintf(text, sizeof text, "%2.2u:%2.2u:%2.2u", days, hours, minutes);
    else std::snprintf(text, sizeof text, "%2.2u:%2.2u:%2.2u", hours, minutes, seconds % 60);
    return text;
}

// A text read from a device, cut at its first zero, with every control byte shown as '?'.
std::string ShownText(const std::uint8_t* bytes, int size) {
    std::string text;
    for (int i = 0; i < size && bytes[i] != 0; ++i) {
        const std::uint8_t c = bytes[i];
        text.push_back(c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) ? '?' : static_cast<char>(c));
    }
    return text;
}

}  // namespace

TlvCustomDataLine::TlvCustomDataLine() : m_noValue(true) {}

TlvCustomDataLine::TlvCustomDataLine(std::string deviceName, std::uint32_t address, std::uint16_t dataType, int size,
                                     int display, int access, std::string label)
    : m_address(address),
      m_dataType(dataType),
      m_size(size),
      m_display(display),
      m_access(access),
      m_label(std::move(label)),
      m_deviceName(std::move(deviceName)) {}

TlvCustomDataLine::TlvCustomDataLine(std::string label) : m_label(std::move(label)) {}

TlvCustomDataLine TlvCustomDataLine::Marker(bool begin) {
    TlvCustomDataLine line;
    line.m_beginMarker = begin;
    line.m_endMarker = !begin;
    return line;
}

void TlvCustomDataLine::Copy(const TlvCustomDataLine& other) {
    *this = other;
    m_data.clear();
}

void TlvCustomDataLine::SetBooleanTexts(std::string trueText, std::string falseText) {
    m_trueText = std::move(trueText);
    m_falseText = std::move(falseText);
}

bool TlvCustomDataLine::SetData(const std::uint8_t* bytes) {
    if (!bytes || m_size <= 0) return false;
    m_data.assign(static_cast<std::size_t>(m_size) + 1, 0);
    std::copy(bytes, bytes + m_size, m_data.begin());
    return true;
}

std::string TlvCustomDataLine::IntegerText(std::uint32_t value) const {
    switch (m_display) {
        case kOwnFormat: return TlvCustomValueFormat::FormatInteger(m_ownFormat, value);
        case kInt: return std::to_string(static_cast<std::int32_t>(value));
        case kUint: return std::to_string(value);
        case kHex: {
            char text[16];
            std::snprintf(text, sizeof text, "0x %X", value);
            return text;
        }
        case kIp: return Ipv4ToText(value);
        case kVersion: return FormatFirmwareVersion(value);
        case kElapsedTime: return ElapsedTimeText(value);
        default: return {};
    }
}

std::string TlvCustomDataLine::GetValueText() const {
    if (!m_lastResult) return {};
    if (*m_lastResult == kNotConnected) return "Error - not connected";
    if (*m_lastResult != 1) {
        return "Error " + ErrorCodeText(*m_lastResult);
    }
    const std::uint8_t* bytes = GetData();
    if (!bytes) return {};
    switch (m_dataType) {
        case kUnsigned:
        case kSigned:
            return m_size >= 4 ? IntegerText(LoadBigEndian32(bytes)) : std::string();
        case kFloat: {
            if (m_size < 4) return {};
            const float value = UnpackBigEndianFloat(bytes, 0);
            if (m_display == kOwnFormat) return TlvCustomValueFormat::FormatFloat(m_ownFormat, value);
            if (m_display != kFloatDisplay) return {};
            return TlvCustomValueFormat::FormatFloat("%0.3f", value);  // locale-free
        }
        case kText: return ShownText(bytes, m_size);
        case kBoolean: {
            const bool on = std::any_of(bytes, bytes + m_size, [](std::uint8_t b) { return b != 0; });
            if (m_display == kInt || m_display == kUint) return on ? "1" : "0";
            if (m_display == kTextDisplay) return on ? m_trueText : m_falseText;
            return {};
        }
        case kByteArray:
            if (m_display == kMac && m_size == 6) {
                char text[24];
                std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2],
                              bytes[3], bytes[4], bytes[5]);
                return text;
            }
            if (m_display == kHex) return "0x " + BytesToHexText(bytes, m_size);
            return {};
        default: return {};
    }
}

std::optional<std::vector<std::uint8_t>> TlvCustomDataLine::ConvertValue(const std::string& text) const {
    if (m_size <= 0) return std::vector<std::uint8_t>();
    const auto size = static_cast<std::size_t>(m_size);
    std::vector<std::uint8_t> bytes(size, 0);
    if (!m_data.empty()) std::copy(m_data.begin(), m_data.begin() + m_size, bytes.begin());

    int display = m_display;
    if (display == kOwnFormat) {
        switch (m_dataType) {
            case kUnsigned:
            case kBoolean: display = kUint; break;
            case kSigned: display = kInt; break;
            case kFloat: display = kFloatDisplay; break;
            case kText:
            case kByteArray: display = kTextDisplay; break;
            default: return std::nullopt;
        }
    }
    switch (display) {
        case kInt: StoreLowBytes(bytes, LeadingInteger(text)); return bytes;
        case kUint: {
            // As strtoul: a negative number counts back from 2^64.
            StoreLowBytes(bytes, LeadingInteger(text));
            if (size > 8 && LeadingInteger(text) < 0) std::fill(bytes.begin(), bytes.end() - 8, 0);
            return bytes;
        }
        case kFloatDisplay:
            if (size != 4) return std::nullopt;
            PackBigEndianFloat(bytes.data(), 0, LeadingFloat(text));
            return bytes;
        case kTextDisplay:
            if (m_dataType == kBoolean) {
                // The line shows its true or false text: those (or 1 and 0) write 1 or 0.
                std::fill(bytes.begin(), bytes.end(), 0);
                if (text == m_trueText || text == "1") bytes.back() = 1;
                else if (text != m_falseText && text != "0") return std::nullopt;
                return bytes;
            }
            std::fill(bytes.begin(), bytes.end(), 0);
            std::copy_n(text.begin(), std::min(text.size(), size), bytes.begin());
            return bytes;
        case kHex: {
            if (size < 4) return std::nullopt;
            const std::string digits = text.size() > 3 ? text.substr(3) : std::string();
            if (m_dataType == kSigned || m_dataType == kUnsigned) {
                // An integer shows as "0x %X", without leading zeros: its digits are a number,
                // so "0x 1F" writes 0x1F, not 0x1F000000.
                std::uint32_t value = 0;
                std::size_t i = 0;
                while (i < digits.size() && IsBlank(digits[i])) ++i;
                for (std::size_t n = 0; i < digits.size() && n < 8; ++i, ++n) {
                    const char c = digits[i];
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
                    if (digit < 0) break;
                    value = value << 4 | static_cast<std::uint32_t>(digit);
                }
                StoreBigEndian32(bytes.data(), value);
                return bytes;
            }
            HexTextToBytes(digits, 8, bytes.data());
            return bytes;
        }
        case kIp:
            if (size != 4) return std::nullopt;
            StoreBigEndian32(bytes.data(), ResolveHost(text));
            return bytes;
        default: return std::nullopt;
    }
}

bool TlvCustomDataLine::ParseValue(const std::string& text) {
    const auto bytes = ConvertValue(text);
    if (!bytes) return false;
    if (bytes->empty()) return true;
    return SetData(bytes->data());
}
