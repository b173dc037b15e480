/*
 * Registers the modal factories for the three PID loop dialogs, keyed by the shell_dialogs
 * constants and, for Move, by that dialog's own spec. Each factory gets its arguments as a typed
 * struct instead of positional slots, builds the dialog with request.parent and runs it with
 * exec(). Answer turns Accepted into kOk and anything else into kCancel.
 */
#include "dialogs/units/PidDialogsRegistration.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/TlvDlgMovePID.h"

namespace {
int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }
}  // namespace

void RegisterPidDialogs(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModal(shell_dialogs::kConfigurePidDialog, [&app](const ConfigurePidArgs& args, const DialogRequest& request) {
        // selectLoopId names the loop to pick out in the list when it opens.
        TlvDlgConfigurePID dialog(app, args.unitId, args.selectLoopId, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(shell_dialogs::kEditPidLoopDialog, [&app](const EditPidLoopArgs& args, const DialogRequest& request) {
        TlvDlgEditPID dialog(app, request.parent, args.addedLoopWindow, args.add, args.unitId, args.position,
                             args.loopId);
        const int answer = Answer(dialog.exec());
        // The loop id goes back through args.result only on OK and only when the caller supplied a
        // pointer.
        if (answer == DialogRegistry::kOk && args.result) *args.result = dialog.LoopId();
        return answer;
    });
    registry.RegisterModal(TlvDlgMovePID::kSpec, [&app](const NoDialogArgs&, const DialogRequest& request) {
        TlvDlgMovePID dialog(app, request.parent);
        return Answer(dialog.exec());
    });
}
