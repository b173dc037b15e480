// The GSM terminal SIM security pane against the simulator's terminal: the code lines of each
// command, empty and wrong codes refused before anything is sent, the outcome of each command
// (performed, refused by the terminal, an area refused, no answer), the change of the PIN in its
// two steps, and codes that leave the boxes and reach the device once, zero-padded.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"
#include "memmap/client/DeviceErrorText.h"
#include "sim/GsmTerminalBehaviour.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/FakeInspectHost.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using SimPane = TlvDlgInspectNokiaTerminalSimSecurity;
using devsim::GsmTerminalBehaviour;
using inspecttest::FakeHost;
using inspecttest::RecordingClock;

// Field of command 0. Each command writes its code 16 bytes further on, so command 5 writes at
// 0xF0334150, and the old PIN of a change goes to 0xF0334140, the field command 4 also writes to.
// The range up to +0x7F spans eight such fields.
constexpr std::uint32_t kFirstMailbox = 0xF0334100;
// Target of the second write of a PIN change: 32 bytes holding "old:new", zero-padded.
constexpr std::uint32_t kChangeMailbox = 0xF0334160;

// Each test gets a started simulator with a GSM terminal behaviour, a fake host whose connection
// points at the simulator's TCP port, and a shown pane that pauses on a recording clock.
class SimSecurityPaneTest : public inspecttest::InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        // The device must be listening before the connection below can take its port.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        host = std::make_unique<FakeHost>(App());
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 300, "127.0.0.1", device.TcpPort());
        pane = new SimPane(App(), host.get(), host.get(), 1);
        pane->SetClock(&clock);
        pane->resize(650, 400);
        host->show();
        pane->show();
        host->activateWindow();
        // The focus checks in the tests need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // Requests made while the pane appeared are dropped from the log, so Writes sees only
        // those of the test.
        device.ClearLog();
    }
    void TearDown() override {
        // The pane goes before its host. The QPointer is null if the pane is already gone, and
        // deleting null does nothing.
        delete pane.data();
        host.reset();
        InspectFixture::TearDown();
    }
    QLineEdit* Box(int id) const { return static_cast<QLineEdit*>(FindControl(pane, id)); }
    QString Label(int id) const { return static_cast<QLabel*>(FindControl(pane, id))->text(); }
    void Select(int command) { pane->CommandList()->setCurrentRow(command); }
    // Types the codes into the boxes, presses "Send Command" and waits for the job.
    void Send(int command, const QString& first, const QString& oldPin = {}) {
        Select(command);
        // Only the PUK command, row 1, takes its code in the PUK box; every other command uses the
        // PIN box.
        Box(command == 1 ? SimPane::kPukBoxId : SimPane::kPinBoxId)->setText(first);
        // The old PIN box is always set, so the empty default clears whatever an earlier call left
        // there.
        Box(SimPane::kOldPinBoxId)->setText(oldPin);
        QTest::mouseClick(static_cast<QWidget*>(FindControl(pane, SimPane::kSendId)), Qt::LeftButton);
        // When validation refuses the codes, no job runs and the condition already holds.
        EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000);
    }
    std::string LastBox() {
        const auto texts = ShownTexts();
        // An empty string when no message box was shown.
        return texts.empty() ? std::string() : texts.back();
    }
    std::vector<devsim::LoggedRequest> Writes() const {
        std::vector<devsim::LoggedRequest> out;
        // Keeps only the writes, in log order.
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(r);
        return out;
    }
    static std::vector<std::uint8_t> Padded(const std::string& text, std::size_t width) {
        // Characters are copied as bytes and then zero-filled up to width: Padded("1234", 16)
        // gives four digit bytes and twelve zeros.
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.resize(width, 0);
        return bytes;
    }

    devsim::DeviceSimulator device;
    GsmTerminalBehaviour terminal{device};
    RecordingClock clock;
    std::unique_ptr<FakeHost> host;
    QPointer<SimPane> pane;
};

