#pragma once
// The column header of the report list. It tells its list once when the user has finished
// changing a column's width, by dragging a divider or by double-clicking it, so the list can
// record the new width; moving the mouse during a drag records nothing.

#include <QHeaderView>
#include <functional>

class TlvHeaderControl : public QHeaderView {
public:
    using WidthListener = std::function<void(int column)>;

    explicit TlvHeaderControl(QWidget* parent = nullptr);

    // Called, after the header has applied the change, with the column whose width changed.
    void SetWidthListener(WidthListener listener) { m_listener = std::move(listener); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Report(int column);

    WidthListener m_listener;
    bool m_pressed = false;
    int m_resizedColumn = -1;
};
