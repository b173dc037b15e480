/*
 * Field readers for module records: the unit key as a type mask, the channel count, and a name cut
 * at its first colon.
 */
#include "definitions/TlvIoModuleDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvIoModuleDefinition, TlvDefinition, 1)

bool TlvIoModuleDefinition::ReadUnitKey(TlvRecordFields& fields, TlvTypeMask& mask) {
    std::uint64_t key = 0;
    if (!fields.Hex(key)) return false;
    mask = UnitMaskFromKey(key);
    return true;
}

bool TlvIoModuleDefinition::ReadChannelCountField(TlvRecordFields& fields) {
    std::int32_t count = 0;
    if (!fields.Decimal(count)) return false;
    // Only the low 8 bits are kept: a count of 260 becomes 4, and -1 becomes 255.
    SetChannelCount(static_cast<std::uint8_t>(count));
    return true;
}

TlvTalvaneString TlvIoModuleDefinition::GetShortName() const {
    const TlvTalvaneString& name = GetName();
    const int colon = name.Find(':');
    if (colon < 0) return name;
    TlvTalvaneString shortName = name.Left(colon);
    // For example, "DI16 : input" becomes "DI16"; a name with no colon is returned whole.
    shortName.TrimRight(" ");
    return shortName;
}
