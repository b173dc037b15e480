#pragma once
// The PID module page: the 28 quadlets of the PID loop a PID module runs on one module position
// (control word, tuning, limits, and the live status the device reports). Configuration mode
// (6601, "Configure PID Modules", fixed size, no kept placement) edits the unit's TlvPIDModule
// objects, the status rows reading "N/A"; the pane (6602) reads one slot of the device and writes
// the control word and the settings, never the status. A write counts only when its read-back
// answered every quadlet.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigurePIDModule : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 7501,
        kListId = 7502,
        kUsedId = 7503,
        kRefreshId = 7504,
        kApplyId = 7505,
        kKindTextId = 7506,
    };

    TlvDlgConfigurePIDModule(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
