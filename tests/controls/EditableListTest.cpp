/*
 * Drives the editable list control through in-place edits and checks the colours of the HDD list's
 * cells. The TableList fixture builds four columns and two filled rows, then spies on valueEdited,
 * whose signal arguments the tests read as row, column and new text. Clicks and the lookup of the
 * open line or combo editor come from ListWindow.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/TlvEditableListControl.h"
#include "controls/TlvHDDListControl.h"
#include "tests/controls/ListTestSupport.h"

using namespace controlstest;

namespace {

// Columns: a key name (text), an address (IPv4, reported), a mode (drop-down), and a narrow
// column that is editable but too narrow to edit.
class TableList : public ListWindow<TlvEditableListControl> {
protected:
    void SetUp() override {
        ListWindow::SetUp();
        list->InsertColumn(0, QStringLiteral("Community"), Qt::AlignLeft, 110);
        list->InsertColumn(1, QStringLiteral("Host"), Qt::AlignLeft, 110);
        list->InsertColumn(2, QStringLiteral("Narrow"), Qt::AlignLeft, 4);
        list->InsertColumn(3, QStringLiteral("Access"), Qt::AlignLeft, 100);
        // Edit kinds as the tests bear them out: 1 opens a line editor, here capped at 16
        // characters; 2 opens an address editor; 3 opens a drop-down filled from SetColumnData.
        list->SetColumnEditKind(0, 1, 16);
        list->SetColumnEditKind(1, 2);
        // Column 1 is the only column set to report, so the later edit of the drop-down column
        // leaves the spy count unchanged.
        list->SetColumnNotify(1);
        list->SetColumnEditKind(2, 1);
        list->SetColumnEditKind(3, 3);
        list->SetColumnData(3, &access);
        list->SetKeyColumn(0);
        for (int row = 0; row < 2; ++row) {
            list->InsertItem(row, QStringLiteral("public%1").arg(row));
            list->FillItemText(row, 1, QStringLiteral("10.0.0.%1").arg(row + 1));
            list->FillItemText(row, 2, QStringLiteral("n"));
            list->FillItemText(row, 3, QStringLiteral("Read"));
        }
        // The spy is made after the rows are filled, so filling them adds nothing to its count.
        spy = std::make_unique<QSignalSpy>(list, &TlvEditableListControl::valueEdited);
    }
    const QStringList access{QStringLiteral("Read"), QStringLiteral("Write")};
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(TableList, EmptyingTheKeyClearsTheRowWithoutAReport) {
    Click(0, 0);
    ASSERT_NE(nullptr, LineEditor());
    // The line editor sits 4 pixels inside the left edge of its cell.
    EXPECT_EQ(list->columnViewportPosition(0) + 4, LineEditor()->x());
    EXPECT_EQ(16, LineEditor()->maxLength());
    LineEditor()->clear();
    EditorKey(Qt::Key_Return);
    // Emptying the key blanks every column of the row. The row is still marked edited, yet nothing
    // is emitted.
    for (int column = 0; column < 4; ++column) EXPECT_EQ(QString(), list->GetItemText(0, column)) << column;
    EXPECT_EQ(0, spy->count());
    EXPECT_TRUE(list->IsRowEdited(0));
    EXPECT_FALSE(list->IsRowEdited(1));

    Click(1, 0);
    QTest::keyClicks(LineEditor(), QStringLiteral("private"));
    EditorKey(Qt::Key_Return);
    ASSERT_EQ(1, spy->count());  // a key with a text reports its row
    // Argument 0 of the signal is the row, which is 1 here.
    EXPECT_EQ(1, spy->at(0).at(0).toInt());
}

TEST_F(TableList, ColumnsEditAsTheirRecordsSay) {
    Click(1, 1);
    ASSERT_NE(nullptr, LineEditor());
    EXPECT_EQ(QStringLiteral("10 . 0 . 0 . 2"), LineEditor()->text());
    QTest::keyClick(LineEditor(), '9');
    EditorKey(Qt::Key_Return);
    ASSERT_EQ(1, spy->count());
    EXPECT_EQ(1, spy->at(0).at(1).toInt());
    EXPECT_EQ(QStringLiteral("9.0.0.2"), spy->at(0).at(2).toString());

    Click(1, 2);  // narrower than 5 pixels
    EXPECT_EQ(nullptr, list->CurrentEditor());

    list->selectRow(0);
    QTest::keyClick(list, '7');  // the last column is a drop-down: it opens as on a click
    ASSERT_NE(nullptr, ComboEditor());
    EXPECT_EQ(0, ComboEditor()->currentIndex());
    ComboEditor()->setCurrentIndex(1);
    ComboEditor()->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Write"), list->GetItemText(0, 3));
    EXPECT_EQ(1, spy->count());  // the column does not report

    // InsertColumn returns the index of the new column, which is used below for the text and the
    // click.
    const int added = list->InsertColumn(4, QStringLiteral("Note"));
    list->SetItemText(0, added, QStringLiteral("x"));
    Click(0, added);
    EXPECT_EQ(nullptr, list->CurrentEditor());  // a new column is not editable
}

TEST(HddList, OnGreenOffRedOthersBlackAndBlackWhileDisabled) {
    TlvHDDListControl list;
    list.InsertColumn(0, QStringLiteral("Point"));
    list.InsertColumn(1, QStringLiteral("State"));
    list.InsertColumn(2, QStringLiteral("Latch"));
    list.InsertItem(0, QStringLiteral("on"));
    list.SetItemText(0, 1, QStringLiteral("ON"));
    list.SetItemText(0, 2, QStringLiteral("off"));
    list.InsertItem(1, QStringLiteral("1"));
    list.SetItemText(1, 1, QStringLiteral("?"));
    const QColor green(0, 128, 0), red(255, 0, 0), black(Qt::black);
    // The test spells "ON" in upper case and "off" in lower case; the unknown "?" falls back to
    // black. Disabling the list turns both state colours black, while column 0 never gets a colour
    // of its own.
    EXPECT_FALSE(list.CellTextColour(0, 0).isValid());  // column 0 keeps the default colours
    EXPECT_EQ(green, list.CellTextColour(0, 1));
    EXPECT_EQ(red, list.CellTextColour(0, 2));
    EXPECT_EQ(black, list.CellTextColour(1, 1));
    list.setEnabled(false);
    EXPECT_EQ(black, list.CellTextColour(0, 1));
    EXPECT_EQ(black, list.CellTextColour(0, 2));
    EXPECT_FALSE(list.CellTextColour(0, 0).isValid());
}

}  // namespace
