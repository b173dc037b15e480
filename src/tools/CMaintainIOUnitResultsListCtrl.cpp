/*
 * A one-column results list. Beside the visible rows, m_rows holds one RowData per row: the row's
 * measured width, an optional transfer engine and a command. Insert and remove keep m_rows in step
 * with the list's rows, row for row. The column is kept as wide as the viewport or the widest kept
 * width, re-measuring only the rows whose text changed, or every row after a font or style change.
 * Header rows split the list into groups, and ClearCompleted drops each group that no engine
 * follows any more.
 */
#include "tools/CMaintainIOUnitResultsListCtrl.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <algorithm>
#include <iterator>

#include "controls/TextCodec.h"
#include "tools/engine/TlvTransferEngine.h"

CMaintainIOUnitResultsListCtrl::CMaintainIOUnitResultsListCtrl(QWidget* parent) : TlvListViewControl(parent) {
    // One column: a row longer than the list scrolls by pixels, not by whole columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CMaintainIOUnitResultsListCtrl::~CMaintainIOUnitResultsListCtrl() = default;

// Appends the row and scrolls it into view.
int CMaintainIOUnitResultsListCtrl::AddResultRow(const std::string& text, std::uint32_t colour) {
    const int row = GetRowCount();
    InsertResultRow(row, text, colour);
    scrollToItem(item(row, 0));
    return row;
}

void CMaintainIOUnitResultsListCtrl::InsertResultRow(int index, const std::string& text, std::uint32_t colour) {
    InsertResultRows(index, {text}, colour);
}

void CMaintainIOUnitResultsListCtrl::InsertResultRows(int index, const std::vector<std::string>& texts,
                                                      std::uint32_t colour) {
    // An index past the end appends; with 5 rows, 99 becomes 5.
    index = std::clamp(index, 0, GetRowCount());
    std::vector<RowTexts> rows;
    rows.reserve(texts.size());
    for (const std::string& text : texts)
        rows.push_back({{FromBytes(text.empty() ? std::string(" ") : text)}, 0, {colour}});
    // m_rows changes only when the list took the rows, which keeps the two in step.
    if (rows.empty() || !AddRows(index, rows, false)) return;
    std::vector<RowData> added(rows.size());
    m_rows.insert(m_rows.begin() + index, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    int widest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowData& data = m_rows[static_cast<std::size_t>(index) + i];
        data.width = MeasureRow(index + static_cast<int>(i));
        widest = std::max(widest, data.width);
    }
    // The column can only grow here.
    FitColumn(widest);
}

void CMaintainIOUnitResultsListCtrl::RemoveRows(int first, int count) {
    if (first < 0 || count <= 0 || first >= GetRowCount()) return;
    // With 5 rows, first 3 and count 10 removes 2.
    count = std::min(count, GetRowCount() - first);
    model()->removeRows(first, count);
    // The engines go after their rows, so no poll meets a row without its engine.
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    // A full refit, since the widest row may be among those removed.
    FitColumn();
}

void CMaintainIOUnitResultsListCtrl::RemoveAllRows() { RemoveRows(0, GetRowCount()); }

std::string CMaintainIOUnitResultsListCtrl::RowText(int row) const {
    const QByteArray bytes = GetCellText(row, 0).toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool CMaintainIOUnitResultsListCtrl::SetRowText(int row, const std::string& text) {
    if (row < 0 || row >= GetRowCount()) return false;
    const QString value = FromBytes(text);
    // An unchanged text returns false without measuring.
    if (GetCellText(row, 0) == value) return false;
    if (!SetCellText(row, 0, value)) return false;
    // The poll sets row texts at every tick: each new text is measured once, and only the
    // widest row getting narrower makes the column look at the other rows' kept widths.
    int& width = m_rows[static_cast<std::size_t>(row)].width;
    const int before = width;
    width = MeasureRow(row);
    // With the column at 300, a row going from 300 to 200 refits from every kept width, while one
    // going from 150 to 120 leaves the column as it is.
    if (width < before && before >= columnWidth(0))
        FitColumn();
    else
        FitColumn(width);
    return true;
}

// A non-negative rowWidth only widens the column; otherwise it is rebuilt from the viewport and
// all kept widths, so it can shrink.
void CMaintainIOUnitResultsListCtrl::FitColumn(int rowWidth) {
    if (columnCount() == 0) return;
    // With stretching off, the width set here holds.
    horizontalHeader()->setStretchLastSection(false);
    // The column is never narrower than the viewport.
    int wanted = viewport()->width();
    if (rowWidth >= 0) {
        wanted = std::max({wanted, columnWidth(0), rowWidth});
    } else {
        for (const RowData& data : m_rows) wanted = std::max(wanted, data.width);
    }
    if (columnWidth(0) != wanted) setColumnWidth(0, wanted);
}

int CMaintainIOUnitResultsListCtrl::MeasureRow(int row) const {
    return sizeHintForIndex(model()->index(row, 0)).width();
}

bool CMaintainIOUnitResultsListCtrl::viewportEvent(QEvent* event) {
    const bool handled = TlvListViewControl::viewportEvent(event);
    if (event->type() == QEvent::Resize) FitColumn();
    return handled;
}

void CMaintainIOUnitResultsListCtrl::changeEvent(QEvent* event) {
    TlvListViewControl::changeEvent(event);
    // Another font or style: the kept widths no longer hold.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (int row = 0; row < GetRowCount(); ++row) m_rows[static_cast<std::size_t>(row)].width = MeasureRow(row);
        FitColumn();
    }
}

// An engine for a row that does not exist is dropped along with its unique_ptr.
void CMaintainIOUnitResultsListCtrl::Follow(int row, std::unique_ptr<TlvTransferEngine> engine, int command) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_rows[static_cast<std::size_t>(row)].engine = std::move(engine);
    m_rows[static_cast<std::size_t>(row)].command = command;
}

