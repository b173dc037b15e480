// The connect dialog: the caption, the time-out range, the port without one, and the values the
// opener reads back through the registry.

#include <QLineEdit>
#include <QTimer>

#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "controls/TlvIpAddressEdit.h"
#include "dialogs/network/TlvDlgConnectToBrain.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using Dialog = TlvDlgConnectToBrain;

class ConnectToBrainTest : public NetworkPageFixture {
protected:
    // EditOf casts whatever control has this id to QLineEdit, so the id must name a line edit.
    static QLineEdit* EditOf(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
};

TEST_F(ConnectToBrainTest, AnEmptyCaptionKeepsTheDialogsOwn) {
    // The arguments are the caption, the address, the port and the time-out in milliseconds. An
    // empty caption keeps "Connect To I/O Unit", and any other caption replaces the title.
    Dialog plain(App(), "", 0x0A000002, 2001, 3000);
    EXPECT_EQ(QStringLiteral("Connect To I/O Unit"), plain.windowTitle());
    Dialog named(App(), "Connect To Boiler House", 0, 0, 0);
    EXPECT_EQ(QStringLiteral("Connect To Boiler House"), named.windowTitle());
}

TEST_F(ConnectToBrainTest, TheTimeoutTakesZeroTo100000AndThePortAnyInteger) {
    Dialog dialog(App(), "", 0x0A000002, 2001, 3000);
    dialog.show();
    EXPECT_EQ(QStringLiteral("2001"), EditOf(&dialog, Dialog::kPortId)->text());
    EXPECT_EQ(QStringLiteral("3000"), EditOf(&dialog, Dialog::kTimeoutId)->text());
    EXPECT_EQ(0x0A000002u, static_cast<TlvIpAddressEdit*>(FindControl(&dialog, Dialog::kAddressId))->Value());

    // Only the time-out is range-checked: the negative port raises no message, and the single
    // message is the 0 to 100000 range for 100001.
    EditOf(&dialog, Dialog::kPortId)->setText(QStringLiteral("-7"));
    EditOf(&dialog, Dialog::kTimeoutId)->setText(QStringLiteral("100001"));
    dialog.accept();
    EXPECT_EQ(std::vector<std::string>{TlvDataExchange::IntegerMessage(0, 100000)}, ShownTexts());
    EXPECT_TRUE(dialog.isVisible());

    // 100000 is the inclusive upper bound. After it closes, the getters return what was entered,
    // including port -7 and the changed address.
    EditOf(&dialog, Dialog::kTimeoutId)->setText(QStringLiteral("100000"));
    static_cast<TlvIpAddressEdit*>(FindControl(&dialog, Dialog::kAddressId))->SetValue(0xC0A80105);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(-7, dialog.Port());
    EXPECT_EQ(100000, dialog.TimeoutMs());
    EXPECT_EQ(0xC0A80105u, dialog.Address());
}

TEST_F(ConnectToBrainTest, TheRegistryHandsTheChosenValuesToTheOpener) {
    ConnectToBrainValues values;
    // RunModal blocks in the dialog's own event loop, so the edit is queued on a zero timer that
    // fires inside that loop. The dynamic_cast skips the action if no such dialog is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            EditOf(dialog, Dialog::kPortId)->setText(QStringLiteral("2101"));
            dialog->accept();
        }
    });
    // The spec takes the caption, address, port, time-out and a pointer to the values to fill on
    // OK. Only the port was edited, so the address and time-out come back as passed.
    EXPECT_EQ(DialogRegistry::kOk, App().Dialogs().RunModal(Dialog::kSpec, {"Connect", 0x7F000001, 2001, 500, &values}));
    EXPECT_EQ(0x7F000001u, values.address);
    EXPECT_EQ(2101, values.port);
    EXPECT_EQ(500, values.timeoutMs);
}

}  // namespace
