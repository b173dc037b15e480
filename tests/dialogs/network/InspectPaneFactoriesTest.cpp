// Every area command of the Inspect window leads to a pane the program registers: the dialog
// registry of an application set up as the program sets it up (the Inspect window's own panes
// and every dialog layer that serves as a pane) holds a factory for each command's key.

#include <gtest/gtest.h>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/InspectWindowEntry.h"
#include "platform/UiHooks.h"
#include "support/OfflineAppServices.h"

namespace {

TEST(InspectPaneFactories, EveryAreaCommandHasARegisteredPane) {
    platform::SilentUiHooks ui;
    testsupport::OfflineAppServices offline;
    CTalvaneMorvApp app(offline.For(ui));
    RegisterInspectDialogs(app);
    RegisterUnitDialogs(app);
    RegisterPointDialogs(app);
    RegisterPidDialogs(app);
    RegisterEventDialogs(app);
    RegisterModuleSlotDialogs(app);
    RegisterScratchPadDialogs(app);
    RegisterNetworkServiceDialogs(app);
    RegisterSerialPortDialogs(app);
    for (const InspectAreaCommand& area : InspectAreaCommands())
        EXPECT_TRUE(app.Dialogs().HasFactory(area.pane.templateId)) << area.command << " " << area.pane.caption;
    EXPECT_TRUE(app.Dialogs().HasFactory(CustomInspectPaneDefinition().templateId));
    app.ExitInstance();
}

}  // namespace
