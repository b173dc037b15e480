#pragma once
// The event/reaction records of the tag database file, written after the unit's memory-map tags:
// "EVENTREACTIONGROUP" (one per group of the unit, in list order), then "EVENTREACTION" (one per
// event/reaction of the unit, in list order). Files without them read as before.
//
// An event/reaction names the items its event watches and its reaction acts on by name. Those
// may be items of later units or later event/reactions, so the names are resolved after the
// last line (StoreEventReactions), each under the filter its definition's item mask gives. The
// groups and event/reactions are stored only then too: their names must be no other item's, and
// the items of every kind are known only at the end, whatever the order of the lines.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadEventReactionGroupRecord(TagReadContext& context);
TagOutcome ReadEventReactionRecord(TagReadContext& context);
// After the last line: the groups, then the event/reactions read, as the writer writes them (one
// whose name another item has is refused); the item names of the event/reactions stored, then
// the references that the editors add for a new group or event/reaction.
void StoreEventReactions(TagReadContext& context);

// The unit's groups, then its event/reactions.
void WriteEventReactionRecords(TagWriteContext& context, const TlvIoUnit& unit);
