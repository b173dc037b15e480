#pragma once
// Registers the serial-port feature dialogs with the application's dialog registry, under their
// configuration templates:
//   6201 "Configure PPP": modal (argument: TlvIoUnit* unit).

class CTalvaneMorvApp;

void RegisterSerialPortDialogs(CTalvaneMorvApp& app);
