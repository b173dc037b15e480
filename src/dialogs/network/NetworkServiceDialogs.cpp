/*
 * Registers the network service pages with the application's DialogRegistry. The configuration
 * pages go through the RegisterBothModes, RegisterForm and RegisterPane helpers. Three modal
 * dialogs are then registered under their template ids. Each handler takes positional arguments
 * from the DialogRequest, runs the dialog with exec and turns its result into a registry answer
 * with Answer. On OK it copies the dialog's values through an out-pointer argument, if the request
 * holds one.
 */
#include "dialogs/network/NetworkServiceDialogs.h"

#include <string>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/PageRegistration.h"
#include "dialogs/network/TlvDlgConfigureDNSResolver.h"
#include "dialogs/network/TlvDlgConfigureDataLogging.h"
#include "dialogs/network/TlvDlgConfigureDateAndTime.h"
#include "dialogs/network/TlvDlgConfigureEmail.h"
#include "dialogs/network/TlvDlgConfigureIPSecurity.h"
#include "dialogs/network/TlvDlgConfigureModbus.h"
#include "dialogs/network/TlvDlgConfigureSNMPAgent.h"
#include "dialogs/network/TlvDlgConfigureStreaming.h"
#include "dialogs/network/TlvDlgConfigureTag.h"
#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "dialogs/network/TlvDlgConfigureWireless.h"
#include "dialogs/network/TlvDlgConnectToBrain.h"
#include "dialogs/network/TlvDlgEditTag.h"
#include "model/TlvIoUnit.h"

using pageregistration::Answer;

void RegisterNetworkServiceDialogs(CTalvaneMorvApp& app) {
    // The registry is fetched once for the three modal entries; the helpers take the application
    // itself.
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
    // Each lambda captures app by reference, so app must outlive these registry entries. Arguments
    // 0 to 3 are the caption, address, port and time-out, and argument 4 is the out-pointer.
    registry.RegisterModal(TlvDlgConnectToBrain::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConnectToBrain dialog(app, request.Arg<std::string>(0), request.Arg<std::uint32_t>(1),
                                    request.Arg<int>(2), request.Arg<int>(3), request.parent);
        const int answer = Answer(dialog.exec());
        // The nested ifs copy only when the answer is OK and argument 4 holds a non-null pointer.
        // On Cancel the caller's ConnectToBrainValues stay as they were.
        if (answer == DialogRegistry::kOk)
            if (auto* values = request.Arg<ConnectToBrainValues*>(4)) *values = {dialog.Address(), dialog.Port(), dialog.TimeoutMs()};
        return answer;
    });
    registry.RegisterModal(TlvDlgConfigureTag::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConfigureTag dialog(app, request.Arg<int>(0, -1), request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgEditTag::kSpec.templateId, [&app](const DialogRequest& request) {
        // Argument 0 gives the entry's starting texts and argument 1 says whether the editor adds
        // a new entry.
        TlvDlgEditTag dialog(app, request.Arg<memmaptags::Entry>(0), request.Arg<bool>(1), request.parent);
        const int answer = Answer(dialog.exec());
        // The accepted texts go through argument 2 only on OK and only when that pointer is not
        // null.
        if (answer == DialogRegistry::kOk)
            if (auto* result = request.Arg<memmaptags::Entry*>(2)) *result = dialog.Result();
        return answer;
    });
}
