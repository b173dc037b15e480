// The feature pages against the device simulator: the enabling rule after every outcome of the
// read and write flows (a fake host), the Ethernet physical link pane, the status write pane's
// values kept as read, refusals that send nothing, the auto-refresh and Esc in the Inspect
// window, the device commands, and the configuration mode on the tag database model.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "app/CTalvaneMorvDoc.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/FeaturePanesRegistration.h"
#include "inspect/TlvDlgInspectEnetPhy.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "memmap/client/DeviceErrorText.h"
#include "sim/DeviceCommandBehaviour.h"
#include "support/EventLoopWait.h"
#include "support/FeatureRowAccess.h"
#include "tests/inspect/FakeInspectHost.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using devsim::DeviceCommandBehaviour;
using inspecttest::FakeHost;
using inspecttest::InspectFixture;
using inspecttest::RecordingClock;

constexpr std::uint32_t kNegotiation = 0xF0310000;
constexpr std::uint32_t kLinkType = 0xF0310004;

// Fixture that starts the simulator, applies the default command preset and gives a fake host an
// Ethernet connection to it. Pages made through Show get the recording clock, so their waits are
// logged and not slept.
class FeaturePagesTest : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        // An ASSERT here ends the test before any page is built, and the simulator's error text
        // tells why it did not start.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        DeviceCommandBehaviour::ApplyPreset(device, {});
        host = std::make_unique<FakeHost>(App());
        // The connection can only be made after Start, because the TCP port is known only once the
        // simulator runs.
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", device.TcpPort());
    }
    void TearDown() override {
        // The host was built on App(), so it is destroyed before the base fixture tears App()
        // down.
        host.reset();
        InspectFixture::TearDown();
    }

    // Sets the clock before showing the page, because showing starts the page's first read.
    // WaitIdle then lets that read finish, so callers see read values and the matching status
    // line.
    template <class Page>
    Page* Show(Page* page) {
        page->SetClock(&clock);
        page->resize(650, 450);
        host->show();
        page->show();
        WaitIdle();
        return page;
    }
    TlvDlgInspectEnetPhy* EnetPhy() { return Show(new TlvDlgInspectEnetPhy(App(), host.get(), host.get(), 1)); }
    TlvDlgInspectStatusWrite* StatusWrite() {
        return Show(new TlvDlgInspectStatusWrite(App(), DialogMode::Pane, host.get(), host.get(), 1));
    }
    // Polls for up to 10000 ms until the host has no device job running. Reads, writes and their
    // read-backs all run as such jobs.
    void WaitIdle() { EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000); }
    // OnApply only starts the write and its read-back, so the wait is what makes the outcome
    // visible to the checks that follow.
    void Apply(TlvFeaturePage* page) {
        page->OnApply();
        WaitIdle();
    }
    static void Edit(TlvFeaturePage* page, const std::string& caption, const QString& text) {
        testsupport::EditRowValue(page, caption, text);
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption) {
        return testsupport::RowValue(page, caption);
    }
    // The requests in [first, last] since the log was cleared, as (write?, address, data).
    std::vector<devsim::LoggedRequest> Requests(std::uint32_t first, std::uint32_t last) const {
        // Filters on the start address only, with both ends inclusive. A request that starts
        // before first is left out even if it overlaps. For example, Requests(kNegotiation,
        // kLinkType + 3) keeps requests starting anywhere in those eight bytes.
        std::vector<devsim::LoggedRequest> out;
        for (const auto& r : device.Log())
            if (r.address >= first && r.address <= last) out.push_back(r);
        return out;
    }
    // Every logged write at any address, so a count here shows nothing outside the expected
    // quadlets was written.
    std::vector<devsim::LoggedRequest> Writes() const {
        std::vector<devsim::LoggedRequest> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(r);
        return out;
    }

    // Started in SetUp; its log records every request the pages send and can be cleared between
    // phases.
    devsim::DeviceSimulator device;
    RecordingClock clock;
    std::unique_ptr<FakeHost> host;
};

