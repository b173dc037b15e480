/*
 * Registers the Inspect window's own panes as modeless factories keyed by each class's PageSpec:
 * the generic read-only report pane, the generic read/write pane and the high-density digital
 * pane. Each factory takes its host from the request's UnitPageArgs and its parent from the
 * request.
 */
#include "inspect/InspectPanes.h"

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "inspect/feature/FeaturePageFactories.h"
#include "inspect/TlvDlgGenericReadOnlyInspect.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/TlvDlgInspectHighDensityDigital.h"
#include "model/TlvIoUnit.h"
#include "inspect/TlvInspectHost.h"

void RegisterInspectPanes(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    using pageregistration::PageSpec;
    registry.RegisterModeless(PageSpec<TlvDlgGenericReadOnlyInspect>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // The report pane's mode is the third argument, carried as args.reportMode.
        return new TlvDlgGenericReadOnlyInspect(app, request.parent, args.host, args.reportMode);
    });
    registry.RegisterModeless(PageSpec<TlvDlgInspectGenericReadWrite>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectGenericReadWrite(app, request.parent, args.host);
    });
    registry.RegisterModeless(PageSpec<TlvDlgInspectHighDensityDigital>(),
                              [&app](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        // Without a unit the pane gets id 0.
        return new TlvDlgInspectHighDensityDigital(app, request.parent, args.host, args.unit ? args.unit->GetId() : 0);
    });
}
