#pragma once
// Registers the factories of the point dialogs with the application's dialog registry: the
// digital and analog point editors (EditPointArgs), "Scale Analog Readings"
// (ScaleAnalogReadingsArgs: the analog editor's scaling set), "Auto Add I/O Point" (none) and
// "Calibrate Analog Input" (CalibrateArgs).

class DialogServices;

void RegisterPointDialogs(DialogServices& app);
