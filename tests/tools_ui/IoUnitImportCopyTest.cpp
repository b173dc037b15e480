// "I/O Unit Import/Copy" against simulated units: reading over TCP, a pseudo-terminal (reached
// as COM1 through a scratch folder's "tty0" link) and a simulated controller's serial line;
// sending to a second unit, saving to and reading from an image file, creating a unit through
// a played unit editor, and the unit boxes' typed names.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "app/ShellTestSupport.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "support/EventLoopWait.h"
#include "tools/ConfigurationImageSupport.h"
#include "tools/TlvDlgIoUnitImportCopy.h"
#include "tools/ToolDialogsRegistration.h"

namespace {

using testsupport::WaitFor;
using Dlg = TlvDlgIoUnitImportCopy;
using Connection = TlvDeviceList::Connection;
// The send checks read this quadlet: they expect 3 on the unit an image was sent to, and any other
// value on a unit whose send failed or that was only the source.
constexpr std::uint32_t kCommandWord = 0xF0380000;

// Makes n bytes that step by 13 from seed, wrapping at 256, so blocks made with different seeds
// differ; seed 1 gives 1, 14, 27, … and byte 20 is (1 + 260) mod 256 = 5.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 13);
    return b;
}

// Reads the whole file in binary so saved image text compares byte for byte; a file that cannot be
// opened yields an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two simulated units reachable over TCP, the source holding the image entries and the target
// holding none, plus a dialog that each test opens and that records the message lists it presents.
class ImportCopy : public apptest::ShellFixture {
protected:
    // Both simulators must run before a test lists them. Only the source gets the image, so the
    // target also serves as the unit with nothing stored.
    void SetUp() override {
        apptest::ShellFixture::SetUp();
        ASSERT_TRUE(source.Start()) << source.ErrorText();
        ASSERT_TRUE(target.Start()) << target.ErrorText();
        imagetest::StoreImage(source, entries);
    }
    // The dialog goes first, while the application it was built on still exists; the model context
    // then gets back the dialogs value kept in shellDialogs.
    void TearDown() override {
        dialog.reset();
        App().ModelContext().dialogs = shellDialogs;
        apptest::ShellFixture::TearDown();
    }

