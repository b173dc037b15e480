/*
 * Registers the PPP dialog as modal under its template id. Each request builds the dialog for the
 * unit given as its first argument, runs it, and reports Accepted as kOk and any other result as
 * kCancel.
 */
#include "dialogs/modules/SerialPortDialogs.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/modules/TlvDlgConfigurePPP.h"
#include "model/TlvIoUnit.h"

namespace {

int UnitIdOf(const DialogRequest& request) {
    const TlvIoUnit* unit = request.Arg<TlvIoUnit*>(0);
    return unit ? unit->GetId() : -1;
}

int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }

}  // namespace

void RegisterSerialPortDialogs(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    // The handler keeps a reference to app, so app must outlive every request the registry serves.
    registry.RegisterModal(TlvDlgConfigurePPP::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConfigurePPP dialog(app, UnitIdOf(request), request.parent);
        return Answer(dialog.exec());
    });
}
