#include "inspect/InspectWindowEntry.h"

#include <QGuiApplication>
#include <QMainWindow>

#include "app/CMainFrame.h"
#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "inspect/InspectPanes.h"
#include "inspect/FeaturePanes.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/PointPaneRegistration.h"

namespace {

constexpr int kInspectCommand = 32798;

QWidget* Open(CTalvaneMorvApp& app, const std::string& address, bool openStatusRead, int port, int timeoutMs) {
    DialogRequest request{&TlvDlgInspectMemMap::kSpec, app.GetMainWindow(), DialogMode::Configuration,
                          {address, openStatusRead, port, timeoutMs}};
    return app.Dialogs().OpenModeless(request);
}

}  // namespace

void RegisterInspectDialogs(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(TlvDlgInspectMemMap::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        const auto address = request.Arg<std::string>(0);
        auto* window = new TlvDlgInspectMemMap(
            app, address.empty() ? std::nullopt : std::optional<std::string>(address), request.Arg<bool>(1, true),
            request.Arg<int>(2, TlvDlgInspectMemMap::kDefaultPort),
            request.Arg<int>(3, TlvDlgInspectMemMap::kDefaultTimeoutMs), request.parent);
        window->show();
        return window;
    });
    registry.RegisterModal(TlvDlgInspectDeviceConnection::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgInspectDeviceConnection dialog(app, request.Arg<TlvDeviceConnection*>(0), request.parent);
        const auto name = request.Arg<std::string>(1);
        if (!name.empty()) dialog.SetDeviceName(QString::fromLatin1(name));
        if (dialog.exec() != QDialog::Accepted) return DialogRegistry::kCancel;
        if (auto* created = request.Arg<std::shared_ptr<TlvDeviceConnection>*>(2)) *created = dialog.TakeNewConnection();
        return DialogRegistry::kOk;
    });
    registry.RegisterModal(TlvDlgDeleteDeviceConnection::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgDeleteDeviceConnection dialog(app, request.Arg<TlvDeviceConnection*>(0), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    RegisterCustomInspectPane(app);
    RegisterPointPanes(app);
    RegisterInspectPanes(app);
    RegisterFeaturePanes(app);
}

void ConnectInspectCommand(CTalvaneMorvApp& app) {
    CMainFrame* frame = app.GetMainFrame();
    if (!frame) return;
    frame->SetCommandHandler(kInspectCommand, [&app] {
        OpenInspectWindow(app, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    });
}

QWidget* OpenInspectWindow(CTalvaneMorvApp& app, bool shiftHeld) {
    return Open(app, std::string(), !shiftHeld, TlvDlgInspectMemMap::kDefaultPort,
                TlvDlgInspectMemMap::kDefaultTimeoutMs);
}

QWidget* OpenInspectWindowOnAddress(CTalvaneMorvApp& app, const std::string& address, int port, int timeoutMs) {
    return Open(app, address, true, port, timeoutMs);
}
