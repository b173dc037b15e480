#pragma once
// The Ethernet physical link pane: the link negotiation setting (chosen from five) and the link
// type the device runs. A pane only (template 7951); the smallest feature page.

#include "inspect/pages/TlvFeaturePage.h"

class TlvDlgInspectEnetPhy : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8851, kRefreshId = 8852, kApplyId = 8853 };

    TlvDlgInspectEnetPhy(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);
};
