// The scratch-pad table pages against the simulator: rows by the blocks the device answers, the
// read and write flows with their status texts and enabling, the top row kept, edits that tick,
// refusals that keep the value, the views, the in-place editors, and the configuration OK on
// the tag database.

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <cstring>

#include "app/CTalvaneMorvDoc.h"
#include "controls/ControlIds.h"
#include "controls/TlvCellEditList.h"
#include "dialogs/network/ScratchPadTestSupport.h"
#include "dialogs/network/TlvDlgConfigureScratchPad64BitIntegers.h"
#include "dialogs/network/TlvDlgConfigureScratchPadFloats.h"
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"
#include "dialogs/network/TlvDlgConfigureScratchPadStrings.h"
#include "model/TlvScratchPadValue.h"

namespace {

using namespace scratchpadtest;
using Integers = TlvDlgConfigureScratchPadIntegers;
using Floats = TlvDlgConfigureScratchPadFloats;
using Wide = TlvDlgConfigureScratchPad64BitIntegers;
using Strings = TlvDlgConfigureScratchPadStrings;

// True only when text begins with start, because rfind from position 0 can match nowhere but index
// 0. Status texts that end in a time are checked this way, by their fixed prefix.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Adds nothing of its own. The device, clock, host, ui, Pane, Configuration, Status, Writes and
// WaitIdle all come from ScratchPadFixture and the feature-page fixture behind it.
class ScratchPadTablePagesTest : public ScratchPadFixture {};

// Rows follow the blocks the simulator answers. Three blocks give 10240 rows, and the address
// column jumps at row 1024 to 0xFFFF F0DA 0000. Row 3072 then sits 2048 quadlets later, at 0xFFFF
// F0DA 2000 (2048 × 4 = 0x2000).
TEST_F(ScratchPadTablePagesTest, IntegerRowsFollowTheBlocksTheDeviceAnswers) {
    // All ones in the first quadlet of the third block is what row 3072 later shows as the signed
    // value -1.
    device.SetQuadlet(ScratchPadBehaviour::kIntegersThird, 0xFFFFFFFF);
    Integers* page = Pane<Integers>();
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad Integers area last read at ")) << Status();
    ASSERT_EQ(10240, page->RowCount());
    // The number column's text carries a leading space, and the comparison includes it.
    EXPECT_EQ(" 1024", page->CellText(1024, 0));
    EXPECT_EQ("0xFFFF F0DA 0000", page->CellText(1024, 1));
    EXPECT_EQ("0xFFFF F0DA 2000", page->CellText(3072, 1));
    EXPECT_EQ("-1", page->ValueText(3072));
    // In pane mode the first column is headed Apply; the configuration dialog of the 64-bit test
    // below heads it Used.
    EXPECT_EQ("Apply", page->List()->model()->headerData(0, Qt::Horizontal).toString());

    // Refresh keeps the top row.
    page->ScrollToTop(5000);
    ASSERT_EQ(5000, page->TopRow());
    page->ReadFromDevice();
    WaitIdle();
    EXPECT_EQ(5000, page->TopRow());

    // A device whose second block is refused reads as success with the first block only.
    device.SetReadRcode(ScratchPadBehaviour::kIntegersSecond, ScratchPadBehaviour::kIntegersEnd,
                        devsim::kRcodeUnsupportedArea);
    page->ReadFromDevice();
    WaitIdle();
    EXPECT_EQ(1024, page->RowCount());
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad Integers area last read at ")) << Status();
    EXPECT_TRUE(page->List()->isEnabled());
}

TEST_F(ScratchPadTablePagesTest, ThirdBlockTimingOutFailsTheReadAndKeepsTheValuesShown) {
    // The host gets a new connection to the simulator's TCP port before the pane opens, so the
    // timeout below is met on this connection.
    host->connection = std::make_shared<TlvEthernetConnection>("sim", 300, "127.0.0.1", device.TcpPort());
    device.SetQuadlet(ScratchPadBehaviour::kIntegers, 42);
    Integers* page = Pane<Integers>();
    ASSERT_EQ("42", page->ValueText(0).toStdString());
    // A NoReply fault over the third block lets the first blocks answer and leaves the third
    // unanswered, which the page reports as a timeout.
    device.AddFault({devsim::FaultKind::NoReply, std::nullopt, ScratchPadBehaviour::kIntegersThird,
                     ScratchPadBehaviour::kIntegersEnd, 0, 0});
    page->ReadFromDevice();
    WaitIdle();
    EXPECT_EQ("Error reading area: Timeout", Status());
    // A failed read disables the list, but the rows keep the values of the last good read, as row
    // 0 shows.
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_EQ("42", page->ValueText(0).toStdString());  // never emptied
}

// The edits are made out of row order, 3072 before 5, yet the writes come out by address. Index 5
// goes to 0xF0D81000 + 5 × 4 = 0xF0D81014, then row 3072 to 0xF0DA2000, each four bytes long.
TEST_F(ScratchPadTablePagesTest, ApplyWritesTheTickedElementsInOrderAndClearsTheTicks) {
    Integers* page = Pane<Integers>();
    ASSERT_EQ(10240, page->RowCount());
    page->OnValueEdited(3072, "77");
    page->OnValueEdited(5, "-5");
    EXPECT_TRUE(page->IsTicked(5));
    EXPECT_TRUE(page->IsTicked(3072));
    EXPECT_TRUE(page->HasPendingEdits());
    page->ScrollToTop(3000);
    // Clearing the log drops the reads made on opening, so Writes() holds only what Apply sends.
    device.ClearLog();
    page->OnApply();
    WaitIdle();
    EXPECT_EQ((std::vector<std::string>{testsupport::W(0xF0D81014, 4), testsupport::W(0xF0DA2000, 4)}), Writes());
    // The recording clock shows exactly one sleep, of 250 ms, during the write and read-back.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad Integers area last written and read at ")) << Status();
    EXPECT_FALSE(page->IsTicked(5));
    EXPECT_FALSE(page->IsTicked(3072));
    EXPECT_FALSE(page->HasPendingEdits());
    EXPECT_EQ("-5", page->ValueText(5).toStdString());
    EXPECT_EQ(3000, page->TopRow());

    // A failed write keeps the edits and the enabled list.
    device.SetWriteRcode(0xF0D81018, 0xF0D8101B, devsim::kRcodeUnsupportedArea);
    page->OnValueEdited(6, "6");
    page->OnApply();
    WaitIdle();
    EXPECT_TRUE(StartsWith(Status(), "Error writing area: ")) << Status();
    EXPECT_TRUE(page->List()->isEnabled());
    EXPECT_TRUE(page->IsTicked(6));
    EXPECT_EQ("6", page->ValueText(6).toStdString());
}

// 1/3 as a float is shown as 0.33333334, so typing that same text is no change and ticks nothing.
TEST_F(ScratchPadTablePagesTest, EditsTickChangedTextsAndRefuseTextsThatDoNotParse) {
    device.SetFloat(ScratchPadBehaviour::kFloats, 1.0F / 3.0F);
    Floats* page = Pane<Floats>();
    EXPECT_EQ("0.33333334", page->ValueText(0).toStdString());

    page->OnValueEdited(0, "0.33333334");  // the same text: nothing
    EXPECT_FALSE(page->IsTicked(0));
    EXPECT_FALSE(page->HasPendingEdits());

    // The trailing "abc" refuses the whole text. The row keeps 0, stays unticked, and the status
    // names the element "Scratch Pad Float 1".
    page->OnValueEdited(1, "2.5abc");
    EXPECT_EQ("Error with data in \"Scratch Pad Float 1\": not a number. Nothing written to brain.", Status());
    EXPECT_FALSE(page->IsTicked(1));
    EXPECT_EQ("0", page->ValueText(1).toStdString());

    page->OnValueEdited(1, "2.5");
    EXPECT_TRUE(page->IsTicked(1));
    EXPECT_EQ("2.5", page->ValueText(1).toStdString());

    // The auto-refresh waits while a row is ticked; Refresh reads and clears.
    EXPECT_TRUE(page->HasPendingEdits());
    // Reading over a ticked row drops the pending edit: row 1 goes back to the device's 0.
    page->ReadFromDevice();
    WaitIdle();
    EXPECT_FALSE(page->HasPendingEdits());
    EXPECT_EQ("0", page->ValueText(1).toStdString());

    // Select All ticks every row down to the last one; Unselect All clears them, checked here at
    // row 0.
    page->OnSelectAll();
    EXPECT_TRUE(page->IsTicked(page->RowCount() - 1));
    page->OnUnselectAll();
    EXPECT_FALSE(page->IsTicked(0));
}

// The read status says "Floats" and the write status "Float". The value edited in row 2 lands at
// kFloats + 8, four bytes per float.
TEST_F(ScratchPadTablePagesTest, FloatStatusTextsNameTheAreaInThePluralOnReadAndTheSingularOnWrite) {
    Floats* page = Pane<Floats>();
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad Floats area last read at ")) << Status();
    page->OnValueEdited(2, "-1.25");
    page->OnApply();
    WaitIdle();
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad Float area last written and read at ")) << Status();
    EXPECT_EQ(-1.25F, device.GetFloat(ScratchPadBehaviour::kFloats + 8));
}

// The view chosen on one page is kept on the host, so a page opened after the first is deleted
// starts in binary. The editor kind follows the view: 3 for binary and 2 for hex in these checks.
TEST_F(ScratchPadTablePagesTest, IntegerViewsGoToTheInspectWindowAndKeepTheTopRow) {
    device.SetQuadlet(ScratchPadBehaviour::kIntegers + 4, 5);
    Integers* page = Pane<Integers>();
    page->ScrollToTop(700);
    page->SetView(scratchpad::kBinary);
    // The value 5 in binary is shown as four groups of eight digits, separated by two spaces.
    EXPECT_EQ("00000000  00000000  00000000  00000101", page->ValueText(1).toStdString());
    EXPECT_EQ(3, page->EditorKind());
    EXPECT_EQ(700, page->TopRow());
    EXPECT_EQ(scratchpad::kBinary, host->GetDisplayFormat());
    // Deleting the pane makes the next Pane call build a new page, which must take its view from
    // the host.
    delete page;

    Integers* again = Pane<Integers>();
    EXPECT_EQ(scratchpad::kBinary, again->CurrentView());
    again->SetView(scratchpad::kHex);
    EXPECT_EQ("0x 00000005", again->ValueText(1).toStdString());
    EXPECT_EQ(2, again->EditorKind());
}

// Clicking the value cell in hex view opens the hex line editor, holding eight digits without the
// 0x prefix. The expected 0x 00AB0000 shows the typed "00ab" taking the first four places while
// the rest stay zero, and the row becomes ticked.
TEST_F(ScratchPadTablePagesTest, TheInPlaceEditorsWriteTheirTextBack) {
    Integers* page = Pane<Integers>();
    page->SetView(scratchpad::kHex);
    QTableView* list = page->List();
    const QRect cell = list->visualRect(list->model()->index(2, page->ValueColumn()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // The editor is found by the object name ControlName builds from its control id, since the hex
    // and text editors are both QLineEdits.
    auto* hex = list->findChild<QLineEdit*>(ControlName(TlvCellEditList::kHexEditorId));
    ASSERT_NE(nullptr, hex);
    EXPECT_EQ("00000000", hex->text());
    QTest::keyClicks(hex, "00ab");
    QTest::keyClick(hex, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ("0x 00AB0000", page->ValueText(2).toStdString());
    EXPECT_TRUE(page->IsTicked(2));
    list->setFocus();
    // Ctrl+C copies the current row as its cells joined by "  |  ": number, address (index 2 at
    // 0xF0D81000 + 2 × 4) and value.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(" 2  |  0xFFFF F0D8 1008  |  0x 00AB0000", QApplication::clipboard()->text().toStdString());

    // A typed character opens the text editor on it in the decimal view.
    page->SetView(scratchpad::kDecimal);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(3, 0));
    // With row 3 current, the key press itself opens the text editor already holding "7", so the
    // later "1" gives "71". CommitOpenEditor ends the edit without a Return.
    QTest::keyClick(list, Qt::Key_7);
    auto* text = list->findChild<QLineEdit*>(ControlName(TlvCellEditList::kTextEditorId));
    ASSERT_NE(nullptr, text);
    QTest::keyClicks(text, "1");
    page->CommitOpenEditor();
    EXPECT_EQ("71", page->ValueText(3).toStdString());
}

// The 64-bit page opens in hexadecimal and shows -1 as FFFFFFFF FFFFFFFF. Its view is one
// application setting: after the switch to decimal the app reports mode 0, and a configuration
// dialog opens in decimal too.
TEST_F(ScratchPadTablePagesTest, SixtyFourBitViewIsOneApplicationSetting) {
    ScratchPadBehaviour::SetInteger64(device, 0, -1);
    ScratchPadBehaviour::SetInteger64(device, 1, 4294967296LL);
    Wide* page = Pane<Wide>();
    ASSERT_EQ(1024, page->RowCount());
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad 64-Bit Integers area last read at ")) << Status();
    EXPECT_EQ("0x FFFFFFFF  FFFFFFFF", page->ValueText(0).toStdString());  // hexadecimal at start
    page->SetView(scratchpad::kDecimal);
    EXPECT_EQ("-1", page->ValueText(0).toStdString());
    EXPECT_EQ("4294967296", page->ValueText(1).toStdString());
    EXPECT_EQ(0, App().GetScratchPad64DisplayMode());

    auto configuration = Configuration<Wide>();
    EXPECT_EQ(scratchpad::kDecimal, configuration->CurrentView());
    EXPECT_EQ("Used", configuration->List()->model()->headerData(0, Qt::Horizontal).toString());

    // The largest int64 is accepted. Index 3 goes out as one eight-byte write at 0xF0DE0000 + 3 ×
    // 8 = 0xF0DE0018.
    page->OnValueEdited(3, "9223372036854775807");
    device.ClearLog();
    page->OnApply();
    WaitIdle();
    EXPECT_EQ(std::vector<std::string>{testsupport::W(0xF0DE0018, 8)}, Writes());
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad 64-Bit Integer area last written and read at ")) << Status();
}

TEST_F(ScratchPadTablePagesTest, StringsShowTheirCountsAndRefuseLongTexts) {
    // Slot 0 is given a count of 200 but 128 bytes of text, and its count column shows 128. Slot
    // 2's ten bytes hold a zero after "abc", so the text stops at the zero while the count stays
    // 10.
    ScratchPadBehaviour::SetStringSlot(device, 0, 200, std::string(128, 'x'));
    ScratchPadBehaviour::SetStringSlot(device, 2, 10, std::string("abc\0efghij", 10));
    Strings* page = Pane<Strings>();
    ASSERT_EQ(64, page->RowCount());
    EXPECT_EQ("0xFFFF F0D8 3084", page->CellText(1, 1).toStdString());
    EXPECT_EQ("128", page->CellText(0, 2).toStdString());
    EXPECT_EQ("10", page->CellText(2, 2).toStdString());
    EXPECT_EQ("abc", page->ValueText(2).toStdString());

    // 129 characters is refused as too long; the row keeps its text and no tick.
    page->OnValueEdited(1, QString(129, QLatin1Char('y')));
    EXPECT_EQ("Error with data in \"Scratch Pad String 1\": too long. Nothing written to brain.", Status());
    EXPECT_FALSE(page->IsTicked(1));
    // Typing the text already shown ticks nothing. A changed text ticks, and the count column
    // follows the new length, 3.
    page->OnValueEdited(2, "abc");
    EXPECT_FALSE(page->IsTicked(2));
    page->OnValueEdited(2, "ABC");
    EXPECT_TRUE(page->IsTicked(2));
    EXPECT_EQ("3", page->CellText(2, 2).toStdString());

    device.ClearLog();
    page->OnApply();
    WaitIdle();
    // The edited slot 2 goes out as one write of 130 bytes at 0xF0D83104.
    EXPECT_EQ(std::vector<std::string>{testsupport::W(0xF0D83104, 130)}, Writes());
    EXPECT_TRUE(StartsWith(Status(), "Scratch Pad String area last written and read at ")) << Status();

    // Clear All empties the texts that have one.
    page->OnClearAll();
    EXPECT_EQ("", page->ValueText(0).toStdString());
    // The count column of a cleared row drops to 0 with its text.
    EXPECT_EQ("0", page->CellText(0, 2).toStdString());
}

// A write whose read-back the device refuses is told as such and disables the list; a refused
// read keeps the values shown.
TEST_F(ScratchPadTablePagesTest, ARefusedReadBackAfterAWriteDisablesTheList) {
    ScratchPadBehaviour::SetStringSlot(device, 1, 3, "abc");
    Strings* page = Pane<Strings>();
    ASSERT_EQ("abc", page->ValueText(1).toStdString());
    page->OnValueEdited(1, "xyz");
    // Refusing the first quadlet of the strings area fails only the read-back after the write. The
    // status says the write succeeded, and the list is disabled.
    device.SetReadRcode(ScratchPadBehaviour::kStrings, ScratchPadBehaviour::kStrings + 3, devsim::kRcodeUnsupportedArea);
    page->OnApply();
    WaitIdle();
    EXPECT_EQ("Write succeeded but read did not", Status());
    EXPECT_FALSE(page->List()->isEnabled());

    // A plain read against the same refusal reports the device's reason text, and row 1 keeps the
    // written "xyz".
    page->ReadFromDevice();
    WaitIdle();
    EXPECT_EQ("Error reading area: The I/O Unit does not support this area.", Status());
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_EQ("xyz", page->ValueText(1).toStdString());  // never emptied
}

// --- configuration mode

TEST_F(ScratchPadTablePagesTest, ClearAllThenOkAsksAboutEveryClearedUnusedElement) {
    // The configuration dialog lists 1024 integers, against the pane's 10240 rows.
    auto page = Configuration<Integers>();
    ASSERT_EQ(1024, page->RowCount());
    page->SetView(scratchpad::kHex);
    // Only row 1 is ticked as used before Clear All, so every other row Clear All touched counts
    // as modified but unused. The question lists 0, 2, 3 and on to 1023, skipping 1.
    page->SetTicked(1, true);
    page->OnClearAll();
    EXPECT_EQ("0x 00000000", page->ValueText(7).toStdString());
    // The queued No answers that question, so the dialog stays open and nothing is stored for the
    // unit.
    ui.answers.push_back(platform::Answer::No);
    page->accept();
    ASSERT_FALSE(ui.shown.empty());
    const std::string question = ui.shown.back().text;
    EXPECT_TRUE(StartsWith(question,
                           "The following Scratch Pad Integers have been modified but not marked as used. "
                           "Unused elements will not be saved.\n\n(0, 2, 3, "))
        << question.substr(0, 160);
    EXPECT_NE(std::string::npos, question.find(", 1023)\n\nAre you sure you want to continue?"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(App().Store().Objects<TlvScratchPadInteger>().OfUnit(unitId).empty());
}

TEST_F(ScratchPadTablePagesTest, OkKeepsTheTickedElementsAndElementsItDoesNotList) {
    // Stores an integer for the unit before the dialog opens. Index 2000 lies beyond the 1024 rows
    // the dialog lists.
    auto add = [this](int index, std::int32_t value) {
        auto object = std::make_unique<TlvScratchPadInteger>(unitId, index);
        object->value = value;
        App().Store().Objects<TlvScratchPadInteger>().Add(std::move(object));
    };
    add(5, 50);
    add(2000, 20000);
    // Resetting the flag lets the later IsModified check show that OK itself marked the document.
    Doc()->SetModifiedFlag(false);
    auto page = Configuration<Integers>();
    EXPECT_TRUE(page->IsTicked(5));
    EXPECT_EQ("50", page->ValueText(5).toStdString());
    page->OnValueEdited(5, "55");
    // OK stores the edited row 5 and keeps index 2000, which the dialog never listed, as it was.
    // No question comes up because the edited row is ticked.
    page->accept();
    EXPECT_TRUE(ui.shown.empty());
    std::map<int, std::int32_t> stored;
    for (const auto* object : App().Store().Objects<TlvScratchPadInteger>().OfUnit(unitId))
        stored[object->index] = object->value;
    EXPECT_EQ((std::map<int, std::int32_t>{{5, 55}, {2000, 20000}}), stored);
    EXPECT_TRUE(Doc()->IsModified());
    // OK also saves the dialog's and the list's settings under "Dialogs".
    EXPECT_TRUE(App().GetSettings().ReadText("Dialogs", "Configure Scratchpad Integer 32"));
    EXPECT_TRUE(App().GetSettings().ReadText("Dialogs", "Scratchpad 32-Bit Integers Settings List"));
}

// next differs from 1/3 by one step yet shows the same text, so storing the shown text would turn
// it into 1/3. memcmp proves OK kept the exact bits of a row that was only selected.
TEST_F(ScratchPadTablePagesTest, UntouchedFloatSurvivesOkBitForBit) {
    const float third = 1.0F / 3.0F;
    const float next = std::nextafter(third, 1.0F);  // shows as 0.33333334 as well
    auto object = std::make_unique<TlvScratchPadFloat>(unitId, 0);
    object->value = next;
    App().Store().Objects<TlvScratchPadFloat>().Add(std::move(object));
    auto page = Configuration<Floats>();
    page->List()->selectRow(0);
    page->accept();
    const auto stored = App().Store().Objects<TlvScratchPadFloat>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(0, std::memcmp(&stored.front()->value, &next, sizeof next));
}

// The configuration dialog refuses a comma or line break in a message box, and the row stays
// empty.
TEST_F(ScratchPadTablePagesTest, ConfigurationStringsRefuseWhatTheFileCannotHold) {
    auto page = Configuration<Strings>();
    page->OnValueEdited(0, "a,b");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(
        "Error with data in \"Scratch Pad String 0\": has a comma or a line break, which the tag database "
        "cannot hold.",
        ui.shown.back().text);
    EXPECT_EQ("", page->ValueText(0).toStdString());
    page->OnValueEdited(0, "Pump 1");
    // The count column shows 6, the length of "Pump 1".
    EXPECT_EQ("6", page->CellText(0, 2).toStdString());
    page->accept();
    const auto stored = App().Store().Objects<TlvScratchPadString>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("Pump 1", stored.front()->text);
}

TEST_F(ScratchPadTablePagesTest, RegistryOpensEveryPageInBothForms) {
    // Each of these five template ids must have a factory after RegisterScratchPadDialogs.
    for (const int templateId : {7601, 7501, 8701, 7551, 7351}) EXPECT_TRUE(App().Dialogs().HasFactory(templateId));
}

}  // namespace
