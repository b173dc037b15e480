#pragma once
// The event/reaction dialogs' factories in the application's dialog registry:
// - "Edit Event/Reaction" (1051): bool add, int unit id, int slot index, int event/reaction id
//   (-1 when adding), int* the id stored on OK, and optionally an EventReactionUnitNotify told
//   when an add raised the unit's reference count.
// - "Configure MOMO" (1951): int unit id, bool event side, TlvEventReactionBuilder::MaskPair*
//   (written on OK only).

#include <functional>

class CTalvaneMorvApp;

using EventReactionUnitNotify = std::function<void(int ioUnitId)>;

void RegisterEventDialogs(CTalvaneMorvApp& app);
