#pragma once
// What every dialog and pane does once its controls exist, so that a user sees all of it:
// labels with a mnemonic get their control as buddy (the Alt+letter then works and the marker
// is not shown as text), list columns are at least as wide as their texts, and a dialog is at
// least as large as the controls placed in it and its title.

class QAbstractItemView;
class QHeaderView;
class QLabel;
class QString;
class QToolButton;
class QWidget;

// A text with a mnemonic marker: an "&" before a letter or digit ("&&" is a literal "&").
bool HasMnemonic(const QString& text);

// The control a mnemonic label stands for: the field of its form row, the next cell of its grid
// row (else the cell below), the next item of its box layout, else the next focusable sibling
// created after it. Null when there is none.
QWidget* MnemonicTarget(QLabel* label);

// Gives every plain-text label under root that shows a mnemonic and has no buddy its control.
void AssignMnemonicBuddies(QWidget* root);

// The column a header stretches to fill the rest of its list: its last shown one; -1 when it
// stretches none.
int FillingColumn(const QHeaderView* header);

// Widens the columns of a list to their header and contents, up to the width of a 50-character
// name; a column is never narrowed and a hidden or zero-width column stays as it is.
void FitColumnsToContents(QAbstractItemView* view);

// The width a list needs to show all of its columns beside a vertical scroll bar; 0 without a
// visible header.
int WidthForColumns(const QAbstractItemView* view);

// The width a menu button (its arrow in a corner) needs to keep its centred text clear of the
// arrow on both sides.
int MenuButtonWidth(const QToolButton* button);

// For a top-level window: fits the columns of every list in it, lets each list ask for the width
// its columns take (within reason), and grows the window and its minimum size until every
// visible control and the title fit. A child widget (a pane) only gets its columns fitted.
void FitWindowToContents(QWidget* window);
