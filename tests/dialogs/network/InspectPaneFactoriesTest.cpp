// Every area command of the Inspect window leads to a pane the program registers: the dialog
// registry of an application set up as the program sets it up (the Inspect window's own panes
// and every dialog layer that serves as a pane) holds a factory for each command's key.

#include <gtest/gtest.h>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "dialogs/events/EventDialogs.h"
#include "dialogs/modules/ModuleSlotDialogs.h"
#include "dialogs/modules/SerialPortDialogs.h"
#include "dialogs/network/NetworkServiceDialogs.h"
#include "dialogs/network/ScratchPadDialogs.h"
#include "dialogs/units/PidDialogs.h"
#include "dialogs/units/PointDialogs.h"
#include "dialogs/units/UnitDialogs.h"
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
