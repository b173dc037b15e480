#include "definitions/TlvDefinitionFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"

namespace {

std::string_view SkipSpace(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && IsAsciiSpace(s[i])) ++i;
    return s.substr(i);
}

// Reads [sign]digits from the start of s; the number of characters used (0 without digits).
std::size_t ScanDecimal(std::string_view s, int& value) noexcept {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t firstDigit = i;
    std::int64_t v = 0;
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

template <typename U>
bool ScanHex(std::string_view field, U& value) noexcept {
    std::string_view s = SkipSpace(field);
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && AsciiHexDigitValue(s[2]) >= 0)
        s.remove_prefix(2);
    if (s.empty() || AsciiHexDigitValue(s[0]) < 0) return false;
    U v = 0;
    bool overflow = false;
    for (char c : s) {
        const int d = AsciiHexDigitValue(c);
        if (d < 0) break;
        if (v > (std::numeric_limits<U>::max() >> 4)) overflow = true;
        v = static_cast<U>((v << 4) | static_cast<U>(d));
    }
    value = overflow ? std::numeric_limits<U>::max() : v;
    return true;
}

}  // namespace

std::string ResolveFileNoCase(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return {};
    if (fs::is_regular_file(path, ec)) return path;
    const fs::path p(path);
    const std::string wanted = p.filename().string();
    fs::path folder = p.parent_path();
    if (folder.empty()) folder = ".";
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (AsciiEqualNoCase(name, wanted) && it->is_regular_file(ec)) matches.push_back(it->path().string());
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

bool TlvDefinitionFile::Open(const std::string& path) {
    m_data.clear();
    m_pos = 0;
    m_open = false;
    const std::string resolved = ResolveFileNoCase(path);
    if (resolved.empty()) return false;
    std::ifstream in(resolved, std::ios::binary);
    if (!in) return false;
    std::string data;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > kMaxFileSize) return false;
    }
    if (in.bad()) return false;
    OpenText(std::move(data));
    return true;
}

void TlvDefinitionFile::OpenText(std::string text) {
    m_data = std::move(text);
    m_pos = 0;
    m_open = true;
}

void TlvDefinitionFile::SkipWhiteSpace() noexcept {
    while (m_pos < m_data.size() && IsAsciiSpace(m_data[m_pos])) ++m_pos;
}

bool TlvDefinitionFile::ReadInt(int& value) {
    const std::size_t start = m_pos;
    SkipWhiteSpace();
    const std::size_t used = ScanDecimal(std::string_view(m_data).substr(m_pos), value);
    if (used == 0) {
        m_pos = start;
        return false;
    }
    m_pos += used;
    SkipWhiteSpace();
    return true;
}

bool TlvDefinitionFile::ReadWord(std::string& word, std::size_t limit) {
    SkipWhiteSpace();
    std::size_t end = m_pos;
    while (end < m_data.size() && !IsAsciiSpace(m_data[end])) ++end;
    if (end == m_pos || end - m_pos > limit) return false;
    word.assign(m_data, m_pos, end - m_pos);
    m_pos = end;
    return true;
}

TlvDefinitionFile::LineResult TlvDefinitionFile::ReadLine(std::string& line, std::size_t limit,
                                                         bool withLineEnd) {
    if (m_pos >= m_data.size()) return LineResult::End;
    const std::size_t newline = m_data.find('\n', m_pos);
    const bool hasEnd = newline != std::string::npos;
    std::size_t contentEnd = hasEnd ? newline : m_data.size();
    const std::size_t next = hasEnd ? newline + 1 : m_data.size();
    if (hasEnd && contentEnd > m_pos && m_data[contentEnd - 1] == '\r') --contentEnd;
    if (contentEnd - m_pos > limit) return LineResult::TooLong;
    line.assign(m_data, m_pos, contentEnd - m_pos);
    if (hasEnd && withLineEnd) line.push_back('\n');
    m_pos = next;
    return LineResult::Ok;
}

std::optional<std::string_view> TlvFieldTokenizer::Next(std::string_view delimiters) noexcept {
    const std::size_t start = m_rest.find_first_not_of(delimiters);
    if (start == std::string_view::npos) {
        m_rest = {};
        return std::nullopt;
    }
    m_rest.remove_prefix(start);
    const std::size_t end = m_rest.find_first_of(delimiters);
    const std::string_view field = m_rest.substr(0, end);
    m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
    return field;
}

bool TlvRecordFields::ReadRecordLine(TlvDefinitionFile& file) {
    const bool read =
        file.ReadLine(m_line, TlvDefinitionFile::kRecordLineLimit) == TlvDefinitionFile::LineResult::Ok;
    m_fields = TlvFieldTokenizer(read ? std::string_view(m_line) : std::string_view());
    return read;
}

bool TlvRecordFields::Decimal(std::int32_t& value, std::string_view delimiters) {
    const auto field = Next(delimiters);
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

int Decimal(std::string_view field) noexcept {
    int value = 0;
    return ScanDecimal(SkipSpace(field), value) ? value : 0;
}

bool Hex32(std::string_view field, std::uint32_t& value) noexcept { return ScanHex(field, value); }

bool Hex64(std::string_view field, std::uint64_t& value) noexcept { return ScanHex(field, value); }

float Float(std::string_view field) noexcept {
    std::string_view s = SkipSpace(field);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double d = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Past the range of a double: the sign of the text decides which infinity; a tiny value
        // reads as zero.
        const std::size_t e = s.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') return 0.0f;
        return s.starts_with('-') ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
    }
    if (ec != std::errc()) return 0.0f;
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

TlvTalvaneString Text(std::string_view field) { return TlvTalvaneString(AsciiTrimmed(field)); }

}  // namespace DefinitionFields
