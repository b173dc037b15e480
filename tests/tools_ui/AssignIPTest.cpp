// The Assign IP Address window against the real DHCP/BootP server on the loopback interface (a
// port the system picks, replies sent to the test's socket): reports becoming rows, mappings
// matching them, answers after the address probe (a fake here), automatic assignment, the map
// file, the interface choice, start failures and closing.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "app/AppTestSupport.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "support/EventLoopWait.h"
#include "support/RecordingDialogRegistry.h"
#include "tools/DhcpTestPackets.h"
#include "tools/TlvDlgAssignIP.h"
#include "tools/TlvDlgEditMacToIpMapping.h"
#include "tools/UdpTestSocket.h"
#include "tools/engine/DhcpPacketCodec.h"

namespace {

using namespace dhcptest;
using Dlg = TlvDlgAssignIP;
using platform::TlvAddressProbe;

constexpr std::array<std::uint8_t, 6> kSecondMac = {0x02, 0x56, 0x4E, 0x00, 0x00, 0x02};
const std::string kMapLine1 =
    "mac=02-56-4e-00-00-01, addr=127.0.0.50, subnet=255.0.0.0, gateway=127.0.0.254, dns=0.0.0.0, hostname=\"pump\"";
const std::string kMapLine2 =
    "mac=02-56-4E-00-00-02, addr=127.0.0.51, subnet=255.0.0.0, gateway=0.0.0.0, dns=0.0.0.0, hostname=\"\"";

// Answers the mapping dialog with a preset entry; records every other request.
class MappingRegistry : public testsupport::RecordingDialogRegistry {
public:
    std::optional<MacToIpMapping> entry;
    std::vector<std::string> choices;
    MacToIpMapping given;

    int Run(const DialogRequest& request) override {
        if (const auto* args = request.ArgumentsAs<EditMacToIpMappingArgs>()) {
            choices = args->choices;
            given = *args->mapping;
            if (!entry) return kCancel;
            *args->mapping = *entry;
            return kOk;
        }
        return RecordingDialogRegistry::Run(request);
    }
};

class AssignIP : public apptest::AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(client.IsOpen());
        mapPath = folder.Str() + "/MacToIP.map";
        settings.WriteText("Defaults", "Map Filename", mapPath);
        settings.WriteText("Defaults", "Vendor MAC Prefix", kTestPrefix);
        auto owned = std::make_unique<MappingRegistry>();
        registry = owned.get();
        App().ReplaceDialogRegistry(std::move(owned));
    }
    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    Dlg::Engine Engine(std::uint16_t serverPort = 0) {
        Dlg::Engine e;
        e.interfaces = [this] { return interfaces; };
        e.makeServer = [this, serverPort](const std::string& name, TlvDhcpBootpServer::ReportCallback report) {
            TlvDhcpServerSettings s;
            s.interfaceName = name;
            s.vendorMacPrefix = settings.ReadText("Defaults", "Vendor MAC Prefix").value_or("");
            s.serverPort = serverPort;
            s.unicastReplyAddress = CIpv4Address("127.0.0.1");
            s.unicastReplyPort = client.Port();
            return std::make_unique<TlvDhcpBootpServer>(std::move(report), s);
        };
        e.probe = [this](std::uint32_t address) {
            std::lock_guard lock(probeMutex);
            const std::string text = FormatIpv4Address(address);
            probed.push_back(text);
            TlvAddressProbe::Result r;
            r.outcome = inUse.count(text) ? TlvAddressProbe::Outcome::InUse : TlvAddressProbe::Outcome::Free;
            r.method = TlvAddressProbe::kTcpConnect;
            return r;
        };
        return e;
    }

    Dlg& Open(Dlg::Engine engine) {
        dialog = std::make_unique<Dlg>(App(), std::move(engine));
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    Dlg& Open() { return Open(Engine()); }

    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return testsupport::WaitFor(condition, limit);
    }
    void Send(const std::vector<std::uint8_t>& datagram) {
        ASSERT_TRUE(dialog->Server());
        ASSERT_TRUE(client.SendTo(datagram, INADDR_LOOPBACK, dialog->Server()->ListeningPort()));
    }
    // A DISCOVER from the unit, and the row it became in the given state.
    int Discover(const std::array<std::uint8_t, 6>& mac, int state, const std::string& host = "unit") {
        Send(Dhcp(1, HostNameOption(host), mac));
        int row = -1;
        WaitFor([&] {
            row = dialog->Units().Find(CMacAddress(mac.data()));
            return row >= 0 && dialog->Units()[row].record.state == state;
        });
        return row;
    }
    int State(int row) const { return dialog->Units()[row].record.state; }
    bool WaitForState(int row, int state) {
        return WaitFor([&] { return State(row) == state; });
    }
    // The message types of the replies that reach the client within the wait.
    std::vector<int> Replies(int firstWaitMs = 3000) {
        std::vector<int> types;
        while (auto d = client.Receive(types.empty() ? firstWaitMs : 100)) {
            const int at = FindDhcpOption(d->bytes, kDhcpOptionMessageType);
            types.push_back(at < 0 ? 0 : d->bytes[static_cast<std::size_t>(at) + 2]);
        }
        return types;
    }
    bool Idle() {
        return WaitFor([&] { return !dialog->IsBusy(); });
    }
    QString Cell(int row, int column) const { return dialog->UnitsList()->item(row, column)->text(); }
    QPushButton* Button(int id) const { return static_cast<QPushButton*>(FindControl(dialog.get(), id)); }
    QString Status() const { return static_cast<QLineEdit*>(FindControl(dialog.get(), Dlg::kStatusId))->text(); }
    QString Label() const { return static_cast<QLabel*>(FindControl(dialog.get(), Dlg::kMappingsLabelId))->text(); }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    UdpTestSocket client;
    std::vector<Ipv4InterfaceInfo> interfaces = {{"lo", 1, CIpv4Address("127.0.0.1"), CIpv4Address("255.0.0.0"), {}, true}};
    std::string mapPath;
    MappingRegistry* registry = nullptr;
    std::mutex probeMutex;
    std::vector<std::string> probed;
    std::set<std::string> inUse;
    std::unique_ptr<Dlg> dialog;
};

