#pragma once
// How the rest of the program opens Inspect windows: the factories of the Inspect window, the
// device connection editor and the delete dialog in the application's dialog registry, and the
// two ways in. Every call opens a new window.
//
// Registry arguments: the Inspect window (6801) takes (std::string address, empty for none;
// bool open Status Read; int port; int time-out ms). The connection editor (8751) takes
// (TlvDeviceConnection* to modify or null; std::string name to pre-fill;
// std::shared_ptr<TlvDeviceConnection>* receiving a new connection). The delete dialog (8901)
// takes (TlvDeviceConnection* to preselect).

#include <string>

class CMainFrame;
class DialogServices;
class QWidget;

void RegisterInspectDialogs(DialogServices& app);
// Tools > Inspect of the main window opens a new Inspect window (the program calls it once
// start-up has made the main window).
void ConnectInspectCommand(DialogServices& app, CMainFrame& frame);

// Tools > Inspect (command 32798): no address, port 2001, time-out 3000 ms; with Shift held the
// Status Read pane is not opened.
QWidget* OpenInspectWindow(DialogServices& app, bool shiftHeld);
// The device tools' way in: on an address with its port and time-out; Status Read opens.
QWidget* OpenInspectWindowOnAddress(DialogServices& app, const std::string& address, int port, int timeoutMs);
