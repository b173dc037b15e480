#pragma once
// The Profibus module page: port A of the Profibus module on one module position (TCP port, bit
// rate, line settings, power-up test message, the four end-of-message characters) with its module
// information. Configuration mode (8351, "Configure Profibus Modules", with Help) edits the unit's
// TlvProfibusModule objects; the pane (8352) reads and writes one slot of the device.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureProfibusModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 9251,
        kListId = 9253,
        kUsedId = 9252,
        kRefreshId = 9254,
        kApplyId = 9255,
        kKindTextId = 9256,
    };

    TlvDlgConfigureProfibusModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
