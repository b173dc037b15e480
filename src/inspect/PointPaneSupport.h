#pragma once
// What the Inspect window's point panes share on the window side: the "More Info" balloons and
// small control helpers (their device trips run through TlvPointPane).

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace pointpane {

// A balloon at the control: the title in bold over the text, whose lines are laid out as a
// table, a tab separating a line's label from its value (further tabs only align).
void ShowBalloon(QWidget* anchor, const QString& title, const QString& text);
QString BalloonHtml(const QString& title, const QString& text);

// Gives a module or point picker the height of its heading and that many rows of cells.
void FitPickerHeight(QWidget* picker, int rows);

// A read-only box of that many lines; its texts keep their tabs as columns.
QPlainTextEdit* DescriptionBox(int id, int lines, QWidget* parent);

// The controls of these ids inside the parent.
void EnableControls(QWidget* parent, std::initializer_list<int> ids, bool enabled);
void ShowControls(QWidget* parent, std::initializer_list<int> ids, bool shown);

}  // namespace pointpane
