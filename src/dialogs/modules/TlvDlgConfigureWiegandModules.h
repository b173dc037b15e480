#pragma once
// The Wiegand module page: the TCP port and card data format of the reader ports A and B of the
// Wiegand module on one module position. Configuration mode (6901, "Configure Wiegand Modules",
// with Help) edits the unit's TlvWiegandModule objects; the pane (6902) reads and writes one slot
// of the device, which keeps the module information of these modules at CMM_WiegandModule::kInfoBase + 16 * N.
// Choosing a standard format fills the positions and lengths from its preset; the custom format
// "C" keeps them and makes them editable. The parity rows are shown, never written. A pane on a
// selected module past slot 15 opens slot 0 and leaves the window's selection as it is.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureWiegandModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 7801,
        kUsedId = 7802,
        kListId = 7803,
        kRefreshId = 7804,
        kApplyId = 7805,
        kKindTextId = 7806,
    };

    TlvDlgConfigureWiegandModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

protected:
    // A "Format" row's choice: a standard format's preset into that port.
    void OnNotifiedValue(int row) override;
};
