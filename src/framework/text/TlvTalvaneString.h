#pragma once
// The string of the data model and the definitions: 8-bit text kept as bytes (never transcoded),
// with the familiar length/search/compare/format operations and a few number-text helpers.
// Positions and counts are int, like the rest of the model; -1 means "not found".

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TlvTalvaneString {
public:
    TlvTalvaneString() = default;
    TlvTalvaneString(const TlvTalvaneString&) = default;
    TlvTalvaneString(TlvTalvaneString&&) noexcept = default;
    TlvTalvaneString(const char* text);                 // zero-terminated; null gives empty
    TlvTalvaneString(const char* text, int length);     // the first length bytes
    TlvTalvaneString(char ch, int count);               // ch repeated count times
    TlvTalvaneString(const std::string& text) : m_text(text) {}
    TlvTalvaneString(std::string&& text) noexcept : m_text(std::move(text)) {}
    explicit TlvTalvaneString(std::string_view text) : m_text(text) {}
    explicit TlvTalvaneString(const unsigned char* text);
    // Wide text is narrowed to Latin-1; characters outside it become '?'.
    explicit TlvTalvaneString(const wchar_t* text);
    // No virtual members: a data set holds several strings in each of its many thousands of
    // objects, and nothing keeps or deletes a string through a pointer to a base of it.
    ~TlvTalvaneString() = default;

    TlvTalvaneString& operator=(const TlvTalvaneString&) = default;
    TlvTalvaneString& operator=(TlvTalvaneString&&) noexcept = default;
    TlvTalvaneString& operator=(const char* text);
    TlvTalvaneString& operator=(const std::string& text);
    TlvTalvaneString& operator=(char ch);
    TlvTalvaneString& operator=(const unsigned char* text);
    TlvTalvaneString& operator=(const wchar_t* text);

    // A new heap copy with the same text.
    std::unique_ptr<TlvTalvaneString> Clone() const;

    // --- access
    const std::string& str() const noexcept { return m_text; }
    std::string& str() noexcept { return m_text; }
    const char* c_str() const noexcept { return m_text.c_str(); }
    const char* GetString() const noexcept { return m_text.c_str(); }
    std::string_view view() const noexcept { return m_text; }
    int GetLength() const noexcept { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const noexcept { return m_text.empty(); }
    void Empty() noexcept { m_text.clear(); }
    char GetAt(int index) const;                  // 0 outside the text
    void SetAt(int index, char ch);               // ignored outside the text
    char operator[](int index) const { return GetAt(index); }

    // --- comparison (bytes unsigned; NoCase folds ASCII letters only)
    int Compare(std::string_view other) const noexcept;
    int Compare(const char* other) const noexcept { return Compare(std::string_view(other ? other : "")); }
    int Compare(const std::string& other) const noexcept { return Compare(std::string_view(other)); }
    int Compare(const TlvTalvaneString& other) const noexcept { return Compare(other.view()); }
    int CompareNoCase(std::string_view other) const noexcept;
    int CompareNoCase(const char* other) const noexcept { return CompareNoCase(std::string_view(other ? other : "")); }
    int CompareNoCase(const std::string& other) const noexcept { return CompareNoCase(std::string_view(other)); }
    int CompareNoCase(const TlvTalvaneString& other) const noexcept { return CompareNoCase(other.view()); }

    // --- building
    TlvTalvaneString& operator+=(const TlvTalvaneString& s) { m_text += s.m_text; return *this; }
    TlvTalvaneString& operator+=(const std::string& s) { m_text += s; return *this; }
    TlvTalvaneString& operator+=(const char* s);
    TlvTalvaneString& operator+=(char c) { m_text += c; return *this; }
    void Append(std::string_view s) { m_text.append(s); }

    // printf-style formatting in the C locale whatever the process locale is.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    static TlvTalvaneString Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // --- searching and extracting
    int Find(char ch, int start = 0) const noexcept;
    int Find(std::string_view sub, int start = 0) const noexcept;
    int ReverseFind(char ch) const noexcept;
    int FindOneOf(std::string_view chars) const noexcept;
    TlvTalvaneString Left(int count) const;
    TlvTalvaneString Right(int count) const;
    TlvTalvaneString Mid(int first) const;
    TlvTalvaneString Mid(int first, int count) const;
    TlvTalvaneString SpanIncluding(std::string_view chars) const;
    TlvTalvaneString SpanExcluding(std::string_view chars) const;

    // --- changing in place (each returns the string itself where that is useful)
    TlvTalvaneString& MakeUpper();                // ASCII letters only
    TlvTalvaneString& MakeLower();
    TlvTalvaneString& MakeReverse();
    TlvTalvaneString& Trim();                     // blanks, tabs, CR, LF, VT, FF
    TlvTalvaneString& TrimLeft();
    TlvTalvaneString& TrimRight();
    TlvTalvaneString& Trim(std::string_view chars);
    TlvTalvaneString& TrimLeft(std::string_view chars);
    TlvTalvaneString& TrimRight(std::string_view chars);
    TlvTalvaneString& Truncate(int length);       // keeps at most length bytes
    int Replace(char from, char to);              // count replaced
    int Replace(std::string_view from, std::string_view to);  // count replaced; empty from: 0
    int Remove(char ch);                          // count removed
    int Insert(int index, std::string_view text); // new length; index clamped to the text
    int Delete(int index, int count = 1);         // new length

    // --- number texts
    // Reads the text as a number (leading white space skipped, longest numeric prefix, 0 when
    // none), rounds it to single precision and writes it back as "%-14.7g" with exponents of at
    // least three digits (1e+020).
    void ReformatGeneral();
    // The same with "%-20.3f".
    void ReformatFixed3();
    // 12 -> 12.0, 1e5 -> 1.0e5; a text with a '.' is left alone.
    void EnsureDecimalPoint();
    // A copy in which each CR LF pair is one blank.
    TlvTalvaneString FoldLineBreaks() const;
    // Replaces every occurrence of from by to (in place).
    void ReplaceChar(char from, char to);

private:
    std::string m_text;
};

bool operator==(const TlvTalvaneString& a, const TlvTalvaneString& b) noexcept;
bool operator==(const TlvTalvaneString& a, const char* b) noexcept;
bool operator==(const TlvTalvaneString& a, const std::string& b) noexcept;
bool operator<(const TlvTalvaneString& a, const TlvTalvaneString& b) noexcept;

TlvTalvaneString operator+(const TlvTalvaneString& a, const TlvTalvaneString& b);
TlvTalvaneString operator+(const TlvTalvaneString& a, const char* b);
TlvTalvaneString operator+(const char* a, const TlvTalvaneString& b);
TlvTalvaneString operator+(const TlvTalvaneString& a, char b);

template <>
struct std::hash<TlvTalvaneString> {
    std::size_t operator()(const TlvTalvaneString& s) const noexcept {
        return std::hash<std::string>{}(s.str());
    }
};
