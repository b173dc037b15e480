#pragma once
// The motion module page: port A of the motion module on one module position (TCP port, line
// settings, power-up test message, the first end-of-message character) with its module
// information. Configuration mode (8601, "Configure Motion Modules") edits the unit's
// TlvMotionModule objects; the pane (8602) reads and writes one slot of the device. It keeps its
// window placement under the Profibus page's name, as the two pages share one.

#include "inspect/pages/TlvModuleSlotPage.h"

class TlvDlgConfigureMotionModules : public TlvModuleSlotPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 9501,
        kListId = 9503,
        kUsedId = 9502,
        kRefreshId = 9504,
        kApplyId = 9505,
        kKindTextId = 9506,
    };

    TlvDlgConfigureMotionModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
};
