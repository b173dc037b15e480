/*
 * Builds and drives the numbered picker grid. The constructor sets up a fixed table that is
 * neither selectable nor editable; InitColumns sizes the columns from the width and calls
 * RebuildRows, which creates one item per cell. The delegate asks CellBackground and
 * CellForeground for every cell's colours on every paint, so m_selected alone marks the chosen
 * cell and the table's own selection plays no part. Mouse presses go through HitTestCell, and
 * arrow keys through a row walk, to a number that is handed to the face's Choose; each path then
 * repaints the viewport. Focus changes repaint as well, because the selected cell's colours depend
 * on the focus.
 */
#include "controls/TlvNumberGridControl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints every cell in the colours its grid chooses.
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent, so the grid owns it and deletes it with itself.
    explicit GridDelegate(TlvNumberGridControl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Fills the cell with the grid's background, then draws the item text centred in the grid's
    // foreground; save and restore keep the pen change from reaching the next cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(cell.rect, m_grid->CellBackground(index.row(), index.column()));
        painter->save();
        painter->setPen(m_grid->CellForeground(index.row(), index.column()));
        painter->drawText(cell.rect, Qt::AlignCenter, cell.text);
        painter->restore();
    }

private:
    TlvNumberGridControl* m_grid;
};

}  // namespace

TlvNumberGridControl::TlvNumberGridControl(const QString& label, int count, QWidget* parent)
    : QTableWidget(parent), m_label(label), m_count(count) {
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Each row is one line of text plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // A minimum of 0 lets the header take unit widths narrower than its default minimum section
    // size.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TlvNumberGridControl::InitColumns(int selected) {
    m_selected = selected;
    // Example: a width of 360 gives a unit of 20, so the label column is 40 and every other column
    // 20; widths below 18 still give a unit of 1.
    const int unit = std::max(1, width() / 18);
    // The 16 cells plus the label column in front and the empty column after them.
    setColumnCount(kCellsPerRow + 2);
    for (int column = 0; column < columnCount(); ++column) {
        // Headings: column 0 shows the label, columns 1 to 16 show the numbers 0 to 15, and the
        // last column shows nothing.
        QString heading;
        if (column == 0) heading = m_label;
        else if (column <= kCellsPerRow) heading = QString::number(column - 1);
        auto* header = new QTableWidgetItem(heading);
        header->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(column, header);
        setColumnWidth(column, column == 0 ? 2 * unit : unit);
    }
    // RebuildRows does nothing until this is set, so the grid stays empty before InitColumns.
    m_columnsMade = true;
    RebuildRows();
}

void TlvNumberGridControl::RebuildRows() {
    // Clearing first drops every old item, including the rows a smaller count no longer needs.
    setRowCount(0);
    if (!m_columnsMade) return;
    // A count of 16 gives 1 row, and 17 or 32 give 2.
    const int rows = (m_count - 1) / kCellsPerRow + 1;
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QString text;
            // Only row 0 carries the label; row 1, column 1 shows 16 * 1 + 1 - 1 = 16.
            if (column == 0 && row == 0) text = m_label;
            else if (column >= 1 && column <= kCellsPerRow) text = QString::number(row * kCellsPerRow + column - 1);
            auto* cell = new QTableWidgetItem(text);
            // Enabled only, so the cell is neither selectable nor editable and the table never
            // marks a cell on its own.
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setTextAlignment(Qt::AlignCenter);
            setItem(row, column, cell);
        }
    }
    viewport()->update();
}

QColor TlvNumberGridControl::CellBackground(int row, int column) const {
    const QPalette& colours = palette();
    // Example: row 1, column 3 is number 18; for column 0 and the last column the value means
    // nothing, and the column tests below exclude them.
    const int number = row * kCellsPerRow + column - 1;
    // The selected number is drawn in the highlight colour only while the grid has the focus,
    // otherwise in the button colour.
    if (column >= 1 && column <= kCellsPerRow && number == m_selected)
        return hasFocus() ? colours.color(QPalette::Highlight) : colours.color(QPalette::Button);
    // The label column, the empty column and numbers past the selectable count get the plain base
    // colour; selectable numbers get the tooltip background.
    if (column == 0 || column > kCellsPerRow || number >= SelectableCount()) return colours.color(QPalette::Base);
    return colours.color(QPalette::ToolTipBase);
}

