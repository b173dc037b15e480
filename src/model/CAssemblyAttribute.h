#pragma once
// One CIP attribute of a class of the assembly class list: its id, data type, access and names.
// The bits it occupies follow from the data type; a structure may give its own length.

#include <cstdint>
#include <string>

class CAssemblyAttribute {
public:
    // Data types.
    enum DataType {
        kDepends = 0,
        kBool = 1,
        kSint = 2,
        kUsint = 3,
        kInt = 4,
        kUint = 5,
        kDint = 6,
        kUdint = 7,
        kReal = 8,
        kString = 9,
        kStructOf = 10,
    };
    static constexpr int kMaxStructBytes = 128;

    CAssemblyAttribute(std::uint16_t classId, std::uint16_t attributeId, int dataType, int access, std::string name,
                       std::string description);
    virtual ~CAssemblyAttribute();

    // 0 -> 32, BOOL 1, SINT/USINT 8, INT/UINT 16, DINT/UDINT/REAL 32, STRING/STRUCT OF 1040;
    // any other type 0.
    static std::uint16_t SizeOfType(int dataType);

    // 1..128 bytes set the size to bytes x 8 (true); anything else keeps it (false).
    bool SetSizeInBytes(int bytes);

    std::uint16_t GetClassId() const noexcept { return m_classId; }
    std::uint16_t GetAttributeId() const noexcept { return m_attributeId; }
    int GetDataType() const noexcept { return m_dataType; }
    int GetAccess() const noexcept { return m_access; }   // 0 "get", 1 anything else
    const std::string& GetName() const noexcept { return m_name; }
    const std::string& GetDescription() const noexcept { return m_description; }
    std::uint16_t GetSizeInBits() const noexcept { return m_sizeInBits; }

private:
    std::uint16_t m_classId;
    std::uint16_t m_attributeId;
    int m_dataType;
    int m_access;
    std::string m_name;
    std::string m_description;
    std::uint16_t m_sizeInBits;
};