TEST_F(SimSecurityPaneTest, EachCommandShowsItsCodeLines) {
    // Seven commands; the checks below visit rows 0, 1, 4 and 6.
    EXPECT_EQ(7, pane->CommandList()->count());
    EXPECT_EQ(QStringLiteral("Change PIN Code"), pane->CommandList()->item(6)->text());
    struct Case {
        int command;
        const char* firstLabel;
        bool pin, puk, oldPin;
    };
    const Case cases[] = {
        {0, "PIN Code:", true, false, false}, {1, "PUK Code:", false, true, false},
        {4, "PIN Code:", true, false, false}, {6, "New PIN: ", true, false, true},
    };
    // Only Change PIN, row 6, shows the old PIN box and its label, and its first label reads "New
    // PIN: " with a trailing space.
    for (const Case& c : cases) {
        Select(c.command);
        EXPECT_EQ(c.command, pane->CurrentCommand());
        EXPECT_EQ(QString::fromLatin1(c.firstLabel), Label(SimPane::kFirstLabelId)) << c.command;
        EXPECT_EQ(c.pin, !Box(SimPane::kPinBoxId)->isHidden()) << c.command;
        EXPECT_EQ(c.puk, !Box(SimPane::kPukBoxId)->isHidden()) << c.command;
        EXPECT_EQ(c.oldPin, !Box(SimPane::kOldPinBoxId)->isHidden()) << c.command;
        EXPECT_EQ(c.oldPin, !FindControl(pane, SimPane::kOldPinLabelId)->isHidden()) << c.command;
    }
    // All three boxes hide what is typed.
    for (int id : {SimPane::kPinBoxId, SimPane::kPukBoxId, SimPane::kOldPinBoxId})
        EXPECT_EQ(QLineEdit::Password, Box(id)->echoMode());
}

TEST_F(SimSecurityPaneTest, EmptyAndWrongCodesSendNothing) {
    // Empty boxes: the focus goes to the first one missing, in order.
    Send(6, QString(), QString());
    // With every box empty, the new PIN box, the first in order, takes the focus.
    EXPECT_TRUE(Box(SimPane::kPinBoxId)->hasFocus());
    Send(6, QStringLiteral("5678"), QString());
    // Once the new PIN is given, the empty old PIN box is the next to take the focus.
    EXPECT_TRUE(Box(SimPane::kOldPinBoxId)->hasFocus());
    // Missing codes raise no message box, unlike the wrong codes below.
    EXPECT_TRUE(ShownTexts().empty());

    struct Case {
        int command;
        const char* first;
        const char* oldPin;
        int focus;
        const char* text;
    };
    // Letters, three digits, nine digits, a seven-digit PUK and a space in the old PIN are each
    // refused with a message, and the focus goes to the box at fault.
    const Case cases[] = {
        {0, "12a4", "", SimPane::kPinBoxId, "The PIN code must be 4 to 8 digits."},
        {2, "123", "", SimPane::kPinBoxId, "The PIN code must be 4 to 8 digits."},
        {3, "123456789", "", SimPane::kPinBoxId, "The PIN code must be 4 to 8 digits."},
        {1, "1234567", "", SimPane::kPukBoxId, "The PUK code must be 8 digits."},
        {6, "5678", "12 4", SimPane::kOldPinBoxId, "The PIN code must be 4 to 8 digits."},
    };
    for (const Case& c : cases) {
        Send(c.command, QString::fromLatin1(c.first), QString::fromLatin1(c.oldPin));
        EXPECT_EQ(c.text, LastBox()) << c.first;
        EXPECT_TRUE(Box(c.focus)->hasFocus()) << c.first;
    }
    // Across all of these attempts, not one request reached the device.
    EXPECT_EQ(0u, device.RequestCount());
}

