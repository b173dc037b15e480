#pragma once
// The order in which Tab walks a window's controls: as a reader takes them, top to bottom and
// left to right, whatever order they were created in. Controls side by side form a row (a tall
// list and the column of buttons beside it are one row: the list, then the buttons from the top);
// a group box, page or pane is taken as one block whose controls follow one another.
//
// A stop is a visible, enabled control that takes the focus by Tab. Lists are stops, never the
// editors open in their cells; the parts of a compound control (the field of a combo or spin
// box) count as the control.

#include <QList>

class QWidget;

// The stops under root in reading order. also, when given, is placed among them even if it is no
// stop (a field the user clicked into, so that Tab goes on from where it lies).
QList<QWidget*> TabStopsInReadingOrder(QWidget* root, QWidget* also = nullptr);

// Moves the focus from the window's focused control to the next (or previous) stop, wrapping
// around at the ends. False when the window has no stop.
bool MoveFocusInReadingOrder(QWidget* window, bool next);
