#include "dialogs/events/EventDialogs.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"

void RegisterEventDialogs(CTalvaneMorvApp& app) {
    app.Dialogs().RegisterModal(TlvDlgEditEventReaction::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgEditEventReaction dialog(app, request.Arg<bool>(0), request.Arg<int>(1, -1), request.Arg<int>(2),
                                       request.Arg<int>(3, -1), request.parent);
        if (const auto notify = request.Arg<EventReactionUnitNotify>(5))
            QObject::connect(&dialog, &TlvDlgEditEventReaction::unitReferenceCountChanged, &dialog,
                             [notify](int unitId) { notify(unitId); });
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (int* result = request.Arg<int*>(4)) *result = ok ? dialog.GetEventReactionId() : -1;
        return ok ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgConfigureMOMO::kSpec.templateId, [&app](const DialogRequest& request) {
        auto* masks = request.Arg<TlvEventReactionBuilder::MaskPair*>(2);
        if (masks == nullptr) return DialogRegistry::kCancel;
        TlvDlgConfigureMOMO dialog(app, *masks, request.Arg<int>(0, -1), request.Arg<bool>(1), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}
