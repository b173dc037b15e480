#pragma once
// Factories of feature pages in the application's dialog registry, under the page's template.
// Requests carry the unit as TlvIoUnit* (argument 0; the scratch unit for an Inspect pane) and,
// for a pane, the TlvInspectHost* (argument 1). The dialog layer adds its forms in
// dialogs/PageRegistration.h.

#include <QDialog>
#include <QWidget>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogDefinition.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvInspectHost.h"
#include "model/TlvIoUnit.h"

namespace pageregistration {

// The id of the request's unit; -1 without one.
inline int UnitIdOf(const DialogRequest& request) {
    const TlvIoUnit* unit = request.Arg<TlvIoUnit*>(0);
    return unit ? unit->GetId() : -1;
}

inline int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }

// A pane-only page, made as (app, parent, host, unit id).
template <class Pane>
void RegisterPane(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModeless(Pane::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new Pane(app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
}

// The configuration dialog of a page class made as (app, mode, parent, host, unit id), run
// modally on the unit.
template <class Page>
void RegisterConfigurationDialog(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModal(Page::kSpec.templateId, [&app](const DialogRequest& request) {
        Page dialog(app, DialogMode::Configuration, request.parent, nullptr, UnitIdOf(request));
        return Answer(dialog.exec());
    });
}

// A page class serving both forms, (app, mode, parent, host, unit id), under its configuration
// template: the pane modeless, the configuration dialog modal.
template <class Page>
void RegisterBothModes(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModeless(Page::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new Page(app, DialogMode::Pane, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
    RegisterConfigurationDialog<Page>(app);
}

}  // namespace pageregistration
