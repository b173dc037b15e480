#pragma once
// Registers the factories of the point dialogs with the application's dialog registry: the
// digital and analog point editors (arguments: TlvPointDialogArgs, int* the point id stored),
// "Scale Analog Readings" (TlvAnalogScaling* the analog editor's scaling set), "Auto Add I/O
// Point" (none) and "Calibrate Analog Input" (the arguments of ShellDialogs.h's
// kCalibrateDialog, then int the unit id, whose stored connection is the road to the device).

class CTalvaneMorvApp;

void RegisterPointDialogs(CTalvaneMorvApp& app);
