/*
 * Implements the text class over a std::string: construction from narrow, unsigned and wide texts,
 * bounded access and slicing, searching, trimming, replacing, printf-style formatting and number
 * reformatting. Positions are ints, and most out-of-range positions are clamped or ignored instead
 * of failing; searches return -1 when nothing is found. Formatting and number reading run in the C
 * locale through the CLocale object, so decimal points do not follow the user's locale. Case
 * folding and white space use only the ASCII helpers.
 */
#include "framework/text/TlvTalvaneString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"

namespace {

// The C locale as an object, so number texts never follow the user's locale.
locale_t CLocale() {
    // Created on the first call and kept for the program's life; every later call and every thread
    // shares it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Runs f with the C locale in force on this thread.
template <typename F>
auto WithCLocale(F&& f) {
    // uselocale acts on the calling thread only, and Restore puts the previous locale back when f
    // returns or throws.
    const locale_t old = uselocale(CLocale());
    struct Restore {
        locale_t old;
        ~Restore() { uselocale(old); }
    } restore{old};
    return f();
}

std::string VFormat(const char* format, va_list args) {
    // A null format gives an empty text.
    if (format == nullptr) return {};
    return WithCLocale([&] {
        char small[256];
        // vsnprintf returns the full length even when it does not fit; each pass works on its own
        // va_copy because a va_list can be walked only once.
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(small, sizeof small, format, copy);
        va_end(copy);
        // A negative count means a formatting error and yields an empty text.
        if (n < 0) return std::string();
        if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
        // Example: a 300-character result gives n = 300, so a 301-byte text is written and then
        // cut to 300 to drop the zero.
        std::string out(static_cast<std::size_t>(n) + 1, '\0');
        va_copy(copy, args);
        std::vsnprintf(out.data(), out.size(), format, copy);
        va_end(copy);
        out.resize(static_cast<std::size_t>(n));
        return out;
    });
}

// The number at the start of the text the way atof reads it, in the C locale.
float ReadAsFloat(const std::string& text) {
    // Reads the leading number only: "12abc" gives 12 and "abc" gives 0. Narrowing to float keeps
    // about seven significant digits.
    const double d = strtod_l(text.c_str(), nullptr, CLocale());
    return static_cast<float>(d);
}

// printf writes exponents with at least two digits; the texts this program writes carry three.
std::string WidenExponent(std::string s) {
    const auto e = s.find_first_of("eE");
    // No exponent, or an 'e' at the very end, leaves the text unchanged.
    if (e == std::string::npos || e + 1 >= s.size()) return s;
    std::size_t digits = e + 1;
    if (s[digits] == '+' || s[digits] == '-') ++digits;
    const std::size_t count = s.size() - digits;
    // Example: "1e+05" has two exponent digits, so one zero goes in after the sign, giving
    // "1e+005".
    if (count < 3) s.insert(digits, 3 - count, '0');
    return s;
}

void PadRight(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

std::size_t ClampPos(int pos, std::size_t size) {
    // Negative positions become 0 and positions past the end become the size.
    if (pos < 0) return 0;
    return std::min(static_cast<std::size_t>(pos), size);
}

}  // namespace

TlvTalvaneString::TlvTalvaneString(const char* text) : m_text(text ? text : "") {}

TlvTalvaneString::TlvTalvaneString(const char* text, int length) {
    // A null text or a length of 0 or less leaves the text empty.
    if (text != nullptr && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

TlvTalvaneString::TlvTalvaneString(char ch, int count) {
    if (count > 0) m_text.assign(static_cast<std::size_t>(count), ch);
}

TlvTalvaneString::TlvTalvaneString(const unsigned char* text)
    : m_text(text ? reinterpret_cast<const char*>(text) : "") {}

TlvTalvaneString::TlvTalvaneString(const wchar_t* text) {
    *this = text;
}

TlvTalvaneString& TlvTalvaneString::operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
}

TlvTalvaneString& TlvTalvaneString::operator=(const std::string& text) {
    m_text = text;
    return *this;
}

TlvTalvaneString& TlvTalvaneString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::operator=(const unsigned char* text) {
    m_text = text ? reinterpret_cast<const char*>(text) : "";
    return *this;
}

TlvTalvaneString& TlvTalvaneString::operator=(const wchar_t* text) {
    m_text.clear();
    if (text == nullptr) return *this;
    for (; *text != L'\0'; ++text) {
        const auto w = static_cast<unsigned long>(*text);
        // Each wide character that fits a byte is kept (0xE9 stays 0xE9); a larger one, such as
        // 0x20AC, becomes '?'.
        m_text += w <= 0xFF ? static_cast<char>(w) : '?';
    }
    return *this;
}

std::unique_ptr<TlvTalvaneString> TlvTalvaneString::Clone() const {
    return std::make_unique<TlvTalvaneString>(*this);
}

char TlvTalvaneString::GetAt(int index) const {
    // Out-of-range indexes read as '\0'.
    if (index < 0 || index >= GetLength()) return '\0';
    return m_text[static_cast<std::size_t>(index)];
}

void TlvTalvaneString::SetAt(int index, char ch) {
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= GetLength()) return;
    m_text[static_cast<std::size_t>(index)] = ch;
}

int TlvTalvaneString::Compare(std::string_view other) const noexcept {
    const int c = std::string_view(m_text).compare(other);
    // std::string_view compares bytes as unsigned values and case matters; the result is folded to
    // -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int TlvTalvaneString::CompareNoCase(std::string_view other) const noexcept {
    return AsciiCompareNoCase(m_text, other);
}

TlvTalvaneString& TlvTalvaneString::operator+=(const char* s) {
    if (s) m_text += s;
    return *this;
}

void TlvTalvaneString::FormatV(const char* format, va_list args) {
    m_text = VFormat(format, args);
}

void TlvTalvaneString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_text = VFormat(format, args);
    va_end(args);
}

void TlvTalvaneString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_text += VFormat(format, args);
    va_end(args);
}

