// The Change IP Settings dialog against the simulator: reading the current settings, the checks
// before a change (redundancy, ETHERNET 2's network), the protected writes and the restart, and
// the messages of refused entries and failed steps.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <thread>

#include "app/AppTestSupport.h"
#include "app/CTalvaneMorvApp.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "framework/util/CIpv4Address.h"
#include "memmap/areas/CMM_Ip.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "support/EventLoopWait.h"
#include "support/SimulatorClient.h"
#include "tools/TlvDlgChangeIPAddress.h"

namespace {

using testsupport::WaitFor;
using Dlg = TlvDlgChangeIPAddress;
using testsupport::W;

// Word address the simulator is seeded with, at value 2, alongside kRedundancyMode set to 3 in the
// redundant-device test; the dialog refuses the change with those two values in place.
constexpr std::uint32_t kRedundancyState = 0xF8001000;

// Each test gets a fresh simulator and dialog, and the ui recorder collects the messages shown and
// the answers queued.
class ChangeIPAddress : public apptest::AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        device.SetQuadlet(mmaddr::kEthernet1Mask, 0xFFFFFF00);
        device.SetQuadlet(mmaddr::kEthernet1Gateway, 0x0A000001);
        device.SetQuadlet(mmaddr::kEthernet1Dns, 0x0A000002);
    }
    void TearDown() override {
        // The dialog is destroyed before the fixture tears the app down, since it was built on
        // App().
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    Dlg& Open() {
        dialog = std::make_unique<Dlg>(App());
        dialog->show();
        QApplication::processEvents();
        // The dialog resolves the current device after it is shown, and its fields are only
        // settled once IsResolving turns false, so tests wait for that before touching them.
        WaitFor([this] { return !dialog->IsResolving(); });
        return *dialog;
    }
    // The current device entry on the simulator.
    Dlg& OpenOnDevice() {
        Open();
        Ip(Dlg::kCurrentAddressId)->SetValue(0x7F000001);
        Edit(Dlg::kPortId)->setText(QString::number(device.TcpPort()));
        Edit(Dlg::kTimeoutId)->setText(QStringLiteral("2000"));
        device.ClearLog();
        return *dialog;
    }
    void SetNew(const char* address, const char* mask, const char* gateway = "10.0.0.1", const char* dns = "0.0.0.0") {
        Ip(Dlg::kNewAddressId)->SetValue(CIpv4Address(address).GetValue());
        Ip(Dlg::kSubnetMaskId)->SetValue(CIpv4Address(mask).GetValue());
        Ip(Dlg::kGatewayId)->SetValue(CIpv4Address(gateway).GetValue());
        Ip(Dlg::kDnsId)->SetValue(CIpv4Address(dns).GetValue());
    }

    // Controls are looked up by id; each static_cast relies on that id naming a widget of the cast
    // type.
    TlvIpAddressEdit* Ip(int id) { return static_cast<TlvIpAddressEdit*>(FindControl(dialog.get(), id)); }
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(FindControl(dialog.get(), id)); }
    QPushButton* Button(int id) { return static_cast<QPushButton*>(FindControl(dialog.get(), id)); }
    // Runs the change and waits until the dialog is idle after its last message.
    bool Change(std::size_t messages) {
        dialog->OnChangeSettings();
        // Returns false if WaitFor times out; a successful change expects 2 messages (the Yes/No
        // confirmation, then the success text).
        return WaitFor([&] { return ui.shown.size() >= messages && !dialog->IsBusy(); });
    }
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(testsupport::Req('W', r.address, r.length));
        return out;
    }
    bool Read(std::uint32_t address) const {
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Read && r.address == address) return true;
        return false;
    }

    devsim::DeviceSimulator device;
    std::unique_ptr<Dlg> dialog;
};

TEST_F(ChangeIPAddress, ReadFillsTheCurrentSettings) {
    OpenOnDevice();
    dialog->OnReadCurrentSettings();
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsBusy(); }));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(0xFFFFFF00u, Ip(Dlg::kSubnetMaskId)->Value());
    EXPECT_EQ(0x0A000001u, Ip(Dlg::kGatewayId)->Value());
    EXPECT_EQ(0x0A000002u, Ip(Dlg::kDnsId)->Value());
    // After a successful read the focus moves to the New IP Address box.
    EXPECT_EQ(Dlg::kNewAddressId, ControlIdOf(dialog->focusWidget()));

    // A failed read shows only the address; the boxes keep what they hold.
    device.SetReadRcode(mmaddr::kEthernet1Gateway, mmaddr::kEthernet1Gateway + 3, devsim::kRcodeUnsupportedArea);
    // The mask is zeroed first, so the check below proves the failed read did not copy 0xFFFFFF00
    // in.
    Ip(Dlg::kSubnetMaskId)->SetValue(0);
    dialog->OnReadCurrentSettings();
    ASSERT_TRUE(WaitFor([&] { return !ui.shown.empty() && !dialog->IsBusy(); }));
    EXPECT_EQ("Communication error with 127.0.0.1", ui.shown.back().text);
    EXPECT_EQ(platform::MessageIcon::None, ui.shown.back().icon);
    EXPECT_EQ(0u, Ip(Dlg::kSubnetMaskId)->Value());
}

