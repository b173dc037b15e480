/*
 * Registers every group of dialogs with the given DialogServices by calling each area's register
 * function in a fixed order, from the inspect windows to the tool dialogs. Each function called
 * needs its area's header among the includes.
 */
#include "tools/ProgramDialogs.h"

#include "dialogs/events/EventDialogs.h"
#include "dialogs/modules/ModuleSlotDialogs.h"
#include "dialogs/modules/SerialPortDialogs.h"
#include "dialogs/network/NetworkServiceDialogs.h"
#include "dialogs/network/ScratchPadDialogs.h"
#include "dialogs/units/PidDialogs.h"
#include "dialogs/units/PointDialogs.h"
#include "dialogs/units/UnitDialogs.h"
#include "inspect/InspectWindowEntry.h"
#include "send/SendDialogs.h"
#include "tools/ToolDialogsRegistration.h"

void RegisterProgramDialogs(DialogServices& app) {
    RegisterInspectDialogs(app);
    RegisterSendDialogs(app);
    RegisterUnitDialogs(app);
    RegisterPointDialogs(app);
    RegisterPidDialogs(app);
    RegisterEventDialogs(app);
    RegisterModuleSlotDialogs(app);
    RegisterScratchPadDialogs(app);
    RegisterNetworkServiceDialogs(app);
    RegisterSerialPortDialogs(app);
    RegisterToolDialogs(app);
}
