#pragma once
// The event message pane: one of the device's 128 event messages (text, state, trigger masks,
// streaming, e-mail, serial module, SNMP trap, memory-map copy and, with the "NOKIA" option, the
// GSM terminal copy), chosen in the number combo. A pane only (template 7302). Each message
// number keeps its own working object; switching numbers gathers the edits into the number left
// and reads the new one.

#include "inspect/pages/TlvFeaturePage.h"

class CMM_EventMsg;

class TlvDlgInspectEventMessage : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kNumberId = 7303, kListId = 7304, kUsedId = 7305, kRefreshId = 7306, kApplyId = 7307 };

    TlvDlgInspectEventMessage(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

    CMM_EventMsg& Message();

protected:
    NumberList Numbers() override;
};