TEST_F(AssignIP, ReportsBecomeRowsMappingsMatchAndAssignSendsAnOffer) {
    Open();
    ASSERT_TRUE(dialog->IsServing());
    EXPECT_EQ(Label().toStdString(), "MAC To IP Address Mappings - (MacToIP.map)");

    // The host name as the unit sent it is kept; the list shows its control byte as '?'.
    const int row = Discover(kUnitMac, kDhcpStateDiscovered, std::string("pump\x01" "7", 6));
    ASSERT_EQ(row, 0);
    EXPECT_EQ(Cell(0, 0), "Discovered");
    EXPECT_EQ(Cell(0, 1), "02-56-4E-00-00-01");
    EXPECT_EQ(Cell(0, 4), "pump?7");
    EXPECT_EQ(Cell(0, 7), "DHCP");
    EXPECT_EQ(dialog->Units()[0].hostName, std::string("pump\x01" "7", 6));
    EXPECT_EQ(Status().toStdString(), DhcpStateMessage(kDhcpStateDiscovered));

    // Add with the Discovered row selected: the dialog is offered its MAC and host name.
    dialog->UnitsList()->selectRow(0);
    registry->entry = MacToIpMapping{"02-56-4e-00-00-01", "127.0.0.50", "255.0.0.0", "", "127.0.0.254", "0.0.0.0"};
    dialog->OnAdd();
    EXPECT_EQ(registry->given.mac, "02-56-4E-00-00-01");
    EXPECT_EQ(registry->given.hostName, std::string("pump\x01" "7", 6));
    EXPECT_EQ(registry->choices, std::vector<std::string>{"02-56-4E-00-00-01"});
    EXPECT_EQ(State(0), kDhcpStateMapped);
    EXPECT_EQ(Cell(0, 0), "Mapped");
    EXPECT_EQ(Cell(0, 2), "127.0.0.50");
    EXPECT_EQ(Cell(0, 5), "127.0.0.254");
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(Label().endsWith(" *"));
    EXPECT_TRUE(Button(Dlg::kAssignId)->isEnabled());
    EXPECT_FALSE(Button(Dlg::kAssignAllId)->isEnabled()) << "one Mapped unit only";

    // In use: the message, nothing sent.
    inUse.insert("127.0.0.50");
    dialog->OnAssign();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "The IP Address 127.0.0.50 is already in use. Resolve this conflict by choosing another IP Address.");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(Replies(300).empty());
    EXPECT_EQ(State(0), kDhcpStateMapped);

    // Free: an offer with the mapped settings, and the unit's own host name (the mapping has none).
    inUse.clear();
    dialog->OnAssign();
    ASSERT_TRUE(Idle());
    const auto offer = client.Receive();
    ASSERT_TRUE(offer);
    EXPECT_EQ(Quad(offer->bytes, 16), CIpv4Address("127.0.0.50").GetValue());
    ASSERT_TRUE(WaitForState(0, kDhcpStateOffered));
    EXPECT_EQ(Cell(0, 0), "Offered");

    // Asking again after the offer: Discovered, and at once Mapped again by its mapping.
    Send(Dhcp(1, HostNameOption("pump"), kUnitMac, 0x5555));
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[0].record.transactionId == 0x5555; }));
    EXPECT_EQ(State(0), kDhcpStateMapped);

    // Deleting the mapping leaves the unit's state alone.
    dialog->MappingsList()->selectRow(0);
    dialog->OnDelete();
    EXPECT_TRUE(dialog->Mappings().empty());
    EXPECT_EQ(State(0), kDhcpStateMapped);
}

