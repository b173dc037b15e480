#pragma once
// Widens a combo box's drop-down list so that its widest entry fits, with room for a scroll bar
// when not every entry fits without scrolling.

class QComboBox;

void FitComboDropWidth(QComboBox* combo);
