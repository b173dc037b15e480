/*
 * Holds one member's fields and converts the member to and from its XML line. ToXml writes the
 * line; the string_view constructor reads it back by finding each key and reading the number after
 * the quote that follows it. Position, ids and size survive the round trip. The three names are
 * not written, so they come back empty.
 */
#include "model/CAssemblyMember.h"

#include "framework/text/TlvTalvaneString.h"
#include "model/AssemblyTextScan.h"

CAssemblyMember::CAssemblyMember(int position, std::uint16_t classId, std::string className,
                                 std::uint16_t instanceId, std::uint16_t attributeId, std::string attributeName,
                                 std::uint16_t sizeInBits, std::string tagName)
    : m_position(position),
      m_sizeInBits(sizeInBits),
      m_classId(classId),
      m_instanceId(instanceId),
      m_attributeId(attributeId),
      m_className(std::move(className)),
      m_attributeName(std::move(attributeName)),
      m_tagName(std::move(tagName)) {}

// The names stay empty, and the instance and attribute ids stay 0.
CAssemblyMember::CAssemblyMember(int position, std::uint16_t classId, std::uint16_t sizeInBits)
    : m_position(position), m_sizeInBits(sizeInBits), m_classId(classId) {}

namespace {

// The text after the first double quote that follows the first occurrence of the key.
bool AfterKeyQuote(std::string_view xml, std::string_view key, std::string_view& out) {
    // Only the first occurrence of the key counts, so a key word that appears earlier in the text
    // is read in its place.
    const std::size_t at = xml.find(key);
    if (at == std::string_view::npos) return false;
    const std::size_t quote = xml.find('"', at + key.size());
    if (quote == std::string_view::npos) return false;
    out = xml.substr(quote + 1);
    return true;
}

}  // namespace

CAssemblyMember::CAssemblyMember(std::string_view xml) {
    using namespace assembly_scan;
    // The text after the first '>' is the position, which ToXml writes between the tags. Without a
    // '>', every field stays 0.
    const std::size_t gt = xml.find('>');
    if (gt == std::string_view::npos) return;
    m_position = ReadDecimal(xml.substr(gt + 1));

    // Only the class id is cut at its closing quote before it is read; the other numbers are read
    // from text that runs on past their quotes.
    const std::optional<std::string_view> classId = [&]() -> std::optional<std::string_view> {
        std::string_view rest;
        if (!AfterKeyQuote(xml, "ClassId", rest)) return std::nullopt;
        const std::size_t close = rest.find('"');
        if (close == std::string_view::npos) return std::nullopt;
        return rest.substr(0, close);
    }();
    if (!classId) return;
    // The hex value is cut to 16 bits, as are the decimal ids and size below.
    m_classId = static_cast<std::uint16_t>(ReadHex(*classId));

    std::string_view rest;
    if (!AfterKeyQuote(xml, "InstanceId", rest)) return;
    m_instanceId = static_cast<std::uint16_t>(ReadDecimal(rest));
    if (!AfterKeyQuote(xml, "AttributeId", rest)) return;
    m_attributeId = static_cast<std::uint16_t>(ReadDecimal(rest));
    if (!AfterKeyQuote(xml, "SizeInBits", rest)) return;
    m_sizeInBits = static_cast<std::uint16_t>(ReadDecimal(rest));
}

CAssemblyMember::~CAssemblyMember() = default;

// Each setter stores its value without any check and always returns true.
bool CAssemblyMember::SetPosition(int position) {
    m_position = position;
    return true;
}
bool CAssemblyMember::SetSizeInBits(std::uint16_t bits) {
    m_sizeInBits = bits;
    return true;
}
bool CAssemblyMember::SetClassId(std::uint16_t id) {
    m_classId = id;
    return true;
}
bool CAssemblyMember::SetInstanceId(std::uint16_t id) {
    m_instanceId = id;
    return true;
}
bool CAssemblyMember::SetAttributeId(std::uint16_t id) {
    m_attributeId = id;
    return true;
}
bool CAssemblyMember::SetClassName(std::string name) {
    m_className = std::move(name);
    return true;
}
bool CAssemblyMember::SetAttributeName(std::string name) {
    m_attributeName = std::move(name);
    return true;
}
bool CAssemblyMember::SetTagName(std::string name) {
    m_tagName = std::move(name);
    return true;
}

std::string CAssemblyMember::ToXml() const {
    // The class id is written in hex with a 0x prefix and the rest in decimal, the forms the XML
    // constructor reads back.
    return TlvTalvaneString::Formatted(
               "<AssemblyMember ClassId=\"0x%X\" InstanceId=\"%d\" AttributeId=\"%d\" SizeInBits=\"%d\">%d</AssemblyMember>",
               static_cast<unsigned>(m_classId), static_cast<int>(m_instanceId), static_cast<int>(m_attributeId),
               static_cast<int>(m_sizeInBits), m_position)
        .str();
}