QColor TlvNumberGridControl::CellForeground(int row, int column) const {
    const QPalette& colours = palette();
    const int number = row * kCellsPerRow + column - 1;
    if (column >= 1 && column <= kCellsPerRow && number == m_selected)
        return hasFocus() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::WindowText);
    if (column == 0 || column > kCellsPerRow) return colours.color(QPalette::Text);
    // Numbers past the selectable count use the disabled text colour, which is the grey they are
    // drawn in.
    if (number >= SelectableCount()) return colours.color(QPalette::Disabled, QPalette::Text);
    return colours.color(QPalette::ToolTipText);
}

int TlvNumberGridControl::HitTestCell(const QPoint& point, int* column) const {
    if (column) *column = 0;
    const int row = rowAt(point.y());
    if (row < 0) return -1;
    // Column edges are walked from the scrolled left edge; a point exactly on an edge matches the
    // left column because that column is tested first.
    int left = -horizontalOffset();
    for (int c = 0; c < columnCount(); ++c) {
        const int width = columnWidth(c);
        if (point.x() >= left && point.x() <= left + width) {
            if (column) *column = c;
            return row;
        }
        left += width;
    }
    // A point right of the last column hits no cell.
    return -1;
}

void TlvNumberGridControl::mousePressEvent(QMouseEvent* event) {
    int column = 0;
    const int row = HitTestCell(event->position().toPoint(), &column);
    // Presses outside the two number rows, or on the label or empty column, are swallowed without
    // choosing anything.
    if (row < 0 || row > 1 || column < 1 || column > kCellsPerRow) {
        event->accept();
        return;
    }
    // Choose may refuse the number, but the row is reported either way.
    Choose(row * kCellsPerRow + column - 1);
    Q_EMIT cellActivated(row);
    viewport()->update();
    QTableWidget::mousePressEvent(event);
}

void TlvNumberGridControl::keyPressEvent(QKeyEvent* event) {
    const int s = m_selected;
    const int n = m_count;
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // Example with a count of 32: Down maps 3 to 19 and 19 to 4, and Up maps 4 to 19 and 19 to
        // 3; half the count tells the rows apart. With a count of 16 every result falls outside 0
        // to count - 1, so nothing moves.
        if (WalksRows() && s > 0) next = s < n / 2 ? s + 15 : s - 16;
        break;
    case Qt::Key_Down:
        if (WalksRows() && s < n - 1) next = s < n / 2 ? s + 16 : s - 15;
        break;
    case Qt::Key_Left:
        if (s > 0) next = s - 1;
        break;
    case Qt::Key_Right:
        // Right may propose the count itself; the range check below drops it.
        if (s < n) next = s + 1;
        break;
    default:
        event->ignore();  // every other key is the dialog's
        return;
    }
    event->accept();
    // Arrow keys are accepted even at an edge, so they never reach the dialog.
    if (next >= 0 && next <= n - 1) {
        Choose(next);
        viewport()->update();
    }
}

void TlvNumberGridControl::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    // Without the label column and the 16 cell columns there are no edges to mark.
    if (columnCount() < kCellsPerRow + 1) return;
    QPainter painter(viewport());
    const int bottom = viewport()->height();
    // A solid line in the window text colour closes the label column.
    const int labelRight = columnViewportPosition(0) + columnWidth(0) - 1;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(labelRight, 0, labelRight, bottom);
    painter.setPen(QPen(palette().color(QPalette::Disabled, QPalette::Text), 1));
    // Columns 4, 8 and 12 hold the fourth, eighth and twelfth cells of a row, so each line ends a
    // group of four.
    for (int column : {4, 8, 12}) {
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, 0, x, bottom);
    }
}

// Repaints because the selected cell switches between the highlight and button colours with the
// focus.
void TlvNumberGridControl::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

// Repaints for the same reason when the focus leaves.
void TlvNumberGridControl::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}
