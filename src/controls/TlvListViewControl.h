#pragma once
// The report-style list of the dialogs: columns made from a list of titles, rows of texts with
// one 32-bit item datum each (dialogs keep object ids or marker values there), optional check
// boxes, per-cell text colours, cell texts that do not fit shortened with "...", selection
// helpers and a record of the column widths that the dialog base saves and restores.
//
// Rows keep the order they were added in. A right click does nothing, and Enter typed in the
// list stays in the list (it does not press the dialog's default button). Tab leaves the list
// for the next control and Escape reaches the dialog (it closes as its Cancel or Close does);
// the arrow keys move inside the list. An empty list with the focus shows a focus frame.

#include <QFontMetrics>
#include <QStringList>
#include <QTableWidget>
#include <cstdint>
#include <vector>

class TlvHeaderControl;

class TlvListViewControl : public QTableWidget {
public:
    explicit TlvListViewControl(QWidget* parent = nullptr);

    // One left-aligned column per title, equal widths from the rectangle's width (the last also
    // gets the remainder). With replace, existing columns are removed first. False for no or
    // empty titles, an empty title or a rectangle narrower than 1 pixel.
    bool SetColumns(const QRect& rect, const QStringList* titles, bool replace);
    // False for a width below 1, an empty title or an index outside 0 .. column count.
    bool InsertColumn(int index, int width, const QString& title);

    // Adds a row at row (0 .. row count; beyond the end it is appended). False, changing
    // nothing, when there is not one non-empty text per column or the colours (COLORREF values
    // 0x00BBGGRR, one per cell) do not match the texts.
    bool AddRow(int row, const QStringList* texts, bool ensureVisible, std::int32_t itemData,
                const std::vector<std::uint32_t>* colours = nullptr);
    // One row of a batch: its texts, item datum and, optionally, its cell colours.
    struct RowTexts {
        QStringList texts;
        std::int32_t itemData = 0;
        std::vector<std::uint32_t> colours;  // empty: the default colour
    };
    // Inserts rows at row (appended beyond the end) in one batch, each checked as AddRow checks
    // it; false, adding none, when one fails. ensureVisible scrolls the last one into view.
    bool AddRows(int row, const std::vector<RowTexts>& rows, bool ensureVisible);
    // Whether AddRow would take the row.
    bool IsValidRow(const QStringList* texts, const std::vector<std::uint32_t>* colours) const;
    void DeleteRow(int row);
    // Removes the given rows (any order; rows out of range are ignored) in one pass.
    void DeleteRows(std::vector<int> rows);
    void DeleteAllRows();
    int GetRowCount() const { return rowCount(); }
    int GetColumnCount() const { return columnCount(); }

    // The first selected row, -1 when none.
    int GetSelectedRow() const;
    // Every selected row in list order; returns how many.
    int GetSelectedRows(std::vector<int>& rows) const;
    // The row's item datum; -1 when the row or the column is out of range.
    std::int32_t GetItemParam(int row, int column) const;
    // Selects and focuses the row (an out-of-range row means row 0) and scrolls it into view;
    // other rows keep their selection. False when the list is empty.
    bool SelectRow(int row);
    void InvalidateSelectedRows();

    // Check boxes in the first column, off for new rows.
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    void SetRowChecked(int row, bool checked);
    bool IsRowChecked(int row) const;
    // Changing one cell afterwards (a result column); false when the cell does not exist.
    bool SetCellText(int row, int column, const QString& text);
    QString GetCellText(int row, int column) const;

    // The width record: set by the dialog base after it restores a width, and whenever the user
    // finishes resizing a column.
    void RecordColumnWidth(int column, int width);
    int GetRecordedWidth(int column) const;

    // Shortens text to its longest prefix that, followed by "...", fits width - 4 pixels. True
    // when the text fits, shortened or not; false, leaving it unchanged, when not even one
    // character fits. Widths below 4 leave the text as it is.
    static bool FitTextWithEllipsis(const QFontMetrics& metrics, QString& text, int width);

    TlvHeaderControl* Header() const { return m_header; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A list without rows that has the focus shows a focus frame inside its border, so that a
    // keyboard user sees where Tab went.
    void paintEvent(QPaintEvent* event) override;

private:
    // Checks a row as AddRow does.
    // Fills an existing, empty row.
    void SetRowItems(int row, const QStringList& texts, std::int32_t itemData,
                     const std::vector<std::uint32_t>* colours);

    TlvHeaderControl* m_header;
    std::vector<int> m_widths;
    bool m_checkBoxes = false;
};