TEST_F(SimSecurityPaneTest, OutcomesOfTheCommands) {
    struct Case {
        const char* name;
        int command;
        const char* code;
        std::function<void()> setUp;
        const char* text;
    };
    // The cases run in order and their setup persists: the area refusal stays in force until the
    // no-answer case clears it. The wrong PIN fails because the terminal's PIN is 1234.
    const Case cases[] = {
        {"PIN accepted", 0, "1234", [] {}, "Send PIN Code\n\nCommand successfully performed."},
        {"PUK accepted", 1, "12345678", [] {}, "Send PUK Code\n\nCommand successfully performed."},
        {"lock with the PIN", 4, "1234", [] {}, "Enable SIM Lock\n\nCommand successfully performed."},
        {"wrong PIN", 5, "9999", [] {}, "Disable SIM Lock\n\nCommand failed."},
        {"area refused", 2, "1234",
         [&] { device.SetWriteRcode(kFirstMailbox, kFirstMailbox + 0x7F, devsim::kRcodeUnsupportedArea); },
         "Enable Auto PIN\n\nCommand failed."},
        {"no answer", 3, "1234",
         [&] {
             device.ClearRcodes();
             // Only reads of the mailbox range go unanswered, so the code is still written once
             // and the failure comes from the answer read after it.
             device.AddFault({devsim::FaultKind::NoReply, devsim::RequestKind::Read, kFirstMailbox, kFirstMailbox + 0x7F});
         },
         "Disable Auto PIN\n\nCommand failed."},
    };
    for (const Case& c : cases) {
        c.setUp();
        device.ClearLog();
        Send(c.command, QString::fromLatin1(c.code));
        EXPECT_EQ(c.text, LastBox()) << c.name;
        // Whatever the outcome, both code boxes are emptied.
        EXPECT_TRUE(Box(SimPane::kPinBoxId)->text().isEmpty() && Box(SimPane::kPukBoxId)->text().isEmpty()) << c.name;
        // The code went out once, zero-padded to its field.
        const auto writes = Writes();
        ASSERT_EQ(1u, writes.size()) << c.name;
        // The field address comes from the row: command 3 writes at kFirstMailbox + 48 =
        // 0xF0334130.
        EXPECT_EQ(kFirstMailbox + 16u * static_cast<std::uint32_t>(c.command), writes[0].address);
        EXPECT_EQ(Padded(c.code, 16), writes[0].data) << c.name;
    }
    ASSERT_FALSE(clock.Sleeps().empty());
    // The first pause on the pane's clock is 250 ms.
    EXPECT_EQ(250u, clock.Sleeps().front());
}

TEST_F(SimSecurityPaneTest, ChangePinSendsTheOldPinFirstAndTheChangeOnlyWhenAccepted) {
    // With a wrong old PIN, only the old PIN goes out, the change is never sent, and the terminal
    // keeps 1234.
    Send(6, QStringLiteral("5678"), QStringLiteral("1111"));
    EXPECT_EQ("Change PIN Code\n\nCommand failed.", LastBox());
    auto writes = Writes();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(0xF0334140u, writes[0].address);
    EXPECT_EQ("1234", terminal.Pin());

    device.ClearLog();
    // With the right old PIN, the old PIN goes first and then the 32-byte change, after which the
    // terminal holds the new PIN.
    Send(6, QStringLiteral("5678"), QStringLiteral("1234"));
    EXPECT_EQ("Change PIN Code\n\nCommand successfully performed.", LastBox());
    writes = Writes();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0xF0334140u, writes[0].address);
    EXPECT_EQ(Padded("1234", 16), writes[0].data);
    EXPECT_EQ(kChangeMailbox, writes[1].address);
    EXPECT_EQ(Padded("1234:5678", 32), writes[1].data);
    EXPECT_EQ("5678", terminal.Pin());
    EXPECT_TRUE(Box(SimPane::kPinBoxId)->text().isEmpty() && Box(SimPane::kOldPinBoxId)->text().isEmpty());
}

TEST_F(SimSecurityPaneTest, NoConnectionOrAnUnreachableDevice) {
    const auto connection = host->connection;
    // With no connection, the message carries the not-connected error text where a device name
    // would stand.
    host->connection = nullptr;
    Send(0, QStringLiteral("1234"));
    std::string none;
    FormatDeviceErrorText(kMemMapNotConnected, &none);
    EXPECT_EQ("Cannot connect to " + none + ".", LastBox());

    host->connection = connection;
    // With the simulator stopped, the message names the connection, sim, and the terminal received
    // no code.
    device.Stop();
    Send(0, QStringLiteral("1234"));
    EXPECT_EQ("Cannot connect to sim.", LastBox());
    EXPECT_TRUE(terminal.WrittenCodes().empty());
}

}  // namespace
