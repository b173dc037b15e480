/*
 * Registers the feature pages in the dialog registry through the pageregistration helpers, which
 * key each factory by the page's spec. The status write page gets a factory of its own, because
 * its constructor also takes the request's mode, and a separate configuration dialog registration.
 * The e-mail, SNMP and streaming pages are registered as panes of their configuration form
 * classes; the rest are registered as Inspect pane classes.
 */
#include "inspect/FeaturePanesRegistration.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvDlgConfigureEmail.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "inspect/TlvDlgConfigureStreaming.h"
#include "inspect/TlvDlgInspectEnetPhy.h"
#include "inspect/TlvDlgInspectEventMessage.h"
#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"
#include "inspect/TlvDlgInspectPIDLoop.h"
#include "inspect/TlvDlgInspectPPP.h"
#include "inspect/TlvDlgInspectPPPStatus.h"
#include "inspect/TlvDlgInspectSerialModule.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "inspect/TlvDlgInspectWifiStatus.h"
#include "inspect/pages/PageRegistration.h"
#include "model/TlvIoUnit.h"

void RegisterFeaturePanes(DialogServices& app) {
    pageregistration::RegisterPane<TlvDlgInspectEnetPhy>(app);
    pageregistration::RegisterPane<TlvDlgInspectNokiaTerminalSimSecurity>(app);
    pageregistration::RegisterPane<TlvDlgInspectWifiStatus>(app);
    // The status write page is a pane or a configuration dialog as the request says.
    app.Dialogs().RegisterModeless(pageregistration::PageSpec<TlvDlgInspectStatusWrite>(),
                                   [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // The host and the unit id both come from the request's UnitPageArgs; only the mode and
        // the parent are read from the request itself.
        return new TlvDlgInspectStatusWrite(app, request.mode, request.parent, args.host,
                                            pageregistration::UnitIdOf(args));
    });
    // Adds the modal configuration dialog for the same page alongside the modeless factory
    // registered just above.
    pageregistration::RegisterConfigurationDialog<TlvDlgInspectStatusWrite>(app);
    pageregistration::RegisterPane<TlvDlgInspectPIDLoop>(app);
    pageregistration::RegisterPane<TlvDlgInspectEventMessage>(app);
    // These three are registered from their configuration form classes, unlike the Inspect pane
    // classes around them.
    pageregistration::RegisterPaneOfForm<TlvDlgConfigureEmail>(app);
    pageregistration::RegisterPaneOfForm<TlvDlgConfigureSNMPAgent>(app);
    pageregistration::RegisterPaneOfForm<TlvDlgConfigureStreaming>(app);
    pageregistration::RegisterPane<TlvDlgInspectSerialModule>(app);
    pageregistration::RegisterPane<TlvDlgInspectPPP>(app);
    pageregistration::RegisterPane<TlvDlgInspectPPPStatus>(app);
}
