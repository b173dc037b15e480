#pragma once
// Dialog sizes and positions are specified in dialog units: a quarter of the dialog font's
// average character width horizontally and an eighth of its height vertically.

#include <QFont>
#include <QRect>
#include <QSize>

QSize DialogUnitsToPixels(const QFont& font, int x, int y);
QRect DialogUnitsToPixels(const QFont& font, const QRect& units);
