#pragma once
// The event/reaction dialogs' factories in the application's dialog registry:
// - "Edit Event/Reaction" (1051): bool add, int unit id, int slot index, int event/reaction id
//   (-1 when adding), int* the id stored on OK, and optionally an EventReactionUnitNotify told
//   when an add raised the unit's reference count.
// - "Configure MOMO" (1951): int unit id, bool event side, TlvEventReactionBuilder::MaskPair*
//   (written on OK only).
// - "Configure Event/Reactions" (1001): int unit id (-1: the first unit with event/reactions),
//   int event/reaction id to select or -1; the parent is the owner, told of unit reference
//   counts when it has a unitReferenceCountChanged(int) signal. Ends with 1 on "Close".
// - "Name E/R Groups" (1101): int unit id, int selected slot or -1, bool* set to whether a group
//   changed, and optionally an EventReactionUnitNotify told when the unit's reference count
//   changed. 1 on "Close", 2 on Escape.
// - "Configure Event Messages" (6001): TlvIoUnit* (the unit copy). Ends with 1 on "Close".
// - "Edit Event Message" (5951): int unit id, TlvEventMessage* (null: add), int number,
//   TlvEventMessage** set to the object edited or added on OK.
// - the indexed event pages: alarm, old digital, expanded digital, serial and Wiegand events
//   (IndexedEventDialogs.h).

#include <functional>

#include "model/EventReactionEditing.h"

class CTalvaneMorvApp;

using EventReactionUnitNotify = std::function<void(int ioUnitId)>;

void RegisterEventDialogs(CTalvaneMorvApp& app);

// The hooks by which the event/reaction list and group operations reach the open document and
// its tree; empty without a document.
EventReactionEditHooks EventReactionDocumentHooks(CTalvaneMorvApp& app);
