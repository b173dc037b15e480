/*
 * Tests TlvListViewControl, the column list widget, and FitColumnsToContents. The ListView fixture
 * gives each test a 400 by 200 list with three 100-pixel columns. Its Add helper passes texts,
 * item data and optional colours to AddRow. The tests check how SetColumns splits the width and
 * that refused rows change nothing. They check that batch inserts and deletes keep each surviving
 * row's text, data and check state together, and they cover ellipsis shortening, keys and clicks
 * inside a dialog, how divider drags and double clicks are recorded, and that fitting measures
 * each cell once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/TlvHeaderControl.h"
#include "controls/TlvListViewControl.h"
#include "controls/WindowFitting.h"
#include "support/CountingDelegate.h"

namespace {

// Builds the titles "Col 0" to "Col n-1", none empty, since SetColumns refuses a title list that
// holds an empty string.
QStringList Titles(int n) {
    QStringList titles;
    for (int i = 0; i < n; ++i) titles << QStringLiteral("Col %1").arg(i);
    return titles;
}

class ListView : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(400, 200);
        const QStringList titles = Titles(3);
        // The 300-pixel rectangle splits into three columns of 100 each; ASSERT_TRUE ends the test
        // at once if the columns cannot be set.
        ASSERT_TRUE(list.SetColumns(QRect(0, 0, 300, 100), &titles, false));
    }
    // Texts are taken by value so a braced list can be passed and its address handed to AddRow; a
    // null colours pointer means no colours, while a given vector must hold one entry per column.
    bool Add(int row, QStringList texts, std::int32_t data = 0, const std::vector<std::uint32_t>* colours = nullptr) {
        return list.AddRow(row, &texts, false, data, colours);
    }
    TlvListViewControl list;
};

TEST(ListViewColumns, EqualWidthsTheLastTakesTheRemainder) {
    TlvListViewControl list;
    const QStringList seven = Titles(7);
    ASSERT_TRUE(list.SetColumns(QRect(10, 0, 300, 50), &seven, false));
    ASSERT_EQ(7, list.GetColumnCount());
    // Widths come from integer division: 300 / 7 = 42 for the first six columns, and the last
    // takes 300 - 6 * 42 = 48, so the total stays exactly 300 and the recorded width matches.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(42, list.columnWidth(i)) << i;
    EXPECT_EQ(48, list.columnWidth(6));
    EXPECT_EQ(48, list.GetRecordedWidth(6));

    const QStringList two = Titles(2);
    // A second SetColumns replaces the seven columns: 101 / 2 = 50, so column 1 gets 101 - 50 =
    // 51.
    ASSERT_TRUE(list.SetColumns(QRect(0, 0, 101, 50), &two, true));
    EXPECT_EQ(2, list.GetColumnCount());
    EXPECT_EQ(51, list.columnWidth(1));

    // Every refusal returns false: an empty or null title list, a zero-width rectangle, an
    // inserted column of zero width, and a title list holding an empty string.
    const QStringList none;
    const QStringList withEmpty{QStringLiteral("A"), QString()};
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 100, 50), &none, true));
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 100, 50), nullptr, true));
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 0, 50), &two, true));
    EXPECT_FALSE(list.InsertColumn(0, 0, QStringLiteral("A")));
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 100, 50), &withEmpty, true));
}

// Each call breaks one rule on the three-column list: no texts, too few or too many texts, an
// empty text, two colours for three columns, or a negative row; the row count must still be 0
// afterwards.
TEST_F(ListView, AddRowRefusalsChangeNothing) {
    const std::vector<std::uint32_t> twoColours{0, 0};
    EXPECT_FALSE(Add(0, {}));
    EXPECT_FALSE(Add(0, {"a", "b"}));
    EXPECT_FALSE(Add(0, {"a", "b", "c", "d"}));
    EXPECT_FALSE(Add(0, {"a", "", "c"}));
    EXPECT_FALSE(Add(0, {"a", "b", "c"}, 0, &twoColours));
    EXPECT_FALSE(Add(-1, {"a", "b", "c"}));
    EXPECT_EQ(0, list.GetRowCount());
}

TEST_F(ListView, RowsKeepTheirOrderAndData) {
    // Adding at row 0 twice puts the later row first, so the order becomes a, b, c, and each data
    // value follows its own row.
    ASSERT_TRUE(Add(0, {"b", "2", "x"}, 20));
    ASSERT_TRUE(Add(0, {"a", "1", "x"}, 10));
    ASSERT_TRUE(Add(9, {"c", "3", "x"}, 30));  // beyond the end: appended
    EXPECT_EQ(3, list.GetRowCount());
    EXPECT_EQ(QStringLiteral("a"), list.GetCellText(0, 0));
    EXPECT_EQ(QStringLiteral("c"), list.GetCellText(2, 0));
    // Item data belongs to the row, so any column in range gives the row's value; a column equal
    // to the column count, or a row outside 0 to count - 1, gives -1.
    EXPECT_EQ(20, list.GetItemParam(1, 2));
    EXPECT_EQ(-1, list.GetItemParam(1, 3));  // column = count
    EXPECT_EQ(-1, list.GetItemParam(3, 0));
    EXPECT_EQ(-1, list.GetItemParam(-1, 0));
    // Deleting row 0 moves "b" up, so its data 20 is now found at row 0.
    list.DeleteRow(0);
    EXPECT_EQ(20, list.GetItemParam(0, 0));
    list.DeleteAllRows();
    EXPECT_EQ(0, list.GetRowCount());
}

TEST_F(ListView, BatchesKeepOrderDataColoursAndChecks) {
    list.SetCheckBoxes(true);
    std::vector<TlvListViewControl::RowTexts> rows;
    // The batch rows carry data 100 to 119 and no colours; row 5 alone then gets three colours,
    // one per column.
    for (int i = 0; i < 20; ++i) rows.push_back({{QString::number(i), "x", "y"}, 100 + i, {}});
    rows[5].colours = {1, 2, 3};
    ASSERT_TRUE(list.AddRows(0, rows, true));
    // A bad row refuses the whole batch.
    EXPECT_FALSE(list.AddRows(0, {{{"a", "b", "c"}, 1, {}}, {{"a", "", "c"}, 2, {}}}, false));
    // A row with two colours for three columns also refuses its whole batch.
    EXPECT_FALSE(list.AddRows(0, {{{"a", "b", "c"}, 1, {1, 2}}}, false));
    // The one-row batch with data 7 lands at index 1 and pushes the earlier batch down by one,
    // giving 21 rows.
    ASSERT_TRUE(list.AddRows(1, {{{"in", "x", "y"}, 7, {}}}, false));  // inserted after row 0
    ASSERT_EQ(21, list.GetRowCount());
    EXPECT_EQ(QStringLiteral("in"), list.GetCellText(1, 0));
    // Batch row 5, the one with colours, is now row 6; with check boxes on it must still be
    // user-checkable.
    EXPECT_TRUE(list.item(6, 0)->flags() & Qt::ItemIsUserCheckable);
    // One checked row lets the deletion cases show that check states move with their rows.
    list.SetRowChecked(7, true);

    // The cases run one after another on the same list: 21 rows become 18, then 17, since only row
    // 0 is really removed, then 9, since row 18 no longer exists.
    struct Case {
        const char* what;
        std::vector<int> rows;
    } cases[] = {
        {"one run", {2, 3, 4}},
        {"out of range and repeated rows are ignored", {-1, 0, 0, 99}},
        {"scattered rows, in any order", {14, 2, 8, 10, 12, 4, 16, 18, 6}},
    };
    for (const Case& c : cases) {
        // The expected survivors are the current rows not named in the case, in their present
        // order; their text, data and check state are captured before DeleteRows.
        std::vector<int> keptRows;
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (std::find(c.rows.begin(), c.rows.end(), row) == c.rows.end()) keptRows.push_back(row);
        std::vector<QString> texts;
        std::vector<std::int32_t> data;
        std::vector<bool> checks;
        for (int row : keptRows) {
            texts.push_back(list.GetCellText(row, 0));
            data.push_back(list.GetItemParam(row, 0));
            checks.push_back(list.IsRowChecked(row));
        }
        list.DeleteRows(c.rows);
        // The count must match the survivors, with out-of-range and repeated entries ignored, and
        // each survivor must keep its captured values at its new index.
        ASSERT_EQ(static_cast<int>(keptRows.size()), list.GetRowCount()) << c.what;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            EXPECT_EQ(texts[static_cast<std::size_t>(row)], list.GetCellText(row, 0)) << c.what << " " << row;
            EXPECT_EQ(data[static_cast<std::size_t>(row)], list.GetItemParam(row, 0)) << c.what << " " << row;
            EXPECT_EQ(checks[static_cast<std::size_t>(row)], list.IsRowChecked(row)) << c.what << " " << row;
        }
    }
}

TEST_F(ListView, SelectionHelpers) {
    // On an empty list SelectRow fails and GetSelectedRow reports -1 for no selection.
    EXPECT_FALSE(list.SelectRow(0));
    EXPECT_EQ(-1, list.GetSelectedRow());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Add(i, {"r", QString::number(i), "x"}, i));
    // SelectRow adds to the selection rather than replacing it, and a row past the end selects row
    // 0. GetSelectedRows returns the count and the rows in ascending order, while GetSelectedRow
    // and the current row follow the last call.
    ASSERT_TRUE(list.SelectRow(3));
    ASSERT_TRUE(list.SelectRow(1));
    ASSERT_TRUE(list.SelectRow(99));  // out of range: row 0
    std::vector<int> rows;
    EXPECT_EQ(3, list.GetSelectedRows(rows));
    EXPECT_EQ((std::vector<int>{0, 1, 3}), rows);
    EXPECT_EQ(0, list.GetSelectedRow());
    EXPECT_EQ(0, list.currentRow());
}

TEST_F(ListView, ChecksAndResultCells) {
    list.SetCheckBoxes(true);
    // The third column starts as "-" and is overwritten as a result cell; writing to row 1, which
    // does not exist, is refused.
    ASSERT_TRUE(Add(0, {"unit", "10.0.0.1", "-"}));
    EXPECT_FALSE(list.IsRowChecked(0));
    list.SetRowChecked(0, true);
    EXPECT_TRUE(list.IsRowChecked(0));
    EXPECT_TRUE(list.SetCellText(0, 2, QStringLiteral("Sent")));
    EXPECT_EQ(QStringLiteral("Sent"), list.GetCellText(0, 2));
    EXPECT_FALSE(list.SetCellText(1, 2, QStringLiteral("Sent")));
}

TEST(ListViewEllipsis, LongestPrefixThatFitsWithThreeDots) {
    // A fixed font family and size keeps the measured widths the same from run to run.
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    QString fits = QStringLiteral("Pump");
    // Text that fits with 4 pixels to spare comes back unchanged and the call succeeds;
    // throughout, width - 4 is the room the text may use.
    EXPECT_TRUE(TlvListViewControl::FitTextWithEllipsis(metrics, fits, metrics.horizontalAdvance(fits) + 4));
    EXPECT_EQ(QStringLiteral("Pump"), fits);

    const QString original = QStringLiteral("Pump station north");
    QString shortened = original;
    // The room is sized to "Pump st...", so the full text must be cut: the result ends in three
    // dots, what precedes them is a prefix of the full text, and it fits.
    const int width = metrics.horizontalAdvance(QStringLiteral("Pump st...")) + 4;
    EXPECT_TRUE(TlvListViewControl::FitTextWithEllipsis(metrics, shortened, width));
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(original.startsWith(shortened.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(shortened), width - 4);
    // Longest prefix: one more character before the dots must no longer fit.
    const QString longer = original.left(shortened.size() - 3 + 1) + QStringLiteral("...");
    EXPECT_GT(metrics.horizontalAdvance(longer), width - 4);

    QString none = original;
    // At width 6 the call fails and leaves the text untouched; at width 3 it succeeds and the text
    // still stays whole.
    EXPECT_FALSE(TlvListViewControl::FitTextWithEllipsis(metrics, none, 6));
    EXPECT_EQ(original, none);
    QString narrow = original;
    EXPECT_TRUE(TlvListViewControl::FitTextWithEllipsis(metrics, narrow, 3));
    EXPECT_EQ(original, narrow);
}

// The list inside a dialog with a default button: Enter stays in the list, a right click
// changes nothing; Tab leaves the list and Escape closes the dialog.
// A list without rows shows where the focus is when Tab reaches it.
TEST(ListViewInDialog, AnEmptyListShowsAFocusFrameWhenTabReachesIt) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* button = new QPushButton(QStringLiteral("Find"), &dialog);
    auto* list = new TlvListViewControl(&dialog);
    layout->addWidget(button);
    layout->addWidget(list);
    QStringList titles{QStringLiteral("Address"), QStringLiteral("Name")};
    list->SetColumns(QRect(0, 0, 300, 100), &titles, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Focus starts on the button so that Tab moves it into the empty list; the first image is the
    // list without focus.
    button->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage before = list->viewport()->grab().toImage();
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    QApplication::processEvents();
    // The viewport must look different once the list has focus, showing that a focus indication is
    // painted even with no rows.
    EXPECT_NE(before, list->viewport()->grab().toImage());
}

TEST(ListViewInDialog, EnterStaysInTheListTabLeavesItAndEscapeClosesTheDialog) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new TlvListViewControl(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // OK is the dialog's default button, which would normally take Enter.
    ok->setDefault(true);
    layout->addWidget(list);
    layout->addWidget(ok);
    QSignalSpy pressed(ok, &QPushButton::clicked);
    const QStringList titles = Titles(2);
    list->SetColumns(QRect(0, 0, 200, 10), &titles, false);
    QStringList row{QStringLiteral("a"), QStringLiteral("b")};
    list->AddRow(0, &row, false, 1);
    list->AddRow(1, &row, false, 2);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    list->setFocus();
    list->SelectRow(1);

    // Enter on the list must neither close the dialog nor click OK.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, pressed.count());

    // The right click lands on row 0's first cell and must leave row 1 as the only selected row.
    const QPoint inRow0 = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, inRow0);
    std::vector<int> rows;
    list->GetSelectedRows(rows);
    EXPECT_EQ(std::vector<int>{1}, rows);
    // Tab goes on to the button without moving the selection; Escape closes the dialog.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(ok, dialog.focusWidget());
    rows.clear();
    list->GetSelectedRows(rows);
    EXPECT_EQ(std::vector<int>{1}, rows);
    list->setFocus();
    // Escape closes the dialog without clicking OK.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(0, pressed.count());
}

TEST(ListViewHeader, ADividerDragRecordsTheWidthOnceWhenItEnds) {
    // A list whose last column fills the rest resizes that column too while a divider moves:
    // the drag still records the dragged column, and only it.
    for (const bool stretchLast : {false, true}) {
        SCOPED_TRACE(stretchLast ? "last column stretched" : "plain");
        TlvListViewControl list;
        list.resize(400, 200);
        const QStringList titles = Titles(3);
        // Three columns of 100 pixels each, before the last column is set to stretch or not.
        list.SetColumns(QRect(0, 0, 300, 100), &titles, false);
        list.horizontalHeader()->setStretchLastSection(stretchLast);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        QApplication::processEvents();
        QHeaderView* header = list.horizontalHeader();
        QWidget* target = header->viewport();
        const int lastRecorded = list.GetRecordedWidth(2);
        // One pixel left of column 0's right edge, on the divider between columns 0 and 1.
        const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
        const QPoint start(divider, header->height() / 2);

        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, start);
        for (int dx = 5; dx <= 30; dx += 5) {
            // Built by hand so each move carries the held left button that a drag needs; six steps
            // of 5 pixels move the divider 30 pixels.
            QMouseEvent move(QEvent::MouseMove, start + QPoint(dx, 0), target->mapToGlobal(start + QPoint(dx, 0)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QApplication::processEvents();
            EXPECT_EQ(100, list.GetRecordedWidth(0)) << "moving records nothing";
        }
        // 100 + 30 = 130 while the drag is still under way.
        EXPECT_EQ(130, list.columnWidth(0));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 0));
        QApplication::processEvents();
        // Only the release records a width, 130; column 2, which stretching may resize, keeps the
        // width it had recorded before.
        EXPECT_EQ(130, list.GetRecordedWidth(0));
        EXPECT_EQ(lastRecorded, list.GetRecordedWidth(2));
    }
}

TEST(ListViewHeader, ADoubleClickedDividerRecordsTheResultingWidth) {
    TlvListViewControl list;
    const QStringList titles = Titles(2);
    list.SetColumns(QRect(0, 0, 400, 100), &titles, false);
    QStringList row{QStringLiteral("x"), QStringLiteral("y")};
    list.AddRow(0, &row, false, 0);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.horizontalHeader();
    // Column 0 starts at 400 / 2 = 200; a double click on its divider must change that width and
    // record the new one.
    const QPoint divider(header->sectionSize(0) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
    QApplication::processEvents();
    EXPECT_NE(200, list.columnWidth(0));
    EXPECT_EQ(list.columnWidth(0), list.GetRecordedWidth(0));
}

}  // namespace

using testsupport::CountingDelegate;

// Opening a dialog fits its lists' columns: every cell is measured once, a list that fills its
// width with its last column included, whether or not a column is capped.
TEST(ListViewFitting, FittingMeasuresEveryCellOnce) {
    // Runs once with short texts and once with a 120-character cell that may be capped; either way
    // 10 rows × 3 columns gives 30 measurements.
    for (const bool longText : {false, true}) {
        TlvListViewControl list;
        list.resize(500, 300);
        list.horizontalHeader()->setStretchLastSection(true);
        const QStringList titles = Titles(3);
        ASSERT_TRUE(list.SetColumns(QRect(0, 0, 300, 100), &titles, false));
        for (int i = 0; i < 10; ++i) {
            const QStringList texts{longText && i == 3 ? QString(120, QLatin1Char('w')) : QStringLiteral("a"),
                                    QStringLiteral("b"), QStringLiteral("c")};
            ASSERT_TRUE(list.AddRow(i, &texts, false, i));
        }
        list.show();
        // The counting delegate is set after the rows are added and the list is shown, so only
        // measurements made from here on are counted.
        auto* counting = new CountingDelegate(&list);
        list.setItemDelegate(counting);
        FitColumnsToContents(&list);
        EXPECT_EQ(30, counting->measured) << (longText ? "a capped column" : "nothing capped");
    }
}
