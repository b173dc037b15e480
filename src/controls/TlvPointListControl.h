#pragma once
// The point picker of the point panes: the points of the chosen module, 16 to a row, those at or
// beyond the module's channel count (the selectable count) grey and refused. A chosen point is
// reported by pointSelected(point), queued. Up and Down do nothing while fewer than 5 points are
// selectable.

#include "controls/TlvNumberGridControl.h"

class TlvPointListControl : public TlvNumberGridControl {
    Q_OBJECT
public:
    explicit TlvPointListControl(QWidget* parent = nullptr);

    // A total above 0 replaces the shown count; a selectable count above 0 and not above the
    // total replaces the selectable count. A selection no longer selectable becomes point 0
    // (reported).
    void SetPointCount(int total, int selectable);
    // Accepted for 0 to selectable count - 1: stores and reports it.
    bool SelectPoint(int point);
    int GetSelectedPoint() const { return GetSelection(); }
    int GetSelectableCount() const { return m_selectable; }

Q_SIGNALS:
    void pointSelected(int point);

protected:
    bool Choose(int number) override { return SelectPoint(number); }
    int SelectableCount() const override { return m_selectable; }
    bool WalksRows() const override { return m_selectable >= 5; }

private:
    int m_selectable = 4;
};
