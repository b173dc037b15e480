#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <climits>
#include <cstdio>

namespace {

bool Inside(long long x, long long y, const QRect& screen) {
    return x >= screen.left() && y >= screen.top() && x <= screen.right() && y <= screen.bottom();
}

QScreen* ScreenAt(long long x, long long y) {
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return nullptr;
    return QGuiApplication::screenAt(QPoint(static_cast<int>(x), static_cast<int>(y)));
}

}  // namespace

StoredPlacement ParsePlacement(const std::string& text, bool* complete) {
    StoredPlacement p;
    char end = 0;
    const int read = std::sscanf(text.c_str(), "%lld,%lld,%lld,%lld%c", &p.left, &p.top, &p.right, &p.bottom, &end);
    if (complete) *complete = read == 4;
    return p;
}

bool PlacementFits(const StoredPlacement& p, const QRect& screen, const QSize& available) {
    // The corners first: they bound the numbers, so the size below cannot overflow.
    if (!Inside(p.left, p.top, screen) || !Inside(p.right, p.bottom, screen)) return false;
    const long long width = p.right - p.left;
    const long long height = p.bottom - p.top;
    return width > 0 && height > 0 && width <= available.width() && height <= available.height();
}

std::optional<QRect> UsablePlacement(const StoredPlacement& p) {
    const QScreen* screen = ScreenAt(p.left, p.top);
    const QScreen* other = ScreenAt(p.right, p.bottom);
    if (!screen || !other) return std::nullopt;
    // The window may reach onto a neighbouring screen, never beyond the desktop nor larger than
    // the screen it starts on can show.
    if (!PlacementFits(p, screen->virtualGeometry(), screen->availableGeometry().size())) return std::nullopt;
    return QRect(static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.right - p.left),
                 static_cast<int>(p.bottom - p.top));
}
