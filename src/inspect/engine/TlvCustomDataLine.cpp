#include "inspect/engine/TlvCustomDataLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "framework/util/ConversionUtils.h"
#include "framework/util/FirmwareVersion.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/engine/TlvCustomValueFormat.h"
#include "memmap/client/BigEndian.h"
#include "memmap/client/ErrorCodeText.h"
#include "platform/HostResolver.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The number of the text (blanks, a sign, decimal digits, blanks). Empty when there is none,
// when anything else follows it ("1e39" is not 1) or when the digits go beyond 64 bits: such a
// text is refused, never turned into a number the user did not type.
struct LeadingNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
std::optional<LeadingNumber> LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    LeadingNumber number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    const std::size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        if (number.magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
        number.magnitude = number.magnitude * 10 + digit;
    }
    if (i == first) return std::nullopt;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size()) return std::nullopt;
    return number;
}

// Whether the number fits an integer of `size` bytes (held in at most eight), signed or not;
// when it does not, the reason names the range.
bool IntegerFits(const LeadingNumber& number, std::size_t size, bool isSigned, std::string& reason) {
    const unsigned bits = static_cast<unsigned>(std::min<std::size_t>(size, 8)) * 8;
    const std::uint64_t top = bits >= 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1;  // unsigned
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);                           // signed minimum
    bool fits;
    if (isSigned) fits = number.negative ? number.magnitude <= half : number.magnitude < half;
    else fits = number.magnitude <= top && (!number.negative || number.magnitude == 0);
    if (!fits) {
        reason = isSigned ? "not a number from -" + std::to_string(half) + " to " + std::to_string(half - 1)
                          : "not a number from 0 to " + std::to_string(top);
    }
    return fits;
}

// The decimal number of the text (blanks around it). Empty when there is none, when anything
// else follows it, or when it is no finite single float: beyond the range, or infinity or NaN
// spelt out (a number too small to hold is 0).
std::optional<float> LeadingFloat(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    const auto onlyBlanksAfter = [last](const char* at) {
        while (at < last && IsBlank(*at)) ++at;
        return at == last;
    };
    // Only what a single float holds, as every editor box takes it: a value too small for one
    // would be written as 0 (or a denormal the device may not keep), one too large as infinity.
    if (error != std::errc() || !onlyBlanksAfter(end) || !FloatHoldsValue(value)) return std::nullopt;
    return static_cast<float>(value);
}

