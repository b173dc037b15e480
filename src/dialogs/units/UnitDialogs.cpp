/*
 * Registers five modal dialog factories keyed by template id. Each factory reads positional
 * arguments from the request, using defaults where they are absent (-1 for ids), runs its dialog
 * with exec, and reduces the result to kOk or kCancel. Results flow back through pointer or holder
 * arguments that the caller supplies.
 */
#include "dialogs/units/UnitDialogs.h"

#include <string>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "model/TlvIoUnit.h"

namespace {
// Any result other than Accepted, including a rejection or a closed window, counts as cancel.
int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }
}  // namespace

void RegisterUnitDialogs(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModal(TlvDlgConfigureIO::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConfigureIO dialog(app, request.Arg<int>(0, -1), request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgConfigurePoint::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConfigurePoint dialog(app, request.Arg<int>(0, -1), request.Arg<int>(1, -1), request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgConfigurePoint2::kSpec.templateId, [&app](const DialogRequest& request) {
        // The tree dialog works on a held unit. Without one it cancels before anything opens.
        // Otherwise the unit is moved into the dialog and moved back after exec whatever the
        // answer, so the caller sees any edits even on cancel.
        const auto held = request.Arg<PointsTreeUnit>(1);
        if (!held) return DialogRegistry::kCancel;
        TlvDlgConfigurePoint2 dialog(app, request.Arg<int>(0, -1), std::move(*held), request.parent);
        const int answer = Answer(dialog.exec());
        *held = dialog.TakeUnit();
        return answer;
    });
    registry.RegisterModal(TlvDlgEditIOUnit::kSpec.templateId, [&app](const DialogRequest& request) {
        const bool add = request.Arg<bool>(0, false);
        TlvDlgEditIOUnit dialog(app, request.parent, add, request.Arg<TlvIoUnit*>(1, nullptr));
        // A connection preset applies only when adding. It also locks the unit type.
        if (const auto* preset = request.Arg<const IoUnitConnectionValues*>(3, nullptr); preset != nullptr && add) {
            dialog.PresetConnection(*preset);
            dialog.LockType();
        }
        const int answer = Answer(dialog.exec());
        // The created unit is handed over only on OK and only when the caller passed a slot in
        // argument 2.
        if (answer == DialogRegistry::kOk)
            if (const auto slot = request.Arg<CreatedUnit>(2)) *slot = dialog.TakeCreatedUnit();
        return answer;
    });
    registry.RegisterModal(TlvDlgEditIPAddress::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgEditIPAddress dialog(app, request.parent, request.Arg<bool>(0, true), request.Arg<bool>(1, true),
                                   request.Arg<std::string>(2));
        const int answer = Answer(dialog.exec());
        // The edited entry is written only on OK and only into a non-null result pointer.
        if (answer == DialogRegistry::kOk)
            if (auto* result = request.Arg<TlvIpAddressEntry*>(3, nullptr)) *result = dialog.Entry();
        return answer;
    });
}
