/*
 * Puts the factories of the Inspect window's own panes into the application's dialog registry,
 * keyed by each class's PageSpec. The report pane, the memory-map browser and the high-density
 * digital pane all take their host from the request's UnitPageArgs.
 */
#include "inspect/InspectPanesRegistration.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvDlgGenericReadOnlyInspect.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/TlvDlgInspectHighDensityDigital.h"
#include "inspect/TlvInspectHost.h"
#include "inspect/pages/PageRegistration.h"
#include "model/TlvIoUnit.h"

void RegisterInspectPanes(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    using pageregistration::PageSpec;
    registry.RegisterModeless(PageSpec<TlvDlgGenericReadOnlyInspect>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // Only this pane reads the report mode; a zero mode is pane mode.
        return new TlvDlgGenericReadOnlyInspect(app, request.parent, args.host, args.reportMode);
    });
    registry.RegisterModeless(PageSpec<TlvDlgInspectGenericReadWrite>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectGenericReadWrite(app, request.parent, args.host);
    });
    registry.RegisterModeless(PageSpec<TlvDlgInspectHighDensityDigital>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // A request that carries no unit opens the pane on unit id 0.
        return new TlvDlgInspectHighDensityDigital(app, request.parent, args.host, args.unit ? args.unit->GetId() : 0);
    });
}
