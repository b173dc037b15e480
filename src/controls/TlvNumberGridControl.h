#pragma once
// The grid of numbered cells behind the module and point pickers of the point panes: a label
// column, then 16 cells to a row (row r, column c shows 16 r + c - 1), then an empty column.
// A click on a cell, or an arrow key, chooses a number; the picker face decides whether it may
// be chosen and reports the choice queued (the pane handles it after the click or key). Up and
// Down walk the two rows column by column (0, 16, 1, 17, ...). Thin grey lines after cells 4, 8
// and 12 group the numbers by four. A click tells cellActivated(row) also when the number is
// refused. Cells at or beyond the selectable count are drawn grey.

#include <QTableWidget>

class TlvNumberGridControl : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kCellsPerRow = 16;

    // Stores the selection (without a report) and makes the columns: the label column two
    // units wide, the 16 cells and the empty column one unit each, a unit being the control's
    // width / 18.
    void InitColumns(int selected);
    int GetSelection() const { return m_selected; }

    // The cell's background and text colours as drawn.
    QColor CellBackground(int row, int column) const;
    QColor CellForeground(int row, int column) const;
    // The row under a point of the viewport and its column (lines between columns count for
    // the left one); -1 when no row is there.
    int HitTestCell(const QPoint& point, int* column) const;

Q_SIGNALS:
    void cellActivated(int row);

protected:
    TlvNumberGridControl(const QString& label, int count, QWidget* parent);

    // Whether the number may be chosen; when it may, the face stores it (SetSelection) and
    // reports it.
    virtual bool Choose(int number) = 0;
    // Numbers from this on are drawn grey.
    virtual int SelectableCount() const { return m_count; }
    // Up and Down are ignored while this is false.
    virtual bool WalksRows() const { return true; }

    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    void SetSelection(int number) { m_selected = number; }
    // Rebuilds the rows for the count: (count - 1) / 16 + 1 rows of numbers.
    void RebuildRows();

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_label;
    int m_selected = 0;
    int m_count;
    bool m_columnsMade = false;
};