    // Replaces any earlier dialog. Message lists go into presented instead of a window, and
    // waiting for activation makes later key clicks and focus checks land on this dialog.
    Dlg& Open(int mode) {
        dialog = std::make_unique<Dlg>(App(), mode);
        dialog->SetMessageListPresenter([this](const std::vector<std::string>& lines, const std::string& title) {
            presented.push_back({title, lines});
        });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    // The returned pointer is what SourceUnit and DestinationUnit are compared against.
    Connection AddEthernet(const std::string& name, const devsim::DeviceSimulator& unit) {
        auto connection = std::make_shared<TlvEthernetConnection>(name, 1000, "127.0.0.1", unit.TcpPort());
        App().DeviceList().AddDevice(connection);
        return connection;
    }

    // Yields null when the control with that id is not a W.
    template <typename W = QWidget>
    W* Control(int id) {
        return dynamic_cast<W*>(FindControl(dialog.get(), id));
    }
    QComboBox* Combo(bool sourceBox) { return Control<QComboBox>(sourceBox ? Dlg::kSourceCombo : Dlg::kDestinationCombo); }
    // Emits activated directly, as a pick from the open list does, so the dialog's choice handler
    // runs; a name that is not listed fails the test.
    void Choose(bool sourceBox, const std::string& name) {
        const int index = Combo(sourceBox)->findText(QString::fromStdString(name));
        ASSERT_GE(index, 0) << name;
        Q_EMIT Combo(sourceBox)->activated(index);
    }
    void Click(int id) { Control<QAbstractButton>(id)->click(); }
    // Clicks and waits until the job (and what its end queued) is over.
    void ClickAndWait(int id) {
        Click(id);
        ASSERT_TRUE(WaitFor([this] { return !dialog->IsBusy(); }));
        // Delivers what the job's end queued, such as its result message, before the test checks
        // it.
        QApplication::processEvents();
    }
    // Focus moves to Read at the end because the boxes take a typed name only once the focus
    // leaves them.
    void TypeAndLeave(bool sourceBox, const QString& text) {
        QLineEdit* edit = Combo(sourceBox)->lineEdit();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        Control(Dlg::kRead)->setFocus();
    }
    // Empty while no message has been shown, so a comparison fails instead of reading past the
    // end.
    std::string LastMessage() const { return ui.shown.empty() ? std::string() : ui.shown.back().text; }
    std::string PathOf(const char* name) const { return (folder.Path() / name).string(); }

    // One call of the message-list presenter: the list's title and its lines.
    struct Presented {
        std::string title;
        std::vector<std::string> lines;
    };
    // A 1000-byte block and a 4-byte block made with different seeds; the send checks compare the
    // target's bytes at these addresses with them.
    const std::vector<ImageTextEntry> entries{{0xF0C00000, Bytes(1000, 1)}, {0xF0350000, Bytes(4, 9)}};
    devsim::DeviceSimulator source, target;
    std::unique_ptr<Dlg> dialog;
    std::vector<Presented> presented;
    // Set only by the Create test, before it installs its fake editor.
    TlvModelDialogs* shellDialogs = nullptr;
};

// Each case chooses the destination before the source, because a file source takes Create away and
// moves a New Unit choice over to Send.
TEST_F(ImportCopy, EnablingFollowsModeSourceAndDestination) {
    struct Case {
        int mode;
        int destination;  // chosen first
        int sourceChoice;
        bool createEnabled;
        int destinationAfter;
        const char* caption;
        bool actionEnabled;
    } const cases[] = {
        // Create needs no Read; Send and Save need an image.
        {0, Dlg::kNewUnit, Dlg::kFromUnit, true, Dlg::kNewUnit, "&Create...", true},
        {0, Dlg::kToUnit, Dlg::kFromUnit, true, Dlg::kToUnit, "&Send", false},
        {0, Dlg::kToFile, Dlg::kFromUnit, true, Dlg::kToFile, "&Save", false},
        // Mode 1 never offers Create; a file source takes it away and falls back to Send.
        {1, Dlg::kNewUnit, Dlg::kFromUnit, false, Dlg::kToUnit, "&Send", false},
        {0, Dlg::kNewUnit, Dlg::kFromFile, false, Dlg::kToUnit, "&Send", false},
        {0, Dlg::kToFile, Dlg::kFromFile, false, Dlg::kToFile, "&Save", false},
    };
    // A fresh dialog for each case keeps one case's choices from carrying into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " destination " << c.destination << " source "
                                          << c.sourceChoice);
        Open(c.mode);
        dialog->OnDestinationChoice(c.destination);
        dialog->OnSourceChoice(c.sourceChoice);
        const bool fromFile = c.sourceChoice == Dlg::kFromFile;
        EXPECT_EQ(Control(Dlg::kCreateRadio)->isEnabled(), c.createEnabled);
        // The Send radio's id offset by the destination value gives the radio for that
        // destination.
        EXPECT_TRUE(Control<QAbstractButton>(Dlg::kSendRadio + c.destinationAfter)->isChecked());
        EXPECT_EQ(Control<QAbstractButton>(Dlg::kSend)->text(), QString::fromLatin1(c.caption));
        // Without a Read only Create can act, so Send and Save stay disabled.
        EXPECT_EQ(Control(Dlg::kSend)->isEnabled(), c.actionEnabled);
        EXPECT_TRUE(Control(Dlg::kRead)->isEnabled());
        // A file source enables its path and Browse and disables the unit box, its label and its
        // options; the reverse holds for a unit source.
        for (int id : {Dlg::kSourcePath, Dlg::kSourceBrowse}) EXPECT_EQ(Control(id)->isEnabled(), fromFile);
        for (int id : {Dlg::kSourceLabel, Dlg::kSourceCombo, Dlg::kSourceOptions})
            EXPECT_EQ(Control(id)->isEnabled(), !fromFile);
        // The destination's unit controls are enabled only for To Unit and its path controls only
        // for To File, so New Unit leaves both groups disabled.
        for (int id : {Dlg::kDestinationLabel, Dlg::kDestinationCombo, Dlg::kDestinationOptions})
            EXPECT_EQ(Control(id)->isEnabled(), c.destinationAfter == Dlg::kToUnit);
        for (int id : {Dlg::kDestinationPath, Dlg::kDestinationBrowse})
            EXPECT_EQ(Control(id)->isEnabled(), c.destinationAfter == Dlg::kToFile);
        if (fromFile) {
            EXPECT_TRUE(Control(Dlg::kSourcePath)->hasFocus());
        }
        dialog.reset();
    }
}