TEST_F(AssignIP, ButtonsFollowTheRowsAndBootpRowsShowNoHostName) {
    folder.Write("MacToIP.map", kMapLine1 + "\r\n" + kMapLine2 + "\r\n");
    Open();
    ASSERT_EQ(dialog->Mappings().size(), 2u);
    const int first = Discover(kUnitMac, kDhcpStateMapped);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Cell(first, 4), "pump") << "the mapping's host name";
    EXPECT_FALSE(Button(Dlg::kAssignAllId)->isEnabled());

    // A Mapped unit that asks again stays Mapped.
    Send(Dhcp(1, HostNameOption("again"), kUnitMac, 0x77));
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[first].record.transactionId == 0x77; }));
    EXPECT_EQ(State(first), kDhcpStateMapped);

    // A BootP request from the second unit.
    Send(Request({255}, kSecondMac, 0x99));
    int second = -1;
    ASSERT_TRUE(WaitFor([&] {
        second = dialog->Units().Find(CMacAddress(kSecondMac.data()));
        return second >= 0 && State(second) == kDhcpStateMapped;
    }));
    EXPECT_EQ(Cell(second, 7), "BootP");
    EXPECT_TRUE(Button(Dlg::kAssignAllId)->isEnabled());

    // Assign All: both answered in list order; the BootP unit is answered at once.
    dialog->OnAssignAll();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Replies(), (std::vector<int>{kDhcpOffer, 0}));
    ASSERT_TRUE(WaitForState(second, kDhcpStateIpAssigned));
    EXPECT_EQ(Cell(second, 4), "N/A");
    EXPECT_EQ(probed, (std::vector<std::string>{"127.0.0.50", "127.0.0.51"}));

    // The DHCP unit takes its offer: Assigned; Test, Set Static IP and the double-clicks apply.
    Send(Dhcp(3, {}, kUnitMac, 0x78));
    ASSERT_TRUE(WaitForState(first, kDhcpStateAssigned));
    dialog->UnitsList()->selectRow(first);
    EXPECT_TRUE(Button(Dlg::kTestId)->isEnabled());
    EXPECT_TRUE(Button(Dlg::kSetStaticId)->isEnabled());
    EXPECT_FALSE(Button(Dlg::kSetAllStaticId)->isEnabled()) << "one storable unit only";
    EXPECT_FALSE(Button(Dlg::kAssignId)->isEnabled());

    struct TestCase {
        bool inUse;
        const char* text;
    };
    for (const TestCase& c : {TestCase{true, "127.0.0.50 answered (TCP connection)."},
                              TestCase{false, "127.0.0.50 did not answer within 1000 ms."}}) {
        inUse.clear();
        if (c.inUse) inUse.insert("127.0.0.50");
        ui.shown.clear();
        dialog->OnTest();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Information);
    }

    dialog->OnUnitDoubleClick(first);
    dialog->OnUnitRightDoubleClick(first);
    ASSERT_EQ(registry->requests.size(), 2u);
    EXPECT_EQ(registry->requests[0].templateId, tool_dialogs::kInspectWindow.templateId);
    const auto& inspect = registry->requests[0].As<InspectWindowArgs>();
    EXPECT_EQ(inspect.address, "127.0.0.50");
    EXPECT_TRUE(inspect.openStatusRead);
    EXPECT_EQ(inspect.port, 2001);
    EXPECT_EQ(inspect.timeoutMs, 3000);
    EXPECT_EQ(registry->requests[1].templateId, tool_dialogs::kMaintenanceDialog.templateId);
    EXPECT_EQ(registry->requests[1].As<MaintenanceArgs>().addresses, std::vector<std::string>{"127.0.0.50"});
}

