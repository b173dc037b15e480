#pragma once
// The Inspect window's area commands as data: each command's pane (by the dialog definition its
// factory is registered under), the caption the window shows over the pane and the pane's third
// constructor argument. The command numbers and menu 6802 lie in the engine (InspectMenus.h).
//
// A pane is opened through the dialog registry, keyed by the definition's templateId: the
// configuration template of a dialog that also serves as a pane, the pane template itself for a
// class that exists only as a pane. A pane whose factory is not registered shows the registry's
// placeholder in the pane area.

#include <span>

#include "inspect/UnitPageArgs.h"
#include "inspect/engine/InspectMenus.h"

struct InspectAreaCommand {
    int command;
    UnitPageSpec pane;  // templateId: registry key; paneTemplateId; caption: the pane area's caption
    int thirdArgument;      // the report mode of the report pane, else 0 (pane mode)
};

// Every area command, in the order of the window's buttons and menus.
std::span<const InspectAreaCommand> InspectAreaCommands();
// The area command of that number; null for any other.
const InspectAreaCommand* FindInspectAreaCommand(int command);
// The definition custom inspect panes are opened with (its caption is the window's menu text).
const UnitPageSpec& CustomInspectPaneDefinition();
