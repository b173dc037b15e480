#pragma once
// The fields of one definition record line and the field conversions that every record reader
// shares. Numbers are read without regard to the process locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "definitions/TlvDefinitionFile.h"
#include "framework/text/TlvTalvaneString.h"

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
// Reads [sign]digits from the start of s (no white space skipped); the number of characters
// used, 0 without digits (value unchanged). Values beyond int32 are clamped.
std::size_t ScanDecimal(std::string_view s, int& value) noexcept;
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
