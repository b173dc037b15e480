#include "definitions/TlvIoModuleDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvIoModuleDefinition, TlvDefinition, 1)

TlvTalvaneString TlvIoModuleDefinition::GetShortName() const {
    const TlvTalvaneString& name = GetName();
    const int colon = name.Find(':');
    if (colon < 0) return name;
    TlvTalvaneString shortName = name.Left(colon);
    shortName.TrimRight(" ");
    return shortName;
}
