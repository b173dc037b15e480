#pragma once
// One CIP class of the assembly class list: its id, name and attributes in file order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CAssemblyAttribute.h"

class CAssemblyClass {
public:
    CAssemblyClass(std::uint16_t classId, std::string name) : m_classId(classId), m_name(std::move(name)) {}
    CAssemblyClass(const CAssemblyClass&) = delete;
    CAssemblyClass& operator=(const CAssemblyClass&) = delete;
    virtual ~CAssemblyClass();

    std::uint16_t GetClassId() const noexcept { return m_classId; }
    const std::string& GetName() const noexcept { return m_name; }
    const std::vector<std::unique_ptr<CAssemblyAttribute>>& GetAttributes() const noexcept { return m_attributes; }
    void AddAttribute(std::unique_ptr<CAssemblyAttribute> attribute) { m_attributes.push_back(std::move(attribute)); }
    // The first attribute with that id, or null.
    const CAssemblyAttribute* FindAttribute(std::uint16_t attributeId) const;

private:
    std::uint16_t m_classId;
    std::string m_name;
    std::vector<std::unique_ptr<CAssemblyAttribute>> m_attributes;
};
