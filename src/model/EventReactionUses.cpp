#include "model/EventReactionUses.h"

#include <functional>
#include <memory>

#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "model/CIoUnitData.h"
#include "model/FirstItemWhere.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelMasks.h"

namespace {

// Whether the side (its definition's operand, its item id) names the item and would not take
// it as of the new kind.
bool SideRefuses(const TlvTypeMask* operand, int sideItemId, int itemId, const TlvTypeMask& list,
                 const TlvTypeMask& newKind) {
    if (operand == nullptr || sideItemId != itemId) return false;
    // Ids count per list: the side names the item only when its operand picks the item's list.
    if (!TlvEventReaction::OperandItemFilter(*operand).Intersects(list)) return false;
    return !TlvEventReaction::OperandTakes(*operand, newKind);
}

}  // namespace

std::string EventReactionRefusingKind(CIoUnitData& data, int itemId, const TlvTypeMask& list,
                                      const TlvTypeMask& newKind) {
    return FirstItemWhere<TlvEventReaction>(data, TlvModelMasks::kEventReactions, [&](const TlvEventReaction& er) {
        const TlvEventDefinition* ev = er.FindEventDefinition();
        const TlvReactionDefinition* re = er.FindReactionDefinition();
        return SideRefuses(ev ? &ev->GetOperandMask() : nullptr, er.eventItemId, itemId, list, newKind) ||
               SideRefuses(re ? &re->GetOperandMask() : nullptr, er.reactionItemId, itemId, list, newKind);
    });
}

std::string EventReactionMaskingPosition(CIoUnitData& data, int ioUnitId, int index) {
    if (index < 0 || index >= 16) return {};  // a mask has 16 bits
    return FirstItemWhere<TlvEventReaction>(data, TlvModelMasks::kEventReactions, [&](const TlvEventReaction& er) {
        return er.ioUnitId == ioUnitId && (er.MaskedPositions() >> index & 1u) != 0;
    });
}

std::string KindHeldByEventReactionText(const std::string& eventReactionName) {
    return "This I/O point is used by the event/reaction " + eventReactionName +
           ".\nIt keeps its type while the event/reaction uses it.";
}

std::string PositionHeldByEventReactionText(const std::string& eventReactionName) {
    return "This I/O point is named by the point masks of the event/reaction " + eventReactionName +
           ".\nIt cannot be moved while the event/reaction uses it.";
}
