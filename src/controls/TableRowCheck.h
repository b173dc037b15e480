#pragma once
// The check box of a table row lives in its first cell; a row without one is never checked.

#include <QTableWidget>

namespace tablerow {

inline void SetChecked(QTableWidget& table, int row, bool checked) {
    if (QTableWidgetItem* first = table.item(row, 0); first && (first->flags() & Qt::ItemIsUserCheckable))
        first->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

inline bool IsChecked(const QTableWidget& table, int row) {
    const QTableWidgetItem* first = table.item(row, 0);
    return first && (first->flags() & Qt::ItemIsUserCheckable) && first->checkState() == Qt::Checked;
}

}  // namespace tablerow
