#pragma once
// The arguments of every page on one unit that a generic opener picks by its definition: the
// unit features' configuration dialogs (from the "Configure I/O Units" menus) and the Inspect
// window's panes. A page class serving both forms is registered once with these.

#include "app/DialogRegistry.h"

class TlvCustomInspectWindow;
class TlvInspectHost;
class TlvIoUnit;

struct UnitPageArgs {
    TlvIoUnit* unit = nullptr;  // the unit copy; for an Inspect pane the window's scratch unit
    TlvInspectHost* host = nullptr;  // the Inspect window hosting a pane; null for a configuration dialog
    int reportMode = 1;  // the read-only report pane's report mode
    TlvCustomInspectWindow* customWindow = nullptr;  // the window a custom inspect pane shows
};

using UnitPageSpec = DialogSpec<UnitPageArgs>;
