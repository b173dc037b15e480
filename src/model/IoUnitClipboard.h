#pragma once
// The I/O unit's clipboard copy and the reading of such a copy. The copy is a
// TlvCopyPasteItems bundle: a mode-2 list set with the unit, its configured points, its PID
// loops and the points (and units) those use, and an object array with the unit's memory-map
// tags. Clipboard data may come from any program, so reading goes through the archive's
// checked reader with the model's classes only.

#include <cstdint>
#include <memory>
#include <span>

#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItem.h"

class CIoUnitData;
class CVNXStorage;
class TlvIoUnit;
struct TlvAppContext;

// Puts the object into the set's list for its kind, then the items it depends on (copies from
// the data set): a pointer variable's target; a point's unit; a PID loop's unit and the points
// of its point sources (input, setpoint, output); a group's unit; an event/reaction's unit and
// the items of its event and reaction. True when the object went into the set (object is then
// empty); false when the set has no list for its kind or its list holds the id already (the
// caller keeps the object).
bool CollectForClipboard(std::unique_ptr<TlvSelkinItem>& object, TlvItemListsManager& set, const CIoUnitData& data);

// The bundle of a unit (see TlvIoUnit::CopyToClipboard): the stored unit, the points of its
// point table, every PID loop of the unit and, from the store (may be null), the unit's
// memory-map tags in store order and, among the unit objects, its device connection.
std::unique_ptr<TlvCopyPasteItems> CollectIoUnitBundle(const TlvIoUnit& unit, CIoUnitData& data,
                                                       const CVNXStorage* store);

// Reads clipboard bytes of the unit's format into a new bundle with the classes a bundle may
// carry (ModelBundleClasses); the objects get the context (whose definitions bound the counts
// of a unit by its type). Null, with nothing built, when the bytes are not a whole bundle.
std::unique_ptr<TlvCopyPasteItems> ReadIoUnitClipboardBundle(std::span<const std::uint8_t> bytes,
                                                             const TlvAppContext* context);
