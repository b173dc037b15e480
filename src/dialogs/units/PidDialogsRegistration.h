#pragma once
// Registers the factories of the PID loop dialogs with the application's dialog registry:
// "Configure PID Loops" (int unit id, int loop id to select or -1), "Edit PID Loop" (bool add,
// int unit id, int position, int loop id or -1, int* the id of the loop stored, and optionally
// QWidget* the window told of an added loop) and "Move PID Loop To" (none).

class DialogServices;

void RegisterPidDialogs(DialogServices& app);
