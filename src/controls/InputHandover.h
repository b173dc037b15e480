#pragma once
// Many boxes take what is typed into them only when they lose the focus (or on Enter): a click
// on a button that takes the focus is safe, but a mnemonic, a shortcut, the default button on
// Enter, a menu or a click on a button that keeps no focus (tool bars, option buttons) would run
// the action on the text the box took before. One application-wide filter hands the text over
// first, whatever starts the action: the focused box gets the focus-out that a click elsewhere
// would give it (and keeps the focus), and an open cell editor of a list ends with its text
// accepted, as a click beside it would end it. Cancel (id 2) and Help act without it.
//
// A box that refuses the text handed over says why itself and calls RefuseHandedOverText from
// that handling: the action then does not run and the box keeps the focus.

class QWidget;

namespace input_handover {

// Installs the filter on the application object, once (again for a later application object).
void Install();

// Hands over the typed text of the window's focused box or cell editor. False when the box
// refused it.
bool HandOver(QWidget* window);

// Called by a box's own handling of its text while refusing it; outside a hand-over it does
// nothing.
void RefuseHandedOverText();

}  // namespace input_handover
