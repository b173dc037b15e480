#pragma once
// Registers the device-tool dialogs of this folder in the application's dialog registry.

class DialogServices;

void RegisterToolDialogs(DialogServices& app);
