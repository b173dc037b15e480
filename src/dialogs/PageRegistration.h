#pragma once
// Putting the dialog classes of this layer into the application's dialog registry. Requests
// carry the unit (configuration: TlvIoUnit* unit; pane: TlvIoUnit* scratch unit,
// TlvInspectHost* host).

#include <QDialog>

#include "app/CTalvaneMorvApp.h"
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

// A page class serving both forms, (app, mode, parent, host, unit id), under its configuration
// template: the pane modeless, the configuration dialog modal.
template <class Page>
void RegisterBothModes(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(Page::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new Page(app, DialogMode::Pane, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
    registry.RegisterModal(Page::kSpec.templateId, [&app](const DialogRequest& request) {
        Page dialog(app, DialogMode::Configuration, request.parent, nullptr, UnitIdOf(request));
        return Answer(dialog.exec());
    });
}

// A configuration form on one object of a unit, (app, unit id, parent): modal.
template <class Form>
void RegisterForm(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModal(Form::kSpec.templateId, [&app](const DialogRequest& request) {
        Form dialog(app, UnitIdOf(request), request.parent);
        return Answer(dialog.exec());
    });
}

// A pane-only page, (app, parent, host, unit id), under its pane template: modeless.
template <class Page>
void RegisterPaneOnly(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModeless(Page::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new Page(app, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
}

}  // namespace pageregistration
