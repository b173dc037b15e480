#pragma once
// Registers the factories of the I/O unit dialogs with the application's dialog registry: the
// unit list ("Configure I/O Units"), the unit editor (the model's add and edit forms), the IP
// address entry dialog and the two forms of "Configure I/O Points". The arguments each request carries are those of ShellDialogs.h and
// of RunEditIPAddress.

class DialogServices;

void RegisterUnitDialogs(DialogServices& app);
