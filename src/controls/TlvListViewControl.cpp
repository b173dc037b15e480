/*
 * A row-selecting report list that keeps a recorded width per column; the header reports each user
 * resize back into that record. Rows are added only whole, with every cell filled; the first cell
 * carries the row's item data and optional check box. Cells may carry their own text colours,
 * which the delegate draws, shortening texts that do not fit with "...". Rows are removed singly,
 * in batches or all at once. Right-button clicks are swallowed, and an empty list with the focus
 * draws a focus frame.
 */
#include "controls/TlvListViewControl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>

#include "controls/TableRowCheck.h"
#include "controls/TlvHeaderControl.h"

namespace {

// Both values are stored on the items, so they move with their rows when rows are inserted or
// removed.
constexpr int kItemDataRole = Qt::UserRole;
constexpr int kCellColourRole = Qt::UserRole + 1;

// The packed value holds red in the low byte, green in the next and blue in the third: 0x0000FF00
// is pure green.
QColor FromColorRef(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Draws each cell in its own text colour (selected rows in the selection colours) and shortens
// texts that do not fit with "...".
class ListViewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        const QVariant colour = index.data(kCellColourRole);
        // Selected rows keep the selection colours; a cell's own colour applies only otherwise.
        if (!selected && colour.isValid()) cell.palette.setColor(QPalette::Text, FromColorRef(colour.toUInt()));
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
        // Passing the text rect's width plus 4 cancels the 4-pixel margin FitTextWithEllipsis
        // keeps. Qt's eliding is switched off next, so this shortening is the only one.
        TlvListViewControl::FitTextWithEllipsis(cell.fontMetrics, cell.text, textRect.width() + 4);
        cell.textElideMode = Qt::ElideNone;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }
};

}  // namespace

TlvListViewControl::TlvListViewControl(QWidget* parent)
    : QTableWidget(parent), m_header(new TlvHeaderControl(this)) {
    setHorizontalHeader(m_header);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(0);  // stored widths are applied as they are
    // The listener runs after the header has applied the change, so columnWidth reads the new
    // width.
    m_header->SetWidthListener([this](int column) { RecordColumnWidth(column, columnWidth(column)); });
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Right-button mouse events are swallowed below, and no context menu is shown either.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setItemDelegate(new ListViewDelegate(this));
}

// The width is split evenly, and the last column takes the remainder: 3 titles over 100 pixels
// give 33, 33 and 34. Without replace, the new columns go in front of the existing ones. A rect
// narrower than the title count gives a first width of 0, and InsertColumn refuses it. A refused
// column stops the loop, and the columns before it stay inserted.
bool TlvListViewControl::SetColumns(const QRect& rect, const QStringList* titles, bool replace) {
    if (!titles || titles->isEmpty() || rect.width() < 1) return false;
    if (replace) {
        setColumnCount(0);
        m_widths.clear();
    }
    const int count = static_cast<int>(titles->size());
    const int width = rect.width() / count;
    const int remainder = rect.width() % count;
    for (int i = 0; i < count; ++i) {
        if (!InsertColumn(i, width + (i == count - 1 ? remainder : 0), titles->at(i))) return false;
    }
    return true;
}

// Refuses a zero width, an empty title or an index past the end; m_widths gets the width at the
// same position.
bool TlvListViewControl::InsertColumn(int index, int width, const QString& title) {
    if (width < 1 || title.isEmpty() || index < 0 || index > columnCount()) return false;
    insertColumn(index);
    auto* item = new QTableWidgetItem(title);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(index, item);
    setColumnWidth(index, width);
    // The index is clamped because m_widths can be shorter than the column count.
    m_widths.insert(m_widths.begin() + std::min<std::size_t>(index, m_widths.size()), width);
    return true;
}