TEST_F(AssignIP, AutoAssignSkipsAndMarksAnAddressInUse) {
    folder.Write("MacToIP.map", kMapLine1 + "\r\n" + kMapLine2 + "\r\n");
    App().Options().autoAssign = 1;
    inUse.insert("127.0.0.50");
    Open();
    EXPECT_TRUE(static_cast<QCheckBox*>(FindControl(dialog.get(), Dlg::kAutoAssignId))->isChecked());

    const int first = Discover(kUnitMac, kDhcpStateMapped);
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[first].addressInUse; }));
    EXPECT_EQ(Status().toStdString(),
              "The IP Address 127.0.0.50 is already in use. Resolve this conflict by choosing another IP Address.");
    EXPECT_TRUE(ui.shown.empty()) << "no box";
    EXPECT_EQ(dialog->UnitsList()->item(first, 0)->foreground().color(), QColor(Qt::red));

    // The other unit is answered without a click; the first is not probed again.
    const int second = Discover(kSecondMac, kDhcpStateOffered);
    ASSERT_GE(second, 0);
    EXPECT_EQ(State(first), kDhcpStateMapped);
    EXPECT_EQ(Replies(), std::vector<int>{kDhcpOffer});
    Send(Dhcp(1, HostNameOption("again"), kUnitMac, 0x42));
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[first].record.transactionId == 0x42; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(probed, (std::vector<std::string>{"127.0.0.50", "127.0.0.51"}));

    // Its mapping changes: probed again, now free, and answered.
    inUse.clear();
    dialog->MappingsList()->selectRow(0);
    registry->entry = MacToIpMapping{"02-56-4E-00-00-01", "127.0.0.60", "255.0.0.0", "pump", "0.0.0.0", "0.0.0.0"};
    dialog->OnModify();
    ASSERT_TRUE(WaitForState(first, kDhcpStateOffered));
    EXPECT_FALSE(dialog->Units()[first].addressInUse);
    EXPECT_EQ(dialog->UnitsList()->item(first, 0)->foreground().color(), QColor(Qt::black));
}