// The steps run in order on one page, and each step's device state carries into the next. A
// refusal or fault set by one step stays until a later step clears it, and edits stay until
// written.
TEST_F(FeaturePagesTest, EnablingRuleAfterEachOutcome) {
    auto* page = EnetPhy();
    auto* apply = FindControl(page, TlvDlgInspectEnetPhy::kApplyId);
    struct Step {
        const char* name;
        std::function<void()> setUp;
        bool write;
        bool enabled;
        bool valueShown;  // the negotiation row's value
        // Only a prefix is compared, because the status line goes on with the time of the read.
        const char* statusStart;
    };
    // Order matters. "failed read" refuses the whole area and "read again" lifts that. The
    // read-back fault is removed by "read after". The refused write comes last so the final checks
    // see its kept edit.
    const Step steps[] = {
        {"read", [] {}, false, true, true, "Ethernet Physical Link area last read at "},
        {"failed read",
         [&] { device.SetReadRcode(kNegotiation, kLinkType + 3, devsim::kRcodeUnsupportedArea); }, false, false, false,
         "Error reading area: "},
        {"read again", [&] { device.ClearRcodes(); }, false, true, true, "Ethernet Physical Link area last read at "},
        {"write", [&] { Edit(page, "Ethernet Link Negotiation", "10 Mbps Half Duplex"); }, true, true, true,
         "Ethernet Physical Link area last written and read at "},
        {"write whose read-back failed",
         [&] {
             Edit(page, "Ethernet Link Negotiation", "10 Mbps Full Duplex");
             devsim::FaultRule readBack;
             // The fault hits only reads in the area, so the write goes through and only the
             // read-back that follows it fails.
             readBack.kind = devsim::FaultKind::CloseConnection;
             readBack.onlyKind = devsim::RequestKind::Read;
             readBack.first = kNegotiation;
             readBack.last = kLinkType + 3;
             device.AddFault(readBack);
         },
         true, false, false, "Write succeeded but read did not"},
        {"read after", [&] { device.ClearFaults(); }, false, true, true, "Ethernet Physical Link area last read at "},
        {"failed write",
         [&] {
             Edit(page, "Ethernet Link Negotiation", "100 Mbps Half Duplex");
             // Refusing the write of the negotiation quadlet makes the Apply fail while the
             // earlier read values stay, so the list remains enabled and the value stays shown.
             device.SetWriteRcode(kNegotiation, kNegotiation + 3, 7);
         },
         true, true, true, "Error writing area: "},
    };
    for (const Step& step : steps) {
        step.setUp();
        // Write steps go through Apply, which writes and then reads back. The other steps only
        // read.
        if (step.write) Apply(page);
        else {
            page->ReadFromDevice();
            WaitIdle();
        }
        EXPECT_EQ(step.enabled, page->List()->isEnabled()) << step.name;
        EXPECT_EQ(step.enabled, apply->isEnabled()) << step.name;
        EXPECT_EQ(step.valueShown, !Value(page, "Ethernet Link Negotiation").isEmpty()) << step.name;
        EXPECT_TRUE(host->status.startsWith(QLatin1String(step.statusStart))) << step.name << ": "
                                                                              << host->status.toStdString();
    }
    // The failed write kept the edit for another try; the device still has the written code.
    EXPECT_EQ(QStringLiteral("100 Mbps Half Duplex"), Value(page, "Ethernet Link Negotiation"));
    EXPECT_TRUE(page->HasPendingEdits());
    // 2 is what the step with "10 Mbps Full Duplex" wrote, and the refused write that followed
    // left it in place.
    EXPECT_EQ(2u, device.GetQuadlet(kNegotiation));
}

TEST_F(FeaturePagesTest, LinkPaneShowsAPartReadAndWritesTheNegotiationOnly) {
    device.SetQuadlet(kNegotiation, 9);  // outside 1..4: "Auto Negotiate"
    // Only the link type quadlet is refused. The read still reports success, and that row falls
    // back to the area's default.
    device.SetReadRcode(kLinkType, kLinkType + 3, devsim::kRcodeUnsupportedArea);
    auto* page = EnetPhy();
    EXPECT_TRUE(host->status.startsWith(QLatin1String("Ethernet Physical Link area last read at ")));
    EXPECT_EQ(QStringLiteral("Auto Negotiate"), Value(page, "Ethernet Link Negotiation"));
    EXPECT_EQ(QStringLiteral("<0>"), Value(page, "Current Ethernet Link Type"));  // the area's default
    // Row 2 is the link type row; its address column shows kLinkType with the 0xFFFF prefix.
    EXPECT_EQ(QStringLiteral("0xFFFF F031 0004"), page->List()->GetItemText(2, 0));
    EXPECT_EQ(0, page->List()->GetRowEditKind(2));

    // Clears the log so only the requests of this Apply are counted.
    device.ClearLog();
    Edit(page, "Ethernet Link Negotiation", "100 Mbps Full Duplex");
    Apply(page);
    // Expected are the write of the negotiation quadlet, then a read-back in two reads, the second
    // at the link type.
    const auto requests = Requests(kNegotiation, kLinkType + 3);
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(devsim::RequestKind::Write, requests[0].kind);
    EXPECT_EQ(kNegotiation, requests[0].address);
    // "100 Mbps Full Duplex" goes out as the big-endian quadlet 4.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 4}), requests[0].data);
    EXPECT_EQ(devsim::RequestKind::Read, requests[1].kind);
    EXPECT_EQ(kLinkType, requests[2].address);
    // A single wait of 250 ms, recorded by the clock rather than slept.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    // Counted over all addresses: only the negotiation quadlet was written, never the link type.
    EXPECT_EQ(1u, Writes().size());
}

