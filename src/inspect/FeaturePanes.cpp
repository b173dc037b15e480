/*
 * Registers the feature panes in the application's dialog registry, each under its class's
 * kSpec.templateId. Every modeless factory builds its pane from the request's parent, the
 * TlvInspectHost pointer at argument 1 and the id of the TlvIoUnit at argument 0. The status write
 * page has two registrations under one key: a modeless factory that also passes the request's
 * mode, and a modal one that runs it as a configuration dialog. Panes whose constructor has the
 * common shape go through RegisterPane; the others are written out.
 */
#include "inspect/FeaturePanes.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvDlgInspectEmailObject.h"
#include "inspect/TlvDlgInspectEnetPhy.h"
#include "inspect/TlvDlgInspectEventMessage.h"
#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"
#include "inspect/TlvDlgInspectPIDLoop.h"
#include "inspect/TlvDlgInspectPPP.h"
#include "inspect/TlvDlgInspectPPPStatus.h"
#include "inspect/TlvDlgInspectSNMP.h"
#include "inspect/TlvDlgInspectSerialModule.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "inspect/TlvDlgInspectStreaming.h"
#include "inspect/TlvDlgInspectWifiStatus.h"
#include "model/TlvIoUnit.h"

namespace {

// Argument 0 is the unit; a null unit gives -1 as the unit id, and the pane receives that value
// unchanged.
int UnitIdOf(const DialogRequest& request) {
    const TlvIoUnit* unit = request.Arg<TlvIoUnit*>(0);
    return unit ? unit->GetId() : -1;
}

// A pane-only page: (app, parent, host, unit id).
template <class Pane>
void RegisterPane(CTalvaneMorvApp& app) {
    // The factory captures app by reference, so the application must outlive every later open
    // through the registry; each call makes a new pane with new.
    app.Dialogs().RegisterModeless(Pane::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new Pane(app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
}

}  // namespace

// The first three panes have the common constructor shape but are written out rather than passed
// through RegisterPane.
void RegisterFeaturePanes(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(TlvDlgInspectEnetPhy::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectEnetPhy(app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
    registry.RegisterModeless(TlvDlgInspectNokiaTerminalSimSecurity::kSpec.templateId,
                              [&app](const DialogRequest& request) -> QWidget* {
                                  return new TlvDlgInspectNokiaTerminalSimSecurity(
                                      app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
                              });
    registry.RegisterModeless(TlvDlgInspectWifiStatus::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectWifiStatus(app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
    registry.RegisterModeless(TlvDlgInspectStatusWrite::kSpec.templateId,
                              [&app](const DialogRequest& request) -> QWidget* {
                                  return new TlvDlgInspectStatusWrite(app, request.mode, request.parent,
                                                                      request.Arg<TlvInspectHost*>(1),
                                                                      UnitIdOf(request));
                              });
    // Same key as the modeless factory above: opened modally, the page runs in Configuration mode
    // with no host, and Accepted maps to kOk while any other result maps to kCancel.
    registry.RegisterModal(TlvDlgInspectStatusWrite::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgInspectStatusWrite dialog(app, DialogMode::Configuration, request.parent, nullptr, UnitIdOf(request));
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    // These panes all take (app, parent, host, unit id), so the RegisterPane template covers them.
    RegisterPane<TlvDlgInspectPIDLoop>(app);
    RegisterPane<TlvDlgInspectEventMessage>(app);
    RegisterPane<TlvDlgInspectEmailObject>(app);
    RegisterPane<TlvDlgInspectSNMP>(app);
    RegisterPane<TlvDlgInspectStreaming>(app);
    RegisterPane<TlvDlgInspectSerialModule>(app);
    RegisterPane<TlvDlgInspectPPP>(app);
    RegisterPane<TlvDlgInspectPPPStatus>(app);
}
