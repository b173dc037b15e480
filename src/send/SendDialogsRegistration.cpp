/*
 * Registers the send configuration dialog under its shell key. The factory takes typed arguments,
 * builds the dialog for args.unitId under the request's parent, and maps Accepted to kOk and
 * anything else to kCancel.
 */
#include "send/SendDialogsRegistration.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "send/TlvDlgTagSend.h"

void RegisterSendDialogs(DialogServices& app) {
    app.Dialogs().RegisterModal(shell_dialogs::kSendConfigurationDialog, [&app](const SendConfigurationArgs& args,
                                                                                const DialogRequest& request) {
        TlvDlgTagSend dialog(app, args.unitId, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}
