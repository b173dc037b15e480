/*
 * Builds the event/reaction edit hooks by copying the model context's tree and wrapping four
 * application calls (position check, name check, object removal, data-changed mark) in lambdas.
 * Each lambda captures app by reference, so app must outlive the hooks.
 */
#include "dialogs/events/EventReactionDocumentHooks.h"

#include "app/DialogServices.h"
#include "model/TlvModelContext.h"

EventReactionEditHooks EventReactionDocumentHooks(DialogServices& app) {
    EventReactionEditHooks hooks;
    hooks.tree = app.ModelContext().tree;
    hooks.checkPosition = [&app](const TlvTypeMask& kind, int unitId, int index) {
        return app.CheckItemPosition(kind, unitId, index);
    };
    hooks.checkName = [&app](const std::string& name, const TlvTypeMask& kind) { return app.CheckItemName(name, kind); };
    hooks.objectRemoved = [&app](const TlvSelkinObject& object) { app.NoteObjectRemoved(&object); };
    hooks.markModified = [&app] { app.NoteDataChanged(); };
    return hooks;
}