TlvTransferEngine* CMaintainIOUnitResultsListCtrl::EngineAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<std::size_t>(row)].engine.get();
}

int CMaintainIOUnitResultsListCtrl::CommandAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return -1;
    return m_rows[static_cast<std::size_t>(row)].command;
}

void CMaintainIOUnitResultsListCtrl::StopFollowing(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    // The engine is destroyed, but the row and its command stay.
    m_rows[static_cast<std::size_t>(row)].engine.reset();
}

int CMaintainIOUnitResultsListCtrl::FollowingCount() const {
    int count = 0;
    for (const RowData& data : m_rows)
        if (data.engine) ++count;
    return count;
}

// Rows before the first header are never removed. With rows H1, a, b, H2, c, where only c has an
// engine, H1 to b go, and H2 moves to row 0 for the next pass.
void CMaintainIOUnitResultsListCtrl::ClearCompleted() {
    int row = 0;
    for (;;) {
        while (row < GetRowCount() && !IsHeaderText(RowText(row))) ++row;
        if (row >= GetRowCount()) return;
        int end = row + 1;
        bool following = false;
        while (end < GetRowCount() && !IsHeaderText(RowText(end))) {
            if (EngineAt(end)) following = true;
            ++end;
        }
        if (following)
            row = end;
        else
            RemoveRows(row, end - row);
    }
}

std::string CMaintainIOUnitResultsListCtrl::SelectedText() const {
    std::vector<int> rows;
    GetSelectedRows(rows);
    std::string text;
    for (int row : rows) {
        text += RowText(row);
        // No separator follows the list's last row.
        if (row != GetRowCount() - 1) text += "\r\n";
    }
    return text;
}

void CMaintainIOUnitResultsListCtrl::SelectAllRows() {
    selectAll();
    // Moves the current cell to the last row without changing the selection.
    if (GetRowCount() > 0) setCurrentCell(GetRowCount() - 1, 0, QItemSelectionModel::NoUpdate);
}