// The preset hides the TCP words and sets download method 2. The test then puts values in the
// device that the pane cannot show exactly, and checks that an Apply writes them back as read
// rather than as shown.
TEST_F(FeaturePagesTest, StatusWriteKeepsWhatItDoesNotShowAsRead) {
    DeviceCommandBehaviour::Preset preset;
    preset.tcpWordsUnavailable = true;
    preset.downloadMethod = 2;
    DeviceCommandBehaviour::ApplyPreset(device, preset);
    device.SetQuadlet(0xF0380298, 0x3DFCB924);  // 0.12340000... shown with three decimals
    device.SetQuadlet(0xF7002100, 7);           // a blink code outside the choices
    auto* page = StatusWrite();
    // RowOf returns -1 for a row the pane did not create, here because the preset marks the TCP
    // words unavailable.
    EXPECT_EQ(-1, page->RowOf("TCP Initial Retransmission Timeout (msec)"));
    EXPECT_EQ(QStringLiteral("Secure"), Value(page, "Strategy Download Method"));
    EXPECT_EQ(0, page->List()->GetRowEditKind(page->RowOf("Strategy Download Method")));
    EXPECT_EQ(QStringLiteral("0.123"), Value(page, "Out Of Range Value (16-Bit)"));
    EXPECT_EQ(QStringLiteral("Out of range - 7"), Value(page, "Communication Error Blink Codes"));
    EXPECT_EQ(7, page->List()->GetRowEditKind(page->RowOf("Communication Error Blink Codes")));
    EXPECT_EQ(QStringLiteral("0.0.0.0"), Value(page, "IP Address"));

    device.ClearLog();
    Edit(page, "Comm Watchdog Time (msec), 0 = Disable", "500");
    Apply(page);
    ASSERT_TRUE(host->status.startsWith(QLatin1String("Status Write area last written and read at ")))
        << host->status.toStdString();
    // The edited watchdog reached the device. The following checks cover quadlets that were not
    // edited, including the rounded float and blink code 7, which keep their read values.
    EXPECT_EQ(500u, device.GetQuadlet(0xF0380010));
    EXPECT_EQ(0xFFFFFFFFu, device.GetQuadlet(0xF0380018));
    EXPECT_EQ(2u, device.GetQuadlet(0xF4080004));
    EXPECT_EQ(0x3DFCB924u, device.GetQuadlet(0xF0380298));
    EXPECT_EQ(7u, device.GetQuadlet(0xF7002100));
    EXPECT_TRUE(Requests(0xF0300034, 0xF0300038).size() >= 2);  // the primary words are read ...
    for (const auto& w : Writes()) EXPECT_NE(0xF0300034u, w.address);  // ... and never written
    EXPECT_FALSE(page->HasPendingEdits());
}

