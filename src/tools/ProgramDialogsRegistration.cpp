/*
 * Fills the DialogServices registry with the factories of every dialog area, one register call per
 * area, in the order inspect, send, units, points, PIDs, events, module slots, scratch pads,
 * network services, serial ports and tools.
 */
#include "tools/ProgramDialogsRegistration.h"

#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "inspect/InspectWindowEntry.h"
#include "send/SendDialogsRegistration.h"
#include "tools/ToolDialogsRegistration.h"

// An area added to the program needs its register call here and its registration header above.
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