// These checks run synchronously: exactly one message is present right after the call, with no
// wait.
TEST_F(ChangeIPAddress, CommonChecksRefuseBeforeAnyRequest) {
    struct Case {
        const char* port;
        const char* timeout;
        const char* message;
    };
    // 65536 is one past the largest port, and a timeout of 0 is refused; each case runs through
    // both Read and Change.
    const Case cases[] = {
        {"0", "2000", "The Port must be > 0."},
        {"65536", "2000", "The Port must be <= 65535."},
        {"2001", "0", "The Timeout must be > 0."},
    };
    OpenOnDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Edit(Dlg::kPortId)->setText(QString::fromLatin1(c.port));
        Edit(Dlg::kTimeoutId)->setText(QString::fromLatin1(c.timeout));
        // Read's messages carry no icon, Change's the exclamation.
        for (const auto icon : {platform::MessageIcon::None, platform::MessageIcon::Warning}) {
            ui.shown.clear();
            if (icon == platform::MessageIcon::None)
                dialog->OnReadCurrentSettings();
            else
                dialog->OnChangeSettings();
            ASSERT_EQ(1u, ui.shown.size());
            EXPECT_EQ(c.message, ui.shown[0].text);
            EXPECT_EQ(icon, ui.shown[0].icon);
        }
    }
    Edit(Dlg::kPortId)->setText(QString::number(device.TcpPort()));
    // 2147483647, the largest 32-bit signed value, passes the timeout check, so the next message
    // can only be about the address.
    Edit(Dlg::kTimeoutId)->setText(QStringLiteral("2147483647"));
    Ip(Dlg::kCurrentAddressId)->SetValue(0);
    ui.shown.clear();
    dialog->OnReadCurrentSettings();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("The Current IP Address must not be 0.0.0.0.", ui.shown[0].text);
    // A new address without a mask.
    Ip(Dlg::kCurrentAddressId)->SetValue(0x7F000001);
    SetNew("10.0.0.5", "0.0.0.0");
    ui.shown.clear();
    dialog->OnChangeSettings();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("The Subnet Mask must not be 0.0.0.0.", ui.shown[0].text);
    // The log was cleared on opening, so an empty log shows that none of the refusals above sent a
    // request.
    EXPECT_TRUE(device.Log().empty());
}

