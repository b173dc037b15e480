#pragma once
// Factories of feature pages in the application's dialog registry, under the page's template.
// Requests carry UnitPageArgs: the unit (the scratch unit for an Inspect pane) and, for a pane,
// its host. The dialog layer adds its forms in dialogs/FormRegistration.h.

#include <QDialog>
#include <QWidget>
#include <type_traits>

#include "app/DialogServices.h"
#include "app/DialogDefinition.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvInspectHost.h"
#include "inspect/UnitPageArgs.h"
#include "model/TlvIoUnit.h"

namespace pageregistration {

// The id of the request's unit; -1 without one.
inline int UnitIdOf(const UnitPageArgs& args) { return args.unit ? args.unit->GetId() : -1; }

// The page's own definition as the one its requests name: they carry UnitPageArgs.
template <class Page>
const UnitPageSpec& PageSpec() {
    static const UnitPageSpec spec{Page::kSpec};
    return spec;
}

inline int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }

// A pane-only page, made as (app, parent, host, unit id).
template <class Pane>
void RegisterPane(DialogServices& app) {
    app.Dialogs().RegisterModeless(PageSpec<Pane>(), [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new Pane(app, request.parent, args.host, UnitIdOf(args));
    });
}

// The pane of a page class whose configuration form has a definition of its own: the pane under
// Page::kPaneSpec, made as (app, mode, parent, host, unit id) in pane mode.
template <class Page>
void RegisterPaneOfForm(DialogServices& app) {
    static const UnitPageSpec spec{Page::kPaneSpec};
    app.Dialogs().RegisterModeless(spec, [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new Page(app, DialogMode::Pane, request.parent, args.host, UnitIdOf(args));
    });
}

// The configuration dialog of a page class made as (app, mode, parent, host, unit id), run
// modally on the unit.
template <class Page>
void RegisterConfigurationDialog(DialogServices& app) {
    app.Dialogs().RegisterModal(PageSpec<Page>(), [&app](const UnitPageArgs& args, const DialogRequest& request) {
        Page dialog(app, DialogMode::Configuration, request.parent, nullptr, UnitIdOf(args));
        return Answer(dialog.exec());
    });
}

// A page class serving both forms, (app, mode, parent, host, unit id), under its configuration
// template: the pane modeless, the configuration dialog modal.
template <class Page>
void RegisterBothModes(DialogServices& app) {
    app.Dialogs().RegisterModeless(PageSpec<Page>(), [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new Page(app, DialogMode::Pane, request.parent, args.host, UnitIdOf(args));
    });
    RegisterConfigurationDialog<Page>(app);
}

}  // namespace pageregistration
