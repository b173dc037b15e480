/*
 * Picks a cell's text colour from its text: "on" in any case gives green, "off" red. Any other
 * text, or a disabled list, returns false.
 */
#include "controls/TlvHDDListControl.h"

bool TlvHDDListControl::CustomDrawCell(int row, int column, QColor& textColour) const {
    // A false return leaves the base list's black.
    if (!isEnabled()) return false;
    const QString text = GetItemText(row, column);
    if (text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
        textColour = QColor(0, 128, 0);
        return true;
    }
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        textColour = QColor(255, 0, 0);
        return true;
    }
    return false;
}
