#pragma once
// The archivable classes of a control strategy that an I/O unit clipboard bundle may carry
// (variables, tables, literals, subroutine descriptions with their operands, watch items,
// cross-reference entries, flowchart graphics and display defaults, and the counted string
// they hold). TlvCopyPasteItems::BundleClasses adds them to the framework's own.

#include "framework/archive/TlvClassRegistry.h"

TlvClassRegistry& RegisterStrategyClasses(TlvClassRegistry& registry);
