#pragma once
// The legacy wireless pane (7752, Inspect only, "Wireless Configuration (Legacy)"): the wireless
// mode (remote station or central access point) and the ESS ID of the status write area. Only
// a complete answer counts as a read; a mode outside the two choices shows "Unknown" and goes
// back as read unless another is chosen.

#include "inspect/pages/TlvFeaturePage.h"

class TlvDlgConfigureWireless : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8651, kRefreshId = 8652, kApplyId = 8653, kUsedId = 8654 };

    TlvDlgConfigureWireless(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);
};
