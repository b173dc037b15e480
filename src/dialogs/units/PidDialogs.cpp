/*
 * Registers modal factories for the three PID loop dialogs, each keyed by its dialog's template
 * id. Each factory reads positional arguments from the request, with a default for any slot not
 * given, and runs the dialog with exec(). Answer turns Accepted into kOk and every other exec()
 * result into kCancel.
 */
#include "dialogs/units/PidDialogs.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/TlvDlgMovePID.h"

namespace {
int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }
}  // namespace

void RegisterPidDialogs(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModal(TlvDlgConfigurePID::kSpec.templateId, [&app](const DialogRequest& request) {
        // Slot 0 holds the unit id and slot 1 the loop to select. Both default to -1.
        TlvDlgConfigurePID dialog(app, request.Arg<int>(0, -1), request.Arg<int>(1, -1), request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgEditPID::kSpec.templateId, [&app](const DialogRequest& request) {
        // Slot 5 is the window told of an added loop, slot 0 is add, slot 1 is the unit, slot 2 is
        // the position and slot 3 is the loop id.
        TlvDlgEditPID dialog(app, request.parent, request.Arg<QWidget*>(5, nullptr), request.Arg<bool>(0, false),
                             request.Arg<int>(1, -1), request.Arg<int>(2, 0), request.Arg<int>(3, -1));
        const int answer = Answer(dialog.exec());
        // The stored loop id is written through slot 4 only on OK and only when a pointer was
        // given.
        if (answer == DialogRegistry::kOk)
            if (int* result = request.Arg<int*>(4, nullptr)) *result = dialog.LoopId();
        return answer;
    });
    registry.RegisterModal(TlvDlgMovePID::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgMovePID dialog(app, request.parent);
        return Answer(dialog.exec());
    });
}
