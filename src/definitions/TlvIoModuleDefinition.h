#pragma once
// The common part of the module definitions: the unit types that accept the module and the
// number of channels a module of this kind has. No file holds plain module definitions.

#include <cstdint>

#include "definitions/TlvDefinition.h"
#include "framework/objects/TlvTypeMask.h"

class TlvIoModuleDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvIoModuleDefinition)

public:
    TlvIoModuleDefinition() = default;

    // The type mask: for digital modules the unit types that accept the module (the 64-bit
    // unit key in words 2 and 4); empty for analog modules, which keep their own.
    const TlvTypeMask& GetTypeMask() const noexcept { return m_typeMask; }
    void SetTypeMask(const TlvTypeMask& mask) noexcept { m_typeMask = mask; }
    std::uint8_t GetChannelCount() const noexcept { return m_channelCount; }
    void SetChannelCount(std::uint8_t count) noexcept { m_channelCount = count; }
    std::int32_t GetReserved() const noexcept { return m_reserved; }

    // The name up to its first colon without trailing blanks; the whole name without a colon.
    TlvTalvaneString GetShortName() const;

    // A 64-bit unit key as a type mask: low half in word 2, high half in word 4.
    static TlvTypeMask UnitMaskFromKey(std::uint64_t key) noexcept {
        return TlvTypeMask(0, 0, static_cast<std::uint32_t>(key), 0, static_cast<std::uint32_t>(key >> 32));
    }

protected:
    // The unit key field (64-bit hex) as UnitMaskFromKey makes it into a mask.
    static bool ReadUnitKey(TlvRecordFields& fields, TlvTypeMask& mask);
    // The channel count field (decimal, its low 8 bits).
    bool ReadChannelCountField(TlvRecordFields& fields);

private:
    std::int32_t m_reserved = 0;
    TlvTypeMask m_typeMask;
    std::uint8_t m_channelCount = 0;
};
