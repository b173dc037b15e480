/*
 * Registers the event, reaction and message dialogs with the application's dialog registry and
 * builds the document hooks that the event/reaction editors use. Each registered lambda unpacks
 * its request's positional arguments, runs the dialog modally and reports OK or cancel. Some also
 * write a result through a pointer argument the caller supplies. The hooks forward to the tag
 * database document.
 */
#include "dialogs/events/EventDialogs.h"

#include <QMetaMethod>

#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "app/DialogRegistry.h"
#include "dialogs/events/IndexedEventDialogs.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "dialogs/events/TlvDlgConfigureEventMessages.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "model/TlvIoUnit.h"

namespace {

// The owner hears of a unit's reference count when it has the signal of its own (the
// "Configure I/O Units" dialog); other owners are left alone.
void ForwardUnitReferenceCount(QObject& dialog, QObject* owner) {
    // Signals are matched by signature at run time, since the owner's class is not known here; the
    // connection is signal to signal, so the owner re-emits the count.
    if (owner == nullptr) return;
    const QMetaObject* from = dialog.metaObject();
    const QMetaObject* to = owner->metaObject();
    const int signal = from->indexOfSignal("unitReferenceCountChanged(int)");
    const int target = to->indexOfSignal("unitReferenceCountChanged(int)");
    if (signal >= 0 && target >= 0) QObject::connect(&dialog, from->method(signal), owner, to->method(target));
}

}  // namespace

EventReactionEditHooks EventReactionDocumentHooks(CTalvaneMorvApp& app) {
    EventReactionEditHooks hooks;
    CTalvaneMorvDoc* document = app.GetTagDatabaseDocument();
    // Without a tag database document the hooks are returned empty.
    if (document == nullptr) return hooks;
    hooks.tree = document->GetTree();
    // The lambdas hold the raw document pointer, so the hooks may be called only while that
    // document exists.
    hooks.checkPosition = [document](const TlvTypeMask& kind, int unitId, int index) {
        return document->CheckItemPosition(kind, unitId, index);
    };
    hooks.checkName = [document](const std::string& name, const TlvTypeMask& kind) {
        return document->CheckItemName(name, kind);
    };
    hooks.objectRemoved = [document](const TlvSelkinObject& object) { document->OnObjectRemoved(&object); };
    hooks.markModified = [document] { document->NoteDataChanged(); };
    return hooks;
}

void RegisterEventDialogs(CTalvaneMorvApp& app) {
    RegisterIndexedEventDialogs(app);
    // Arguments 0 to 3 go to the constructor, 4 is an optional int* for the result and 5 an
    // optional unit notification.
    app.Dialogs().RegisterModal(TlvDlgEditEventReaction::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgEditEventReaction dialog(app, request.Arg<bool>(0), request.Arg<int>(1, -1), request.Arg<int>(2),
                                       request.Arg<int>(3, -1), request.parent);
        // Connected with the dialog as context, so the forwarding ends when the dialog is
        // destroyed on return.
        if (const auto notify = request.Arg<EventReactionUnitNotify>(5))
            QObject::connect(&dialog, &TlvDlgEditEventReaction::unitReferenceCountChanged, &dialog,
                             [notify](int unitId) { notify(unitId); });
        const bool ok = dialog.exec() == QDialog::Accepted;
        // The caller gets the event/reaction id on OK and -1 on cancel.
        if (int* result = request.Arg<int*>(4)) *result = ok ? dialog.GetEventReactionId() : -1;
        return ok ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgConfigureMOMO::kSpec.templateId, [&app](const DialogRequest& request) {
        auto* masks = request.Arg<TlvEventReactionBuilder::MaskPair*>(2);
        // Without the mask pair the dialog is not shown and the request counts as cancelled.
        if (masks == nullptr) return DialogRegistry::kCancel;
        TlvDlgConfigureMOMO dialog(app, *masks, request.Arg<int>(0, -1), request.Arg<bool>(1), request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgConfigureER::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgConfigureER dialog(app, request.Arg<int>(0, -1), request.Arg<int>(1, -1), request.parent);
        // The request's parent is taken as the owner that may re-emit the unit reference count.
        ForwardUnitReferenceCount(dialog, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    // The event messages of a unit: (TlvIoUnit*); the editor: (unit id, TlvEventMessage* or null,
    // number, TlvEventMessage** that receives the object edited or added on OK).
    app.Dialogs().RegisterModal(TlvDlgConfigureEventMessages::kSpec.templateId, [&app](const DialogRequest& request) {
        const TlvIoUnit* unit = request.Arg<TlvIoUnit*>(0);
        // A request without a unit opens the dialog with unit id -1.
        TlvDlgConfigureEventMessages dialog(app, unit ? unit->GetId() : -1, request.parent);
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgEditEventMessage::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgEditEventMessage dialog(app, request.Arg<int>(0, -1), request.Arg<TlvEventMessage*>(1),
                                      request.Arg<int>(2), request.parent);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // On cancel the caller's pointer is set to null.
        if (TlvEventMessage** edited = request.Arg<TlvEventMessage**>(3)) *edited = ok ? dialog.Message() : nullptr;
        return ok ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
    app.Dialogs().RegisterModal(TlvDlgEventReactionGroup::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgEventReactionGroup dialog(app, request.Arg<int>(0, -1), request.Arg<int>(1, -1), request.parent);
        if (const auto notify = request.Arg<EventReactionUnitNotify>(3))
            QObject::connect(&dialog, &TlvDlgEventReactionGroup::unitReferenceCountChanged, &dialog,
                             [notify](int unitId) { notify(unitId); });
        const bool closed = dialog.exec() == QDialog::Accepted;
        // The changed flag is written whether or not the dialog was accepted; the return value
        // reflects only how it closed.
        if (bool* changed = request.Arg<bool*>(2)) *changed = dialog.Changed();
        return closed ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}