TEST_F(ChangeIPAddress, Ethernet2NetworkDecidesTheChange) {
    struct Case {
        const char* ethernet2;
        bool refused;
    };
    const Case cases[] = {{"10.0.0.200", true}, {"10.0.1.200", false}, {"0.0.0.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ethernet2);
        ui.shown.clear();
        device.SetQuadlet(mmaddr::kEthernet2Ip, CIpv4Address(c.ethernet2).GetValue());
        device.SetQuadlet(mmaddr::kEthernet2Mask, 0xFFFFFF00);
        // Each iteration opens a new dialog after seeding ETHERNET 2, replacing the previous one.
        OpenOnDevice();
        SetNew("10.0.0.5", "255.255.255.0");
        ASSERT_TRUE(Change(c.refused ? 1 : 2));
        if (c.refused) {
            ASSERT_EQ(1u, ui.shown.size());
            EXPECT_EQ(
                "The New IP Address (10.0.0.5) and Subnet Mask (255.255.255.0) for ETHERNET 1\nmust be on a different "
                "logical network than the\nIP Address (10.0.0.200) and Subnet Mask (255.255.255.0) for ETHERNET "
                "2\n\nPlease refer to the product documentation for details.",
                ui.shown[0].text);
            EXPECT_EQ(platform::MessageIcon::Warning, ui.shown[0].icon);
            EXPECT_TRUE(Writes().empty());
            EXPECT_TRUE(dialog->isVisible());
        } else {
            // On success the dialog hides itself with Accepted after the confirmation and the
            // success text.
            ASSERT_TRUE(WaitFor([&] { return ui.shown.size() == 2 && !dialog->isVisible(); }));
            EXPECT_EQ(platform::Buttons::YesNo, ui.shown[0].buttons);
            EXPECT_EQ("New IP Settings for ETHERNET 1 successfully sent!\n\nYour device will restart after a short delay.",
                      ui.shown[1].text);
            EXPECT_EQ(QDialog::Accepted, dialog->result());
        }
    }
}

TEST_F(ChangeIPAddress, SendsFourProtectedWritesThenTheRestart) {
    OpenOnDevice();
    SetNew("192.168.7.9", "255.255.0.0", "192.168.0.1", "192.168.0.2");
    ASSERT_TRUE(Change(2));
    // Both checks read the device before any write is sent.
    EXPECT_TRUE(Read(mmaddr::kRedundancyMode));
    EXPECT_TRUE(Read(mmaddr::kEthernet2Ip));
    std::vector<std::string> expected;
    for (std::uint32_t address : CMM_Ip::kEthernet1WriteAddress) expected.push_back(W(address, 8));
    expected.push_back(W(mmaddr::kCommandWord, 4));
    const std::vector<std::string> writes = Writes();
    ASSERT_GE(writes.size(), expected.size());
    // Only the last five writes are compared, in order: the four settings, then the command word.
    EXPECT_EQ(expected, std::vector<std::string>(writes.end() - 5, writes.end()));
    EXPECT_EQ(0xC0A80709u, device.GetQuadlet(CMM_Ip::kEthernet1WriteAddress[0]));
    EXPECT_EQ(~0xC0A80709u, device.GetQuadlet(CMM_Ip::kEthernet1WriteAddress[0] + 4));
    // The command word must hold 5 after the change.
    EXPECT_EQ(5u, device.GetQuadlet(mmaddr::kCommandWord));
}

TEST_F(ChangeIPAddress, RedundantDeviceIsRefusedAndZeroSettingsSkipTheChecks) {
    device.SetQuadlet(mmaddr::kRedundancyMode, 3);
    device.SetQuadlet(kRedundancyState, 2);
    OpenOnDevice();
    SetNew("10.0.0.5", "255.255.255.0");
    ASSERT_TRUE(Change(1));
    EXPECT_EQ("Changing the IP Address of a device that is in Redundant Mode is not allowed.", ui.shown[0].text);
    // A refusal for redundancy returns the focus to the Current IP Address box.
    EXPECT_EQ(Dlg::kCurrentAddressId, ControlIdOf(dialog->focusWidget()));
    EXPECT_TRUE(Writes().empty());

    // 0.0.0.0 with mask 0.0.0.0 asks no device question before the confirmation.
    device.ClearLog();
    ui.shown.clear();
    // The confirmation is answered No, so nothing is written either.
    ui.answers.push_back(platform::Answer::No);
    SetNew("0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0");
    dialog->OnChangeSettings();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(platform::MessageIcon::Question, ui.shown[0].icon);
    EXPECT_TRUE(device.Log().empty());
}

TEST_F(ChangeIPAddress, RefusedWriteShowsItsCodeAndDoesNotRestart) {
    // Every setting refused (one refused among accepted ones is the area's partial support, -13).
    device.SetWriteRcode(CMM_Ip::kEthernet1WriteAddress[0], CMM_Ip::kEthernet1WriteAddress[3] + 7,
                         devsim::kRcodeUnsupportedArea);
    OpenOnDevice();
    SetNew("10.0.0.5", "255.255.255.0");
    ASSERT_TRUE(Change(2));
    // The first message is the confirmation; the second carries the refused write's code, and the
    // restart command is never written.
    EXPECT_EQ("Communication error with 127.0.0.1 - 0xE005", ui.shown[1].text);
    EXPECT_EQ(0u, device.GetQuadlet(mmaddr::kCommandWord));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ChangeIPAddress, OpensOnTheCurrentEthernetDeviceAndKeepsTheButtonsCurrent) {
    App().DeviceList().SetCurrentDevice(std::make_shared<TlvEthernetConnection>("unit", 1500, "127.0.0.9", 2101));
    Open();
    EXPECT_EQ(0x7F000009u, Ip(Dlg::kCurrentAddressId)->Value());
    EXPECT_EQ("2101", Edit(Dlg::kPortId)->text().toStdString());
    EXPECT_EQ("1500", Edit(Dlg::kTimeoutId)->text().toStdString());
    // Read turns on once the device is resolved, while Change stays off with no new address;
    // clearing the port and entering a new address and mask flips both buttons.
    ASSERT_TRUE(WaitFor([&] { return Button(Dlg::kReadId)->isEnabled(); }));
    EXPECT_FALSE(Button(Dlg::kChangeId)->isEnabled());
    Edit(Dlg::kPortId)->clear();
    SetNew("10.0.0.5", "255.255.255.0");
    ASSERT_TRUE(WaitFor([&] { return !Button(Dlg::kReadId)->isEnabled() && Button(Dlg::kChangeId)->isEnabled(); }));
}

}  // namespace
