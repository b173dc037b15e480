/*
 * Sets the minimum width of the drop-down view from the widest entry, plus a scroll bar's width
 * when needed.
 */
#include "controls/FitComboDropWidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

void FitComboDropWidth(QComboBox* combo) {
    if (!combo) return;
    const QFontMetrics metrics(combo->font());
    int width = 0;
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i) + QStringLiteral("i ")));
    // The scroll bar width is added only when there are more entries than visible rows.
    if (combo->count() > combo->maxVisibleItems()) width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    combo->view()->setMinimumWidth(width);
}
