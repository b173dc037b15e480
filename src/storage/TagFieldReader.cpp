#include "storage/TagFieldReader.h"

#include "framework/text/AsciiCase.h"
#include "storage/TagValueCodec.h"

bool TagFieldReader::Next(std::string_view& token) {
    if (!Ok()) return false;
    if (m_context.Next(token)) return true;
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
    if (Next(token)) value.assign(token == " " ? std::string_view() : token);
    return *this;
}

TagFieldReader& TagFieldReader::TrimmedText(std::string& value) {
    std::string_view token;
    if (!Next(token)) return *this;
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

TagFieldReader& TagFieldReader::Ipv4(std::uint32_t& value) {
    std::string_view token;
    if (!Next(token)) return *this;
    const auto address = tagvalue::ReadIpv4(token);
    if (!address) {
        m_context.Error(kTagInvalidAddress, token);
        m_outcome = TagOutcome::Refused;
        return *this;
    }
    value = *address;
    return *this;
}

TagFieldReader& TagFieldReader::Index(std::int32_t& value, std::int32_t count) {
    std::string_view token;
    if (!Next(token)) return *this;
    const std::int32_t number = tagvalue::ReadInt(token);
    if (number < 0 || number >= count) {
        m_context.Error(kTagIndexRange, number);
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
    Next(token);
    return *this;
}
