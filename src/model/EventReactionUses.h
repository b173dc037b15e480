#pragma once
// What event/reactions use, for the commands that retype or move an item: an event/reaction
// names the item its event watches and the item its reaction acts on by id (the tag database
// file writes them as names), and an event or reaction on point masks names the points of its
// unit's first 16 positions by their place. An item keeps a kind the event/reaction's
// definition takes while the event/reaction names it, and a point the masks name keeps its
// place. Deleting such an item is held by its reference count.

#include <string>

class CIoUnitData;
class TlvTypeMask;

// The name of the first event/reaction whose event or reaction names the item (id in the list
// the filter picks) and whose definition would not take it as an item of kind newKind; empty
// when none.
std::string EventReactionRefusingKind(CIoUnitData& data, int itemId, const TlvTypeMask& list,
                                      const TlvTypeMask& newKind);
// The name of the first event/reaction of the unit whose point masks name the position; empty
// when none does.
std::string EventReactionMaskingPosition(CIoUnitData& data, int ioUnitId, int index);

// The refusals, naming the event/reaction that holds the point.
std::string KindHeldByEventReactionText(const std::string& eventReactionName);
std::string PositionHeldByEventReactionText(const std::string& eventReactionName);
