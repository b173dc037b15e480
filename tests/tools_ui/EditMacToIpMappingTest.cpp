// The MAC-to-IP mapping dialog: how it opens (prefix, choices, given values, focus) and the checks
// of OK in their order.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <optional>

#include "app/AppTestSupport.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "controls/WarningBeep.h"
#include "framework/util/CIpv4Address.h"
#include "tools/TlvDlgEditMacToIpMapping.h"

namespace {

using Dlg = TlvDlgEditMacToIpMapping;

// The vendor prefix is stored before each test; the dialog shows it lowercased with a trailing
// dash.
class EditMacToIpMapping : public apptest::AppFixture {
protected:
    void SetUp() override { settings.WriteText("Defaults", "Vendor MAC Prefix", "02-56-4E"); }
    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }
    // Six empty fields by default, in the order MAC, IP address, subnet mask, host name, gateway,
    // DNS.
    Dlg& Open(bool add, const MacToIpMapping& mapping = {"", "", "", "", "", ""},
              const std::vector<std::string>& choices = {}) {
        dialog = std::make_unique<Dlg>(App(), add, mapping, choices);
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    QComboBox* Mac() const { return static_cast<QComboBox*>(FindControl(dialog.get(), Dlg::kMacId)); }
    TlvIpAddressEdit* Ip(int id) const { return static_cast<TlvIpAddressEdit*>(FindControl(dialog.get(), id)); }
    QLineEdit* Host() const { return static_cast<QLineEdit*>(FindControl(dialog.get(), Dlg::kHostNameId)); }

    std::unique_ptr<Dlg> dialog;
};

TEST_F(EditMacToIpMapping, OpensWithThePrefixTheChoicesAndTheGivenValues) {
    Open(true);
    EXPECT_EQ(dialog->windowTitle(), "Add MAC To IP Mapping");
    // The maximum length of 17 is six two-digit pairs plus five dashes.
    EXPECT_EQ(Mac()->currentText(), "02-56-4e-");
    EXPECT_EQ(Mac()->lineEdit()->maxLength(), 17);
    for (int id : {Dlg::kIpAddressId, Dlg::kSubnetMaskId, Dlg::kGatewayId, Dlg::kDnsId})
        EXPECT_EQ(Ip(id)->FilledFields(), 4) << "0.0.0.0 in every box";
    EXPECT_EQ(ControlIdOf(dialog->focusWidget()), Dlg::kMacId);

    struct Case {
        const char* what;
        std::string mac;
        std::vector<std::string> choices;
        QString shown;
        int index;
    };
    const std::vector<std::string> choices = {"02-56-4E-00-00-01", "02-56-4E-00-00-02"};
    const Case cases[] = {
        {"no MAC: the prefix, nothing picked", "", choices, "02-56-4e-", -1},
        {"the entry beginning with the MAC, any case", "02-56-4e-00-00-02", choices, "02-56-4E-00-00-02", 1},
        {"a MAC no entry begins with", "02-56-4E-00-00-09", choices, "02-56-4E-00-00-09", -1},
        {"no choices", "02-56-4E-00-00-07", {}, "02-56-4E-00-00-07", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "not an address" as the mask reads back as 0, and an empty DNS is accepted as given.
        Open(false, {c.mac, "10.0.0.7", "not an address", "pump", "10.0.0.1", ""}, c.choices);
        EXPECT_EQ(dialog->windowTitle(), "Modify MAC To IP Mapping");
        EXPECT_EQ(Mac()->currentText(), c.shown);
        EXPECT_EQ(Mac()->currentIndex(), c.index);
        EXPECT_EQ(Mac()->count(), static_cast<int>(c.choices.size()));
        EXPECT_EQ(Ip(Dlg::kIpAddressId)->Value(), 0x0A000007u);
        EXPECT_EQ(Ip(Dlg::kSubnetMaskId)->Value(), 0u);
        EXPECT_EQ(Ip(Dlg::kGatewayId)->Value(), 0x0A000001u);
        EXPECT_EQ(Host()->text(), "pump");
        // A whole MAC given: the user goes on with the IP address.
        EXPECT_EQ(ControlIdOf(dialog->focusWidget()), c.mac.size() > 9 ? Dlg::kIpAddressId : Dlg::kMacId);
    }

    // The IP address box the focus went to takes an address typed at once.
    Open(false, {"02-56-4E-00-00-07", "10.0.0.7", "255.0.0.0", "", "", ""});
    // Key clicks go to the focused widget, so the window must be active before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClicks(QApplication::focusWidget(), "192.0.2.44");
    EXPECT_EQ(Ip(Dlg::kIpAddressId)->Value(), 0xC000022Cu);
}

TEST_F(EditMacToIpMapping, OkChecksEachEntryInTurn) {
    struct Case {
        const char* what;
        QString mac;
        QString host;
        const char* ip;
        const char* mask;
        bool clearGateway;
        std::optional<std::string> message;  // nothing: a beep
        int focus;                           // the box with the focus afterwards; 0: accepted
    };
    const Case cases[] = {
        {"only the prefix", "02-56-4e-", "", "10.0.0.7", "255.0.0.0", false,
         "The MAC Address is not properly formatted.", 0},
        {"a one-character host name", "02-56-4E-00-00-01", "p", "10.0.0.7", "255.0.0.0", false,
         "Host Name can not be one character", 0},
        {"no IP address", "02-56-4E-00-00-01", "", "0.0.0.0", "255.0.0.0", false,
         "The IP Address must not be 0.0.0.0.", Dlg::kIpAddressId},
        {"no subnet mask", "02-56-4E-00-00-01", "", "10.0.0.7", "0.0.0.0", false,
         "The Subnet Mask must not be 0.0.0.0.", Dlg::kSubnetMaskId},
        {"a cleared gateway field", "02-56-4E-00-00-01", "", "10.0.0.7", "255.0.0.0", true, std::nullopt,
         Dlg::kGatewayId},
        {"accepted, empty host name", "02-56-4e-00-00-01", "", "10.0.0.7", "255.0.0.0", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        Open(true);
        Mac()->setEditText(c.mac);
        Host()->setText(c.host);
        Ip(Dlg::kIpAddressId)->SetValue(CIpv4Address(c.ip).GetValue());
        Ip(Dlg::kSubnetMaskId)->SetValue(CIpv4Address(c.mask).GetValue());
        Ip(Dlg::kGatewayId)->SetValue(0x0A000001);
        // Blank middle octets leave the gateway incomplete, which gives a beep with no message and
        // returns the focus to that box.
        if (c.clearGateway) Ip(Dlg::kGatewayId)->setText(QStringLiteral("10 .  . 0 . 1"));
        const int beeps = WarningBeepCount();
        dialog->accept();
        // Only an empty message means accepted; nullopt is the beep case, and any other text is a
        // warning.
        const bool accepted = c.message && c.message->empty();
        EXPECT_EQ(dialog->result(), accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(WarningBeepCount() - beeps, c.message ? 0 : 1);
        if (c.message && !c.message->empty()) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].text, *c.message);
            EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
        } else {
            EXPECT_TRUE(ui.shown.empty());
        }
        if (c.focus != 0) {
            EXPECT_EQ(ControlIdOf(dialog->focusWidget()), c.focus);
        }
        if (accepted) {
            // The MAC keeps the case it was typed in, the host name stays empty, and the untouched
            // DNS comes back as 0.0.0.0.
            const MacToIpMapping expected{"02-56-4e-00-00-01", "10.0.0.7", "255.0.0.0", "", "10.0.0.1", "0.0.0.0"};
            EXPECT_EQ(dialog->Mapping(), expected);
        }
    }
}

}  // namespace