// The low `size` bytes of the number, most significant first; bytes above the eighth repeat
// the sign.
void StoreLowBytes(std::vector<std::uint8_t>& bytes, const LeadingNumber& number) {
    const std::size_t size = bytes.size();
    const std::uint64_t value = number.negative ? 0 - number.magnitude : number.magnitude;
    const bool below = number.negative && number.magnitude != 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : (below ? 0xFF : 0x00);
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

std::optional<std::vector<std::uint8_t>> TlvCustomDataLine::ConvertValue(const std::string& text,
                                                                         std::string* reason) const {
    std::string why;
    auto result = Convert(text, why);
    if (!result && reason) *reason = why.empty() ? std::string(kNotWritableAsText) : why;
    return result;
}

std::optional<std::vector<std::uint8_t>> TlvCustomDataLine::Convert(const std::string& text, std::string& reason) const {
    if (m_size <= 0) return std::vector<std::uint8_t>();
    const auto size = static_cast<std::size_t>(m_size);
    std::vector<std::uint8_t> bytes(size, 0);
    if (!m_data.empty()) std::copy(m_data.begin(), m_data.begin() + m_size, bytes.begin());

    int display = m_display;
    if (display == kOwnFormat && (m_dataType == kUnsigned || m_dataType == kSigned) && size >= 4) {
        // A format that shows hexadecimal or octal digits takes them back in that base: the
        // number typed is the number the cell shows after the write.
        if (const auto format = TlvCustomValueFormat::Parse(m_ownFormat)) {
            bool refused = false;
            if (const auto value = format->ParseInBase(text, &refused)) {
                StoreBigEndian32(bytes.data(), *value);
                return bytes;
            }
            if (refused) {
                reason = kNotANumberOfTheFormat;
                return std::nullopt;
            }
        }
    }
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
        case kInt:
        case kUint: {
            // Only what the line can hold: a number beyond it is refused, not cut to its low
            // bytes, and an unsigned line takes no negative number.
            const std::optional<LeadingNumber> number = LeadingInteger(text);
            const bool isSigned = display == kInt;
            if (m_dataType == kBoolean && (!number || number->magnitude > 1)) {
                // A boolean shows 0 or 1 whatever it holds: another number would not be what
                // it shows.
                reason = "not 0 or 1";
                return std::nullopt;
            }
            if (!number) {
                IntegerFits(LeadingNumber{false, UINT64_MAX}, size, isSigned, reason);
                return std::nullopt;
            }
            if (!IntegerFits(*number, size, isSigned, reason)) return std::nullopt;
            StoreLowBytes(bytes, *number);
            return bytes;
        }
        case kFloatDisplay: {
            if (size != 4) return std::nullopt;
            const std::optional<float> value = LeadingFloat(text);
            if (!value) {
                reason = kNotAFloat;
                return std::nullopt;
            }
            PackBigEndianFloat(bytes.data(), 0, *value);
            return bytes;
        }
        case kTextDisplay:
            if (m_dataType == kBoolean) {
                // The line shows its true or false text: those (or 1 and 0) write 1 or 0.
                std::fill(bytes.begin(), bytes.end(), 0);
                if (text == m_trueText || text == "1") bytes.back() = 1;
                else if (text != m_falseText && text != "0") {
                    reason = "not \"" + m_trueText + "\" or \"" + m_falseText + "\"";
                    return std::nullopt;
                }
                return bytes;
            }
            std::fill(bytes.begin(), bytes.end(), 0);
            std::copy_n(text.begin(), std::min(text.size(), size), bytes.begin());
            return bytes;
        case kHex: {
            if (size < 4) return std::nullopt;
            // The digits after the "0x " the value text begins with; typed without the blank,
            // or without the prefix, they are the same digits (not the text less three letters).
            std::size_t from = 0;
            while (from < text.size() && IsBlank(text[from])) ++from;
            if (text.compare(from, 2, "0x") == 0 || text.compare(from, 2, "0X") == 0) from += 2;
            while (from < text.size() && IsBlank(text[from])) ++from;
            const std::string digits = text.substr(from);
            if (m_dataType == kSigned || m_dataType == kUnsigned) {
                // An integer shows as "0x %X", without leading zeros: its digits are a number,
                // so "0x 1F" writes 0x1F, not 0x1F000000. Like the decimal displays it takes
                // only a number the line holds: a digit that is none, or a number beyond 32
                // bits, is refused rather than cut.
                std::uint64_t value = 0;
                std::size_t i = 0;
                while (i < digits.size() && IsBlank(digits[i])) ++i;
                for (; i < digits.size() && !IsBlank(digits[i]); ++i) {
                    const char c = digits[i];
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
                    value = value << 4 | static_cast<std::uint32_t>(digit);
                    if (digit < 0 || value > 0xFFFFFFFFu) {
                        reason = kNotAHexWord;
                        return std::nullopt;
                    }
                }
                while (i < digits.size() && IsBlank(digits[i])) ++i;
                if (i < digits.size()) {
                    reason = kNotAHexWord;
                    return std::nullopt;
                }
                StoreBigEndian32(bytes.data(), static_cast<std::uint32_t>(value));
                return bytes;
            }
            // The bytes the digits give, at least the first four (missing pairs 0) and at most
            // the line's: an edit of a longer line's later bytes is written, not dropped.
            std::string packed;
            for (const char c : digits)
                if (!IsBlank(c)) packed += c;
            HexTextToBytes(packed, std::clamp(static_cast<int>(packed.size()), 8, 2 * m_size), bytes.data());
            return bytes;
        }
        case kIp: {
            if (size != 4) return std::nullopt;
            // A name is looked up only when it could be one; nothing found is refused, not sent
            // as 0.0.0.0 (which is written when typed).
            std::string invalid;
            const std::optional<std::uint32_t> address =
                ValidateHostOrAddress(text, invalid) ? TryResolveHost(text, platform::SystemResolver()) : std::nullopt;
            if (!address) {
                reason = kNotAnAddress;
                return std::nullopt;
            }
            StoreBigEndian32(bytes.data(), *address);
            return bytes;
        }
        default: return std::nullopt;
    }
}

bool TlvCustomDataLine::ParseValue(const std::string& text) {
    const auto bytes = ConvertValue(text);
    if (!bytes) return false;
    if (bytes->empty()) return true;
    return SetData(bytes->data());
}
