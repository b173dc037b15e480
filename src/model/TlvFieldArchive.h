#pragma once
// One Serialize body for both directions: each field is written when storing and read when
// loading, and Since(n) tells whether the stored schema has the group of fields that schema n
// added (always true when storing, which writes every group). Booleans travel as 32-bit
// values, floats as their 32-bit pattern. Loading reads straight into the fields; a failed
// read fails the whole archive, whose objects are then thrown away.

#include <bit>
#include <climits>
#include <cstdint>

#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvTypeMask.h"

class TlvFieldArchive {
public:
    // Takes the stored schema of the object being loaded; create one per class part, first.
    explicit TlvFieldArchive(TlvArchive& ar)
        : m_ar(ar), m_schema(ar.IsStoring() ? INT_MAX : ar.Reader().GetObjectSchema()) {}

    bool IsStoring() const noexcept { return m_ar.IsStoring(); }
    bool IsLoading() const noexcept { return !m_ar.IsStoring(); }
    // The stored schema when loading.
    int Schema() const noexcept { return m_schema; }
    bool Since(int schema) const noexcept { return m_schema >= schema; }
    bool IsOk() { return IsStoring() ? m_ar.Writer().IsOk() : m_ar.Reader().IsOk(); }
    TlvArchive& Archive() noexcept { return m_ar; }

    TlvFieldArchive& Byte(std::uint8_t& v) {
        if (IsStoring()) m_ar.Writer().WriteByte(v); else v = m_ar.Reader().ReadByte();
        return *this;
    }
    TlvFieldArchive& Word(std::uint16_t& v) {
        if (IsStoring()) m_ar.Writer().WriteWord(v); else v = m_ar.Reader().ReadWord();
        return *this;
    }
    TlvFieldArchive& Dword(std::uint32_t& v) {
        if (IsStoring()) m_ar.Writer().WriteDword(v); else v = m_ar.Reader().ReadDword();
        return *this;
    }
    TlvFieldArchive& Int32(std::int32_t& v) {
        if (IsStoring()) m_ar.Writer().WriteInt32(v); else v = m_ar.Reader().ReadInt32();
        return *this;
    }
    TlvFieldArchive& Qword(std::uint64_t& v) {
        if (IsStoring()) m_ar.Writer().WriteQword(v); else v = m_ar.Reader().ReadQword();
        return *this;
    }
    TlvFieldArchive& Bool(bool& v) {
        std::int32_t i = v ? 1 : 0;
        Int32(i);
        if (IsLoading()) v = i != 0;
        return *this;
    }
    TlvFieldArchive& Float(float& v) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        Dword(bits);
        if (IsLoading()) v = std::bit_cast<float>(bits);
        return *this;
    }
    TlvFieldArchive& String(TlvTalvaneString& v) {
        if (IsStoring()) m_ar.Writer().WriteString(v); else v = m_ar.Reader().ReadString();
        return *this;
    }
    // A type mask as a member: its class record, then its words.
    TlvFieldArchive& Mask(TlvTypeMask& v) {
        if (IsStoring()) v.StoreWithClass(m_ar.Writer()); else v.LoadWithClass(m_ar.Reader());
        return *this;
    }

private:
    TlvArchive& m_ar;
    int m_schema;
};
