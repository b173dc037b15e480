/*
 * Adds each module-slot page class to the dialog registry in both its modes, one RegisterBothModes
 * call per class. The calls do not depend on each other, so their order does not matter. A new
 * page class needs its own line here to be reachable from the registry.
 */
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"

#include "dialogs/FormRegistration.h"
#include "dialogs/modules/TlvDlgConfigureCANModules.h"
#include "dialogs/modules/TlvDlgConfigureHARTModules.h"
#include "dialogs/modules/TlvDlgConfigureMotionModules.h"
#include "dialogs/modules/TlvDlgConfigurePIDModule.h"
#include "dialogs/modules/TlvDlgConfigureProfibusModules.h"
#include "dialogs/modules/TlvDlgConfigureSSIModules.h"
#include "dialogs/modules/TlvDlgConfigureWiegandModules.h"

void RegisterModuleSlotDialogs(DialogServices& app) {
    pageregistration::RegisterBothModes<TlvDlgConfigureCANModules>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureHARTModules>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureMotionModules>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureProfibusModules>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigurePIDModule>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureSSIModules>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureWiegandModules>(app);
}
