/*
 * Answers which PID loop, if any, holds an I/O point or another loop, and builds the refusal texts
 * that name that loop. Each query walks the data set's PID loops through FirstItemWhere with a
 * predicate over the loop's read and drive links, and passes back the string it yields, empty when
 * no loop matches. PidLoopDeletionRefusal joins the loop-on-loop query with the loop's own
 * reference count. RemovePidLoop takes a loop out of the data set and writes its unit back with
 * one reference dropped.
 */
#include "model/PidLoopUses.h"

#include <functional>

#include "model/CIoUnitData.h"
#include "model/FirstItemWhere.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

std::string PidLoopUsingPoint(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind) {
    return FirstItemWhere<TlvPidLoop>(data, TlvModelMasks::kPidLoops, [&](const TlvPidLoop& loop) {
        // Reading or driving the point both count as use, so deletion is held either way;
        // PidLoopDrivingPoint below keeps only the drive test.
        return loop.ReadsPoint(pointId, pointKind) || loop.DrivesPoint(pointId, pointKind);
    });
}

std::string PidLoopDrivingPoint(CIoUnitData& data, int pointId, const TlvTypeMask& pointKind) {
    return FirstItemWhere<TlvPidLoop>(data, TlvModelMasks::kPidLoops, [&](const TlvPidLoop& loop) {
        return loop.DrivesPoint(pointId, pointKind);
    });
}

std::string PidLoopUsingLoop(CIoUnitData& data, int loopId) {
    return FirstItemWhere<TlvPidLoop>(data, TlvModelMasks::kPidLoops, [&](const TlvPidLoop& loop) {
        // The loop's own id is skipped, so a loop that reads its own output does not hold itself.
        return loop.GetId() != loopId && loop.ReadsLoop(loopId);
    });
}

std::string PointHeldByPidLoopText(const std::string& loopName) {
    return "This I/O point is used by the PID loop " + loopName + ".\nIt cannot be deleted while the loop uses it.";
}

std::string LoopHeldByPidLoopText(const std::string& loopName) {
    return "This PID loop's output is used by the PID loop " + loopName +
           ".\nIt cannot be deleted while that loop uses it.";
}

std::string OutputDirectionHeldText(const std::string& loopName) {
    return "This I/O point is the output of the PID loop " + loopName +
           ".\nIt stays an output while the loop uses it.";
}

std::string OutputFeatureHeldText(const std::string& loopName) {
    return "This I/O point is the time-proportional output of the PID loop " + loopName +
           ".\nIt keeps its feature while the loop uses it.";
}

std::string PidLoopDeletionRefusal(CIoUnitData& data, const TlvPidLoop& loop) {
    // The loop-on-loop check comes first so that the refusal can name the holding loop; the
    // reference count only yields the generic text.
    if (const std::string user = PidLoopUsingLoop(data, loop.GetId()); !user.empty())
        return LoopHeldByPidLoopText(user);
    if (loop.GetTotalReferenceCount() > 0) return TlvPidLoop::kStillReferencedText;
    return {};
}

std::unique_ptr<TlvSelkinItem> RemovePidLoop(CIoUnitData& data, int loopId) {
    std::unique_ptr<TlvSelkinItem> removed;
    data.RemoveItemById(removed, loopId, TlvModelMasks::kPidLoops);
    const auto* loop = dynamic_cast<const TlvPidLoop*>(removed.get());
    // An id that matched nothing, or an item that is not a TlvPidLoop, is passed back as it is,
    // and no unit is touched.
    if (loop == nullptr) return removed;
    std::unique_ptr<TlvSelkinItem> unit;
    // The unit is changed only when GetItemById returns non-zero and fills the pointer; the
    // changed copy must go back through UpdateItem to reach the data set.
    if (data.GetItemById(unit, loop->ioUnitId, TlvModelMasks::kIoUnits) != 0 && unit) {
        unit->RemoveReference(-1);
        data.UpdateItem(unit.get());
    }
    return removed;
}