// A row is valid only with exactly one non-empty text per column. Colours, when given, must also
// number one per text.
bool TlvListViewControl::IsValidRow(const QStringList* texts, const std::vector<std::uint32_t>* colours) const {
    if (!texts || texts->isEmpty() || texts->size() != columnCount()) return false;
    if (std::any_of(texts->begin(), texts->end(), [](const QString& t) { return t.isEmpty(); })) return false;
    return !colours || colours->size() == static_cast<std::size_t>(texts->size());
}

// Cells are selectable but never editable. Only column 0 carries the item data and, when check
// boxes are on, an unchecked box.
void TlvListViewControl::SetRowItems(int row, const QStringList& texts, std::int32_t itemData,
                                     const std::vector<std::uint32_t>* colours) {
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts.at(column));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (colours) item->setData(kCellColourRole, static_cast<uint>((*colours)[column]));
        if (column == 0) {
            item->setData(kItemDataRole, itemData);
            if (m_checkBoxes) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
        setItem(row, column, item);
    }
}

// A row past the end is appended.
bool TlvListViewControl::AddRow(int row, const QStringList* texts, bool ensureVisible, std::int32_t itemData,
                                const std::vector<std::uint32_t>* colours) {
    if (row < 0 || !IsValidRow(texts, colours)) return false;
    if (row > rowCount()) row = rowCount();
    insertRow(row);
    SetRowItems(row, *texts, itemData, colours);
    if (ensureVisible) scrollToItem(item(row, 0), QAbstractItemView::EnsureVisible);
    return true;
}

// Every row is checked before any is inserted, so one bad row leaves the list unchanged. An empty
// batch succeeds.
bool TlvListViewControl::AddRows(int row, const std::vector<RowTexts>& rows, bool ensureVisible) {
    if (row < 0) return false;
    for (const RowTexts& r : rows)
        if (!IsValidRow(&r.texts, r.colours.empty() ? nullptr : &r.colours)) return false;
    if (rows.empty()) return true;
    if (row > rowCount()) row = rowCount();
    // One insertion of all rows: the list lays itself out once, not once per row.
    model()->insertRows(row, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        SetRowItems(row + static_cast<int>(i), rows[i].texts, rows[i].itemData,
                    rows[i].colours.empty() ? nullptr : &rows[i].colours);
    if (ensureVisible)
        scrollToItem(item(row + static_cast<int>(rows.size()) - 1, 0), QAbstractItemView::EnsureVisible);
    return true;
}

void TlvListViewControl::DeleteRow(int row) {
    if (row >= 0 && row < rowCount()) removeRow(row);
}

// The rows are filtered to the list, then sorted and de-duplicated, so duplicate or out-of-range
// numbers are harmless.
void TlvListViewControl::DeleteRows(std::vector<int> rows) {
    const int count = rowCount();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }), rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return;
    // Runs of neighbouring rows, from the last: each removal shifts only what follows it.
    std::vector<std::pair<int, int>> runs;  // first row, count
    // Sorted rows {2, 3, 4, 7} become the runs (2, 3) and (7, 1).
    for (const int r : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == r) ++runs.back().second;
        else runs.emplace_back(r, 1);
    }
    // Up to 8 runs are removed run by run.
    constexpr std::size_t kFewRuns = 8;
    if (runs.size() <= kFewRuns) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) model()->removeRows(run->first, run->second);
        return;
    }
    // Scattered rows (every other one, say): removing them one by one moves the rows behind
    // each of them every time. The kept rows' cells are taken out instead and put back into a
    // list of the kept size.
    const int columns = columnCount();
    // Resetting the row count scrolls to the top, so the scroll position is restored at the end.
    const int scroll = verticalScrollBar()->value();
    std::vector<QTableWidgetItem*> kept;  // row by row
    auto next = rows.begin();
    for (int r = 0; r < count; ++r) {
        if (next != rows.end() && *next == r) {
            ++next;
            continue;
        }
        // takeItem detaches the cell from the list; empty cells give null, which is kept so
        // positions stay aligned.
        for (int column = 0; column < columns; ++column) kept.push_back(takeItem(r, column));
    }
    setRowCount(0);  // the removed rows' cells go with it
    const int keptRows = count - static_cast<int>(rows.size());
    setRowCount(keptRows);
    std::size_t at = 0;
    for (int r = 0; r < keptRows; ++r)
        for (int column = 0; column < columns; ++column, ++at)
            if (kept[at]) setItem(r, column, kept[at]);
    verticalScrollBar()->setValue(scroll);
}