// The same entries read over TCP, a pseudo-terminal and a controller's serial line must give
// identical image text, each with a message that names its road.
TEST_F(ImportCopy, ReadsOverEveryRoadWithItsOwnText) {
    // Serial address 1 on a pseudo-terminal (COM1), serial address 2 behind a controller.
    devsim::DeviceSimulator serialUnit, lineUnit;
    // The pty answers at serial address 1, and line answers at 2 behind the pass-through
    // controller.
    devsim::SerialFrontEnd pty{serialUnit, 1}, line{lineUnit, 2};
    devsim::PassThroughController controller{line};
    imagetest::StoreImage(serialUnit, entries);
    imagetest::StoreImage(lineUnit, entries);
    std::string error;
    ASSERT_TRUE(pty.StartPty(&error)) << error;
    // The link and the prefix make the serial device path the application builds for Pump reach
    // the pseudo-terminal in the scratch folder.
    std::filesystem::create_symlink(pty.TerminalPath(), folder.Path() / "tty0");
    App().DeviceAccess().serialDevicePrefix = (folder.Path() / "tty").string();
    ASSERT_TRUE(controller.Start());

    AddEthernet("Tank", source);
    App().DeviceList().AddDevice(std::make_shared<TlvSerialConnection>("Pump", 1000, 1, 1, 115200));
    App().DeviceList().AddDevice(std::make_shared<TlvPassThroughConnection>(
        "Gate", 1000, "127.0.0.1", controller.TcpPort(), 2, 1, 115200, true));
    Open(0);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Tank", "Image successfully read from I/O Unit Tank."},
        {"Pump", "Image successfully read directly from serial I/O Unit Pump."},
        {"Gate", "Image successfully read from serial I/O Unit attached to Gate."},
    };
    // Text of the first read; every later road must give the same text, since all three units
    // store the same entries.
    std::string first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(true, c.name);
        ClickAndWait(Dlg::kRead);
        EXPECT_EQ(LastMessage(), c.text);
        EXPECT_EQ(ui.shown.back().icon, platform::MessageIcon::Information);
        EXPECT_TRUE(dialog->ImageHeld());
        if (first.empty()) first = dialog->ImageText();
        EXPECT_EQ(dialog->ImageText(), first);
        EXPECT_TRUE(Control(Dlg::kSend)->isEnabled());
    }
    // Only the text's first 14 characters are pinned; the rest is compared between roads.
    EXPECT_EQ(first.substr(0, 14), "FFFFF2200000: ");

    // A unit without an image: the message, and the image read before is gone.
    AddEthernet("Empty", target);
    // Reading a unit with nothing stored warns and also drops the image read before, which
    // disables Send again.
    Choose(true, "Empty");
    ClickAndWait(Dlg::kRead);
    EXPECT_EQ(LastMessage(), "No data is stored in the flash memory of I/O Unit Empty.");
    EXPECT_EQ(ui.shown.back().icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(dialog->ImageText().empty());
    EXPECT_FALSE(Control(Dlg::kSend)->isEnabled());
}

