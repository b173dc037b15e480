/*
 * Registers the same five unit dialogs as typed factories. Each one receives its own argument
 * struct from ShellDialogs.h instead of positional request arguments. Four are keyed by
 * shell_dialogs ids and the IP address dialog by its own kSpec. Each factory runs its dialog
 * modally, maps the outcome to kOk or kCancel, and writes results through pointers or holders in
 * the argument struct.
 */
#include "dialogs/units/UnitDialogsRegistration.h"

#include <string>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "model/TlvIoUnit.h"

namespace {
int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }
}  // namespace

void RegisterUnitDialogs(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModal(shell_dialogs::kConfigureIoDialog, [&app](const ConfigureIoArgs& args, const DialogRequest& request) {
        TlvDlgConfigureIO dialog(app, args.selectUnitId, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(shell_dialogs::kConfigurePointsDialog, [&app](const ConfigurePointsArgs& args,
                                                                         const DialogRequest& request) {
        TlvDlgConfigurePoint dialog(app, args.unitId, args.selectPointId, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(shell_dialogs::kConfigurePointsTreeDialog, [&app](const ConfigurePointsTreeArgs& args,
                                                                             const DialogRequest& request) {
        // Without a unit the tree dialog cancels at once. Otherwise the unit is moved in and taken
        // back after exec on either answer, so edits reach the caller's holder even on cancel.
        if (!args.unit) return DialogRegistry::kCancel;
        TlvDlgConfigurePoint2 dialog(app, args.unitId, std::move(*args.unit), request.parent);
        const int answer = Answer(dialog.exec());
        *args.unit = dialog.TakeUnit();
        return answer;
    });
    registry.RegisterModal(shell_dialogs::kEditIoUnitDialog, [&app](const EditIoUnitArgs& args, const DialogRequest& request) {
        TlvDlgEditIOUnit dialog(app, request.parent, args.add, args.unit);
        // The preset is ignored unless the dialog adds a unit. When it applies, the type is also
        // locked.
        if (args.preset != nullptr && args.add) {
            dialog.PresetConnection(*args.preset);
            dialog.LockType();
        }
        const int answer = Answer(dialog.exec());
        // The created unit is handed over only on OK and only if the caller supplied a
        // destination.
        if (answer == DialogRegistry::kOk && args.created) *args.created = dialog.TakeCreatedUnit();
        return answer;
    });
    registry.RegisterModal(TlvDlgEditIPAddress::kSpec, [&app](const EditIpAddressArgs& args, const DialogRequest& request) {
        TlvDlgEditIPAddress dialog(app, request.parent, args.hostNamesOff, args.add, args.text);
        const int answer = Answer(dialog.exec());
        // The entry is copied out only on OK, into a result pointer that must be non-null.
        if (answer == DialogRegistry::kOk && args.result) *args.result = dialog.Entry();
        return answer;
    });
}
