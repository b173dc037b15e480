#pragma once
// Keeps the controls of a resizable dialog anchored to its edges. While the dialog still has
// its designed size it registers each control that must follow an edge, with one mode per axis;
// its resize handler then calls Relayout. Unregistered controls stay where they were put.
//
// Modes, the same on each axis: 0 stretch (both margins kept, the size follows the dialog),
// 1 anchored left/top (margin and size kept), 2 anchored right/bottom (margin and size kept).
// A control registered with a mode above 2 is never moved; one that no longer exists is skipped.

#include <QString>
#include <QWidget>
#include <vector>

struct TlvUtilControlPos {
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int width = 0;
    int height = 0;
    unsigned short horizontalMode = 0;
    unsigned short verticalMode = 0;
    int controlId = 0;
};

class TlvUtilControlLayout {
public:
    // Registers the dialog's control of that id at its current place. False, recording
    // nothing, without a dialog or without such a control.
    bool AddControl(int controlId, QWidget* dialog, short horizontalMode, short verticalMode);
    // Moves every registered control; false when nothing is registered.
    bool Relayout(QWidget* dialog) const;

    int GetCount() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<TlvUtilControlPos> m_records;
};
