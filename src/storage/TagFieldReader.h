#pragma once
// Reads the fields of a record line one after another into the caller's values, each by the
// file's encoding for it. The first field that is missing, or that a check refuses, stops the
// reading: every later read leaves its value alone and Outcome() says how the record ends.
// After Optional() a missing field keeps its value and reading goes on (optional fields are the
// last ones of a record).

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/TagReadContext.h"

// The project's text for a number that names no entry of the device's table.
inline constexpr TagMessage kTagIndexRange{kTagLead, "The index is out of range"};

// An address field of a record that holds other settings too: a dotted IPv4 address, or (a host
// name, "0", any other text) 0.0.0.0, as a name that does not resolve gives, with a warning that
// names the field and quotes its text. Names are never looked up while a file is read, and the
// record's other settings are kept.
std::uint32_t ReadTagAddress(TagReadContext& context, std::string_view token, std::string_view fieldName);

class TagFieldReader {
public:
    explicit TagFieldReader(TagReadContext& context) : m_context(context) {}

    TagFieldReader& Int(std::int32_t& value);      // atoi / atol
    TagFieldReader& Hex(std::uint32_t& value);     // the hexadecimal rule of the file
    TagFieldReader& Float(float& value);           // atof
    // A text as read; a lone blank (how an empty text is written) reads as empty.
    TagFieldReader& Text(std::string& value);
    // A text with its leading blanks removed.
    TagFieldReader& TrimmedText(std::string& value);
    // 1 exactly when the field is the word (letter case counts), else 0.
    TagFieldReader& Flag(std::int32_t& value, std::string_view word);
    // 1 when the field is the word in any letter case, else 0.
    TagFieldReader& FlagNoCase(std::int32_t& value, std::string_view word);
    // A dotted IPv4 address ("0.0.0.0" is 0); anything else reads as 0 with a warning
    // (ReadTagAddress).
    TagFieldReader& Ipv4(std::uint32_t& value, std::string_view fieldName);
    // atoi; a number outside 0..count-1 is refused with the index text.
    TagFieldReader& Index(std::int32_t& value, std::int32_t count);
    // The field itself, for the record to judge.
    TagFieldReader& Token(std::string_view& token);
    TagFieldReader& Skip();
    // The fields after this one may be missing.
    TagFieldReader& Optional() {
        m_optional = true;
        return *this;
    }

    bool Ok() const noexcept { return m_outcome == TagOutcome::Stored; }
    // Stored while every field was read.
    TagOutcome Outcome() const noexcept { return m_outcome; }
    // Stops the record as the record itself decided.
    void Stop(TagOutcome outcome) noexcept {
        if (Ok()) m_outcome = outcome;
    }

private:
    // The next field; false when reading has stopped or the field is missing.
    bool Next(std::string_view& token);

    TagReadContext& m_context;
    TagOutcome m_outcome = TagOutcome::Stored;
    bool m_optional = false;
};
