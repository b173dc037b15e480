/*
 * Splits record lines into fields and converts them. ReadRecordLine loads a line into the owned
 * string and rebuilds the tokenizer over it. Each typed read then pulls the next field with its
 * own delimiter set. The DefinitionFields functions turn the text into numbers, clamping
 * out-of-range values rather than failing, using std::from_chars and hand-written digit loops.
 */
#include "definitions/TlvRecordFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "framework/text/AsciiText.h"

namespace {

std::string_view SkipSpace(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && IsAsciiSpace(s[i])) ++i;
    return s.substr(i);
}

template <typename U>
bool ScanHex(std::string_view field, U& value) noexcept {
    std::string_view s = SkipSpace(field);
    // The prefix is dropped only when a hex digit follows, so "0x" alone reads as the single digit
    // 0 and stops at the x.
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && AsciiHexDigitValue(s[2]) >= 0)
        s.remove_prefix(2);
    if (s.empty() || AsciiHexDigitValue(s[0]) < 0) return false;
    U v = 0;
    bool overflow = false;
    for (char c : s) {
        const int d = AsciiHexDigitValue(c);
        if (d < 0) break;
        // Checks before shifting: for 32 bits the limit is 0x0FFFFFFF, so "123456789" sets
        // overflow at its ninth digit and the result becomes 0xFFFFFFFF.
        if (v > (std::numeric_limits<U>::max() >> 4)) overflow = true;
        v = static_cast<U>((v << 4) | static_cast<U>(d));
    }
    value = overflow ? std::numeric_limits<U>::max() : v;
    return true;
}

}  // namespace

std::optional<std::string_view> TlvFieldTokenizer::Next(std::string_view delimiters) noexcept {
    // Skipping leading delimiters is what merges runs: "a,,b" yields "a", then "b".
    const std::size_t start = m_rest.find_first_not_of(delimiters);
    if (start == std::string_view::npos) {
        m_rest = {};
        return std::nullopt;
    }
    m_rest.remove_prefix(start);
    const std::size_t end = m_rest.find_first_of(delimiters);
    const std::string_view field = m_rest.substr(0, end);
    // Consumes only the delimiter ending this field; the next call skips any that follow.
    m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
    return field;
}

bool TlvRecordFields::ReadRecordLine(TlvDefinitionFile& file) {
    const bool read =
        file.ReadLine(m_line, TlvDefinitionFile::kRecordLineLimit) == TlvDefinitionFile::LineResult::Ok;
    // The view points into m_line, so the tokenizer is rebuilt after every read; after a failed
    // read it is empty and every later read fails.
    m_fields = TlvFieldTokenizer(read ? std::string_view(m_line) : std::string_view());
    return read;
}

bool TlvRecordFields::Decimal(std::int32_t& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
    // A field without digits still counts as read and stores 0.
    if (field) value = DefinitionFields::Decimal(*field);
    return field.has_value();
}

bool TlvRecordFields::Hex(std::uint32_t& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
    return field && DefinitionFields::Hex32(*field, value);
}

bool TlvRecordFields::Hex(std::uint64_t& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
    return field && DefinitionFields::Hex64(*field, value);
}

bool TlvRecordFields::Float(float& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
    if (field) value = DefinitionFields::Float(*field);
    return field.has_value();
}

bool TlvRecordFields::Text(TlvTalvaneString& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
    if (field) value = DefinitionFields::Text(*field);
    return field.has_value();
}

namespace DefinitionFields {

std::size_t ScanDecimal(std::string_view s, int& value) noexcept {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t firstDigit = i;
    std::int64_t v = 0;
    // Digits stop adding once past INT_MAX+1, keeping v within int64; "2147483648" with a minus
    // gives exactly INT_MIN, and larger magnitudes clamp.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (v <= kLimit) v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (i == firstDigit) return 0;
    if (negative) v = -v;
    v = std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    value = static_cast<int>(v);
    return i;
}

int Decimal(std::string_view field) noexcept {
    int value = 0;
    return ScanDecimal(SkipSpace(field), value) ? value : 0;
}

bool Hex32(std::string_view field, std::uint32_t& value) noexcept { return ScanHex(field, value); }

bool Hex64(std::string_view field, std::uint64_t& value) noexcept { return ScanHex(field, value); }

float Float(std::string_view field) noexcept {
    std::string_view s = SkipSpace(field);
    // from_chars rejects a leading plus, so it is removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double d = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Past the range of a double: the sign of the text decides which infinity; a tiny value
        // reads as zero.
        const std::size_t e = s.find_first_of("eE");
        // "1e400" gives infinity, "1e-400" gives zero.
        if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') return 0.0f;
        return s.starts_with('-') ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
    }
    if (ec != std::errc()) return 0.0f;
    // "1e39" fits a double but not a float, so it becomes infinity before the narrowing cast.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

TlvTalvaneString Text(std::string_view field) { return TlvTalvaneString(AsciiTrimmed(field)); }

}  // namespace DefinitionFields