TEST_F(ImportCopy, SendWritesTheBlocksAndStoresThenListsItsMessages) {
    AddEthernet("Tank", source);
    AddEthernet("Spare", target);
    Open(0);
    Choose(true, "Tank");
    ClickAndWait(Dlg::kRead);

    // Without a destination: a beep and the focus on its box.
    const int beeps = WarningBeepCount();
    // Send with no destination chosen only beeps and moves the focus to the destination box; no
    // job starts.
    Click(Dlg::kSend);
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    EXPECT_TRUE(Combo(false)->hasFocus());

    Choose(false, "Spare");
    ClickAndWait(Dlg::kSend);
    // Each entry must arrive at the same address on the target.
    for (const ImageTextEntry& entry : entries)
        EXPECT_EQ(target.GetBytes(entry.address, entry.data.size()), entry.data);
    EXPECT_EQ(target.GetQuadlet(kCommandWord), 3u);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].title, "Send Image To I/O Unit - Messages");
    EXPECT_EQ(presented[0].lines, std::vector<std::string>{"Image successfully sent to I/O Unit Spare."});
    // A successful send marks the image used, so reject closes without a question and the count of
    // shown messages stays the same.
    EXPECT_TRUE(dialog->ImageUsed());
    // Used: closing asks nothing.
    const std::size_t shown = ui.shown.size();
    dialog->reject();
    EXPECT_EQ(ui.shown.size(), shown);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ImportCopy, ClosingAsksWhileTheImageIsUnusedEvenAfterAFailedSend) {
    AddEthernet("Tank", source);
    AddEthernet("Spare", target);
    // The target refuses writes across the four bytes where the 4-byte block goes, so the send
    // fails at that address.
    target.SetWriteRcode(0xF0350000, 0xF0350003, devsim::kRcodeUnsupportedArea);
    Open(0);
    Choose(true, "Tank");
    ClickAndWait(Dlg::kRead);
    Choose(false, "Spare");
    ClickAndWait(Dlg::kSend);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].lines,
              std::vector<std::string>{"- An error occurred while writing to address 0xF0350000. A common reason for "
                                       "this type of error is incompatible firmware versions."});
    // After the failed send the command word is not 3 and the image still counts as unused.
    EXPECT_NE(target.GetQuadlet(kCommandWord), 3u);
    EXPECT_FALSE(dialog->ImageUsed());

    const std::string question =
        "The I/O Unit flash memory information that was read in has not been used yet.\nAre you sure you want to "
        "exit this dialog?";
    // Answers are queued before the key press because the question is modal; No keeps the dialog
    // open, and the Yes queued next lets Close hide it.
    ui.answers.push_back(platform::Answer::No);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(LastMessage(), question);
    EXPECT_TRUE(dialog->isVisible());
    ui.answers.push_back(platform::Answer::Yes);
    Click(Dlg::kClose);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ImportCopy, SaveAsksBeforeOverwritingAndTheFileReadsBack) {
    AddEthernet("Tank", source);
    Open(0);
    Choose(true, "Tank");
    ClickAndWait(Dlg::kRead);
    const std::string image = dialog->ImageText();
    // Choosing Save moves the focus to the destination path.
    Click(Dlg::kSaveRadio);
    EXPECT_TRUE(Control(Dlg::kDestinationPath)->hasFocus());

    const std::string path = PathOf("tank.img");
    Control<QLineEdit>(Dlg::kDestinationPath)->setText(QString::fromStdString(path));
    // The file does not exist yet, so this save asks nothing.
    Click(Dlg::kSend);
    EXPECT_EQ(LastMessage(), "Image file " + path + " successfully saved to disk.");
    EXPECT_EQ(FileText(path), image);
    EXPECT_TRUE(dialog->ImageUsed());

    // An existing file: the question; No leaves the file as it is.
    folder.Write("tank.img", "older");
    // No leaves the older contents as they were.
    ui.answers.push_back(platform::Answer::No);
    Click(Dlg::kSend);
    EXPECT_EQ(LastMessage(), "The file " + path + " already exists. Do you want to overwrite it?");
    EXPECT_EQ(FileText(path), "older");
    ui.answers.push_back(platform::Answer::Yes);
    Click(Dlg::kSend);
    EXPECT_EQ(FileText(path), image);

    // The saved file reads back; a file that is no image says so and drops the image.
    Click(Dlg::kSourceFileRadio);
    Control<QLineEdit>(Dlg::kSourcePath)->setText(QString::fromStdString(path));
    // A plain Click is enough here: the file read's message is expected right after the click.
    Click(Dlg::kRead);
    EXPECT_EQ(LastMessage(), "Image successfully read from file " + path + ".");
    EXPECT_EQ(dialog->ImageText(), image);
    const std::string other = PathOf("notes.txt");
    folder.Write("notes.txt", "just some notes, no image");
    Control<QLineEdit>(Dlg::kSourcePath)->setText(QString::fromStdString(other));
    // A file that is not an image reports so, empties the image and puts the focus back on the
    // path.
    Click(Dlg::kRead);
    EXPECT_EQ(LastMessage(), "The file " + other + " is not an I/O Unit image file.");
    EXPECT_TRUE(dialog->ImageText().empty());
    EXPECT_TRUE(Control(Dlg::kSourcePath)->hasFocus());

    // An empty path beeps.
    Control<QLineEdit>(Dlg::kSourcePath)->clear();
    // An empty path beeps instead of reading.
    const int beeps = WarningBeepCount();
    Click(Dlg::kRead);
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
}

