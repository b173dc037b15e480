/*
 * Implements the setters that check or combine their input, and the archive form of a tag, schema
 * 1. Serialize writes the fields in one fixed order. A read fills a fresh tag through the setters
 * and copies it over this one only when the reader reports no error.
 */
#include "model/TlvMemMapTag.h"

#include <bit>

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvMemMapTag, TlvPersistent, 1)

TlvMemMapTag::~TlvMemMapTag() = default;

void TlvMemMapTag::SetInt64Value(std::uint32_t low, std::uint32_t high) noexcept {
    // The high word goes into bits 32 to 63. High 1 and low 2 give 0x100000002; high 0xFFFFFFFF
    // gives a negative value.
    m_int64Value = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

bool TlvMemMapTag::SetValueType(int type) noexcept {
    const bool ok = IsValueType(type);
    m_valueType = ok ? type : kNotSet;
    return ok;
}

bool TlvMemMapTag::SetDisplayFormat(int format) noexcept {
    const bool ok = format == kDecimal || format == kHexadecimal;
    m_displayFormat = ok ? format : kFormatNotSet;
    return ok;
}

void TlvMemMapTag::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        const auto wide = static_cast<std::uint64_t>(m_int64Value);
        w.WriteDword(std::bit_cast<std::uint32_t>(m_floatValue));
        w.WriteInt32(m_ioUnitId);
        w.WriteDword(static_cast<std::uint32_t>(wide >> 32));
        w.WriteDword(static_cast<std::uint32_t>(wide));
        w.WriteInt32(m_intValue);
        w.WriteDword(m_address);
        w.WriteInt32(m_valueType);
        w.WriteInt32(m_displayFormat);
        w.WriteString(m_description);
        w.WriteString(m_stringValue);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    TlvMemMapTag read;
    read.m_floatValue = std::bit_cast<float>(r.ReadDword());
    read.SetIoUnitId(r.ReadInt32());
    const std::uint32_t high = r.ReadDword();
    // The words are read as high then low, and passed to SetInt64Value in its low-first order.
    const std::uint32_t low = r.ReadDword();
    read.SetInt64Value(low, high);
    read.m_intValue = r.ReadInt32();
    read.m_address = r.ReadDword();
    read.SetValueType(r.ReadInt32());
    read.SetDisplayFormat(r.ReadInt32());
    read.m_description = r.ReadString();
    read.m_stringValue = r.ReadString();
    if (r.IsOk()) *this = std::move(read);
}
