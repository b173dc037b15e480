/*
 * Registers the modal factories of the event/reaction dialogs in the dialog registry, after the
 * indexed event pages. Each factory builds its dialog on the stack from its typed argument struct
 * and the request's parent, runs exec, and maps Accepted to kOk and anything else to kCancel.
 * Out-parameters are written only when their pointer is non-null. Two dialogs pass their
 * unitReferenceCountChanged signal to an optional callback; "Configure Event/Reactions" passes it
 * to its parent instead, and only when the parent declares the same signal.
 */
#include "dialogs/events/EventDialogsRegistration.h"

#include <QMetaMethod>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/events/IndexedEventDialogsRegistration.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "dialogs/events/TlvDlgConfigureEventMessages.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "inspect/pages/PageRegistration.h"
#include "model/TlvTreeSink.h"
#include "model/TlvModelContext.h"
#include "model/TlvIoUnit.h"

namespace {

// The owner hears of a unit's reference count when it has the signal of its own (the
// "Configure I/O Units" dialog); other owners are left alone.
void ForwardUnitReferenceCount(QObject& dialog, QObject* owner) {
    // Without an owner there is nothing to connect.
    if (owner == nullptr) return;
    const QMetaObject* from = dialog.metaObject();
    const QMetaObject* to = owner->metaObject();
    // The signal is looked up by its signature string at run time, so the owner's class need not
    // be known here; both lookups must succeed or no connection is made and nothing is reported.
    const int signal = from->indexOfSignal("unitReferenceCountChanged(int)");
    const int target = to->indexOfSignal("unitReferenceCountChanged(int)");
    // Connecting a signal to a signal makes the owner re-emit each count change with the same unit
    // id.
    if (signal >= 0 && target >= 0) QObject::connect(&dialog, from->method(signal), owner, to->method(target));
}

}  // namespace

void RegisterEventDialogs(DialogServices& app) {
    // The indexed event pages go into the same registry first.
    RegisterIndexedEventDialogs(app);
    app.Dialogs().RegisterModal(shell_dialogs::kEditEventReactionDialog, [&app](const EditEventReactionArgs& args,
                                                                                const DialogRequest& request) {
        TlvDlgEditEventReaction dialog(app, args.add, args.unitId, args.group, args.eventReactionId, request.parent);
        // An empty std::function tests false, so no connection is made without a callback; the
        // dialog is the context object, so the connection ends with it.
        if (const auto notify = args.unitReferenceCountChanged)
            QObject::connect(&dialog, &TlvDlgEditEventReaction::unitReferenceCountChanged, &dialog,
                             [notify](int unitId) { notify(unitId); });
        const bool ok = dialog.exec() == QDialog::Accepted;
        // On cancel the caller's id becomes -1; on OK it becomes the id the dialog reports.
        if (args.result) *args.result = ok ? dialog.GetEventReactionId() : -1;
        return ok ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgConfigureMOMO::kSpec, [&app](const ConfigureMomoArgs& args, const DialogRequest& request) {
        // The dialog takes the masks by reference, so a null pointer ends with kCancel and no
        // dialog is shown.
        if (args.masks == nullptr) return DialogRegistry::kCancel;
        TlvDlgConfigureMOMO dialog(app, *args.masks, args.unitId, args.eventSide, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(shell_dialogs::kConfigureEventReactionsDialog, [&app](const ConfigureEventReactionsArgs& args,
                                                                                      const DialogRequest& request) {
        TlvDlgConfigureER dialog(app, args.unitId, args.selectId, request.parent);
        // The connection is made before exec, so changes made inside the modal loop reach the
        // owner.
        ForwardUnitReferenceCount(dialog, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(pageregistration::PageSpec<TlvDlgConfigureEventMessages>(),
                                [&app](const UnitPageArgs& args, const DialogRequest& request) {
        TlvDlgConfigureEventMessages dialog(app, pageregistration::UnitIdOf(args), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgEditEventMessage::kSpec, [&app](const EditEventMessageArgs& args,
                                                                      const DialogRequest& request) {
        TlvDlgEditEventMessage dialog(app, args.unitId, args.message, args.number, request.parent);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // On cancel the caller's pointer is set to null rather than left as it was.
        if (args.edited) *args.edited = ok ? dialog.Message() : nullptr;
        return ok ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgEventReactionGroup::kSpec, [&app](const EventReactionGroupArgs& args,
                                                                        const DialogRequest& request) {
        TlvDlgEventReactionGroup dialog(app, args.unitId, args.selectedSlot, request.parent);
        if (const auto notify = args.unitReferenceCountChanged)
            QObject::connect(&dialog, &TlvDlgEventReactionGroup::unitReferenceCountChanged, &dialog,
                             [notify](int unitId) { notify(unitId); });
        // Accepted here is the "Close" ending; changed is written on either ending, unlike the
        // other factories' out-parameters.
        const bool closed = dialog.exec() == QDialog::Accepted;
        if (args.changed) *args.changed = dialog.Changed();
        return closed ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}
