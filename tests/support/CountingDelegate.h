#pragma once
// An item delegate that counts how often a list asks its rows for their sizes, for tests that
// hold a list to measuring each text once.

#include <QStyledItemDelegate>

namespace testsupport {

class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

}  // namespace testsupport
