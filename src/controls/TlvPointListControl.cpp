/*
 * A numbered grid limited to a selectable count of points. Each choice is checked against that
 * count and reported through a queued signal.
 */
#include "controls/TlvPointListControl.h"

TlvPointListControl::TlvPointListControl(QWidget* parent) : TlvNumberGridControl(QStringLiteral("Point"), 32, parent) {}

void TlvPointListControl::SetPointCount(int total, int selectable) {
    if (total > 0) SetCount(total);
    if (selectable > 0 && selectable <= Count()) m_selectable = selectable;
    if (GetSelection() >= m_selectable) SelectPoint(0);
    RebuildRows();
}

bool TlvPointListControl::SelectPoint(int point) {
    if (point < 0 || point > m_selectable - 1) return false;
    SetSelection(point);
    // Queued, so listeners learn of the choice only after the caller has returned.
    QMetaObject::invokeMethod(this, [this, point] { Q_EMIT pointSelected(point); }, Qt::QueuedConnection);
    return true;
}