// Each case reads first, so the previous case's edits are dropped, then clears the log and the
// shown boxes. The first five are refused with a status line only. The one-character host name
// also sends nothing, but it is reported as a writing error with a message box.
TEST_F(FeaturePagesTest, ARefusedValueSendsNothingAndKeepsTheEdits) {
    auto* page = StatusWrite();
    struct Case {
        const char* caption;
        QString text;
        std::string status;
        std::string box;
    };
    const Case cases[] = {
        {"Comm Watchdog Time (msec), 0 = Disable", "12ab",
         "Error with data in \"Comm Watchdog Time (msec), 0 = Disable\": not a number. Nothing written to brain.", ""},
        {"Comm Watchdog Time (msec), 0 = Disable", "2147483648",
         "Error with data in \"Comm Watchdog Time (msec), 0 = Disable\": out of range. Nothing written to brain.", ""},
        {"Host Name", QString(65, QLatin1Char('a')),
         "Error with data in \"Host Name\": too long. Nothing written to brain.", ""},
        {"Domain Name", QString(256, QLatin1Char('a')),
         "Error with data in \"Domain Name\": too long. Nothing written to brain.", ""},
        {"Host Name", QStringLiteral("h\u0101st"),
         "Error with data in \"Host Name\": has characters that the device cannot hold. Nothing written to brain.", ""},
        {"Host Name", "a", "Error writing area: Host Name can not be one character",
         "Host Name can not be one character"},
    };
    for (const Case& c : cases) {
        // A fresh read replaces the edit left by the previous case, which Apply did not send.
        page->ReadFromDevice();
        WaitIdle();
        device.ClearLog();
        shown.clear();
        Edit(page, c.caption, c.text);
        Apply(page);
        EXPECT_EQ(c.status, host->status.toStdString());
        EXPECT_TRUE(Writes().empty()) << c.caption;
        // The refused row keeps its edit mark, so the user can correct it and Apply again.
        EXPECT_TRUE(page->List()->IsRowEdited(page->RowOf(c.caption)));
        // An empty box field means no message box is expected for that case.
        EXPECT_EQ(c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}, ShownTexts());
    }
}

TEST(StatusWriteEthernet2, TheSecondInterfaceMustNotOverlapTheFirst) {
    struct Case {
        std::uint32_t ip, mask, gateway;
        std::string text;
    };
    const Case cases[] = {
        {0x0A000005, 0xFFFFFF00, 0, "The Secondary IP Address and Subnet Mask are incompatible with the Primary IP "
                                    "Address and Subnet Mask."},
        {0x0A000105, 0xFFFFFF00, 0, ""},
        {0x0A000005, 0, 0, ""},  // no mask: nothing to compare
        {0xFFFFFFFF, 0xFFFFFF00, 0, "The Secondary IP Address is invalid."},
        {0x0A000105, 0xFFFFFFFF, 0, "The Secondary Subnet Mask is invalid."},
        {0x0A000105, 0xFFFFFF00, 0xFFFFFFFF, "The Secondary Default Gateway is invalid."},
    };
    // The primary interface comes from the read; the values to be written do not carry it.
    CMM_StatusWrite read;
    read.ethernet1Ip.value = 0x0A000007;
    read.ethernet1Mask.value = static_cast<std::int32_t>(0xFFFFFF00);
    for (const Case& c : cases) {
        CMM_StatusWrite area;
        area.ethernet2Ip.value = c.ip;
        area.ethernet2Mask.value = c.mask;
        area.ethernet2Gateway.value = c.gateway;
        EXPECT_EQ(c.text, TlvDlgInspectStatusWrite::CheckEthernet2(area, read, true, true, true, true)) << c.ip;
    }
}

