#pragma once
// Checks of what a user sees in a window, for tests that open many of them: labels whose
// mnemonic marker would show as text, and visible controls drawn over one another.

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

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

// Pairs of visible sibling controls under root whose rectangles share more than a pixel line.
// A group box may hold its controls as siblings drawn inside it; the inner parts of composite
// controls (scroll areas, spin boxes, combo boxes) are their own business.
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
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                const QRect a = children[i]->geometry();
                const QRect b = children[j]->geometry();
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

}  // namespace testsupport
