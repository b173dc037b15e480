#pragma once
// Controls carry their control id in their object name ("c6451"), so dialogs, focus tracking and
// tests find them by the ids the dialogs are specified with.

#include <QString>
#include <QWidget>

inline QString ControlName(int controlId) { return QStringLiteral("c") + QString::number(controlId); }

// The control id of a widget named "c<id>"; -1 for any other name.
int ControlIdOf(const QWidget* widget);

// The child of parent (at any depth) with that control id, or null.
QWidget* FindControl(const QWidget* parent, int controlId);

// Names a widget after its control id and returns it, for building dialogs in one expression.
template <typename W>
W* WithId(W* widget, int controlId) {
    widget->setObjectName(ControlName(controlId));
    return widget;
}
