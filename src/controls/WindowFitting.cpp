#include "controls/WindowFitting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Widest a fitted column grows: a name of 50 average characters.
constexpr int kNameCharacters = 50;
// Widest a list asks to be for its columns.
constexpr int kWidestListRequest = 860;

bool AcceptsFocus(const QWidget* widget) {
    return !qobject_cast<const QLabel*>(widget) && !qobject_cast<const QGroupBox*>(widget) &&
           ((widget->focusPolicy() & Qt::TabFocus) != 0 || widget->focusProxy() != nullptr);
}

// The widget itself when it takes the focus, else its first descendant that does.
QWidget* FocusableIn(QWidget* widget) {
    if (!widget || qobject_cast<QLabel*>(widget)) return nullptr;
    if (AcceptsFocus(widget)) return widget;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (AcceptsFocus(child)) return child;
    }
    return nullptr;
}

QWidget* FocusableIn(QLayoutItem* item);

QWidget* FocusableIn(QLayout* layout) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget* found = FocusableIn(layout->itemAt(i))) return found;
    }
    return nullptr;
}

QWidget* FocusableIn(QLayoutItem* item) {
    if (!item) return nullptr;
    if (item->widget()) return FocusableIn(item->widget());
    return FocusableIn(item->layout());
}

// The layout under root that holds the widget as a direct item.
QLayout* HoldingLayout(QLayout* root, QWidget* widget) {
    if (!root) return nullptr;
    if (root->indexOf(widget) >= 0) return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout* found = HoldingLayout(root->itemAt(i)->layout(), widget)) return found;
    }
    return nullptr;
}

QWidget* TargetInLayout(QLayout* layout, QLabel* label) {
    const int index = layout->indexOf(label);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role{};
        form->getWidgetPosition(label, &row, &role);
        if (row >= 0 && role == QFormLayout::LabelRole) return FocusableIn(form->itemAt(row, QFormLayout::FieldRole));
        return nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        for (int next = column + columnSpan; next < grid->columnCount(); ++next) {
            if (QWidget* found = FocusableIn(grid->itemAtPosition(row, next))) return found;
        }
        return FocusableIn(grid->itemAtPosition(row + rowSpan, column));
    }
    if (qobject_cast<QBoxLayout*>(layout)) {
        for (int i = index + 1; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() && qobject_cast<QLabel*>(item->widget())) return nullptr;  // the next label's
            if (QWidget* found = FocusableIn(item)) return found;
        }
    }
    return nullptr;
}

// The next focusable sibling created after the label, as a dialog template's tab order gives it.
QWidget* NextSibling(QLabel* label) {
    QWidget* parent = label->parentWidget();
    if (!parent) return nullptr;
    bool after = false;
    for (QObject* child : parent->children()) {
        if (child == label) {
            after = true;
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(child);
        if (!after || !widget || widget->isWindow()) continue;
        if (qobject_cast<QLabel*>(widget) && HasMnemonic(static_cast<QLabel*>(widget)->text())) return nullptr;
        if (QWidget* found = FocusableIn(widget)) return found;
    }
    return nullptr;
}

bool IsPlainText(const QLabel* label) {
    const Qt::TextFormat format = label->textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

}  // namespace

bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber()) return true;
    }
    return false;
}

QWidget* MnemonicTarget(QLabel* label) {
    if (QWidget* parent = label->parentWidget()) {
        if (QLayout* layout = HoldingLayout(parent->layout(), label)) {
            if (QWidget* found = TargetInLayout(layout, label)) return found;
        }
    }
    return NextSibling(label);
}

void AssignMnemonicBuddies(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() || !IsPlainText(label) || !HasMnemonic(label->text())) continue;
        if (QWidget* target = MnemonicTarget(label)) label->setBuddy(target);
    }
}

int FillingColumn(const QHeaderView* header) {
    if (!header->stretchLastSection()) return -1;
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (!header->isSectionHidden(header->logicalIndex(visual))) return header->logicalIndex(visual);
    return -1;
}

void FitColumnsToContents(QAbstractItemView* view) {
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->isHeaderHidden() ? nullptr : tree->header();
    else if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
    if (!header || header->isHidden()) return;
    const int widest = view->fontMetrics().averageCharWidth() * kNameCharacters + 12;
    // A tree's branch column also holds the branch indentation and the item icons in front of
    // the name: the cap leaves room for two levels of them.
    int treeColumn = -1, treeExtra = 0;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        treeColumn = tree->treePosition();
        treeExtra = 2 * tree->indentation() + tree->iconSize().width() + 8;
    }
    std::vector<std::pair<int, int>> cut;  // columns the cap kept from their full width
    const int stretched = FillingColumn(header);
    int stretchedFull = -1;  // what the filling column's texts need, when measured here
    for (int column = 0; column < header->count(); ++column) {
        const int size = header->sectionSize(column);
        if (header->isSectionHidden(column) || size <= 0) continue;
        if (header->sectionResizeMode(column) != QHeaderView::Interactive) continue;
        const int cap = widest + (column == treeColumn ? treeExtra : 0);
        // Measuring a column walks its rows: each column is measured once.
        const int full = std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
        if (column == stretched) stretchedFull = full;
        if (std::min(cap, full) > size) header->resizeSection(column, std::min(cap, full));
        if (full > cap) cut.emplace_back(column, full);
    }
    if (cut.empty()) return;
    // A text longer than the cap still shows whole when the list has room to spare beside its
    // columns; a stretched last column holds that room itself and gives up what its own texts
    // do not need.
    int spare = view->viewport()->width() - header->length();
    if (stretched >= 0) {
        if (stretchedFull < 0)
            stretchedFull = std::max(header->sectionSizeHint(stretched), view->sizeHintForColumn(stretched));
        spare += header->sectionSize(stretched) - stretchedFull;
    }
    for (const auto& [column, full] : cut) {
        if (column == stretched) continue;
        if (spare <= 0) break;
        const int grow = std::min(spare, full - header->sectionSize(column));
        header->resizeSection(column, header->sectionSize(column) + grow);
        spare -= grow;
    }
}

