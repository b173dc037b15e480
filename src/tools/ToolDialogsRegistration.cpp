/*
 * Registers a factory in the application's dialog registry for each tool dialog spec. Modal
 * factories build the dialog on the stack with the request's parent, run exec, and turn the
 * outcome into kOk or kCancel. The device finder is the one modeless entry: it is created on the
 * heap, frees itself when closed, and is returned as the opened window. Every lambda captures the
 * services by reference, so app must outlive any use of the registry's entries. Several dialogs
 * report kCancel however they close, so their callers cannot read an outcome from the return
 * value.
 */
#include "tools/ToolDialogsRegistration.h"

#include <string>
#include <vector>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ToolDialogs.h"
#include <QGuiApplication>

#include "tools/TlvDlgAssignIP.h"
#include "tools/TlvDlgSerialPorts.h"
#include "tools/TlvDlgVendorMacPrefix.h"
#include "tools/TlvDlgChangeIPAddress.h"
#include "tools/TlvDlgEditMacToIpMapping.h"
#include "tools/TlvDlgFindTalvaneDevices.h"
#include "tools/TlvDlgInstallChoice.h"
#include "tools/TlvDlgInstallMaster.h"
#include "tools/TlvDlgIoUnitImportCopy.h"
#include "tools/TlvDlgMaintainIOUnit.h"
#include "tools/TlvDlgModbusCalculator.h"

void RegisterToolDialogs(DialogServices& app) {
    // The maintenance dialog gets the caller's addresses and a program-engine factory built from
    // the same services.
    app.Dialogs().RegisterModal(tool_dialogs::kMaintenanceDialog, [&app](const MaintenanceArgs& args,
                                                                         const DialogRequest& request) {
        TlvDlgMaintainIOUnit dialog(app, args.addresses, TlvDlgMaintainIOUnit::ProgramEngineFactory(app),
                                    request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(tool_dialogs::kAssignIpDialog, [&app](const NoDialogArgs&, const DialogRequest& request) {
        // The server answers only the maker's units: without their MAC prefix it has nothing to do.
        if (!EnsureVendorMacPrefix(app, request.parent)) return DialogRegistry::kCancel;
        // Reached only once EnsureVendorMacPrefix has returned true; a false result ends the
        // request as kCancel without building the dialog.
        TlvDlgAssignIP dialog(app, TlvDlgAssignIP::ProgramEngine(app), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgEditMacToIpMapping::kSpec, [&app](const EditMacToIpMappingArgs& args,
                                                                        const DialogRequest& request) {
        // A null mapping pointer leaves nowhere to write the edited mapping back, so the request
        // ends as kCancel and no dialog is shown.
        if (!args.mapping) return DialogRegistry::kCancel;
        TlvDlgEditMacToIpMapping dialog(app, args.add, *args.mapping, args.choices, request.parent);
        // Only an accepted dialog writes dialog.Mapping() back through args.mapping. A rejected
        // one returns before that write.
        if (dialog.exec() != QDialog::Accepted) return DialogRegistry::kCancel;
        *args.mapping = dialog.Mapping();
        return DialogRegistry::kOk;
    });
    app.Dialogs().RegisterModal(tool_dialogs::kChangeIpDialog, [&app](const NoDialogArgs&, const DialogRequest& request) {
        TlvDlgChangeIPAddress dialog(app, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    // A new finder each time; Shift held while it opens adds the module search.
    app.Dialogs().RegisterModeless(tool_dialogs::kFindDevicesDialog, [&app](const NoDialogArgs&,
                                                                            const DialogRequest& request) {
        // queryKeyboardModifiers asks the window system for the keys held at the moment the
        // factory runs. It does not use the modifiers of a pending event.
        const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        // There is no exec here and no stack object. The factory keeps no pointer to the window,
        // which is cleaned up by delete-on-close, set before it is shown.
        auto* window = new TlvDlgFindTalvaneDevices(app, shift, request.parent);
        window->SetDeleteOnClose(true);
        window->show();
        return static_cast<QWidget*>(window);
    });
    // The serial and Ethernet declarations share one factory body. Each lambda captures its own
    // declaration pointer by value, so each registered spec shows its own variant of the dialog.
    for (const TlvDlgInstallChoice::Declaration* choice : {&TlvDlgInstallChoice::kSerial, &TlvDlgInstallChoice::kEthernet}) {
        app.Dialogs().RegisterModal(choice->spec, [&app, choice](const InstallChoiceArgs& args,
                                                                 const DialogRequest& request) {
            TlvDlgInstallChoice dialog(app, *choice, args.choice, request.parent);
            return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
        });
    }
    app.Dialogs().RegisterModal(tool_dialogs::kInstallMasterDialog, [&app](const InstallMasterArgs& args,
                                                                           const DialogRequest& request) {
        TlvDlgInstallMaster dialog(app, args.mode, request.parent);
        // The exec result is ignored, and this registration always reports kCancel.
        dialog.exec();
        return DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(tool_dialogs::kImportCopyDialog, [&app](const ImportCopyArgs& args,
                                                                        const DialogRequest& request) {
        TlvDlgIoUnitImportCopy dialog(app, args.mode, request.parent);
        // As with the install-master dialog, how the dialog closed is dropped and the caller
        // always gets kCancel.
        dialog.exec();
        return DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(tool_dialogs::kSerialPortsDialog, [&app](const NoDialogArgs&,
                                                                         const DialogRequest& request) {
        TlvDlgSerialPorts dialog(app, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(tool_dialogs::kModbusCalculatorDialog, [&app](const NoDialogArgs&,
                                                                              const DialogRequest& request) {
        TlvDlgModbusCalculator dialog(app, request.parent);
        // The calculator reports nothing back, so this entry always returns kCancel.
        dialog.exec();
        return DialogRegistry::kCancel;
    });
}
