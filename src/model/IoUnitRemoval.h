#pragma once
// Removing an I/O unit from the open tag database with everything that belongs to it, so that
// nothing of the unit is left to be written to the file or shown again.

#include <memory>

class CVNXStorage;
class TlvIoUnit;

// Removes the unit with that id from the data set, then its points (those its point table
// names and any other point that names the unit), PID loops, event/reactions and
// event/reaction groups, and from the store its memory-map tags, further addresses, every
// feature object and the device connection named like it. 1 with the unit handed to removed (when given); 0 when no unit has the id
// (nothing is changed).
int RemoveIoUnitWithDependents(CVNXStorage& store, int unitId, std::unique_ptr<TlvIoUnit>* removed = nullptr);
