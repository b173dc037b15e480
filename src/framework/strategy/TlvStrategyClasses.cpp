/*
 * Adds the control strategy's archivable classes to the given registry in one chained call. Each
 * Register call returns a registry reference, which lets the next call chain on it, and the
 * reference from the last call is returned to the caller so it can keep chaining.
 */
#include "framework/strategy/TlvStrategyClasses.h"

#include "framework/strategy/TlvExternalDefInfo.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvNumericLiteral.h"
#include "framework/strategy/TlvSubOperandDescription.h"
#include "framework/text/TlvPavexString.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinBaseGraphic.h"
#include "framework/strategy/TlvSelkinDefaults.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringLiteral.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "framework/strategy/TlvSubroutineInfo.h"
#include "framework/strategy/TlvWatchItem.h"
#include "framework/strategy/TlvXrefDatum.h"

TlvClassRegistry& RegisterStrategyClasses(TlvClassRegistry& registry) {
    // TlvPavexString and TlvOperandDescription are registered as well as the classes that use
    // them, because TlvStringLiteral, TlvStringVariable and TlvSubOperandDescription write these
    // classes' records ahead of their own data when archiving.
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
