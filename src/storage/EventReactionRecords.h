#pragma once
// The event/reaction records of the tag database file, written after the unit's memory-map tags:
// "EVENTREACTIONGROUP" (one per group of the unit, in list order), then "EVENTREACTION" (one per
// event/reaction of the unit, in list order). Files without them read as before.
//
// An event/reaction names the items its event watches and its reaction acts on by name. Those
// may be items of later units or later event/reactions, so the names are resolved after the
// last line (ResolveEventReactionItems), each under the filter its definition's item mask gives.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadEventReactionGroupRecord(TagReadContext& context);
TagOutcome ReadEventReactionRecord(TagReadContext& context);
// After the last line: the item names of every event/reaction read, then the references that
// the editor adds for a new event/reaction.
void ResolveEventReactionItems(TagReadContext& context);

// The unit's groups, then its event/reactions.
void WriteEventReactionRecords(TagWriteContext& context, const TlvIoUnit& unit);
