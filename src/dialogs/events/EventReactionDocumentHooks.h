#pragma once
// The hooks by which the event/reaction list and group operations reach the open document and
// its tree.

#include "model/EventReactionEditing.h"

class DialogServices;

// Empty without a document.
EventReactionEditHooks EventReactionDocumentHooks(DialogServices& app);