// Two mappings give one address (a typing slip): loading the map warns, Assign All answers neither
// unit (probing each address would find it free, as neither unit has it yet), Auto Assign marks
// both, and a unit that already holds the address keeps it while the other is refused.
TEST_F(AssignIP, OneAddressMappedToTwoUnitsIsGivenToNeither) {
    const std::string twice =
        "mac=02-56-4e-00-00-02, addr=127.0.0.50, subnet=255.0.0.0, gateway=0.0.0.0, dns=0.0.0.0, hostname=\"tank\"";
    folder.Write("MacToIP.map", kMapLine1 + "\r\n" + twice + "\r\n");
    Open();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "The mappings give 127.0.0.50 to more than one MAC address. No unit is given an address another unit "
              "holds: change the mappings so that each address goes to one unit.");
    ui.shown.clear();

    const int first = Discover(kUnitMac, kDhcpStateMapped);
    const int second = Discover(kSecondMac, kDhcpStateMapped);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    dialog->OnAssignAll();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "The IP Address 127.0.0.50 is already in use. Resolve this conflict by choosing another IP Address.");
    EXPECT_TRUE(probed.empty());
    EXPECT_TRUE(Replies(300).empty());
    EXPECT_EQ(State(first), kDhcpStateMapped);
    EXPECT_EQ(State(second), kDhcpStateMapped);

    // Auto Assign: both marked, nothing probed or sent.
    static_cast<QCheckBox*>(FindControl(dialog.get(), Dlg::kAutoAssignId))->setChecked(true);
    dialog->OnAutoAssignClicked();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(dialog->Units()[first].addressInUse);
    EXPECT_TRUE(dialog->Units()[second].addressInUse);
    EXPECT_TRUE(probed.empty());
    EXPECT_TRUE(Replies(300).empty());

    // The second mapping moves to its own address: the second unit is answered; editing a map
    // back into a conflict warns again.
    dialog->MappingsList()->selectRow(1);
    registry->entry = MacToIpMapping{"02-56-4E-00-00-02", "127.0.0.51", "255.0.0.0", "tank", "0.0.0.0", "0.0.0.0"};
    ui.shown.clear();
    dialog->OnModify();
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_TRUE(WaitForState(second, kDhcpStateOffered));
    registry->entry = MacToIpMapping{"02-56-4E-00-00-02", "127.0.0.50", "255.0.0.0", "tank", "0.0.0.0", "0.0.0.0"};
    dialog->OnModify();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text.rfind("The mappings give 127.0.0.50 to more than one MAC address.", 0), 0u);
}

// A tool that exhausts a server's addresses asks from ever new MAC addresses: the list stops at
// its bound and says so, while the units already listed go on being served.
TEST_F(AssignIP, TheUnitListIsBoundedAndSaysSo) {
    Open();
    const auto report = [&](int unit, int state) {
        const std::uint8_t mac[6] = {0x02, 0x56, 0x4E, static_cast<std::uint8_t>(unit >> 16),
                                     static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit)};
        TlvDhcpUnitRecord record(mac);
        record.protocol = kDhcpProtocolDhcp;
        record.state = state;
        dialog->OnServerReport(record);
    };
    for (int unit = 0; unit < AssignIpUnitRows::kMaxRows + 3; ++unit) report(unit, kDhcpStateDiscovered);
    EXPECT_EQ(dialog->Units().Size(), AssignIpUnitRows::kMaxRows);
    EXPECT_EQ(dialog->UnitsList()->rowCount(), AssignIpUnitRows::kMaxRows);
    EXPECT_EQ(Status().toStdString(), "The list holds " + std::to_string(AssignIpUnitRows::kMaxRows) +
                                          " units, as many as it keeps: units that ask from now on are not listed.");
    report(7, kDhcpStateAssigned);
    EXPECT_EQ(State(7), kDhcpStateAssigned);
    EXPECT_EQ(Status().toStdString(), DhcpStateMessage(kDhcpStateAssigned));
}

TEST_F(AssignIP, MapFileSavesLoadsAndCreates) {
    folder.Write("MacToIP.map", "; kept\r\n; also kept\r\n" + kMapLine1 + "\r\n");
    Open();
    ASSERT_EQ(dialog->Mappings().size(), 1u);
    registry->entry = MacToIpMapping{"02-56-4E-00-00-02", "127.0.0.51", "255.0.0.0", "", "0.0.0.0", "0.0.0.0"};
    dialog->OnAdd();
    EXPECT_TRUE(Button(Dlg::kSaveListId)->isEnabled());

    // A failed save: the message, the old file and the modified flag stay.
    fileDialogs.answers.push_back(QString::fromStdString(folder.Str() + "/no-such-folder/x.map"));
    EXPECT_FALSE(dialog->OnSaveList());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "The file cannot be created.");
    EXPECT_TRUE(dialog->IsModified());

    // Saved over the file (the extension added): its comments stay on top, CR LF line ends.
    fileDialogs.answers.push_back(QString::fromStdString(folder.Str() + "/MacToIP"));
    ASSERT_TRUE(dialog->OnSaveList());
    EXPECT_EQ(ReadFile(mapPath), "; kept\r\n; also kept\r\n" + kMapLine1 + "\r\n" + kMapLine2 + "\r\n");
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_FALSE(Button(Dlg::kSaveListId)->isEnabled());

    // Loading a file that does not exist: asked, created empty, loaded.
    const std::string fresh = folder.Str() + "/fresh.map";
    fileDialogs.answers.push_back(QString::fromStdString(fresh));
    ui.shown.clear();
    dialog->OnLoadList();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, fresh + " does not exist. Would you like create this file?");
    EXPECT_EQ(ReadFile(fresh), "");
    EXPECT_TRUE(dialog->Mappings().empty());
    EXPECT_EQ(dialog->MapPath(), fresh);
    EXPECT_EQ(Label().toStdString(), "MAC To IP Address Mappings - (fresh.map)");

    // Closing keeps the path for the next time.
    dialog->done(QDialog::Rejected);
    EXPECT_EQ(settings.ReadText("Defaults", "Map Filename").value_or(""), fresh);
}

