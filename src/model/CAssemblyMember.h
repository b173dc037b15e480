#pragma once
// One member of an assembly image: the CIP attribute it names (class, instance and attribute
// id; class id 0 is padding), the bits it occupies and its position in the image, with the
// class and attribute names from the class list and a text of its own.

#include <cstdint>
#include <string>
#include <string_view>

class CAssemblyMember {
public:
    // The tag database reader's form.
    CAssemblyMember(int position, std::uint16_t classId, std::string className, std::uint16_t instanceId,
                    std::uint16_t attributeId, std::string attributeName, std::uint16_t sizeInBits,
                    std::string tagName = {});
    CAssemblyMember(int position, std::uint16_t classId, std::uint16_t sizeInBits);
    // From the text ToXml writes. The pieces are read in order (position, class id, instance
    // id, attribute id, size) and reading stops at the first that is missing; what was not read
    // is 0. The texts stay empty.
    explicit CAssemblyMember(std::string_view xml);
    virtual ~CAssemblyMember();

    int GetPosition() const noexcept { return m_position; }
    std::uint16_t GetSizeInBits() const noexcept { return m_sizeInBits; }
    std::uint16_t GetClassId() const noexcept { return m_classId; }
    std::uint16_t GetInstanceId() const noexcept { return m_instanceId; }
    std::uint16_t GetAttributeId() const noexcept { return m_attributeId; }
    std::string GetClassName() const { return m_className; }
    std::string GetAttributeName() const { return m_attributeName; }
    std::string GetTagName() const { return m_tagName; }

    bool SetPosition(int position);
    bool SetSizeInBits(std::uint16_t bits);
    bool SetClassId(std::uint16_t id);
    bool SetInstanceId(std::uint16_t id);
    bool SetAttributeId(std::uint16_t id);
    bool SetClassName(std::string name);
    bool SetAttributeName(std::string name);
    bool SetTagName(std::string name);

    // <AssemblyMember ClassId="0x%X" InstanceId="%d" AttributeId="%d" SizeInBits="%d">position</AssemblyMember>
    std::string ToXml() const;

private:
    int m_position = 0;
    std::uint16_t m_sizeInBits = 0;
    std::uint16_t m_classId = 0;
    std::uint16_t m_instanceId = 0;
    std::uint16_t m_attributeId = 0;
    std::string m_className;
    std::string m_attributeName;
    std::string m_tagName;
};