void TlvListViewControl::DeleteAllRows() { setRowCount(0); }

// Returns the lowest selected row, or -1 when none is selected.
int TlvListViewControl::GetSelectedRow() const {
    std::vector<int> rows;
    return GetSelectedRows(rows) > 0 ? rows.front() : -1;
}

// Only rows selected whole are counted; they come back in ascending order.
int TlvListViewControl::GetSelectedRows(std::vector<int>& rows) const {
    rows.clear();
    if (!selectionModel()) return 0;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(rows.size());
}

// Returns the row's item data whatever the column, which is only range-checked. Out of range or
// without a first cell the result is -1. A first cell without stored data gives 0.
std::int32_t TlvListViewControl::GetItemParam(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return -1;
    const QTableWidgetItem* first = item(row, 0);
    if (!first) return -1;
    return first->data(kItemDataRole).toInt();
}

// A row out of range falls back to row 0. The row is added to the existing selection, not put in
// its place, and becomes the current row.
bool TlvListViewControl::SelectRow(int row) {
    if (rowCount() == 0) return false;
    if (row < 0 || row >= rowCount()) row = 0;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::EnsureVisible);
    return true;
}

void TlvListViewControl::InvalidateSelectedRows() { viewport()->update(); }

void TlvListViewControl::SetRowChecked(int row, bool checked) { tablerow::SetChecked(*this, row, checked); }

bool TlvListViewControl::IsRowChecked(int row) const { return tablerow::IsChecked(*this, row); }

// False where the cell holds no item.
bool TlvListViewControl::SetCellText(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) return false;
    cell->setText(text);
    return true;
}

QString TlvListViewControl::GetCellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

// A column past the record grows it, and any columns in between get 0.
void TlvListViewControl::RecordColumnWidth(int column, int width) {
    if (column < 0) return;
    if (static_cast<std::size_t>(column) >= m_widths.size()) m_widths.resize(column + 1, 0);
    m_widths[column] = width;
}

// 0 for a column that has no recorded width.
int TlvListViewControl::GetRecordedWidth(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < m_widths.size() ? m_widths[column] : 0;
}

// Keeps 4 pixels free and leaves the text alone when the width is under 4. Otherwise it drops
// characters from the end until the rest plus "..." fits, keeping at least one character. When
// even one character plus "..." does not fit, the text is unchanged and the result is false.
bool TlvListViewControl::FitTextWithEllipsis(const QFontMetrics& metrics, QString& text, int width) {
    if (width < 4) return true;
    const int available = width - 4;
    if (metrics.horizontalAdvance(text) <= available) return true;
    static const QString kDots = QStringLiteral("...");
    const int dots = metrics.horizontalAdvance(kDots);
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        if (metrics.horizontalAdvance(text.left(keep)) + dots <= available) {
            text = text.left(keep) + kDots;
            return true;
        }
    }
    return false;
}

// Right-button presses neither select a row nor move the current row.
void TlvListViewControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TlvListViewControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void TlvListViewControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

// Return and Enter are accepted after the list has handled them, so they do not travel on to the
// parent widget.
void TlvListViewControl::keyPressEvent(QKeyEvent* event) {
    QTableWidget::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) event->accept();
}

// The selection is drawn in focus-dependent colours, so the viewport is repainted when the focus
// arrives.
void TlvListViewControl::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    InvalidateSelectedRows();
}

// With no row to show where the focus is, an empty focused list frames its viewport instead.
void TlvListViewControl::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (rowCount() > 0 || !hasFocus()) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    frame.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

// Repaints for the same reason as focusInEvent.
void TlvListViewControl::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    InvalidateSelectedRows();
}