int WidthForColumns(const QAbstractItemView* view) {
    const QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<const QTreeView*>(view)) header = tree->isHeaderHidden() ? nullptr : tree->header();
    else if (auto* table = qobject_cast<const QTableView*>(view)) header = table->horizontalHeader();
    if (!header || header->isHidden()) return 0;
    int columns = header->length();
    if (auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden())
        columns += table->verticalHeader()->width();
    return columns + 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int MenuButtonWidth(const QToolButton* button) {
    const QStyle* style = button->style();
    const int clear = style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button) +
                      style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().horizontalAdvance(button->text()) + 2 * clear + 4;
}

void FitWindowToContents(QWidget* window) {
    const auto views = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* view : views) FitColumnsToContents(view);
    if (!window->isWindow()) return;

    // A list in a laid-out window asks for the width its columns take.
    std::vector<std::pair<QAbstractItemView*, int>> widened;  // each list with its own minimum
    for (QAbstractItemView* view : views) {
        if (!view->parentWidget() || !view->parentWidget()->layout()) continue;
        const int wanted = WidthForColumns(view);
        if (wanted <= view->minimumWidth()) continue;
        widened.emplace_back(view, view->minimumWidth());
        view->setMinimumWidth(std::min(wanted, kWidestListRequest));
    }

    // A laid-out menu button keeps its centred text clear of the menu arrow in its corner.
    for (QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->popupMode() != QToolButton::InstantPopup || button->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            !button->parentWidget() || !button->parentWidget()->layout())
            continue;
        const int wanted = MenuButtonWidth(button);
        if (button->minimumWidth() < wanted) button->setMinimumWidth(wanted);
    }

    // The title and the frame's buttons beside it; title bars commonly draw it bold.
    int titleWidth = 0;
    if (const QString title = window->windowTitle(); !title.isEmpty()) {
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) +
                     3 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 48;
    }
    // A layout that fixes the window's size to its own is made as wide as the title: the
    // window could not be made wider than the layout says.
    if (auto* column = qobject_cast<QBoxLayout*>(window->layout());
        column && column->sizeConstraint() == QLayout::SetFixedSize &&
        (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop)) {
        const QMargins margins = column->contentsMargins() + window->contentsMargins();
        if (column->totalSizeHint().width() < titleWidth)
            column->addStrut(titleWidth - margins.left() - margins.right());
    }

    QSize needed = window->minimumSize();
    if (QLayout* layout = window->layout()) {
        layout->activate();
        // On a screen too narrow for what the lists asked, they give the difference back and
        // scroll: a layout squeezed below its minimum would draw its controls over one another.
        const QScreen* screen = window->screen();
        const int excess = screen ? layout->totalMinimumSize().width() - screen->availableSize().width() : 0;
        if (excess > 0) {
            for (const auto& [view, own] : widened)
                view->setMinimumWidth(std::max(own, view->minimumWidth() - excess));
            layout->activate();
        }
        needed = needed.expandedTo(layout->totalMinimumSize());
    }
    // Controls placed by position: the window reaches past the last one by the margin the first keeps.
    QRect placed;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(window)) continue;
        placed = placed.united(widget->geometry());
    }
    if (!placed.isEmpty() && !window->layout()) {
        const int margin = std::clamp(std::min(placed.left(), placed.top()), 4, 11);
        needed = needed.expandedTo(QSize(placed.right() + 1 + margin, placed.bottom() + 1 + margin));
    }
    needed.setWidth(std::max(needed.width(), titleWidth));
    if (const QScreen* screen = window->screen()) needed = needed.boundedTo(screen->availableSize());
    if (window->minimumSize() == window->maximumSize()) {
        // A fixed-size window stays fixed, at a size that shows it all.
        if (window->width() < needed.width() || window->height() < needed.height())
            window->setFixedSize(window->size().expandedTo(needed));
        return;
    }
    window->setMinimumSize(window->minimumSize().expandedTo(needed).boundedTo(window->maximumSize()));
    if (window->width() < window->minimumWidth() || window->height() < window->minimumHeight())
        window->resize(window->size().expandedTo(window->minimumSize()));
}
