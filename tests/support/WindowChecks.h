#pragma once
// Checks of what a user sees in a window, for tests that open many of them: labels whose
// mnemonic marker would show as text, visible controls drawn over one another, list cells whose
// text is cut and lists that scroll sideways though their columns would fit, and the lists that
// span a pane.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace testsupport {

// A name for messages: class, object name and text where there is one.
inline QString Describe(const QWidget* widget) {
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) text += QLatin1Char(' ') + widget->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) text += QStringLiteral(" \"") + label->text() + '"';
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) text += QStringLiteral(" \"") + box->title() + '"';
    return text;
}

// An "&" that is not part of "&&".
inline bool HasLoneAmpersand(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Visible plain-text labels under root that show a lone "&" and have no buddy.
inline QStringList UnbuddiedMnemonicLabels(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->buddy() || label->textFormat() == Qt::RichText) continue;
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) continue;
        if (HasLoneAmpersand(label->text())) found << Describe(label);
    }
    return found;
}

// Where a control's content lies in its parent: its geometry, except for a label whose text
// does not fit. A word-wrapped label is taken at the height its text needs for its width, any
// other label at the width its line needs, placed as its alignment places the text. A label
// cannot draw there, so what does not fit is cut off or squeezed against what lies beside it.
inline QRect ContentRect(const QWidget* widget) {
    QRect rect = widget->geometry();
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label || label->text().isEmpty() || !label->pixmap().isNull()) return rect;
    const Qt::Alignment alignment = label->alignment();
    if (label->wordWrap()) {
        const int extra = label->heightForWidth(rect.width()) - rect.height();
        if (extra <= 0) return rect;
        if (alignment & Qt::AlignBottom) rect.setTop(rect.top() - extra);
        else if (alignment & Qt::AlignTop) rect.setBottom(rect.bottom() + extra);
        else rect.adjust(0, -extra / 2, 0, extra - extra / 2);
    } else {
        // Blanks at the end of the line show nothing when cut.
        const QString text = label->text();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1].isSpace()) --end;
        const int blanks = label->fontMetrics().horizontalAdvance(text.mid(end));
        const int extra = label->sizeHint().width() - blanks - rect.width();
        if (extra <= 0) return rect;
        if (alignment & Qt::AlignRight) rect.setLeft(rect.left() - extra);
        else if (alignment & Qt::AlignHCenter) rect.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else rect.setRight(rect.right() + extra);
    }
    return rect;
}

// Labels whose text needs more room than they have, and pairs of visible sibling
// controls under root whose content rectangles share more than a pixel line. A group box
// may hold its controls as siblings drawn inside it; the inner parts of composite controls
// (scroll areas, spin boxes, combo boxes) are their own business.
inline QStringList OverlappingSiblings(QWidget* root) {
    QStringList found;
    QList<QWidget*> parents{root};
    parents += root->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        if (parent != root) {
            const QString className = QString::fromLatin1(parent->metaObject()->className());
            const bool container = qobject_cast<QGroupBox*>(parent) || className == QLatin1String("QWidget") ||
                                   className == QLatin1String("QFrame");
            if (!container || !parent->isVisibleTo(root)) continue;
        }
        QList<QWidget*> children;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && child->isVisibleTo(root)) children << child;
        }
        for (QWidget* child : children) {
            const QRect content = ContentRect(child);
            if (content != child->geometry())
                found << Describe(child) + QStringLiteral(" needs %1x%2 px for its text, has %3x%4")
                                               .arg(content.width())
                                               .arg(content.height())
                                               .arg(child->width())
                                               .arg(child->height());
        }
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                const QRect a = ContentRect(children[i]);
                const QRect b = ContentRect(children[j]);
                const QRect shared = a.intersected(b);
                if (shared.width() <= 1 || shared.height() <= 1) continue;
                const bool framed = (qobject_cast<QGroupBox*>(children[i]) && a.contains(b)) ||
                                    (qobject_cast<QGroupBox*>(children[j]) && b.contains(a));
                if (!framed) found << Describe(children[i]) + QStringLiteral(" / ") + Describe(children[j]);
            }
        }
    }
    return found;
}

// The header of a list's columns; null when it shows none.
inline QHeaderView* ColumnHeader(QAbstractItemView* view) {
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->isHeaderHidden() ? nullptr : tree->header();
    else if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
    return header && !header->isHidden() ? header : nullptr;
}

// The visible lists with column headers under root.
inline QList<QAbstractItemView*> ColumnLists(QWidget* root) {
    QList<QAbstractItemView*> lists;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        if (view->isVisibleTo(root) && view->model() && ColumnHeader(view)) lists << view;
    return lists;
}

// The shown rows of a list (a tree's expanded ones), at most limit of them.
inline QList<QModelIndex> ShownRows(QAbstractItemView* view, int limit = 400) {
    QList<QModelIndex> rows;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        for (QModelIndex at = view->model()->index(0, 0); at.isValid() && rows.size() < limit; at = tree->indexBelow(at))
            rows << at;
    } else {
        auto* table = static_cast<QTableView*>(view);
        for (int r = 0; r < view->model()->rowCount() && rows.size() < limit; ++r)
            if (!table->isRowHidden(r)) rows << view->model()->index(r, 0);
    }
    return rows;
}

// Cells of the list whose text is wider than the cell: the list shortens or cuts it. Cells that
// hold a control (an in-place editor) are that control's business.
inline QStringList CutTexts(QAbstractItemView* view) {
    QStringList found;
    QHeaderView* header = ColumnHeader(view);
    if (!header || !view->model()) return found;
    for (const QModelIndex& row : ShownRows(view)) {
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || header->sectionSize(column) <= 0) continue;
            const QModelIndex cell = row.siblingAtColumn(column);
            const QString text = cell.data(Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty() || view->indexWidget(cell)) continue;
            const int needs = view->sizeHintForIndex(cell).width();
            const int has = view->visualRect(cell).width();
            if (needs > has)
                found << Describe(view) + QStringLiteral(" cuts \"%1\" (needs %2 px, has %3)").arg(text).arg(needs).arg(has);
        }
    }
    return found;
}

// The cut cells of every visible list under root.
inline QStringList CutListTexts(QWidget* root) {
    QStringList found;
    for (QAbstractItemView* view : ColumnLists(root)) found += CutTexts(view);
    return found;
}

// Visible lists under root that scroll sideways although their columns, each as wide as its
// title and texts need, would fit beside each other.
inline QStringList NeedlessSideScrolling(QWidget* root) {
    QStringList found;
    for (QAbstractItemView* view : ColumnLists(root)) {
        if (!view->horizontalScrollBar()->isVisibleTo(root) || view->horizontalScrollBar()->maximum() == 0) continue;
        QHeaderView* header = ColumnHeader(view);
        int needs = 0;
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column) && header->sectionSize(column) > 0)
                needs += std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
        if (needs <= view->viewport()->width())
            found << Describe(view) + QStringLiteral(" scrolls sideways: its columns take %1 px, need %2, has %3")
                                          .arg(header->length())
                                          .arg(needs)
                                          .arg(view->viewport()->width());
    }
    return found;
}

// The lists that span a pane (visible, its own children, at least half its width) with their
// places, in the order of its children: a short list of choices beside other controls is left out.
inline std::vector<std::pair<QWidget*, QRect>> SpanningLists(QWidget* pane) {
    std::vector<std::pair<QWidget*, QRect>> lists;
    for (auto* list : pane->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly))
        if (list->isVisibleTo(pane) && 2 * list->width() >= pane->width()) lists.emplace_back(list, list->geometry());
    return lists;
}

}  // namespace testsupport
