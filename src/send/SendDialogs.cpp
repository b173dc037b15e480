/*
 * Registers the send dialog's modal factory under its template id; the request's first argument,
 * default -1, preselects a unit.
 */
#include "send/SendDialogs.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "send/TlvDlgTagSend.h"

void RegisterSendDialogs(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModal(TlvDlgTagSend::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgTagSend dialog(app, request.Arg<int>(0, -1), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}
