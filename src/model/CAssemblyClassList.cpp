/*
 * Scans the class-list text with plain substring searches. LoadText walks each <class ...> tag
 * after the <classlist ...> opening tag and builds a CAssemblyClass from the tag's name and hex
 * id. It hands the next <attributes> body to ReadAttributes, which cuts it into <attribute ...>
 * elements; ReadAttribute turns each element into a CAssemblyAttribute or drops it. Load adds only
 * file reading and the failure message. Loaded classes are appended to m_classes, and the name
 * look-ups search that vector in order.
 */
#include "model/CAssemblyClassList.h"


#include "framework/text/AsciiCase.h"
#include "model/AssemblyTextScan.h"
#include "platform/RegularFile.h"

namespace {

using namespace assembly_scan;

constexpr std::string_view kAttributesOpen = "<attributes>";
constexpr std::string_view kAttributesClose = "</attributes>";
constexpr std::string_view kAttributeOpen = "<attribute";
constexpr std::string_view kAttributeClose = "</attribute>";

// Pairs a type word with its CAssemblyAttribute type code. The word must match the whole type
// value, ignoring case, so the order of the table does not matter.
struct TypeWord {
    std::string_view text;
    int type;
};
constexpr TypeWord kTypeWords[] = {
    {"BOOL", CAssemblyAttribute::kBool},   {"REAL", CAssemblyAttribute::kReal},   {"UDINT", CAssemblyAttribute::kUdint},
    {"USINT", CAssemblyAttribute::kUsint}, {"DINT", CAssemblyAttribute::kDint},   {"SINT", CAssemblyAttribute::kSint},
    {"UINT", CAssemblyAttribute::kUint},   {"INT", CAssemblyAttribute::kInt},     {"STRING", CAssemblyAttribute::kString},
    {"STRUCT OF", CAssemblyAttribute::kStructOf},
};

// One <attribute ...> ... element (up to its closing tag); null when it must be skipped.
std::unique_ptr<CAssemblyAttribute> ReadAttribute(std::string_view element, std::uint16_t classId) {
    const auto description = Between(element, "<description>", "</description>");
    if (!description || description->empty()) return nullptr;
    const auto name = KeyValue(element, "name");
    const auto id = KeyValue(element, "id");
    const auto access = KeyValue(element, "access");
    const auto typeText = KeyValue(element, "type");
    if (!name || !id || !access || !typeText) return nullptr;

    // -1 marks a type word missing from the table. Such a type is kept only when its text contains
    // DEPENDS, searched case-sensitively, and then becomes kDepends; any other unknown word drops
    // the attribute.
    int type = -1;
    for (const TypeWord& word : kTypeWords)
        if (AsciiEqualNoCase(*typeText, word.text)) {
            type = word.type;
            break;
        }
    int structBytes = 0;
    if (type == CAssemblyAttribute::kStructOf) {
        const auto layout = Between(element, "<struct>", "</struct>");
        if (!layout || layout->empty()) return nullptr;
        // The byte count is the n of TYPE[1..n], read after the first two dots. A layout with no
        // dots, or one whose n reads as 0, drops the attribute.
        const std::size_t dots = layout->find("..");
        if (dots == std::string_view::npos) return nullptr;
        structBytes = ReadDecimal(layout->substr(dots + 2));
        if (structBytes == 0) return nullptr;
    } else if (type < 0) {
        if (typeText->find("DEPENDS") == std::string_view::npos) return nullptr;
        type = CAssemblyAttribute::kDepends;
    }

    // The attribute id is read as decimal, unlike the hex class id, and is cut to 16 bits. An
    // access of "get" in any case gives 0; any other word gives 1.
    auto attribute = std::make_unique<CAssemblyAttribute>(
        classId, static_cast<std::uint16_t>(ReadDecimal(*id)), type, AsciiEqualNoCase(*access, "get") ? 0 : 1,
        std::string(*name), std::string(*description));
    // Only a STRUCT OF attribute is given a size here, taken from its layout.
    if (type == CAssemblyAttribute::kStructOf) attribute->SetSizeInBytes(structBytes);
    return attribute;
}

void ReadAttributes(std::string_view list, CAssemblyClass& cls) {
    std::size_t from = 0;
    while (true) {
        // Each element runs from "<attribute" up to, but not including, its "</attribute>". A
        // refused element is dropped, but the scan still moves past its closing tag. An element
        // with no closing tag ends the scan.
        const std::size_t start = list.find(kAttributeOpen, from);
        if (start == std::string_view::npos) return;
        const std::size_t end = list.find(kAttributeClose, start);
        if (end == std::string_view::npos) return;
        if (auto attribute = ReadAttribute(list.substr(start, end - start), cls.GetClassId()))
            cls.AddAttribute(std::move(attribute));
        from = end + kAttributeClose.size();
    }
}

}  // namespace

