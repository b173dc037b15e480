#pragma once
// Registers the factory of every dialog and pane the program opens: the desktop program and the
// tests that walk every window use this one list.

class DialogServices;

void RegisterProgramDialogs(DialogServices& app);
