/*
 * Registers the Inspect window, the device connection editor and the delete dialog in the dialog
 * registry, followed by every pane factory the window opens, and connects the main window's
 * Inspect command. Both public openers go through Open, which asks the registry for a new modeless
 * Inspect window parented to the main window. The registered factory builds a TlvDlgInspectMemMap
 * and shows it. RegisterInspectDialogs must run before either opener.
 */
#include "inspect/InspectWindowEntry.h"

#include <QGuiApplication>
#include <QMainWindow>

#include "app/CMainFrame.h"
#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ToolDialogs.h"
#include "inspect/FeaturePanesRegistration.h"
#include "inspect/InspectPanesRegistration.h"
#include "inspect/PointPanesRegistration.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"

namespace {

constexpr int kInspectCommand = 32798;

// Packs the arguments in the order the window's factory reads them: address, open Status Read,
// port, time-out.
QWidget* Open(DialogServices& app, const std::string& address, bool openStatusRead, int port, int timeoutMs) {
    return app.Dialogs().OpenModeless(tool_dialogs::kInspectWindow, {address, openStatusRead, port, timeoutMs},
                                      app.GetMainWindow());
}

}  // namespace

void RegisterInspectDialogs(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(tool_dialogs::kInspectWindow, [&app](const InspectWindowArgs& args,
                                                                   const DialogRequest& request) -> QWidget* {
        // An empty address becomes nullopt, so the window starts with no device address.
        auto* window = new TlvDlgInspectMemMap(
            app, args.address.empty() ? std::nullopt : std::optional<std::string>(args.address), args.openStatusRead,
            args.port, args.timeoutMs, request.parent);
        // The factory shows the window itself, so callers of the openers need not.
        window->show();
        return window;
    });
    registry.RegisterModal(TlvDlgInspectDeviceConnection::kSpec, [&app](const DeviceConnectionArgs& args,
                                                                        const DialogRequest& request) {
        TlvDlgInspectDeviceConnection dialog(app, args.connection, request.parent);
        if (!args.name.empty()) dialog.SetDeviceName(QString::fromLatin1(args.name));
        if (dialog.exec() != QDialog::Accepted) return DialogRegistry::kCancel;
        // The new connection is handed over only on Accepted and only when the caller supplied a
        // place for it; on cancel *created is left untouched.
        if (args.created) *args.created = dialog.TakeNewConnection();
        return DialogRegistry::kOk;
    });
    registry.RegisterModal(TlvDlgDeleteDeviceConnection::kSpec, [&app](const DeleteDeviceConnectionArgs& args,
                                                                       const DialogRequest& request) {
        TlvDlgDeleteDeviceConnection dialog(app, args.preselect, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    // The pane factories are registered here as well, so this one call readies everything the
    // window can open.
    RegisterCustomInspectPane(app);
    RegisterPointPanes(app);
    RegisterInspectPanes(app);
    RegisterFeaturePanes(app);
}

void ConnectInspectCommand(DialogServices& app, CMainFrame& frame) {
    frame.SetCommandHandler(kInspectCommand, [&app] {
        // Shift is read from the keyboard state when the command runs, not from the event that
        // triggered it.
        OpenInspectWindow(app, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    });
}

QWidget* OpenInspectWindow(DialogServices& app, bool shiftHeld) {
    // The empty string is the no-address case that the window factory turns into nullopt.
    return Open(app, std::string(), !shiftHeld, TlvDlgInspectMemMap::kDefaultPort,
                TlvDlgInspectMemMap::kDefaultTimeoutMs);
}

QWidget* OpenInspectWindowOnAddress(DialogServices& app, const std::string& address, int port, int timeoutMs) {
    return Open(app, address, true, port, timeoutMs);
}
