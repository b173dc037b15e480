// The "Configure I/O Units" commands open the network service dialogs in configuration mode on
// the unit they are given; the Inspect command opens the data logging pane.

#include <QTimer>
#include <functional>

#include "dialogs/network/TlvDlgConfigureDataLogging.h"
#include "dialogs/network/TlvDlgConfigureDateAndTime.h"
#include "dialogs/network/TlvDlgConfigureIPSecurity.h"
#include "dialogs/network/TlvDlgConfigureModbus.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "sim/DataLoggingPresets.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;

// Adds nothing to the fixture. The network dialogs are registered in its SetUp, which the commands
// below rely on.
class NetworkRegistrationTest : public NetworkPageFixture {};

// Runs each unit command's dialog spec modally on a unit with id 12. A timer checks the window
// that is opened and then cancels it.
TEST_F(NetworkRegistrationTest, UnitCommandsOpenTheirDialogsOnTheUnit) {
    NewDocument();
    // A local unit is enough, because the commands only need it as the target passed to RunModal.
    TlvDigitalAnalogIoUnit unit;
    unit.SetId(12);
    const struct {
        int command;
        const char* caption;
        // Each case's isPage tells the dialog class apart by a dynamic_cast on the active modal
        // widget.
        std::function<bool(QWidget*)> isPage;
    } cases[] = {
        {32796, "Configure Network Security", [](QWidget* w) { return dynamic_cast<TlvDlgConfigureIPSecurity*>(w) != nullptr; }},
        {32808, "Configure Modbus", [](QWidget* w) { return dynamic_cast<TlvDlgConfigureModbus*>(w) != nullptr; }},
        {32797, "Configure Date And Time", [](QWidget* w) { return dynamic_cast<TlvDlgConfigureDateAndTime*>(w) != nullptr; }},
        {32794, "Configure Data Logging", [](QWidget* w) { return dynamic_cast<TlvDlgConfigureDataLogging*>(w) != nullptr; }},
    };
    for (const auto& c : cases) {
        const TlvUnitFeatureCommand* command = FindUnitFeatureCommand(c.command);
        ASSERT_NE(nullptr, command);
        bool seen = false;
        // A zero-delay timer fires only once RunModal's event loop is running, so the modal dialog
        // exists by then. If no feature page is active, seen stays false and the check after
        // RunModal fails.
        QTimer::singleShot(0, [&] {
            auto* page = dynamic_cast<TlvFeaturePage*>(QApplication::activeModalWidget());
            if (!page) return;
            // A match needs the right class, configuration mode rather than a pane, unit 12 and
            // the command's caption as the window title.
            seen = c.isPage(page) && !page->IsPane() && page->UnitId() == 12 &&
                   page->windowTitle() == QString::fromLatin1(c.caption);
            // Rejecting is what makes RunModal return kCancel; without it the loop would never
            // end.
            page->reject();
        });
        EXPECT_EQ(DialogRegistry::kCancel, App().Dialogs().RunModal(command->spec, {&unit})) << c.command;
        EXPECT_TRUE(seen) << c.command;
    }
}

TEST_F(NetworkRegistrationTest, TheInspectCommandOpensTheDataLoggingPaneOnTheDevice) {
    // The data logging area is given content before the pane is opened, so the pane's first read
    // has something to load.
    devsim::DataLoggingPresets::LogPoints(device);
    auto* page = OpenPane<TlvDlgConfigureDataLogging>(41325);
    ASSERT_NE(nullptr, page);
    // Opened from Inspect, the page is a pane; the unit commands above open the same class as a
    // dialog.
    EXPECT_TRUE(page->IsPane());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Data Logging Configuration area last read at "))) << Status().toStdString();
}

}  // namespace