TlvTalvaneString TlvTalvaneString::Formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TlvTalvaneString s(VFormat(format, args));
    va_end(args);
    return s;
}

int TlvTalvaneString::Find(char ch, int start) const noexcept {
    if (start < 0) start = 0;
    // A start past the end makes find return npos, hence -1.
    const auto p = m_text.find(ch, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int TlvTalvaneString::Find(std::string_view sub, int start) const noexcept {
    if (start < 0) start = 0;
    // A start equal to the length still searches, so an empty sub is found there: "abc".Find("",
    // 3) is 3.
    if (static_cast<std::size_t>(start) > m_text.size()) return -1;
    const auto p = m_text.find(sub, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int TlvTalvaneString::ReverseFind(char ch) const noexcept {
    const auto p = m_text.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int TlvTalvaneString::FindOneOf(std::string_view chars) const noexcept {
    const auto p = m_text.find_first_of(chars);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

TlvTalvaneString TlvTalvaneString::Left(int count) const {
    return TlvTalvaneString(m_text.substr(0, ClampPos(count, m_text.size())));
}

TlvTalvaneString TlvTalvaneString::Right(int count) const {
    const std::size_t n = ClampPos(count, m_text.size());
    // "abcdef".Right(2) is "ef"; a count beyond the length gives the whole text.
    return TlvTalvaneString(m_text.substr(m_text.size() - n));
}

TlvTalvaneString TlvTalvaneString::Mid(int first) const {
    return TlvTalvaneString(m_text.substr(ClampPos(first, m_text.size())));
}

TlvTalvaneString TlvTalvaneString::Mid(int first, int count) const {
    const std::size_t f = ClampPos(first, m_text.size());
    // The count is clamped to what remains after first: "abcdef".Mid(4, 10) is "ef" and Mid(-2, 3)
    // is "abc".
    return TlvTalvaneString(m_text.substr(f, ClampPos(count, m_text.size() - f)));
}

TlvTalvaneString TlvTalvaneString::SpanIncluding(std::string_view chars) const {
    const auto p = m_text.find_first_not_of(chars);
    // The leading run made only of chars: "123ab" with the digits gives "123"; the whole text when
    // every byte is in chars.
    return TlvTalvaneString(p == std::string::npos ? m_text : m_text.substr(0, p));
}

TlvTalvaneString TlvTalvaneString::SpanExcluding(std::string_view chars) const {
    const auto p = m_text.find_first_of(chars);
    // The text before the first byte of chars: "key=val" with "=" gives "key".
    return TlvTalvaneString(p == std::string::npos ? m_text : m_text.substr(0, p));
}

TlvTalvaneString& TlvTalvaneString::MakeUpper() {
    for (char& c : m_text) c = AsciiToUpper(c);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::MakeLower() {
    for (char& c : m_text) c = AsciiToLower(c);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

TlvTalvaneString& TlvTalvaneString::Trim() { return TrimRight().TrimLeft(); }

TlvTalvaneString& TlvTalvaneString::TrimLeft() {
    std::size_t i = 0;
    while (i < m_text.size() && IsAsciiSpace(m_text[i])) ++i;
    m_text.erase(0, i);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::TrimRight() {
    std::size_t n = m_text.size();
    while (n > 0 && IsAsciiSpace(m_text[n - 1])) --n;
    m_text.resize(n);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::Trim(std::string_view chars) { return TrimRight(chars).TrimLeft(chars); }

TlvTalvaneString& TlvTalvaneString::TrimLeft(std::string_view chars) {
    const auto p = m_text.find_first_not_of(chars);
    // A text made only of chars becomes empty.
    m_text.erase(0, p == std::string::npos ? m_text.size() : p);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::TrimRight(std::string_view chars) {
    const auto p = m_text.find_last_not_of(chars);
    m_text.resize(p == std::string::npos ? 0 : p + 1);
    return *this;
}

TlvTalvaneString& TlvTalvaneString::Truncate(int length) {
    if (length < 0) length = 0;
    // Only shortens; a longer length leaves the text as it is.
    if (static_cast<std::size_t>(length) < m_text.size()) m_text.resize(static_cast<std::size_t>(length));
    return *this;
}

int TlvTalvaneString::Replace(char from, char to) {
    int n = 0;
    for (char& c : m_text) {
        if (c == from) {
            c = to;
            ++n;
        }
    }
    return n;
}

int TlvTalvaneString::Replace(std::string_view from, std::string_view to) {
    // An empty pattern would match at the same place forever, so it replaces nothing.
    if (from.empty()) return 0;
    int n = 0;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto p = m_text.find(from, pos);
        if (p == std::string::npos) break;
        out.append(m_text, pos, p - pos);
        out.append(to);
        // The search resumes after the replaced part, so replacements are not rescanned: "aaa"
        // with "aa" to "a" gives "aa" and returns 1.
        pos = p + from.size();
        ++n;
    }
    // The text is rebuilt only when something matched.
    if (n > 0) {
        out.append(m_text, pos, std::string::npos);
        m_text = std::move(out);
    }
    return n;
}

int TlvTalvaneString::Remove(char ch) {
    const auto before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int TlvTalvaneString::Insert(int index, std::string_view text) {
    // The index is clamped to 0 through the length; the new length is returned.
    m_text.insert(ClampPos(index, m_text.size()), text);
    return GetLength();
}

int TlvTalvaneString::Delete(int index, int count) {
    // A negative index or a count of 0 or less does nothing; a count beyond the end erases to the
    // end.
    if (index >= 0 && count > 0 && static_cast<std::size_t>(index) < m_text.size())
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

void TlvTalvaneString::ReformatGeneral() {
    // Example: "1234567.89" reads as the float 1234567.875, prints as "1234568" and is padded with
    // blanks to 14 characters; "1e10" prints as "1e+10" and widens to "1e+010".
    const double value = ReadAsFloat(m_text);
    std::string s = WidenExponent(Formatted("%.7g", value).str());
    PadRight(s, 14);
    m_text = std::move(s);
}

void TlvTalvaneString::ReformatFixed3() {
    const double value = ReadAsFloat(m_text);
    // Example: "2.5" becomes "2.500" followed by blanks up to 20 characters.
    std::string s = Formatted("%.3f", value).str();
    PadRight(s, 20);
    m_text = std::move(s);
}

void TlvTalvaneString::EnsureDecimalPoint() {
    if (m_text.find('.') != std::string::npos) return;
    const auto e = m_text.find_first_of("eE");
    // Examples: "12" becomes "12.0" and "1e5" becomes "1.0e5"; a text with a '.' is kept.
    if (e == std::string::npos)
        m_text += ".0";
    else
        m_text.insert(e, ".0");
}

TlvTalvaneString TlvTalvaneString::FoldLineBreaks() const {
    std::string out;
    out.reserve(m_text.size());
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // Only the CR LF pair folds: "a\r\nb" gives "a b", while a lone CR or LF is kept.
        if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += m_text[i];
        }
    }
    return TlvTalvaneString(std::move(out));
}

void TlvTalvaneString::ReplaceChar(char from, char to) {
    // Same as Replace, with the count dropped.
    Replace(from, to);
}

bool operator==(const TlvTalvaneString& a, const TlvTalvaneString& b) noexcept { return a.str() == b.str(); }
bool operator==(const TlvTalvaneString& a, const char* b) noexcept { return a.str() == (b ? b : ""); }
bool operator==(const TlvTalvaneString& a, const std::string& b) noexcept { return a.str() == b; }
// Orders by byte value through Compare, so "B" sorts before "a".
bool operator<(const TlvTalvaneString& a, const TlvTalvaneString& b) noexcept { return a.Compare(b.view()) < 0; }

TlvTalvaneString operator+(const TlvTalvaneString& a, const TlvTalvaneString& b) {
    return TlvTalvaneString(a.str() + b.str());
}
TlvTalvaneString operator+(const TlvTalvaneString& a, const char* b) {
    TlvTalvaneString r(a);
    r += b;
    return r;
}
// A null a starts from an empty text, because the constructor maps null to empty.
TlvTalvaneString operator+(const char* a, const TlvTalvaneString& b) {
    TlvTalvaneString r(a);
    r += b;
    return r;
}
TlvTalvaneString operator+(const TlvTalvaneString& a, char b) {
    TlvTalvaneString r(a);
    r += b;
    return r;
}
