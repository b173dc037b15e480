/*
 * Reads a record's fields one at a time from the read context and turns each token, through the
 * tagvalue codec, into the caller's variable. Every typed reader asks Next for its token, and Next
 * gives nothing once the outcome has left Stored, so after the first missing or refused field all
 * later calls leave their values untouched. A missing field marks the record Failed unless
 * Optional was called before it. Index and Ipv4 also report through the context: Index refuses the
 * record, while Ipv4 only warns.
 */
#include "storage/TagFieldReader.h"

#include <string>

#include "framework/text/AsciiCase.h"
#include "storage/TagValueCodec.h"

bool TagFieldReader::Next(std::string_view& token) {
    if (!Ok()) return false;
    if (m_context.Next(token)) return true;
    // After Optional the outcome stays Stored, so only this value is left as it was and the calls
    // after it still read.
    if (!m_optional) m_outcome = TagOutcome::Failed;
    return false;
}

TagFieldReader& TagFieldReader::Int(std::int32_t& value) {
    std::string_view token;
    if (Next(token)) value = tagvalue::ReadInt(token);
    return *this;
}

TagFieldReader& TagFieldReader::Hex(std::uint32_t& value) {
    std::string_view token;
    if (Next(token)) value = tagvalue::ReadHex(token);
    return *this;
}

TagFieldReader& TagFieldReader::Float(float& value) {
    std::string_view token;
    if (Next(token)) value = static_cast<float>(tagvalue::ReadFloat(token));
    return *this;
}

TagFieldReader& TagFieldReader::Text(std::string& value) {
    std::string_view token;
    // Any other token, blanks included, is kept exactly as it stands.
    if (Next(token)) value.assign(token == " " ? std::string_view() : token);
    return *this;
}

TagFieldReader& TagFieldReader::TrimmedText(std::string& value) {
    std::string_view token;
    if (!Next(token)) return *this;
    // A token of blanks alone has no non-blank character and reads as empty; trailing blanks are
    // kept.
    const std::size_t first = token.find_first_not_of(' ');
    value.assign(first == std::string_view::npos ? std::string_view() : token.substr(first));
    return *this;
}

TagFieldReader& TagFieldReader::Flag(std::int32_t& value, std::string_view word) {
    std::string_view token;
    if (Next(token)) value = token == word ? 1 : 0;
    return *this;
}

TagFieldReader& TagFieldReader::FlagNoCase(std::int32_t& value, std::string_view word) {
    std::string_view token;
    if (Next(token)) value = AsciiEqualNoCase(token, word) ? 1 : 0;
    return *this;
}

std::uint32_t ReadTagAddress(TagReadContext& context, std::string_view token, std::string_view fieldName) {
    if (const auto address = tagvalue::ReadIpv4(token)) return *address;
    const std::string reason = "Warning! - The " + std::string(fieldName) +
                               " is not a dotted IP address (names are not looked up); it reads as 0.0.0.0\r\n";
    // Only a warning: the field reads as 0 and the record's other fields go on being stored.
    context.Warning(TagMessage{kTagLead, reason}, token);
    return 0;
}

TagFieldReader& TagFieldReader::Ipv4(std::uint32_t& value, std::string_view fieldName) {
    std::string_view token;
    if (Next(token)) value = ReadTagAddress(m_context, token, fieldName);
    return *this;
}

TagFieldReader& TagFieldReader::Index(std::int32_t& value, std::int32_t count) {
    std::string_view token;
    if (!Next(token)) return *this;
    const std::int32_t number = tagvalue::ReadInt(token);
    // count is the number of entries, so with count 4 the value 3 is kept while 4 or -1 is
    // refused.
    if (number < 0 || number >= count) {
        m_context.Error(kTagIndexRange, number);
        // The error is already reported here with the number, and the outcome is Refused rather
        // than Failed.
        m_outcome = TagOutcome::Refused;
        return *this;
    }
    value = number;
    return *this;
}

TagFieldReader& TagFieldReader::Token(std::string_view& token) {
    std::string_view t;
    if (Next(t)) token = t;
    return *this;
}

TagFieldReader& TagFieldReader::Skip() {
    std::string_view token;
    // A skipped field still has to be present: if it is missing, the record fails unless Optional
    // came first.
    Next(token);
    return *this;
}