TEST_F(ImportCopy, CreateRunsTheUnitEditorAndCountsSkippedRecords) {
    ASSERT_NE(NewDatabase("units.vnx"), nullptr);
    imagetest::FakeUnitEditor editor(App().Store(), App().ModelContext());
    shellDialogs = App().ModelContext().dialogs;
    // Unit editor requests now reach the fake through the model context; the previous pointer was
    // kept for TearDown.
    App().ModelContext().dialogs = &editor;
    // A mixed modular unit; a named input, and a 64-point record meeting its position.
    source.SetQuadlet(0xF0300020, 0x4E);
    source.SetQuadlet(0xF0300054, 2500);
    imagetest::StoreImage(source, {{0xF0100000, imagetest::Record(192, 0, 0x100, "Door", 2)},
                                   {0xF0C00000, imagetest::Record(64, 0, 0x100, "Dup")}});
    AddEthernet("Tank", source);
    Open(0);
    Choose(true, "Tank");
    Click(Dlg::kCreateRadio);

    editor.ok = false;  // Cancel: nothing said
    const std::size_t shown = ui.shown.size();
    ClickAndWait(Dlg::kSend);
    // A cancelled create still runs the editor once, recording its preset, but shows nothing and
    // leaves the image unused.
    EXPECT_EQ(editor.presets.size(), 1u);
    EXPECT_EQ(ui.shown.size(), shown);
    EXPECT_FALSE(dialog->ImageUsed());

    editor.ok = true;
    ClickAndWait(Dlg::kSend);
    // The second run's preset carries the source's loopback host, and its message counts the one
    // record that could not be placed.
    ASSERT_EQ(editor.presets.size(), 2u);
    EXPECT_EQ(editor.presets[1].host, "127.0.0.1");
    EXPECT_EQ(LastMessage(),
              "I/O Unit Tank successfully created.\n1 point records of the image could not be placed and were "
              "skipped.");
    EXPECT_EQ(ui.shown.back().icon, platform::MessageIcon::Information);
    // One document change and one I/O unit in the database after a completed create.
    EXPECT_EQ(editor.documentChanges, 1);
    EXPECT_TRUE(dialog->ImageUsed());
    int units = 0;
    Data().GetItemCount(units, TlvModelMasks::kIoUnits, false);
    EXPECT_EQ(units, 1);

    // A unit type no unit can be made of.
    source.SetQuadlet(0xF0300020, 0x99);
    ClickAndWait(Dlg::kSend);
    EXPECT_EQ(LastMessage(), "Korelix does not support this type of I/O Unit.");
}

TEST_F(ImportCopy, UnitBoxesFollowTheDeviceListAndTakeTypedNamesAfterTheFocusMoved) {
    const Connection tank = AddEthernet("Tank", source);
    // The application's current device becomes the dialog's initial source.
    App().DeviceList().SetCurrentDevice(tank);
    int heard = 0;
    // Counts every device-list change; adding a connection must notify at least once.
    const int handle = App().DeviceList().AddListener([&heard](TlvDeviceList::Change) { ++heard; });
    Open(0);
    // The application's current device is the source.
    EXPECT_EQ(dialog->SourceUnit(), tank);
    EXPECT_EQ(Combo(true)->lineEdit()->text(), QStringLiteral("Tank"));
    const std::size_t listed = App().DeviceList().GetDevices().size();

    // A listed name is chosen.
    TypeAndLeave(false, QStringLiteral("Tank"));
    EXPECT_EQ(dialog->DestinationUnit(), tank);

    // An address: a new Ethernet connection (port 2001, 1000 ms), listed in both boxes.
    TypeAndLeave(false, QStringLiteral("192.168.7.7"));
    ASSERT_EQ(App().DeviceList().GetDevices().size(), listed + 1);
    const auto* added = dynamic_cast<const TlvEthernetConnection*>(App().DeviceList().GetDevices().back().get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIPAddress(), "192.168.7.7");
    EXPECT_EQ(added->GetPort(), 2001);
    EXPECT_EQ(added->GetTimeout(), 1000u);
    EXPECT_EQ(dialog->DestinationUnit().get(), added);
    EXPECT_GE(heard, 1);
    EXPECT_GE(Combo(true)->findText(QStringLiteral("192.168.7.7")), 0);

    // Not a host: the connection editor opens with the text, once the focus change is over;
    // Cancel keeps the choice.
    const std::size_t asked = dialogs->requests.size();
    TypeAndLeave(true, QStringLiteral("pump house"));
    EXPECT_EQ(dialogs->requests.size(), asked);
    ASSERT_TRUE(WaitFor([&] { return dialogs->requests.size() > asked; }));
    EXPECT_EQ(dialogs->requests.back().templateId, TlvDlgInspectDeviceConnection::kSpec.templateId);
    EXPECT_EQ(dialogs->requests.back().As<DeviceConnectionArgs>().name, "pump house");
    EXPECT_EQ(dialog->SourceUnit(), tank);
    EXPECT_EQ(App().DeviceList().GetDevices().size(), listed + 1);

    // Modify renames the chosen connection: both boxes list the new name.
    auto editor = std::make_unique<DialogRegistry>();
    editor->RegisterModal(TlvDlgInspectDeviceConnection::kSpec, [](const DeviceConnectionArgs& args) {
        args.connection->SetName("Tank North");
        return DialogRegistry::kOk;
    });
    App().ReplaceDialogRegistry(std::move(editor));
    Choose(true, "Tank");
    dialog->OnOptionsCommand(Dlg::kSourceModify);
    EXPECT_EQ(Combo(true)->lineEdit()->text(), QStringLiteral("Tank North"));
    EXPECT_GE(Combo(false)->findText(QStringLiteral("Tank North")), 0);
    EXPECT_LT(Combo(false)->findText(QStringLiteral("Tank")), 0);

    // A connection taken out of the device list is no longer chosen.
    App().DeviceList().RemoveDevice(tank.get());
    EXPECT_FALSE(dialog->SourceUnit());
    EXPECT_LT(Combo(true)->findText(QStringLiteral("Tank North")), 0);
    // The listener captures the local heard by reference, so it must be removed before the test
    // returns.
    App().DeviceList().RemoveListener(handle);
}

