#include "controls/TabOrder.h"

#include <QAbstractItemView>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

bool IsStop(const QWidget* widget) {
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// A child of the parent being ordered, with the stops it holds in their order.
struct Block {
    QRect rect;
    QList<QWidget*> stops;
};

// Runs of blocks whose spans overlap along one axis, each run growing with what joins it: the
// blocks come sorted by their start along that axis.
template <typename Start, typename End>
std::vector<std::vector<Block>> Runs(std::vector<Block> blocks, Start start, End end) {
    std::vector<std::vector<Block>> runs;
    int reach = 0;
    for (Block& block : blocks) {
        if (runs.empty() || start(block.rect) >= reach) {
            runs.emplace_back();
            reach = end(block.rect);
        } else {
            reach = std::max(reach, end(block.rect));
        }
        runs.back().push_back(std::move(block));
    }
    return runs;
}

// Rows of blocks side by side, top to bottom; in each row, columns of blocks one above the
// other, left to right; in each column, top to bottom.
QList<QWidget*> Ordered(std::vector<Block> blocks) {
    const auto byTop = [](const Block& a, const Block& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    };
    const auto byLeft = [](const Block& a, const Block& b) {
        return std::pair(a.rect.left(), a.rect.top()) < std::pair(b.rect.left(), b.rect.top());
    };
    std::sort(blocks.begin(), blocks.end(), byTop);
    QList<QWidget*> stops;
    for (std::vector<Block>& row :
         Runs(std::move(blocks), [](const QRect& r) { return r.top(); }, [](const QRect& r) { return r.top() + r.height(); })) {
        std::sort(row.begin(), row.end(), byLeft);
        for (std::vector<Block>& column : Runs(
                 std::move(row), [](const QRect& r) { return r.left(); }, [](const QRect& r) { return r.left() + r.width(); })) {
            std::sort(column.begin(), column.end(), byTop);
            for (const Block& block : column) stops += block.stops;
        }
    }
    return stops;
}

QList<QWidget*> StopsUnder(QWidget* parent, QWidget* also) {
    std::vector<Block> blocks;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden()) continue;
        Block block{child->geometry(), {}};
        if (IsStop(child) || child == also) block.stops << child;
        // A list's cell editors are the list's business.
        if (!qobject_cast<QAbstractItemView*>(child)) block.stops += StopsUnder(child, also);
        if (!block.stops.isEmpty()) blocks.push_back(std::move(block));
    }
    return Ordered(std::move(blocks));
}

}  // namespace

QList<QWidget*> TabStopsInReadingOrder(QWidget* root, QWidget* also) { return root ? StopsUnder(root, also) : QList<QWidget*>{}; }

bool MoveFocusInReadingOrder(QWidget* window, bool next) {
    QWidget* focus = window->focusWidget();
    const QList<QWidget*> stops = TabStopsInReadingOrder(window, focus);
    if (stops.isEmpty()) return false;
    const auto count = stops.size();
    qsizetype at = -1;
    for (QWidget* w = focus; w && at < 0 && w != window; w = w->parentWidget()) at = stops.indexOf(w);
    qsizetype target = next ? 0 : count - 1;
    if (at >= 0) target = (at + (next ? 1 : count - 1)) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
