#include "inspect/InspectPanes.h"

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "inspect/TlvDlgGenericReadOnlyInspect.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/TlvDlgInspectHighDensityDigital.h"
#include "model/TlvIoUnit.h"
#include "inspect/TlvInspectHost.h"

void RegisterInspectPanes(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModeless(TlvDlgGenericReadOnlyInspect::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new TlvDlgGenericReadOnlyInspect(app, request.parent, request.Arg<TlvInspectHost*>(1),
                                                request.Arg<int>(2, 1));
    });
    registry.RegisterModeless(TlvDlgInspectGenericReadWrite::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        return new TlvDlgInspectGenericReadWrite(app, request.parent, request.Arg<TlvInspectHost*>(1));
    });
    registry.RegisterModeless(TlvDlgInspectHighDensityDigital::kSpec.templateId, [&app](const DialogRequest& request) -> QWidget* {
        const auto* unit = request.Arg<TlvIoUnit*>(0);
        return new TlvDlgInspectHighDensityDigital(app, request.parent, request.Arg<TlvInspectHost*>(1),
                                                   unit ? unit->GetId() : 0);
    });
}
