#pragma once
// The CAN module page: port number, bit rate, the two data masks and six filters and the Enable
// Transmit flag of the CAN module on one module position. Configuration mode (9451, "Configure
// CAN Modules") edits the unit's TlvCANModule objects; the pane (9452) reads and writes one slot
// of the device, with its module information, and shows the transmission section only when the
// device answered the flag.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureCANModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 10351,
        kListId = 10353,
        kUsedId = 10352,
        kRefreshId = 10354,
        kApplyId = 10355,
        kKindTextId = 10356,
    };

    TlvDlgConfigureCANModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