// Through the pane: the primary interface 10.0.0.7/24 as read from the device decides, with
// ETHERNET 2 answered (the demo values give it 192.168.10.7/24), for an Apply that leaves the
// ETHERNET 2 rows alone as for one that changes them.
TEST_F(FeaturePagesTest, StatusWriteChecksEthernet2AgainstThePrimaryInterfaceAsRead) {
    DeviceCommandBehaviour::ApplyDemoValues(device);
    auto* page = StatusWrite();
    ASSERT_EQ(QStringLiteral("192.168.10.7"), Value(page, "IP Address"));
    struct Case {
        const char* ip;
        bool written;
    };
    const Case cases[] = {{nullptr, true}, {"10.0.1.5", true}, {"10.0.0.5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip ? c.ip : "unchanged");
        // Each Apply after the first works on what the write before it read back.
        device.ClearLog();
        shown.clear();
        // The watchdog is edited every time, so each Apply has something to write even when the
        // ETHERNET 2 rows stay as read.
        Edit(page, "Comm Watchdog Time (msec), 0 = Disable", "750");
        if (c.ip) {
            Edit(page, "IP Address", QString::fromLatin1(c.ip));
            Edit(page, "Subnet Mask", QStringLiteral("255.255.255.0"));
        }
        Apply(page);
        if (c.written) {
            EXPECT_TRUE(host->status.startsWith(QLatin1String("Status Write area last written and read at ")))
                << host->status.toStdString();
            EXPECT_TRUE(ShownTexts().empty());
            EXPECT_EQ(750u, device.GetQuadlet(0xF0380010));
            if (c.ip) EXPECT_EQ(0x0A000105u, device.GetQuadlet(0xFFFFF050));
        } else {
            EXPECT_EQ((std::vector<std::string>{"The Secondary IP Address and Subnet Mask are incompatible with the "
                                                "Primary IP Address and Subnet Mask."}),
                      ShownTexts());
            EXPECT_TRUE(Writes().empty());
        }
        // Resetting the watchdog to 0 means the next case's check for 750 proves that its own
        // Apply wrote it.
        device.SetQuadlet(0xF0380010, 0);
    }
}

// Download method 3 marks the device as redundant, so storing to flash is refused with a box. A
// heading only beeps. The restart is sent and reported in both a box and the status line.
TEST_F(FeaturePagesTest, CommandsAreGatedSentAndReported) {
    DeviceCommandBehaviour::Preset preset;
    preset.downloadMethod = 3;  // redundant, on unit type 102
    DeviceCommandBehaviour::ApplyPreset(device, preset);
    DeviceCommandBehaviour commands(device);
    auto* page = StatusWrite();
    auto select = [&](const char* text) {
        const auto items = page->CommandList()->findItems(QString::fromLatin1(text), Qt::MatchExactly);
        // An ASSERT inside the lambda returns only from the lambda, so a missing item skips the
        // send but the test goes on.
        ASSERT_EQ(1, items.size()) << text;
        page->CommandList()->setCurrentItem(items[0]);
        page->OnSendCommand();
        WaitIdle();
    };
    // Items are matched exactly, so the leading spaces that set commands apart from headings such
    // as "microSD" are part of the text.
    select("    Store configuration to flash");
    EXPECT_EQ(std::vector<std::string>{"This device is part of a redundant system and should be managed only by the "
                                       "redundancy management tool."},
              ShownTexts());
    // The status line keeps what it showed when the command started.
    EXPECT_EQ("Performing command - Store configuration to flash", host->status.toStdString());
    shown.clear();
    select("microSD");  // a heading only beeps
    EXPECT_TRUE(ShownTexts().empty());
    select("    Restart Device from powerup");
    // The behaviour object records the command codes the device received; exactly one arrived for
    // the restart.
    EXPECT_EQ(std::vector<std::uint32_t>{5}, commands.Commands());
    EXPECT_EQ(std::vector<std::string>{"Restart Device from powerup\n\nCommand successfully performed."}, ShownTexts());
    EXPECT_EQ("Restart Device from powerup - Command successfully performed.", host->status.toStdString());
}

// In configuration mode the dialog has no host and works on the stored object with id 5 instead of
// a device. OK validates first, then replaces the object with an edited copy and marks the tag
// database modified.
TEST_F(FeaturePagesTest, ConfigurationModeStoresACopyOnOkWhenUsed) {
    // Installs a document so a tag database exists, for the modified flag checked at the end.
    App().InstallDocument(std::make_unique<CTalvaneMorvDoc>(App()));
    auto& list = App().Store().Objects<TlvStatusWriteObject>();
    auto stored = std::make_unique<TlvStatusWriteObject>(5);
    stored->GetArea().commWatchdogTime.value = 77;
    list.Add(std::move(stored));

    TlvDlgInspectStatusWrite dialog(App(), DialogMode::Configuration, nullptr, nullptr, 5);
    dialog.show();
    auto* used = static_cast<QCheckBox*>(FindControl(&dialog, TlvDlgInspectStatusWrite::kUsedId));
    ASSERT_TRUE(used->isChecked());
    EXPECT_EQ(QStringLiteral("77"), Value(&dialog, "Comm Watchdog Time (msec), 0 = Disable"));
    // Configuration mode shows every row, even the TCP row that the pane hides when the device
    // lacks it.
    EXPECT_GE(dialog.RowOf("TCP Initial Retransmission Timeout (msec)"), 0);  // every row

    // Modified but not used: No keeps the dialog open and the store as it was.
    used->setChecked(false);
    Edit(&dialog, "Comm Watchdog Time (msec), 0 = Disable", "90");
    // Queues the answer to the yes/no question that OK asks when edits exist but Used is off.
    nextYesNo = platform::Answer::No;
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(1, list.GetSize());
    ASSERT_EQ(1u, ShownTexts().size());
    // find returning 0 means the box text starts with this sentence.
    EXPECT_EQ(0u, ShownTexts()[0].find("The Status Write configuration has been modified but not marked as Used."));

    // A bad host name is refused with its reason.
    shown.clear();
    used->setChecked(true);
    // The space makes the host name invalid, and OK is refused with that reason.
    Edit(&dialog, "Host Name", "bad name");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(std::vector<std::string>{"Invalid character in Host Name"}, ShownTexts());

    Edit(&dialog, "Host Name", "plant-7");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ(nullptr, list.GetAt(0));  // the old slot is emptied, the copy appended
    EXPECT_EQ(90, list.GetAt(1)->GetArea().commWatchdogTime.value);
    EXPECT_EQ("plant-7", list.GetAt(1)->GetArea().hostName.value);
    // The copy keeps the stored object's id 5 and is marked modified, while the edited fields
    // carry the dialog's values.
    EXPECT_EQ(5, list.GetAt(1)->GetId());
    EXPECT_TRUE(list.GetAt(1)->GetModified());
    EXPECT_TRUE(App().GetTagDatabaseDocument()->IsModified());
}

// Replaces the fake panes with the real ones and opens the Inspect window on the simulator with
// the status write pane. The refresh and key tests run against that window.
class FeaturePaneWindowTest : public FeaturePagesTest {
protected:
    TlvDlgInspectMemMap* OpenStatusWrite() {
        RegisterFeaturePanes(App());  // the real panes in place of the fake ones
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 1000);
        auto* window = OpenWindow(false);
        window->OnCommand(41302);
        // qWaitFor returns false on timeout. EXPECT only records that failure, and the window is
        // still returned.
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->IsDeviceJobRunning(); }, 10000));
        return window;
    }
    // Sets a 500 ms interval before turning auto-refresh on.
    static void AutoRefresh(TlvDlgInspectMemMap* window) {
        static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kInterval))->setText(QStringLiteral("500"));
        static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(true);
    }
    // Requests starting within the watchdog quadlet; each refresh of the status write area adds
    // one.
    std::size_t ReadsOfWatchdog() const { return Requests(0xF0380010, 0xF0380013).size(); }
};

