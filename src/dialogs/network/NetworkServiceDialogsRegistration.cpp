/*
 * Registers the same network service pages and three modal dialogs as the older entry point. Here
 * RegisterModal takes a definition and a handler that receives a typed argument struct, so
 * handlers read named fields instead of positional indices. Each modal handler builds its dialog,
 * runs it with exec and turns the result into an answer with Answer. On OK it writes the dialog's
 * values through the struct's out-pointer, if that pointer is set.
 */
#include "dialogs/network/NetworkServiceDialogsRegistration.h"

#include <string>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/FormRegistration.h"
#include "dialogs/network/TlvDlgConfigureDNSResolver.h"
#include "dialogs/network/TlvDlgConfigureDataLogging.h"
#include "dialogs/network/TlvDlgConfigureDateAndTime.h"
#include "inspect/TlvDlgConfigureEmail.h"
#include "dialogs/network/TlvDlgConfigureIPSecurity.h"
#include "dialogs/network/TlvDlgConfigureModbus.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "inspect/TlvDlgConfigureStreaming.h"
#include "dialogs/network/TlvDlgConfigureTag.h"
#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "dialogs/network/TlvDlgConfigureWireless.h"
#include "dialogs/network/TlvDlgConnectToBrain.h"
#include "dialogs/network/TlvDlgEditTag.h"
#include "model/TlvIoUnit.h"

using pageregistration::Answer;

void RegisterNetworkServiceDialogs(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    pageregistration::RegisterBothModes<TlvDlgConfigureIPSecurity>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureModbus>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureDateAndTime>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureDataLogging>(app);
    pageregistration::RegisterForm<TlvDlgConfigureEmail>(app);
    pageregistration::RegisterForm<TlvDlgConfigureSNMPAgent>(app);
    pageregistration::RegisterForm<TlvDlgConfigureStreaming>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureWiFi>(app);
    pageregistration::RegisterPane<TlvDlgConfigureDNSResolver>(app);
    pageregistration::RegisterPane<TlvDlgConfigureWireless>(app);
    // The handler captures app by reference, so app must outlive the registry's entries.
    registry.RegisterModal(TlvDlgConnectToBrain::kSpec, [&app](const ConnectToBrainArgs& args, const DialogRequest& request) {
        TlvDlgConnectToBrain dialog(app, args.caption, args.address, args.port, args.timeoutMs, request.parent);
        const int answer = Answer(dialog.exec());
        // Because && short-circuits, a null args.values skips the copy, and a Cancel never writes
        // to it.
        if (answer == DialogRegistry::kOk && args.values)
            *args.values = {dialog.Address(), dialog.Port(), dialog.TimeoutMs()};
        return answer;
    });
    // The tags dialog is keyed by the shell's definition, kConfigureTagsDialog, not by a kSpec of
    // its own page.
    registry.RegisterModal(shell_dialogs::kConfigureTagsDialog, [&app](const ConfigureTagsArgs& args,
                                                                       const DialogRequest& request) {
        TlvDlgConfigureTag dialog(app, args.unitId, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgEditTag::kSpec, [&app](const EditTagArgs& args, const DialogRequest& request) {
        TlvDlgEditTag dialog(app, args.entry, args.add, request.parent);
        const int answer = Answer(dialog.exec());
        // This writes the accepted texts only on OK and only when the caller passed a result
        // pointer.
        if (answer == DialogRegistry::kOk && args.result) *args.result = dialog.Result();
        return answer;
    });
}
