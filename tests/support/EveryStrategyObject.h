/*
 * Fills an archive object array with one object of each controller-strategy class included here,
 * the four variables named and several objects given values, so that round trips and fuzz seeds
 * cover each of these classes. Named sets an object's name inside the Add call.
 * AddEveryStrategyObject moves each object into the array, which then holds it.
 */
#pragma once
// One object of every controller-strategy class a clipboard bundle may carry, with values set,
// for archive round trips and the bundle fuzz target's seeds.

#include <memory>

#include "framework/archive/TlvObjectArray.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvNumericLiteral.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinBaseGraphic.h"
#include "framework/strategy/TlvSelkinDefaults.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringLiteral.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "framework/strategy/TlvSubOperandDescription.h"
#include "framework/strategy/TlvSubroutineInfo.h"
#include "framework/strategy/TlvWatchItem.h"
#include "framework/strategy/TlvXrefDatum.h"

namespace testsupport {

// Sets the name and hands back the same pointer, so a named object can be built and added in one
// expression; item must not be null.
template <typename T>
std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name) {
    item->SetName(name);
    return item;
}

// Appends in a fixed order, so two calls give arrays of the same layout. Only the four variables
// get names; the other objects keep what their constructors and the setters below give them.
inline void AddEveryStrategyObject(TlvObjectArray& all) {
    all.Add(Named(std::make_unique<TlvFloatVariable>(1.5f), "f"));
    all.Add(Named(std::make_unique<TlvIntegerVariable>(2), "i"));
    all.Add(Named(std::make_unique<TlvStringVariable>(TlvPavexString("abc", 3), 8), "s"));
    all.Add(Named(std::make_unique<TlvPointerVariable>(4, 0, -1, TlvTypeMask(0, 0, 0, 0x80000008u, 0)), "p"));
    auto table = std::make_unique<TlvStringTable>();
    table->SetWidth(4);
    table->SetValue(TlvPavexString("ab", 2));
    all.Add(std::move(table));
    all.Add(std::make_unique<TlvSelkinTable>());
    all.Add(std::make_unique<TlvNumericLiteral>());
    auto literal = std::make_unique<TlvStringLiteral>();
    literal->SetValue(TlvPavexString("lit", 3));
    all.Add(std::move(literal));
    auto sub = std::make_unique<TlvSubroutineInfo>();
    // A plain and a sub operand description, so that the subroutine's operand list carries both
    // kinds through the archive.
    sub->GetOperands().AddTail(std::make_unique<TlvOperandDescription>());
    sub->GetOperands().AddTail(std::make_unique<TlvSubOperandDescription>());
    all.Add(std::move(sub));
    auto watch = std::make_unique<TlvWatchItem>();
    watch->GetTexts() = {"x", "y"};
    all.Add(std::move(watch));
    all.Add(std::make_unique<TlvXrefDatum>());
    all.Add(std::make_unique<TlvSelkinBaseGraphic>(1, 2, 3, 4));
    all.Add(std::make_unique<TlvGrid>());
    all.Add(std::make_unique<TlvSelkinDefaults>());
}

}  // namespace testsupport
