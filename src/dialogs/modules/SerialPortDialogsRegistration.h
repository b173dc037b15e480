#pragma once
// Registers the serial-port feature dialogs with the application's dialog registry, under their
// configuration templates (dialogs/FormRegistration.h):
//   6201 "Configure PPP", 6051 "Configure Serial Modules": modal (UnitPageArgs: the unit);
//   8051 GSM terminal communication, 8101 its bearer connections, 7901 Brevant, 8001 communication port control: both forms.

class DialogServices;

void RegisterSerialPortDialogs(DialogServices& app);
