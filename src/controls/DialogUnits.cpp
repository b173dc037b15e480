/*
 * Turns dialog units into pixels from the font's letter widths and line height, rounding to the
 * nearest pixel.
 */
#include "controls/DialogUnits.h"

#include <QFontMetrics>

namespace {

// The average width of the Latin letters, as dialog layouts have always measured it.
QSize BaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // An advance of 338 for the 52 letters gives 338 / 26 = 13, then (13 + 1) / 2 = 7.
    const int width = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
    return {width > 0 ? width : 1, metrics.height() > 0 ? metrics.height() : 1};
}

// Rounds half away from zero; with 10 units, a base of 7 and a divisor of 4, (70 + 2) / 4 = 18,
// and -10 units gives -18.
int Scale(int units, int base, int divisor) { return (units * base + (units >= 0 ? divisor / 2 : -divisor / 2)) / divisor; }

}  // namespace

QSize DialogUnitsToPixels(const QFont& font, int x, int y) {
    const QSize base = BaseUnits(font);
    return {Scale(x, base.width(), 4), Scale(y, base.height(), 8)};
}

QRect DialogUnitsToPixels(const QFont& font, const QRect& units) {
    const QSize topLeft = DialogUnitsToPixels(font, units.x(), units.y());
    const QSize size = DialogUnitsToPixels(font, units.width(), units.height());
    // Position and size are scaled separately, so the right edge is rounded through the width.
    return {topLeft.width(), topLeft.height(), size.width(), size.height()};
}
