/*
 * Registers each indexed event page class twice under its template id. The modeless form builds a
 * pane with new and returns it. The modal form runs a configuration dialog on the stack. In both
 * forms the unit id comes from the request's first argument, and only the pane receives the host
 * from the second.
 */
#include "dialogs/events/IndexedEventDialogs.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/events/TlvDlgConfigureAlarms.h"
#include "dialogs/events/TlvDlgConfigureDigitalEvents.h"
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"
#include "model/TlvIoUnit.h"

namespace {

int UnitIdOf(const DialogRequest& request) {
    const TlvIoUnit* unit = request.Arg<TlvIoUnit*>(0);
    // A null unit gives -1.
    return unit ? unit->GetId() : -1;
}

// Both forms of one page class.
template <class Page>
void RegisterPage(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(Page::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        // The pane is allocated here with request.parent as its parent widget and handed back to
        // the registry.
        return new Page(app, DialogMode::Pane, request.parent, request.Arg<TlvInspectHost*>(1), UnitIdOf(request));
    });
    registry.RegisterModal(Page::kSpec.templateId, [&app](const DialogRequest& request) {
        // Configuration mode gets no inspect host.
        Page dialog(app, DialogMode::Configuration, request.parent, nullptr, UnitIdOf(request));
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}

}  // namespace

void RegisterIndexedEventDialogs(CTalvaneMorvApp& app) {
    RegisterPage<TlvDlgConfigureAlarms>(app);
    RegisterPage<TlvDlgConfigureDigitalEvents>(app);
    RegisterPage<TlvDlgConfigureSerialEvents>(app);
    RegisterPage<TlvDlgConfigureWiegandEvents>(app);
}
