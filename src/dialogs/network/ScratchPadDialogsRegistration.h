#pragma once
// Registers the scratch-pad pages (bits, 32-bit integers, 64-bit integers, floats, strings) with
// the application's dialog registry under their configuration templates: the configuration
// dialogs on a unit copy and the Inspect panes on the window's scratch unit and host
// (UnitPageArgs).

class DialogServices;

void RegisterScratchPadDialogs(DialogServices& app);
