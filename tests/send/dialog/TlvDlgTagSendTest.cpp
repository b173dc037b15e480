// The send dialog, offscreen, on the project's sample tag databases and the device simulator.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "model/TlvModelContext.h"
#include "send/SendDialogsRegistration.h"
#include "send/SendTestSupport.h"
#include "send/TlvDlgTagSend.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagFileModel.h"

namespace {

using namespace sendtest;
using platform::Answer;

// Polls the condition every 5 ms, letting QTest::qWait run pending events so the dialog's job and
// its signals can progress. Returns false once more than ms milliseconds have passed; the default
// is 20 seconds.
bool WaitUntil(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

// Reads the whole file as bytes, so the golden report's "\r\n" line ends are compared exactly. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture over the application test fixture. Each test starts with the shipped definitions loaded
// and the item lists built, then fills the store from a sample or with hand-made units before it
// opens the dialog.
class SendDialogTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // LoadAtStartUp must report 1. CreateItemLists runs after it, so the item lists exist
        // before any sample or unit is added.
        ASSERT_EQ(App().Definitions().LoadAtStartUp(GetProgramFolder(), ui), 1);
        App().IoUnitData().CreateItemLists();
    }
    void TearDown() override {
        // The dialog is destroyed before the base tear-down, while the application it was built on
        // still exists.
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    // Reads a sample tag database of the project into the application's store.
    void OpenSample(const char* name) {
        // The errors text is collected but not checked; a sample that reads badly shows up in the
        // later expectations instead.
        TagFileModel model{&App().Store(), &App().ModelContext()};
        std::string errors;
        ReadTagDatabaseFile(model, (std::filesystem::path(GetProgramFolder()) / "samples" / name).string(), &errors,
                            nullptr);
    }
    std::unique_ptr<TlvIoUnit> Unit(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        App().IoUnitData().GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kIoUnits);
        // Changes to the returned unit are written back with UpdateItem, as PointAt and the golden
        // test do.
        return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }
    // A unit stored with another own address and port.
    void PointAt(const char* name, const char* address, int port) {
        auto unit = Unit(name);
        ASSERT_TRUE(unit);
        unit->SetPrimaryAddress(TlvTalvaneString(address));
        unit->SetIpPort(static_cast<std::uint16_t>(port));
        App().IoUnitData().UpdateItem(unit.get());
        // The unit's address is also kept in a TlvIPAddress entry under the unit's id. The first
        // matching entry is changed too, so both places agree.
        for (const auto& entry : App().Store().Objects<TlvIPAddress>().Entries())
            if (entry && entry->GetIoUnitId() == unit->GetId()) {
                entry->SetAddress(address);
                break;
            }
    }
    int AddUnit(const char* name, std::uint64_t type, const char* address, int port = 2001) {
        // A serial unit gets 1 where the others get 8 in the second argument; the remaining
        // arguments are the same for every unit.
        auto unit = std::make_unique<TlvDigitalIoUnit>(1, type == kSerialType ? 1 : 8, 0, false, 0.5f, true, false,
                                                       &App().ModelContext());
        int id = 0;
        App().IoUnitData().GetNextId(id, TlvModelMasks::kIoUnits);
        unit->SetId(id);
        unit->SetName(TlvTalvaneString(name));
        // The type is set both in the type mask and as the type key. The send tests choose their
        // unit kinds by these values, and the first test's 0x4 is a kind the dialog leaves out.
        unit->SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(type), 0, 0));
        unit->SetTypeKey(type);
        unit->SetPrimaryAddress(TlvTalvaneString(address));
        unit->SetIpPort(static_cast<std::uint16_t>(port));
        // Each added unit also gets its TlvIPAddress entry under its new id before the unit itself
        // is added.
        App().Store().Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(id, address));
        App().IoUnitData().AddItem(unit.get());
        return id;
    }

    // preselect is a unit id to select on opening; -1 leaves the dialog's own choice, which a
    // later test shows is the first row.
    TlvDlgTagSend& Open(int preselect = -1) {
        dialog = std::make_unique<TlvDlgTagSend>(App(), preselect);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    template <typename W>
    W* Control(int id) {
        // dynamic_cast gives null if the control with that id is a different widget type.
        return dynamic_cast<W*>(FindControl(dialog.get(), id));
    }
    TlvListViewControl* Units() { return Control<TlvListViewControl>(TlvDlgTagSend::kUnitList); }
    TlvListViewControl* Addresses() { return Control<TlvListViewControl>(TlvDlgTagSend::kAddressList); }
    QTextEdit* LogView() { return Control<QTextEdit>(TlvDlgTagSend::kDetailsLog); }
    std::vector<QString> Column(TlvListViewControl* list, int column) {
        std::vector<QString> out;
        for (int row = 0; row < list->GetRowCount(); ++row) out.push_back(list->GetCellText(row, column));
        return out;
    }
    std::vector<QString> SelectedNames() {
        std::vector<int> rows;
        Units()->GetSelectedRows(rows);
        std::vector<QString> out;
        for (const int row : rows) out.push_back(Units()->GetCellText(row, 0));
        return out;
    }
    bool SendEnabled() { return Control<QPushButton>(TlvDlgTagSend::kSendButton)->isEnabled(); }
    void Click(int id) { QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton); }
    // The log as the report reads: each line followed by "\r\n".
    std::string LogText() {
        std::string text = LogView()->toPlainText().toLatin1().toStdString();
        std::string out;
        // Each "\n" becomes "\r\n", so the text matches the report file byte for byte.
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }
    void SelectUnitRows(std::initializer_list<int> rows) {
        // The selection is made through the selection model, as whole rows, so the dialog's
        // selection handling runs as it would for a user.
        Units()->clearSelection();
        for (int row : rows) Units()->selectionModel()->select(Units()->model()->index(row, 0),
                                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<TlvDlgTagSend> dialog;
};

TEST_F(SendDialogTest, ListsSerialAndEthernetUnitsWithTheirPortsAndPreselectsTheTreeUnit) {
    OpenSample("rich.vnx");
    AddUnit("Odd_Kind", 0x4, "10.1.1.1");  // a kind neither serial nor Ethernet: not listed
    Open(Unit("Tank_Analog")->GetId());
    EXPECT_EQ(Column(Units(), 0), (std::vector<QString>{"Demo_Rack", "Line_Digital", "Rack_Modular", "Serial_Rack",
                                                       "Tank_Analog"}));
    // The serial unit shows a single space in the port column instead of a number, and Tank_Analog
    // uses port 2002.
    EXPECT_EQ(Column(Units(), 2), (std::vector<QString>{"2001", "2001", "2001", " ", "2002"}));
    EXPECT_EQ(SelectedNames(), std::vector<QString>{"Tank_Analog"});
    // The address list holds only the preselected unit's addresses.
    EXPECT_EQ(Column(Addresses(), 0), std::vector<QString>{"192.0.2.12"});
    EXPECT_TRUE(SendEnabled());
    // The designed widths are the least; a column grows to show its longest name whole.
    EXPECT_GE(Units()->columnWidth(0), 80);
    EXPECT_GE(Units()->columnWidth(0), Units()->fontMetrics().horizontalAdvance(QStringLiteral("Tank_Analog")));
    EXPECT_GE(Addresses()->columnWidth(0), 98);
}

TEST_F(SendDialogTest, AddressListAndButtonsFollowEverySelectionChangeKeyboardIncluded) {
    OpenSample("rich.vnx");
    Open();
    EXPECT_EQ(SelectedNames(), std::vector<QString>{"Demo_Rack"});
    EXPECT_EQ(Column(Addresses(), 0), (std::vector<QString>{"127.0.0.1"}));  // the demo unit: the simulator only

    Units()->setFocus();
    QTest::keyClick(Units(), Qt::Key_Down);
    // The second unit has its own address and then a further one, listed in that order.
    EXPECT_EQ(Column(Addresses(), 0), (std::vector<QString>{"192.0.2.11", "192.0.2.10"}));  // and its further one
    QTest::keyClick(Units(), Qt::Key_Down);
    QTest::keyClick(Units(), Qt::Key_Down);
    EXPECT_EQ(SelectedNames(), std::vector<QString>{"Serial_Rack"});
    // A serial unit is shown by its serial address marked "(serial)" instead of an IP address.
    EXPECT_EQ(Column(Addresses(), 0), std::vector<QString>{"5 (serial)"});
    QTest::keyClick(Units(), Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up extends the selection to two units, so the list shows a notice instead of
    // addresses, and sending stays enabled.
    EXPECT_EQ(Column(Addresses(), 0), std::vector<QString>{"Multiple units"});
    EXPECT_TRUE(SendEnabled());

    Units()->clearSelection();
    EXPECT_EQ(Column(Addresses(), 0), std::vector<QString>{"No units selected"});
    // With nothing selected, the list says so, and both Send and Clear Flash are disabled.
    EXPECT_FALSE(SendEnabled());
    EXPECT_FALSE(Control<QPushButton>(TlvDlgTagSend::kClearFlashButton)->isEnabled());
}

TEST_F(SendDialogTest, RestartDeviceNeedsSaveToFlash) {
    OpenSample("minimal.vnx");
    Open();
    auto* flash = Control<QCheckBox>(TlvDlgTagSend::kSaveToFlash);
    auto* restart = Control<QCheckBox>(TlvDlgTagSend::kRestartDevice);
    EXPECT_TRUE(flash->isChecked());
    EXPECT_TRUE(restart->isEnabled());
    restart->setChecked(true);
    // The click lands 4 pixels in, at half height, so it hits the box. Unchecking Save to Flash
    // clears and disables Restart; checking it again enables Restart but leaves it unchecked.
    QTest::mouseClick(flash, Qt::LeftButton, {}, QPoint(4, flash->height() / 2));
    EXPECT_FALSE(restart->isChecked());
    EXPECT_FALSE(restart->isEnabled());
    QTest::mouseClick(flash, Qt::LeftButton, {}, QPoint(4, flash->height() / 2));
    EXPECT_TRUE(restart->isEnabled());
    EXPECT_FALSE(restart->isChecked());
}

TEST_F(SendDialogTest, ARefusedTimeoutTextIsToldAndNothingIsSent) {
    Device device;
    AddUnit("A", kDigitalType, "127.0.0.1", device.sim.TcpPort());
    Open();
    auto* timeout = Control<QLineEdit>(TlvDlgTagSend::kTimeoutEdit);
    // "ten" is no integer, and 10000001 is one above the allowed 0 to 10000000. Each refusal shows
    // exactly one message, selects the whole text for correction and opens no details.
    for (const char* text : {"ten", "10000001"}) {
        ui.shown.clear();
        timeout->setText(QString::fromLatin1(text));
        Click(TlvDlgTagSend::kSendButton);
        ASSERT_EQ(ui.shown.size(), 1u) << text;
        EXPECT_EQ(ui.shown[0].text, std::string(text) == "ten"
                                        ? "Please enter a valid integer value."
                                        : "Please enter a valid integer value in the range of 0 to 10000000.");
        EXPECT_EQ(timeout->selectedText(), timeout->text());
        EXPECT_FALSE(dialog->DetailsShown());
    }
    // Waiting 50 ms gives any started job time to reach the simulator, so its empty log shows
    // nothing was sent.
    QTest::qWait(50);
    EXPECT_TRUE(device.sim.Log().empty());
}

TEST_F(SendDialogTest, DuplicateQuestionsRunFirstAndNoSendsNothing) {
    Device device;
    AddUnit("A", kDigitalType, "PLC.example", device.sim.TcpPort());
    // This address differs from A's only in letter case, yet the two are reported as duplicates.
    AddUnit("B", kDigitalType, "plc.EXAMPLE", device.sim.TcpPort());
    AddUnit("S", kSerialType, "");
    // The serial unit S and a spare connection have the same serial settings, which gives the
    // second question.
    App().Store().Connections().Add(std::make_unique<TlvSerialConnection>("S", 1000, 3, 1, 9600));
    App().Store().Connections().Add(std::make_unique<TlvSerialConnection>("Spare", 1000, 3, 1, 9600));
    Open();
    SelectUnitRows({0, 1, 2});
    // Yes to the IP question goes on to the serial question, and No there stops the operation
    // before anything is opened.
    ui.answers = {Answer::Yes, Answer::No};
    Click(TlvDlgTagSend::kClearFlashButton);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, "Duplicate IP Addresses exist in A and B. Do you want to continue the operation?");
    EXPECT_EQ(ui.shown[1].text, "Duplicate Serial Addresses exist in S and Spare. Do you want to continue the operation?");
    EXPECT_FALSE(dialog->DetailsShown());
    EXPECT_FALSE(dialog->IsSending());
    QTest::qWait(50);
    EXPECT_TRUE(device.sim.Log().empty());
}

TEST_F(SendDialogTest, TheLogRefusesTypingButCopiesAndShowsFailuresInBold) {
    Device device;
    // The simulator answers writes at 0xF0380000 with an undefined-error code, so Clear Flash
    // fails and the log shows a failure line.
    device.sim.SetWriteRcode(0xF0380000, 0xF0380000, devsim::kRcodeUndefinedError);
    AddUnit("A", kDigitalType, "127.0.0.1", device.sim.TcpPort());
    Open();
    Click(TlvDlgTagSend::kClearFlashButton);
    // The job may already have finished by this point, so either it is still running or it has
    // left text.
    ASSERT_TRUE(dialog->IsSending() || !LogText().empty());
    ASSERT_TRUE(WaitUntil([&] { return !dialog->IsSending(); }));
    EXPECT_EQ(LogText(), "Clear Flash on Device: 127.0.0.1 - Operation Failed!\r\n\r\n");
    QTextCursor first(LogView()->document());
    // The cursor steps one character in because charFormat gives the format of the character
    // before the cursor; at position 0 there is none.
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);

    QTextEdit* log = LogView();
    log->setFocus();
    // Typing, Backspace, paste, select all and cut must all leave the log unchanged, while copying
    // still works after the select all.
    QTest::keyClicks(log, "typed");
    QTest::keyClick(log, Qt::Key_Backspace);
    QTest::keyClick(log, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(LogText(), "Clear Flash on Device: 127.0.0.1 - Operation Failed!\r\n\r\n");
    QApplication::clipboard()->clear();
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Clear Flash on Device")));
}

TEST_F(SendDialogTest, PlacementAndUnitListWidthsAreStoredUnderTheirNames) {
    OpenSample("minimal.vnx");
    Open();
    // Column 0 is set to 111 by hand, and the stored list widths are the three column widths
    // joined by commas.
    Units()->horizontalHeader()->resizeSection(0, 111);
    const std::string widths = "111," + std::to_string(Units()->columnWidth(1)) + ',' +
                               std::to_string(Units()->columnWidth(2));
    // Closing with done stores the placement and the widths in the "Dialogs" group, under names
    // taken from the dialog's title.
    dialog->done(QDialog::Rejected);
    EXPECT_TRUE(settings.ReadText("Dialogs", "Send Configuration To Device").has_value());
    EXPECT_EQ(settings.ReadText("Dialogs", "Send Configuration To Device List Control").value_or(""), widths);
}

TEST_F(SendDialogTest, CloseDuringAJobClosesOnceTheJobEnded) {
    Device device;
    device.sim.StopAnsweringAfter(0);  // the open's first request waits for its time-out
    AddUnit("A", kDigitalType, "127.0.0.1", device.sim.TcpPort());
    Open();
    // Long enough that the job still runs when Close is clicked, however loaded the machine.
    Control<QLineEdit>(TlvDlgTagSend::kTimeoutEdit)->setText(QStringLiteral("3000"));
    Click(TlvDlgTagSend::kSendButton);
    ASSERT_TRUE(dialog->IsSending());
    EXPECT_FALSE(Units()->isEnabled());
    // Calling RunOperation while a job runs is refused; the single logged request afterwards
    // confirms no second job started.
    dialog->RunOperation(SendOperation::Configure);  // a second start is refused
    // Close during a job does not close at once. The dialog stays visible until the job ends, then
    // hides with Rejected.
    Click(TlvDlgTagSend::kCloseButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Only one request was made, the unanswered first one of the open, so the job ended at its
    // time-out without sending more.
    EXPECT_EQ(device.sim.Log().size(), 1u);
}

TEST_F(SendDialogTest, TheRegistryOpensTheSendDialog) {
    RegisterSendDialogs(App());
    // Registration must add a factory under the dialog's template id.
    EXPECT_TRUE(App().Dialogs().HasFactory(TlvDlgTagSend::kSpec.templateId));
}

// The rich sample sent through the dialog to the simulator standing in for its first unit; the
// request log and the report are compared with golden files reviewed by hand.
TEST_F(SendDialogTest, RichSampleFirstUnitMatchesGoldenRequestsAndReport) {
    Device device;
    OpenSample("rich.vnx");
    auto demo = Unit("Demo_Rack");
    ASSERT_TRUE(demo);
    demo->SetIpPort(device.sim.TcpPort());
    App().IoUnitData().UpdateItem(demo.get());
    Open();
    Control<QCheckBox>(TlvDlgTagSend::kRestartDevice)->setChecked(true);
    // Only its own address: the further one lies off this machine.
    Addresses()->selectRow(0);
    Click(TlvDlgTagSend::kSendButton);
    ASSERT_TRUE(WaitUntil([&] { return !dialog->IsSending(); }));

    std::string requests;
    for (const std::string& r : Requests(device.sim)) requests += r + "\n";
    // The golden files are read from the send subfolder of the folder named by VARNEL_TEST_DATA.
    const std::filesystem::path golden = std::filesystem::path(std::getenv("VARNEL_TEST_DATA")) / "send";
    EXPECT_EQ(requests, FileText(golden / "rich-demo-rack.requests"));
    EXPECT_EQ(LogText(), FileText(golden / "rich-demo-rack.log"));
    // One temperature unit: the unit's own setting and the status write's agree on Celsius.
    const std::vector<std::uint32_t> temperature = WrittenQuadlets(device.sim, 0xF0380008);
    // Every value written to 0xF0380008 must be 0, and the next line requires at least one such
    // write.
    EXPECT_EQ(temperature, std::vector<std::uint32_t>(temperature.size(), 0u));
    EXPECT_FALSE(temperature.empty());
    // The temperature loop (index 0) reads Tank_Temp (point 8: module 2, channel 0) and drives
    // Flow_Setpoint (point 12: module 3); the trim loop (index 1) reads loop 0's output.
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF2100044), std::vector<std::uint32_t>{0xF0262000});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF210004C), std::vector<std::uint32_t>{0xF02A3000});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF21000C4), std::vector<std::uint32_t>{0xF210000C});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF1910000), std::vector<std::uint32_t>{2});  // assembly 101: members
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF1910004), std::vector<std::uint32_t>{4});  // and bytes
    // The wireless LAN block 1 (0xF7004400): WPA2 with AES (cipher 16); the WEP key field gets
    // only the clearing marker, the WPA key field the marker and then the key.
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF7004454), std::vector<std::uint32_t>{16});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF70044A0), std::vector<std::uint32_t>{0xFF000000});
    EXPECT_EQ(WrittenQuadlets(device.sim, 0xF7004404), std::vector<std::uint32_t>{0xCB007128});
}

}  // namespace
