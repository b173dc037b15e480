#pragma once
// The event/reaction dialogs' factories in the application's dialog registry (each definition
// names its argument struct):
// - "Edit Event/Reaction" (1051): EditEventReactionArgs.
// - "Configure MOMO" (1951): ConfigureMomoArgs.
// - "Configure Event/Reactions" (1001): ConfigureEventReactionsArgs; the parent is the owner, told
//   of unit reference counts when it has a unitReferenceCountChanged(int) signal. Ends with 1 on
//   "Close".
// - "Name E/R Groups" (1101): EventReactionGroupArgs. 1 on "Close", 2 on Escape.
// - "Configure Event Messages" (6001): UnitPageArgs (the unit copy). Ends with 1 on "Close".
// - "Edit Event Message" (5951): EditEventMessageArgs.
// - the indexed event pages: alarm, old digital, expanded digital, serial and Wiegand events
//   (IndexedEventDialogsRegistration.h).

class DialogServices;

void RegisterEventDialogs(DialogServices& app);
