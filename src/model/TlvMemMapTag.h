#pragma once
// A user value for one device memory-map address of an I/O unit: the address, the kind of value
// (1 float, 2 4-byte integer, 3 8-byte integer, 4 string; 0 not set), the value, how an integer
// is shown (1 decimal, 2 hexadecimal; 0 not set) and a description. Only the value field that
// matches the kind has a meaning; the others keep what was last stored in them. A tag has no
// name; it belongs to the unit whose id it carries. Travels in the unit's clipboard copy.

#include <cstdint>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

class TlvMemMapTag : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvMemMapTag)

public:
    enum ValueType { kNotSet = 0, kFloat = 1, kInt32 = 2, kInt64 = 3, kString = 4 };
    enum DisplayFormat { kFormatNotSet = 0, kDecimal = 1, kHexadecimal = 2 };

    TlvMemMapTag() = default;
    TlvMemMapTag(const TlvMemMapTag&) = default;
    TlvMemMapTag& operator=(const TlvMemMapTag&) = default;
    ~TlvMemMapTag() override;

    float GetFloatValue() const noexcept { return m_floatValue; }
    int GetIoUnitId() const noexcept { return m_ioUnitId; }
    std::int64_t GetInt64Value() const noexcept { return m_int64Value; }
    std::int32_t GetIntValue() const noexcept { return m_intValue; }
    std::uint32_t GetAddress() const noexcept { return m_address; }
    int GetValueType() const noexcept { return m_valueType; }
    int GetDisplayFormat() const noexcept { return m_displayFormat; }
    TlvTalvaneString GetDescription() const { return m_description; }
    TlvTalvaneString GetStringValue() const { return m_stringValue; }

    void SetFloatValue(float value) noexcept { m_floatValue = value; }
    void SetIntValue(std::int32_t value) noexcept { m_intValue = value; }
    void SetAddress(std::uint32_t address) noexcept { m_address = address; }
    void SetInt64Value(std::uint32_t low, std::uint32_t high) noexcept;
    // A value below -1 is stored as -1.
    void SetIoUnitId(int id) noexcept { m_ioUnitId = id < -1 ? -1 : id; }
    // One of the four kinds of value (1 to 4): what a tag needs to be saved.
    static constexpr bool IsValueType(int type) noexcept { return type >= kFloat && type <= kString; }
    // 1 to 4 are stored (true); anything else stores 0 (false).
    bool SetValueType(int type) noexcept;
    // 1 or 2 are stored (true); anything else stores 0 (false).
    bool SetDisplayFormat(int format) noexcept;
    void SetDescription(TlvTalvaneString text) { m_description = std::move(text); }
    void SetStringValue(TlvTalvaneString text) { m_stringValue = std::move(text); }

    // Schema 1: float value, unit id, the 64-bit value high word first, the 32-bit value,
    // address, value type, display format, description, string value. Read values pass the
    // setters' rules (the clipboard is outside input); a read that fails part-way changes nothing.
    void Serialize(TlvArchive& ar) override;

private:
    float m_floatValue = 0.0f;
    std::int32_t m_ioUnitId = -1;
    std::int64_t m_int64Value = 0;
    std::int32_t m_intValue = 0;
    std::uint32_t m_address = 0;
    std::int32_t m_valueType = kNotSet;
    std::int32_t m_displayFormat = kFormatNotSet;
    TlvTalvaneString m_description;
    TlvTalvaneString m_stringValue;
};
