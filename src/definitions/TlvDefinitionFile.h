#pragma once
// The open text file that definition records are read from, and the field conversions that
// every record reader shares. Everything is bounded: a file larger than kMaxFileSize, a header
// word longer than its limit or a line longer than its limit is refused, never cut or split.
// Numbers are read without regard to the process locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/text/TlvTalvaneString.h"

// The path of an existing file: the path itself when it names a file, else the first entry of
// its folder whose name equals the file name ignoring (ASCII) case, in byte order of the names.
// Empty when there is none. Definition files are named in one spelling by the program and may
// be spelled otherwise on disk.
std::string ResolveFileNoCase(const std::string& path);

class TlvDefinitionFile {
public:
    static constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;
    // Characters of a record line, its line end not counted.
    static constexpr std::size_t kRecordLineLimit = 348;
    // Characters of one header word.
    static constexpr std::size_t kHeaderWordLimit = 79;

    enum class LineResult { Ok, End, TooLong };

    TlvDefinitionFile() = default;
    // Opens the file (case-insensitively, see ResolveFileNoCase) and reads it whole.
    explicit TlvDefinitionFile(const std::string& path) { Open(path); }

    bool Open(const std::string& path);
    bool IsOpen() const noexcept { return m_open; }
    // Reads the text itself (for tests and for content that is not on disk).
    void OpenText(std::string text);

    // Skips white space, reads a decimal number (sign allowed, at least one digit; a value
    // outside int32 is clamped), then skips white space after it. False when no number stands
    // there; the position is then unchanged.
    bool ReadInt(int& value);
    // Skips white space and reads one run of non-blank characters. False at the end of the
    // file or when the word is longer than limit characters.
    bool ReadWord(std::string& word, std::size_t limit = kHeaderWordLimit);
    void SkipWhiteSpace() noexcept;
    bool AtEnd() const noexcept { return m_pos >= m_data.size(); }

    // Reads the next line. A CR LF pair counts as one line end, which the line keeps as "\n"
    // when withLineEnd is set. End at the end of the file; TooLong (position unchanged) when
    // the line holds more than limit characters.
    LineResult ReadLine(std::string& line, std::size_t limit, bool withLineEnd = true);

private:
    std::string m_data;
    std::size_t m_pos = 0;
    bool m_open = false;
};

// Splits a record line into fields. Every character of the delimiter set separates fields and
// runs of separators merge, so an empty field does not exist: the following values move up.
// The delimiter set may differ from field to field.
class TlvFieldTokenizer {
public:
    explicit TlvFieldTokenizer(std::string_view line) noexcept : m_rest(line) {}
    // The next field, or nothing when the line has no more.
    std::optional<std::string_view> Next(std::string_view delimiters) noexcept;

private:
    std::string_view m_rest;
};

// The fields of one record line, read in order. Each read takes the next field up to one of
// its delimiters (as TlvFieldTokenizer does) and converts it as DefinitionFields does. A read
// is false, leaving the value alone, when the line has no more fields or when a hexadecimal
// field starts with no hexadecimal digit.
class TlvRecordFields {
public:
    // The fields of a line read already.
    explicit TlvRecordFields(std::string line = {}) : m_line(std::move(line)), m_fields(m_line) {}
    TlvRecordFields(const TlvRecordFields&) = delete;
    TlvRecordFields& operator=(const TlvRecordFields&) = delete;

    // Replaces the line by the next record line of the file, its line end kept: false at the
    // end of the file and for a line longer than kRecordLineLimit (such a line is refused rather
    // than split in two).
    bool ReadRecordLine(TlvDefinitionFile& file);

    std::optional<std::string_view> Next(std::string_view delimiters = ",") noexcept {
        return m_fields.Next(delimiters);
    }
    bool Decimal(std::int32_t& value, std::string_view delimiters = ",");
    bool Hex(std::uint32_t& value, std::string_view delimiters = ",");
    bool Hex(std::uint64_t& value, std::string_view delimiters = ",");
    bool Float(float& value, std::string_view delimiters = ",");
    bool Text(TlvTalvaneString& value, std::string_view delimiters = ",");

private:
    std::string m_line;
    TlvFieldTokenizer m_fields;
};

// Field conversions of the record readers.
namespace DefinitionFields {
// Decimal like the C library's atoi: white space and a sign allowed, stops at the first
// non-digit, 0 without digits; values beyond int32 are clamped.
int Decimal(std::string_view field) noexcept;
// Hexadecimal like "%X": white space and a 0x prefix allowed; false when no hexadecimal digit
// starts the field. Values beyond the width are clamped.
bool Hex32(std::string_view field, std::uint32_t& value) noexcept;
bool Hex64(std::string_view field, std::uint64_t& value) noexcept;
// A float like strtod in the C locale, stored as a 32-bit float; 0 when no number stands there.
float Float(std::string_view field) noexcept;
// The text with leading and trailing white space removed.
TlvTalvaneString Text(std::string_view field);
}  // namespace DefinitionFields
