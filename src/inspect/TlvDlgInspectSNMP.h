#pragma once
// The SNMP pane: the agent's system texts, trap settings, eight community groups and sixteen
// management hosts. A pane only (template 7202). The rows follow what the device answered and
// are rebuilt after every successful read and read-back: the community and host blocks appear
// only when every field of the block was answered. Community strings name their rows and are
// shown in clear here; they never reach a tooltip, a log or a report.

#include "inspect/feature/TlvFeaturePage.h"

class TlvDlgInspectSNMP : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8101, kRefreshId = 8102, kApplyId = 8103 };

    TlvDlgInspectSNMP(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host, int unitId);
};
