#pragma once
// The CIP classes and attributes an assembly member may name, read once at start-up from the
// program's "FormatMembers.xml", with the padding class "Pad" (id 0) last. The record reader
// asks it for the class and attribute names of each member.
//
// The file is hand-scanned, not parsed as XML: a <classlist ...> element holds <class id="hex"
// name="..."> tags, each followed by an <attributes> element of <attribute id="decimal"
// access="get|set" type="..." name="..."> elements that hold a non-empty <description> (and a
// <struct>TYPE[1..n]</struct> for type "STRUCT OF"). A key's value is taken from its first
// occurrence anywhere in the tag or element, so no key word may appear inside an earlier value;
// a class without an <attributes> element of its own takes the next one in the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CAssemblyClass.h"
#include "platform/UiHooks.h"

class CAssemblyClassList {
public:
    static constexpr const char* kFileName = "FormatMembers.xml";
    static constexpr const char* kLoadFailedMessage = "Initialization of class list failed.";
    // A larger file is refused, as the definition files are.
    static constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;

    CAssemblyClassList() = default;
    CAssemblyClassList(const CAssemblyClassList&) = delete;
    CAssemblyClassList& operator=(const CAssemblyClassList&) = delete;

    // Reads the file at that path and appends its classes and then "Pad". A file that cannot
    // be read whole (an empty or an oversized one included) or holds no <classlist ...> element
    // fails: the user is told "Initialization of class list failed." and nothing is added.
    bool Load(const std::string& path, platform::UiHooks& ui);
    // The scan of the file's text, without the message.
    bool LoadText(std::string_view text);

    // The name of the first class with that id; empty when none.
    std::string GetClassName(std::uint16_t classId) const;
    // For every class with that id the name of its first attribute with that id, the last such
    // class winning; empty when none.
    std::string GetAttributeName(std::uint16_t classId, std::uint16_t attributeId) const;
    // Deletes every class.
    void DeleteAll() { m_classes.clear(); }

    const std::vector<std::unique_ptr<CAssemblyClass>>& GetClasses() const noexcept { return m_classes; }

private:
    std::vector<std::unique_ptr<CAssemblyClass>> m_classes;
};
