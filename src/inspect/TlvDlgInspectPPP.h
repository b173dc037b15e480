#pragma once
// The PPP pane: the unit's PPP interface addresses, serial line and modem settings, and the
// settings of incoming and outgoing connections, live on the device. A pane only (template 7252).
// Its rows are the shared PPP settings table (model/PppSettings.h); before the first read the
// list holds the three headings, afterwards each setting the device answered. A login or password
// is listed at the field the device answered (64-byte form, or the 16-byte form of older devices);
// the passwords are secret rows.

#include "inspect/pages/TlvFeaturePage.h"

class TlvDlgInspectPPP : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8151, kRefreshId = 8152, kApplyId = 8153 };

    TlvDlgInspectPPP(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

protected:
    void OnInitDialog() override;
};