// A name typed into a unit box and not yet taken (the box keeps the focus) is what a mnemonic
// acts on: the image goes to the unit typed, never to the one chosen before. A text that names
// no unit and no host stops the action: nothing is sent, the connection editor opens on it.
TEST_F(ImportCopy, MnemonicsActOnTheNameTypedIntoTheFocusedBox) {
    AddEthernet("Tank", source);
    AddEthernet("Spare", target);
    Open(0);
    Choose(true, "Tank");
    ClickAndWait(Dlg::kRead);
    ASSERT_TRUE(dialog->ImageHeld());
    Choose(false, "Tank");

    // The focus is set and the name typed but not left, so the name is still pending in the box
    // when Alt+S fires the Send mnemonic.
    QLineEdit* edit = Combo(false)->lineEdit();
    Combo(false)->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Spare"));
    ASSERT_TRUE(Combo(false)->hasFocus());
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    // The send runs as a job: first the message list appears, then the busy flag drops.
    ASSERT_TRUE(WaitFor([this] { return !presented.empty(); }));
    ASSERT_TRUE(WaitFor([this] { return !dialog->IsBusy(); }));
    EXPECT_EQ(dialog->DestinationUnit()->GetName(), "Spare");
    EXPECT_EQ(presented.back().lines, std::vector<std::string>{"Image successfully sent to I/O Unit Spare."});
    // Only the typed unit, Spare, got the image; Tank, the unit chosen before, did not.
    EXPECT_EQ(target.GetQuadlet(kCommandWord), 3u);
    EXPECT_NE(source.GetQuadlet(kCommandWord), 3u);

    // Not a unit, not a host: refused, the editor opens on the text.
    const std::size_t asked = dialogs->requests.size();
    Combo(false)->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("pump house"));
    const std::size_t sent = presented.size();
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return dialogs->requests.size() > asked; }));
    EXPECT_EQ(dialogs->requests.back().As<DeviceConnectionArgs>().name, "pump house");
    QTest::qWait(150);  // past the button's click animation
    EXPECT_FALSE(dialog->IsBusy());
    EXPECT_EQ(presented.size(), sent);
    EXPECT_EQ(dialog->DestinationUnit()->GetName(), "Spare");
}

TEST_F(ImportCopy, TheToolsOpenItModallyWithTheirMode) {
    // A fresh registry means the real tool registration runs, not the fixture's recorded dialogs.
    App().ReplaceDialogRegistry(std::make_unique<DialogRegistry>());
    RegisterToolDialogs(App());
    for (const int mode : {0, 1}) {
        int opened = -1;
        // RunModal blocks, so the check is queued beforehand: it runs inside the modal loop, reads
        // the mode and rejects so that RunModal returns.
        QTimer::singleShot(0, [&opened] {
            if (auto* shown = dynamic_cast<Dlg*>(QApplication::activeModalWidget())) {
                opened = shown->Mode();
                shown->reject();
            }
        });
        App().Dialogs().RunModal(tool_dialogs::kImportCopyDialog, {mode});
        // opened stays -1 if no import dialog was the active modal widget.
        EXPECT_EQ(opened, mode);
    }
}

}  // namespace
