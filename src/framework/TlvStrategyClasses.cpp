/*
 * Fills a class registry with the strategy classes, so that an archive reader can look each one up
 * by the name in a class record and create it. A record that names a class not registered here
 * fails the read as an unknown class. Each Register call returns a registry reference, which lets
 * the calls chain. The function hands that reference back to the caller for further registrations.
 */
#include "framework/TlvStrategyClasses.h"

#include "framework/TlvExternalDefInfo.h"
#include "framework/TlvFloatVariable.h"
#include "framework/TlvGrid.h"
#include "framework/TlvIntegerVariable.h"
#include "framework/TlvNumericLiteral.h"
#include "framework/TlvOperandDescription.h"
#include "framework/TlvPavexString.h"
#include "framework/TlvPointerVariable.h"
#include "framework/TlvSelkinBaseGraphic.h"
#include "framework/TlvSelkinDefaults.h"
#include "framework/TlvSelkinTable.h"
#include "framework/TlvStringLiteral.h"
#include "framework/TlvStringTable.h"
#include "framework/TlvStringVariable.h"
#include "framework/TlvSubroutineInfo.h"
#include "framework/TlvWatchItem.h"
#include "framework/TlvXrefDatum.h"

TlvClassRegistry& RegisterStrategyClasses(TlvClassRegistry& registry) {
    return registry.Register(TlvPavexString::StaticClass())
        .Register(TlvSelkinVariable::StaticClass())
        .Register(TlvFloatVariable::StaticClass())
        .Register(TlvIntegerVariable::StaticClass())
        .Register(TlvStringVariable::StaticClass())
        .Register(TlvPointerVariable::StaticClass())
        .Register(TlvSelkinTable::StaticClass())
        .Register(TlvStringTable::StaticClass())
        .Register(TlvNumericLiteral::StaticClass())
        .Register(TlvStringLiteral::StaticClass())
        .Register(TlvExternalDefInfo::StaticClass())
        .Register(TlvSubroutineInfo::StaticClass())
        .Register(TlvOperandDescription::StaticClass())
        .Register(TlvSubOperandDescription::StaticClass())
        .Register(TlvWatchItem::StaticClass())
        .Register(TlvXrefDatum::StaticClass())
        .Register(TlvSelkinBaseGraphic::StaticClass())
        .Register(TlvGrid::StaticClass())
        .Register(TlvSelkinDefaults::StaticClass());
}
