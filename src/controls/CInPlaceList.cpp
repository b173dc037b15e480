/*
 * Builds the drop-down editor from its entries, and reports every time the list closes, whether
 * the user picked an entry or dismissed the list.
 */
#include "controls/CInPlaceList.h"

#include <algorithm>

#include "controls/FitComboDropWidth.h"

CInPlaceList::CInPlaceList(const QStringList& choices, int preselected, QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(std::max(1, static_cast<int>(choices.size())));
    addItems(choices);
    setCurrentIndex(preselected >= 0 && preselected < count() ? preselected : -1);
    FitComboDropWidth(this);
}

void CInPlaceList::hidePopup() {
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}
