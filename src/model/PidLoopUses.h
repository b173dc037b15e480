#pragma once
// What PID loops use, for the commands that delete or retype an item: a loop names the analog
// points it reads, the point it drives and the loops whose output it reads by their ids, and
// the tag database file writes those ids as names. Such an item is held while a loop uses it:
// it is not deleted, an output keeps its direction and a time-proportional output its feature.
// Deleting a whole unit takes its loops along and is not held.

#include <memory>
#include <string>

class CIoUnitData;
class TlvPidLoop;
class TlvSelkinItem;
class TlvTypeMask;

// The name of the first PID loop that reads the point or drives it; empty when none does.
std::string PidLoopUsingPoint(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind);
// The name of the first PID loop that drives the point as its output; empty when none does.
std::string PidLoopDrivingPoint(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind);
// The name of the first other PID loop that reads the loop's output; empty when none does.
std::string PidLoopUsingLoop(CIoUnitData& data, int loopId);

// The refusals, naming the loop that holds the item.
std::string PointHeldByPidLoopText(const std::string& loopName);
std::string LoopHeldByPidLoopText(const std::string& loopName);
std::string OutputDirectionHeldText(const std::string& loopName);
std::string OutputFeatureHeldText(const std::string& loopName);

// The refusal when something holds the loop (another loop reads its output, an event/reaction
// counts its use); empty when it may go.
std::string PidLoopDeletionRefusal(CIoUnitData& data, const TlvPidLoop& loop);
// Removes the loop from the data set and drops its unit's count of it; the removed loop, null
// when it was not there. The caller deletes its tree node.
std::unique_ptr<TlvSelkinItem> RemovePidLoop(CIoUnitData& data, int loopId);
