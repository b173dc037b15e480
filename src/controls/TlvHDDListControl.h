#pragma once
// The list of the high-density digital pane: cells reading "on" are green, "off" red (without
// regard to case), other cells black; while the list is disabled every cell of column 1 onward is
// black.

#include "controls/TlvEditableListControl.h"

class TlvHDDListControl : public TlvEditableListControl {
    Q_OBJECT
public:
    using TlvEditableListControl::TlvEditableListControl;

protected:
    bool CustomDrawCell(int row, int column, QColor& textColour) const override;
};
