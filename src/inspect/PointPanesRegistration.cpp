/*
 * Registers the three point panes as modeless factories keyed by each class's PageSpec. Register
 * fits any pane whose constructor takes (app, host, parent).
 */
#include "inspect/PointPanesRegistration.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvDlgInspectAnalogPoint.h"
#include "inspect/TlvDlgInspectDigitalPoint.h"
#include "inspect/TlvDlgInspectPointConfig.h"
#include "inspect/pages/PageRegistration.h"

namespace {

template <typename Pane>
void Register(DialogServices& app) {
    app.Dialogs().RegisterModeless(pageregistration::PageSpec<Pane>(),
                                   [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // Only the host is taken from the arguments; the unit and the report mode are not used.
        return new Pane(app, args.host, request.parent);
    });
}

}  // namespace

void RegisterPointPanes(DialogServices& app) {
    Register<TlvDlgInspectAnalogPoint>(app);
    Register<TlvDlgInspectDigitalPoint>(app);
    Register<TlvDlgInspectPointConfig>(app);
}