TEST_F(AssignIP, ClosingAsksAboutMappedUnitsAndDropsLateReports) {
    folder.Write("MacToIP.map", kMapLine1 + "\r\n");
    Open();
    Discover(kUnitMac, kDhcpStateMapped);

    ui.answers.push_back(platform::Answer::No);
    dialog->done(QDialog::Rejected);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "There are Units that have been Mapped but not Assigned. Are you sure you want to exit?");

    // A report on its way while the window closes is never shown, and is freed with the window.
    Send(Dhcp(1, HostNameOption("late"), kSecondMac));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    dialog->done(QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsServing());
    QApplication::processEvents();
    EXPECT_EQ(dialog->Units().Size(), 1);
}

TEST_F(AssignIP, InterfaceChoiceAndStartFailures) {
    // Two interfaces and none remembered: the window waits for a choice.
    interfaces.push_back({"nosuch0", 99, CIpv4Address("10.9.9.9"), CIpv4Address("255.0.0.0"), {}, true});
    Open();
    EXPECT_FALSE(dialog->IsServing());
    EXPECT_EQ(Status().toStdString(), Dlg::kChooseInterfaceText);
    auto* combo = static_cast<QComboBox*>(FindControl(dialog.get(), Dlg::kInterfaceId));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "lo (127.0.0.1)");

    dialog->OnInterfaceChosen(0);
    ASSERT_TRUE(dialog->IsServing());
    Discover(kUnitMac, kDhcpStateDiscovered);
    EXPECT_EQ(settings.ReadText("Defaults", "Assign IP Interface").value_or(""), "lo");

    // A change that fails: the rows go, the reason shows, the window stays with no server.
    dialog->OnInterfaceChosen(1);
    EXPECT_FALSE(dialog->IsServing());
    EXPECT_EQ(dialog->Units().Size(), 0);
    EXPECT_EQ(dialog->UnitsList()->rowCount(), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "The network interface \"nosuch0\" does not exist.");
    EXPECT_TRUE(dialog->isVisible());
    dialog.reset();

    // At opening, on the remembered interface: a failure shows the engine's reason and closes.
    UdpTestSocket holder(INADDR_LOOPBACK, 0);
    ASSERT_TRUE(holder.IsOpen());
    struct Case {
        const char* what;
        std::string prefix;
        std::uint16_t port;
        std::string expected;
    };
    const Case cases[] = {
        {"port held", kTestPrefix, holder.Port(),
         "For Korelix to assign IP Addresses, it must act as a DHCP/BootP server.\r\nAnother application is already "
         "acting as a DHCP/BootP server on this computer."},
        {"no vendor prefix", "", 0, "\"Vendor MAC Prefix\" in the group \"Defaults\""},
    };
    settings.WriteText("Defaults", "Assign IP Interface", "lo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        settings.WriteText("Defaults", "Vendor MAC Prefix", c.prefix);
        Open(Engine(c.port));
        ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_NE(ui.shown[0].text.find(c.expected), std::string::npos) << ui.shown[0].text;
        EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
        EXPECT_FALSE(dialog->IsServing());
        dialog.reset();
    }
}

}  // namespace
