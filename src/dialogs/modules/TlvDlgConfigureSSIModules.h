#pragma once
// The SSI module page: frame, clock and decoding settings of the ports 0 and 1 of the SSI module
// on one module position. Configuration mode (9401, "Configure SSI Modules") edits the unit's
// TlvSSIModule objects; the pane (9402) reads and writes one slot of the device. The clock
// divider, data delay and data bits show a figure after the value (clock frequency, delay time,
// the data bits' maximum); an accepted edit of one of them rewrites that row at once, and only
// that row.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureSSIModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 10301,
        kUsedId = 10302,
        kListId = 10303,
        kRefreshId = 10304,
        kApplyId = 10305,
        kKindTextId = 10306,
    };

    TlvDlgConfigureSSIModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
