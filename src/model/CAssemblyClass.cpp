/*
 * Linear search of a class's attributes by id that skips empty entries and returns the first
 * match.
 */
#include "model/CAssemblyClass.h"

CAssemblyClass::~CAssemblyClass() = default;

const CAssemblyAttribute* CAssemblyClass::FindAttribute(std::uint16_t attributeId) const {
    for (const auto& attribute : m_attributes)
        if (attribute && attribute->GetAttributeId() == attributeId) return attribute.get();
    return nullptr;
}