bool CAssemblyClassList::Load(const std::string& path, platform::UiHooks& ui) {
    std::string text;
    std::string reason;
    // A file that reads without error but is empty also fails, so nothing is appended.
    bool ok = platform::ReadRegularFile(path, text, reason, kMaxFileSize) && !text.empty();
    if (ok) ok = LoadText(text);
    if (!ok) ui.Warning(kLoadFailedMessage);
    return ok;
}

bool CAssemblyClassList::LoadText(std::string_view text) {
    // A zero byte ends the text, as it would end the scanned buffer.
    text = text.substr(0, text.find('\0'));
    const std::size_t listTag = text.find("<classlist");
    // Without a list tag the call returns false before anything is added to m_classes.
    if (listTag == std::string_view::npos) return false;
    const std::size_t listTagEnd = text.find('>', listTag);
    if (listTagEnd == std::string_view::npos) return false;

    std::vector<std::unique_ptr<CAssemblyClass>> read;
    std::size_t from = listTagEnd;
    while (true) {
        // The search starts after the list tag, so "<classlist" itself is not taken as a class. It
        // resumes right after each class tag, so the attribute body between two class tags is
        // searched for "<class" as well.
        const std::size_t start = text.find("<class", from);
        if (start == std::string_view::npos) break;
        const std::size_t end = text.find('>', start);
        if (end == std::string_view::npos) break;
        const std::string_view tag = text.substr(start, end - start + 1);
        from = end + 1;

        const auto name = KeyValue(tag, "name");
        const auto id = KeyValue(tag, "id");
        // A tag without a name or an id yields no class, and the <attributes> body that follows it
        // belongs to no class.
        if (!name || !id) continue;
        // The id is cut to 16 bits after reading.
        auto cls = std::make_unique<CAssemblyClass>(static_cast<std::uint16_t>(ReadHex(*id)), std::string(*name));
        // The search starts after the class tag. A missing <attributes>, or one with no
        // </attributes>, leaves the class with no attributes, but the class is still kept.
        const std::size_t listStart = text.find(kAttributesOpen, from);
        if (listStart != std::string_view::npos) {
            const std::size_t listFrom = listStart + kAttributesOpen.size();
            const std::size_t listEnd = text.find(kAttributesClose, listFrom);
            if (listEnd != std::string_view::npos) ReadAttributes(text.substr(listFrom, listEnd - listFrom), *cls);
        }
        read.push_back(std::move(cls));
    }
    // "Pad" (id 0) is added even when the list holds no class tag at all.
    read.push_back(std::make_unique<CAssemblyClass>(0, "Pad"));
    // Classes are appended, not replaced. After a second load the first copies still come first,
    // so GetClassName keeps returning their names.
    for (auto& cls : read) m_classes.push_back(std::move(cls));
    return true;
}

std::string CAssemblyClassList::GetClassName(std::uint16_t classId) const {
    for (const auto& cls : m_classes)
        if (cls->GetClassId() == classId) return cls->GetName();
    return {};
}

std::string CAssemblyClassList::GetAttributeName(std::uint16_t classId, std::uint16_t attributeId) const {
    std::string name;
    // There is no early exit. A later class with the id overwrites a name found in an earlier one,
    // while a class lacking the attribute leaves the name as it was.
    for (const auto& cls : m_classes)
        if (cls->GetClassId() == classId)
            if (const CAssemblyAttribute* attribute = cls->FindAttribute(attributeId)) name = attribute->GetName();
    return name;
}
