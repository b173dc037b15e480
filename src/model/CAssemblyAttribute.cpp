/*
 * Stores an attribute's fields and derives its starting bit size from the data type through
 * SizeOfType; SetSizeInBytes can later replace that size, for a structure that gives its own
 * length.
 */
#include "model/CAssemblyAttribute.h"

CAssemblyAttribute::CAssemblyAttribute(std::uint16_t classId, std::uint16_t attributeId, int dataType, int access,
                                       std::string name, std::string description)
    : m_classId(classId),
      m_attributeId(attributeId),
      m_dataType(dataType),
      m_access(access),
      m_name(std::move(name)),
      m_description(std::move(description)),
      m_sizeInBits(SizeOfType(dataType)) {}

CAssemblyAttribute::~CAssemblyAttribute() = default;

std::uint16_t CAssemblyAttribute::SizeOfType(int dataType) {
    switch (dataType) {
    case kDepends: return 32;
    case kBool: return 1;
    case kSint:
    case kUsint: return 8;
    case kInt:
    case kUint: return 16;
    case kDint:
    case kUdint:
    case kReal: return 32;
    case kString:
    case kStructOf: return 1040;
    default: return 0;
    }
}

bool CAssemblyAttribute::SetSizeInBytes(int bytes) {
    // 128 bytes give 1024 bits; 0 or 129 are refused and the size stays as it was.
    if (bytes < 1 || bytes > kMaxStructBytes) return false;
    m_sizeInBits = static_cast<std::uint16_t>(bytes * 8);
    return true;
}
