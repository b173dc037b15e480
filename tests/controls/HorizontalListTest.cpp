/*
 * Checks a three-column name/value list whose value cells open an editor chosen for each row by
 * its edit kind. The fixture fills six rows with kinds 1, 0, 1, 2, 3 and 4 and spies on
 * valueEdited. Each test clicks or types into cells, then checks which editor opens, how the edit
 * ends, and what the cell and the signal hold afterwards. Values go in through FillItemText, which
 * sets the baseline that later SetItemText edits are marked against. The window, cell clicks and
 * editor lookups come from ListWindow, so every test runs against a shown, active window.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvOverwriteField.h"
#include "tests/controls/EditInputHelpers.h"
#include "tests/controls/ListTestSupport.h"

using namespace controlstest;

namespace {

// One row as Fill inserts it: kind 0 leaves the row's edit kind unset, and notify false skips
// SetRowNotify.
struct Row {
    const char* address;
    const char* description;
    const char* value;
    int kind;
    bool notify;
};

class NameValueList : public ListWindow<TlvHorizontalListControl> {
protected:
    void SetUp() override {
        ListWindow::SetUp();
        // The columns must exist before Fill, which writes into columns 1 and 2.
        list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 130);
        list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 150);
        list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 200);
        // The tests address these rows by index: row 1 is the only kind-0 row, row 3 is hex, row 4
        // is binary and row 5 is an address.
        Fill({{"0xFFFF F0D8 1000", "Maximum", "24   >> 24 Max. <<", 1, true},
              {"0xFFFF F0D8 1004", "Status", "5", 0, false},
              {"0xFFFF F0D8 1008", "Name", "abc", 1, true},
              {"0xFFFF F0D8 100C", "Mask", "0x F0A00000", 2, true},
              {"0xFFFF F0D8 1010", "Bits", "00000101", 3, false},
              {"0xFFFF F0D8 1014", "Address", "0.0.0.1", 4, true}});
        // The spy is made after Fill, so anything reported while filling is never counted.
        spy = std::make_unique<QSignalSpy>(list, &TlvHorizontalListControl::valueEdited);
    }
    void Fill(std::initializer_list<Row> rows) {
        // Clearing first makes a second Fill replace the rows rather than append to them.
        list->DeleteAllItems();
        int row = 0;
        for (const Row& r : rows) {
            list->InsertItem(row, QString::fromLatin1(r.address));
            list->SetItemText(row, 1, QString::fromLatin1(r.description));
            // FillItemText, not SetItemText: filled text is not an edit, and it is the value a
            // later change is compared with.
            list->FillItemText(row, 2, QString::fromLatin1(r.value));
            // Kind 0 never reaches SetRowEditKind, so a row filled with kind 0 stays without an
            // editor.
            if (r.kind) list->SetRowEditKind(row, r.kind);
            if (r.notify) list->SetRowNotify(row);
            ++row;
        }
    }
    // This is the whole displayed text, so row 0 reads "24   >> 24 Max. <<" and not the "24" its
    // editor shows.
    QString Value(int row) const { return list->GetItemText(row, 2); }
    std::unique_ptr<QSignalSpy> spy;
};

// Only a click on the value of a row with a non-zero kind opens an editor; a click elsewhere still
// selects the row.
TEST_F(NameValueList, ClicksOpenEditorsOnlyOnEditableValues) {
    QSignalSpy activated(list, &TlvHorizontalListControl::cellActivated);
    Click(0, 1);  // the description of an editable row
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(0, list->GetFirstSelectedRow());
    Click(1, 2);  // the value of a kind-0 row
    EXPECT_EQ(nullptr, list->CurrentEditor());
    Click(0, 2);
    ASSERT_NE(nullptr, LineEditor());
    EXPECT_EQ(ControlName(TlvCellEditList::kTextEditorId), LineEditor()->objectName());
    EXPECT_EQ(QStringLiteral("24"), LineEditor()->text());  // the value before the ">>" marker
    EXPECT_EQ(QStringLiteral("24"), LineEditor()->selectedText());
    EditorKey(Qt::Key_Escape);
    EXPECT_EQ(nullptr, list->CurrentEditor());
    // Every click on a cell is reported, editor or not: the three cell clicks give three signals,
    // the second one for row 1.
    ASSERT_EQ(3, activated.count());
    EXPECT_EQ(1, activated.at(1).at(0).toInt());

    // Beside every row: nothing happens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, list->viewport()->height() - 3));
    EXPECT_EQ(3, activated.count());
    EXPECT_EQ(0, list->GetFirstSelectedRow());

    // A refill gives new rows their own records: nothing is editable until set.
    Fill({{"0xFFFF F0D8 2000", "New", "1", 0, false}});
    Click(0, 2);
    EXPECT_EQ(nullptr, list->CurrentEditor());
}

TEST_F(NameValueList, TypedCharactersStartTheEditWithThemselves) {
    // A typed character opens the editor only on an editable row, and it becomes the editor's
    // whole text with nothing selected. Typing '1' and then '2' therefore gives "12" rather than
    // the first key being overwritten.
    list->selectRow(1);
    QTest::keyClick(list, '7');
    EXPECT_EQ(nullptr, list->CurrentEditor());  // kind 0
    list->selectRow(2);
    QTest::keyClick(list, '1');
    ASSERT_NE(nullptr, LineEditor());
    EXPECT_EQ(QStringLiteral("1"), LineEditor()->text());
    EXPECT_FALSE(LineEditor()->hasSelectedText());
    QTest::keyClick(LineEditor(), '2');
    EditorKey(Qt::Key_Return);
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(QStringLiteral("12"), Value(2));
    ASSERT_EQ(1, spy->count());
    // The signal carries the row first and the accepted text second.
    EXPECT_EQ(2, spy->at(0).at(0).toInt());
    EXPECT_EQ(QStringLiteral("12"), spy->at(0).at(1).toString());
}

// How an edit ends: Esc changes nothing; Down accepts and moves to the next row; the window (or
// the whole application) losing the focus accepts.
TEST_F(NameValueList, EndingAnEdit) {
    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("xyz"));
    EditorKey(Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("abc"), Value(2));
    EXPECT_EQ(0, spy->count());

    // Down accepts the text and moves the selection from row 2 to row 3.
    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("def"));
    EditorKey(Qt::Key_Down);
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(QStringLiteral("def"), Value(2));
    EXPECT_EQ(3, list->GetFirstSelectedRow());
    EXPECT_EQ(1, spy->count());

    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("ghi"));
    // Activating another window takes the focus from the editor, and losing it accepts the typed
    // text.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("ghi"), Value(2));

    QApplication::setActiveWindow(&window);
    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("jkl"));
    QApplication::setActiveWindow(nullptr);  // the focus leaves the application
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("jkl"), Value(2));
    // Three accepted edits ("def", "ghi" and "jkl"); the cancelled "xyz" is never reported.
    EXPECT_EQ(3, spy->count());
}

// Esc in the digit editors, the hexadecimal drop-down's own field included, cancels the edit:
// the cell keeps its value and nothing is reported.
TEST_F(NameValueList, EscapeCancelsTheDigitEditors) {
    const QStringList areas{QStringLiteral("F0A00000 - Analog Point"), QStringLiteral("F0B00000 - Digital Point")};
    // The rows are of kinds 2, 3 and 6; the kind-6 row needs a list of choices before it opens.
    Fill({{"a", "Mask", "0x F0A00000", 2, true}, {"b", "Bits", "00000101", 3, true}, {"c", "Area", "0x F0B00000", 6, true}});
    list->SetRowData(2, &areas);
    for (int row = 0; row < 3; ++row) {
        const QString before = Value(row);
        Click(row, 2);
        // Row 2 opens a drop-down whose own line edit is the digit field; the other rows open a
        // line editor.
        QLineEdit* field = LineEditor() ? LineEditor() : ComboEditor() ? ComboEditor()->lineEdit() : nullptr;
        ASSERT_NE(nullptr, dynamic_cast<TlvOverwriteField*>(field)) << row;
        // A digit is typed first so that Esc has a real change to throw away.
        QTest::keyClick(field, '1');
        QTest::keyClick(field, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(nullptr, list->CurrentEditor()) << row;
        EXPECT_EQ(before, Value(row)) << row;
    }
    EXPECT_EQ(0, spy->count());
}

TEST_F(NameValueList, HexadecimalValuesKeepTheirPrefixAndCheckBoxesTickOnChange) {
    // Check boxes are turned on before Fill, so the row starts unticked.
    list->SetCheckBoxes(true);
    Fill({{"0xFFFF F0D8 100C", "Mask", "0x F0A00000", 2, true}});
    Click(0, 2);
    QLineEdit* editor = LineEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(ControlName(TlvCellEditList::kHexEditorId), editor->objectName());
    // The editor shows the digits without the "0x " the cell displays.
    EXPECT_EQ(QStringLiteral("F0A00000"), editor->text());
    // The editor starts a fixed distance to the right of the value column's left edge, not at the
    // edge itself.
    EXPECT_EQ(list->columnViewportPosition(2) + 4 + 15, editor->x());
    // Accepting unchanged text keeps the prefix and leaves the box unticked, but it is still
    // reported: the spy counts 2 after both Returns.
    EditorKey(Qt::Key_Return);  // unchanged
    EXPECT_EQ(QStringLiteral("0x F0A00000"), Value(0));
    EXPECT_FALSE(list->IsRowChecked(0));

    Click(0, 2);
    // The digits are typed over the eight the editor opened with; the cell puts "0x " back in
    // front of them.
    QTest::keyClicks(LineEditor(), QStringLiteral("12345678"));
    EditorKey(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("0x 12345678"), Value(0));
    EXPECT_TRUE(list->IsRowChecked(0));
    ASSERT_EQ(2, spy->count());
    EXPECT_EQ(QStringLiteral("12345678"), spy->at(1).at(1).toString());  // the digits alone
}

TEST_F(NameValueList, BinaryAndAddressEditors) {
    Click(4, 2);
    ASSERT_NE(nullptr, LineEditor());
    EXPECT_EQ(ControlName(TlvCellEditList::kBinaryEditorId), LineEditor()->objectName());
    // Typed over "00000101" from the start: the two '1's overwrite, '2' is refused without moving
    // the caret, and the last '1' overwrites the third digit, giving "11100101".
    QTest::keyClicks(LineEditor(), QStringLiteral("1121"));
    EditorKey(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("11100101"), Value(4));

    // Beeps are counted from here on, so only the address editor's are seen.
    BeepCounter beeps;
    Click(5, 2);
    QLineEdit* ip = LineEditor();
    ASSERT_NE(nullptr, ip);
    EXPECT_EQ(ControlName(TlvCellEditList::kIpEditorId), ip->objectName());
    EXPECT_EQ(QStringLiteral("0 . 0 . 0 . 1"), ip->text());
    EXPECT_EQ(QStringLiteral("0"), ip->selectedText());
    // "25" replaces the selected "0", and '3' makes 253. After Backspace, typing '6' would make
    // 256, so the number stays at 255 with one beep.
    QTest::keyClicks(ip, QStringLiteral("25"));
    QTest::keyClick(ip, '3');
    EXPECT_EQ(QStringLiteral("253 . 0 . 0 . 1"), ip->text());
    QTest::keyClick(ip, Qt::Key_Backspace);
    QTest::keyClick(ip, '6');
    EXPECT_EQ(1, beeps.Beeps());
    EXPECT_EQ(QStringLiteral("255 . 0 . 0 . 1"), ip->text());
    // With the caret after "255", '.' moves to the next number and selects it; that number starts
    // at 6, the length of "255 . ".
    ip->setCursorPosition(3);
    QTest::keyClick(ip, '.');
    EXPECT_EQ(QStringLiteral("0"), ip->selectedText());
    EXPECT_EQ(6, ip->selectionStart());
    QTest::keyClick(ip, '9');
    EditorKey(Qt::Key_Return);
    // The cell and the signal both get the address without the spaces the editor shows.
    EXPECT_EQ(QStringLiteral("255.9.0.1"), Value(5));
    EXPECT_EQ(QStringLiteral("255.9.0.1"), spy->at(0).at(1).toString());

    // Only three numbers: the text is not parsed as an address, so no editor opens.
    list->SetItemText(5, 2, QStringLiteral("10.0.0"));
    Click(5, 2);
    EXPECT_EQ(nullptr, list->CurrentEditor());  // not a valid address: no editor
}

TEST_F(NameValueList, DropDowns) {
    const QStringList areas{QStringLiteral("F0A00000 - Analog Point"), QStringLiteral("F0B00000 - Digital Point")};
    const QStringList states{QStringLiteral("Off"), QStringLiteral("On")};
    // Kinds 6 and 7 are drop-downs; row 2 gets no choices at all.
    Fill({{"a", "Area", "0x F0B00000", 6, true}, {"b", "State", "on", 7, true}, {"c", "None", "x", 7, true}});
    list->SetRowData(0, &areas);
    list->SetRowData(1, &states);
    // The drop arrow is drawn only in the value cell of a drop-down row.
    EXPECT_TRUE(list->ShowsDropArrow(0, 2));
    EXPECT_FALSE(list->ShowsDropArrow(0, 1));

    Click(0, 2);
    ASSERT_NE(nullptr, ComboEditor());
    // The choice whose text starts with the cell's digits is selected. The cell keeps its "0x "
    // form, but the signal reports the whole choice text.
    EXPECT_EQ(QStringLiteral("F0B00000 - Digital Point"), ComboEditor()->currentText());
    EditorKey(Qt::Key_Down);  // ends the edit and moves on, as in the other edit boxes
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(QStringLiteral("0x F0B00000"), Value(0));
    EXPECT_EQ(QStringLiteral("F0B00000 - Digital Point"), spy->at(0).at(1).toString());
    EXPECT_EQ(1, list->GetFirstSelectedRow());

    Click(1, 2);
    QComboBox* combo = ComboEditor();
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(1, combo->currentIndex());  // "on" without regard to case
    // A kind-7 row opens with its list already showing; choosing an item and closing the list
    // commits it.
    EXPECT_TRUE(combo->view()->isVisible());
    combo->setCurrentIndex(0);
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(QStringLiteral("Off"), Value(1));

    Click(2, 2);  // a drop-down without choices
    EXPECT_EQ(nullptr, list->CurrentEditor());

    list->SetRowEditKind(2, 5);  // the plain editable drop-down drops its list at once
    list->SetRowData(2, &states);
    Click(2, 2);
    ASSERT_NE(nullptr, ComboEditor());
    EXPECT_TRUE(ComboEditor()->isEditable());
    // Unlike the hex drop-down, kind 5 has an ordinary line edit and not the digit field.
    EXPECT_EQ(nullptr, dynamic_cast<TlvOverwriteField*>(ComboEditor()->lineEdit()));
    EXPECT_TRUE(ComboEditor()->view()->isVisible());
}

TEST_F(NameValueList, ScrollingTakesTheFocusAndSoEndsTheEdit) {
    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("scrolled"));
    // Scrolling hands the focus back to the list, and the focus leaving the editor accepts the
    // text rather than dropping it.
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    EXPECT_EQ(nullptr, list->CurrentEditor());
    EXPECT_EQ(QStringLiteral("scrolled"), Value(2));
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(NameValueList, CopyAndCopyAddress) {
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Copy joins the selected row's three cells with "  |  ".
    EXPECT_EQ(QStringLiteral("0xFFFF F0D8 1000  |  Maximum  |  24   >> 24 Max. <<"), QApplication::clipboard()->text());
    std::unique_ptr<QMenu> menu(list->CreateContextMenu());
    ASSERT_EQ(2, menu->actions().size());
    EXPECT_EQ(QStringLiteral("Copy"), menu->actions()[0]->text());
    EXPECT_EQ(QStringLiteral("Copy Address"), menu->actions()[1]->text());
    ASSERT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    // Copy Address takes the last two groups of "0xFFFF F0D8 1000" and writes them without a
    // space.
    EXPECT_EQ(QStringLiteral("F0D81000"), QApplication::clipboard()->text());

    TlvHorizontalListControl plain;
    plain.InsertColumn(0, QStringLiteral("Description"));
    plain.InsertColumn(1, QStringLiteral("Value"));
    std::unique_ptr<QMenu> greyed(plain.CreateContextMenu());
    // A list set up with only Description and Value columns has Copy Address greyed.
    EXPECT_FALSE(greyed->actions()[1]->isEnabled());
}

// A row counts as edited while its value differs from what was last filled. An accepted edit or a
// SetItemText call marks it, setting the filled value back clears the mark, and a new fill makes
// its text the new baseline.
TEST_F(NameValueList, EditMarksFollowEveryChangeAndARefillClearsThem) {
    Click(2, 2);
    QTest::keyClicks(LineEditor(), QStringLiteral("new"));
    EditorKey(Qt::Key_Return);
    EXPECT_TRUE(list->IsRowEdited(2));
    EXPECT_FALSE(list->IsRowEdited(3));
    list->SetItemText(3, 2, QStringLiteral("0x 00000001"));  // the dialog's own reaction
    EXPECT_TRUE(list->IsRowEdited(3));
    list->SetItemText(3, 2, QStringLiteral("0x F0A00000"));  // back to what was filled in
    EXPECT_FALSE(list->IsRowEdited(3));
    list->FillItemText(2, 2, QStringLiteral("read again"));
    EXPECT_FALSE(list->IsRowEdited(2));
    list->SetItemText(0, 2, QStringLiteral("1"));
    // ClearColumn returns the number of rows it cleared, here all six; it empties the text and
    // drops the marks.
    EXPECT_EQ(6, list->ClearColumn(2));
    EXPECT_FALSE(list->IsRowEdited(0));
    EXPECT_EQ(QString(), Value(0));

    EXPECT_EQ(QColor(0x80, 0x80, 0x80), list->CellTextColour(1, 2));  // kind 0 values are grey
    // An editable row keeps the default colour, shown here as an invalid colour.
    EXPECT_FALSE(list->CellTextColour(0, 2).isValid());
}

}  // namespace
