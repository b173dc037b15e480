#pragma once
// The HART module page: the six settings of each of the ports A and B of the HART module on one
// module position. Configuration mode (9551, "Configure HART Module") edits the unit's
// TlvHARTModule objects; the pane (9552) reads and writes one slot of the device, with its module
// information.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureHARTModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 10451,
        kListId = 10452,
        kUsedId = 10453,
        kRefreshId = 10454,
        kApplyId = 10455,
        kKindTextId = 10456,
    };

    TlvDlgConfigureHARTModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