TEST_F(FeaturePaneWindowTest, AutoRefreshWaitsForPendingEditsAndWarnsOfARefusedDeviceOnce) {
    QPointer<TlvDlgInspectMemMap> window = OpenStatusWrite();
    auto* page = dynamic_cast<TlvDlgInspectStatusWrite*>(window->CurrentPane());
    ASSERT_NE(nullptr, page);
    Edit(page, "Comm Watchdog Time (msec), 0 = Disable", "123");
    const std::size_t before = ReadsOfWatchdog();
    AutoRefresh(window);
    QTest::qWait(1300);
    // 1300 ms spans two 500 ms ticks, yet no read was made, because a pending edit holds the
    // refresh back and keeps the typed "123".
    EXPECT_EQ(before, ReadsOfWatchdog());
    EXPECT_EQ(QStringLiteral("123"), Value(page, "Comm Watchdog Time (msec), 0 = Disable"));

    // A device of the newer family: every tick is refused, the box comes once.
    page->List()->ResetEditMarks();
    device.SetQuadlet(0xF0300020, 0x101);
    EXPECT_EVENTUALLY(window->StatusText().startsWith(QLatin1String("Error reading area: ")), 5000);
    QTest::qWait(1300);
    // Stops the refresh and waits for the last job, so the status line is final before it is
    // compared.
    static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(false);
    EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    std::string refused;
    FormatDeviceErrorText(kMemMapZantisDevice, &refused);
    EXPECT_EQ("Error reading area: " + refused, window->StatusText().toStdString());
    const auto texts = ShownTexts();
    // Several ticks were refused, but the warning box appeared only once.
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), ZantisWarningText()));
    // The window is held by QPointer and deleted here, so it does not outlive the fixture.
    delete window.data();
}

// The first Esc reaches the open editor and only ends it. A second Esc on the list closes the
// window.
TEST_F(FeaturePaneWindowTest, EscapeEndsAnOpenEditorThenClosesTheWindow) {
    QPointer<TlvDlgInspectMemMap> window = OpenStatusWrite();
    auto* page = dynamic_cast<TlvDlgInspectStatusWrite*>(window->CurrentPane());
    ASSERT_NE(nullptr, page);
    const int row = page->RowOf("Comm Watchdog Time (msec), 0 = Disable");
    page->List()->EditCell(row, 1, -1);
    QWidget* editor = page->List()->CurrentEditor();
    ASSERT_NE(nullptr, editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EVENTUALLY(!page->List()->CurrentEditor(), 5000);
    // A short wait so a close triggered late by the first Esc would show before the visibility
    // check.
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(page->List(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(!window || !window->isVisible(), 5000);
    // QPointer is null if closing already deleted the window, so delete is called only when it
    // still exists.
    if (window) delete window.data();
}

}  // namespace
