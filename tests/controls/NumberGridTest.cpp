/*
 * Tests two number grids, a module picker and a point picker. Both show 16 numbers to a row, with
 * column 0 holding the row label. Selection changes are reported through a signal that is only
 * sent once queued events run. The point picker also takes a selectable count: numbers at or above
 * it are drawn grey and can be activated but not selected. Both pickers move their selection back
 * to 0 when a new count leaves it out of range.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"

namespace {

QPoint CellCentre(const QTableWidget& grid, int number) {
    // Number n sits in row n / 16 and column n % 16 + 1, because column 0 holds the label; for
    // example, 7 is in row 0, column 8.
    return grid.visualRect(grid.model()->index(number / 16, number % 16 + 1)).center();
}

struct WalkCase {
    int count;
    int from;
    Qt::Key key;
    int to;
};

TEST(ModulePicker, ArrowKeysWalkTheGrid) {
    // Each case gives a module count, a start, a key and the expected selection. A case that stays
    // where it started must not report anything.
    const WalkCase cases[] = {
        {32, 1, Qt::Key_Up, 16},   {32, 16, Qt::Key_Down, 1},  {32, 16, Qt::Key_Up, 0},
        {32, 31, Qt::Key_Down, 31}, {32, 0, Qt::Key_Down, 16}, {32, 0, Qt::Key_Up, 0},
        {16, 3, Qt::Key_Up, 3},     {16, 3, Qt::Key_Down, 3},  {16, 10, Qt::Key_Down, 10},
        {16, 15, Qt::Key_Right, 15}, {16, 15, Qt::Key_Left, 14}, {16, 0, Qt::Key_Left, 0},
    };
    for (const WalkCase& c : cases) {
        TlvModuleListControl picker;
        picker.resize(360, 60);
        picker.InitColumns(0);
        picker.SetModuleCount(c.count);
        picker.SelectModule(c.from);
        QApplication::processEvents();
        QSignalSpy selected(&picker, &TlvModuleListControl::moduleSelected);
        QTest::keyClick(&picker, c.key);
        // The selection signal is queued: nothing arrives until processEvents runs.
        EXPECT_EQ(0, selected.count()) << "reported before the key was handled";
        QApplication::processEvents();
        EXPECT_EQ(c.to, picker.GetSelectedModule()) << c.count << " modules, " << c.from << " key " << c.key;
        EXPECT_EQ(c.to == c.from ? 0 : 1, selected.count()) << c.count << " modules, " << c.from;
    }
}

TEST(ModulePicker, FewerModulesResetAHigherSelection) {
    TlvModuleListControl picker;
    picker.resize(360, 60);
    picker.InitColumns(0);
    picker.SetModuleCount(32);
    // 32 modules take two rows, and the second row's first number sits in column 2.
    EXPECT_EQ(2, picker.rowCount());
    EXPECT_EQ(QStringLiteral("Module"), picker.item(0, 0)->text());
    EXPECT_EQ(QStringLiteral("17"), picker.item(1, 2)->text());
    picker.SelectModule(20);
    QApplication::processEvents();
    QSignalSpy selected(&picker, &TlvModuleListControl::moduleSelected);
    // Shrinking to 16 drops the selected 20, so the selection goes back to 0 and this is reported
    // once.
    picker.SetModuleCount(16);
    QApplication::processEvents();
    EXPECT_EQ(1, picker.rowCount());
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(0, selected.at(0).at(0).toInt());
    EXPECT_FALSE(picker.SelectModule(32));
    picker.SetModuleCount(0);
    // A count of 0 still leaves one row.
    EXPECT_EQ(1, picker.rowCount());
}

TEST(PointPicker, UnselectablePointsAreRefusedButStillActivate) {
    TlvPointListControl picker;
    picker.resize(360, 60);
    picker.show();
    picker.InitColumns(0);
    // 32 points, of which only points 0 to 3 are selectable.
    picker.SetPointCount(32, 4);
    QSignalSpy selected(&picker, &TlvPointListControl::pointSelected);
    QSignalSpy activated(&picker, &TlvPointListControl::cellActivated);
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(picker, 7));
    QApplication::processEvents();
    EXPECT_EQ(1, activated.count());
    EXPECT_EQ(0, selected.count());
    EXPECT_EQ(0, picker.GetSelectedPoint());
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(picker, 3));
    QApplication::processEvents();
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(3, selected.at(0).at(0).toInt());
    // Cell (0, 8) is point 7 and cell (0, 2) is point 1.
    EXPECT_NE(picker.CellForeground(0, 8), picker.CellForeground(0, 2));  // point 7 is grey, point 1 not
    EXPECT_EQ(picker.palette().color(QPalette::Disabled, QPalette::Text), picker.CellForeground(1, 1));

    QTest::keyClick(&picker, Qt::Key_Down);  // fewer than 5 selectable: no row walk
    QApplication::processEvents();
    EXPECT_EQ(3, picker.GetSelectedPoint());

    // With only 2 points selectable, the selected point 3 goes back to 0 and this is reported; the
    // grid keeps its two rows.
    picker.SetPointCount(0, 2);  // below the selection
    QApplication::processEvents();
    ASSERT_EQ(2, selected.count());
    EXPECT_EQ(0, selected.at(1).at(0).toInt());
    EXPECT_EQ(32, picker.rowCount() * 16);
    picker.SetPointCount(8, 9);  // more selectable than shown: the selectable count stays
    EXPECT_EQ(2, picker.GetSelectableCount());
}

}  // namespace
