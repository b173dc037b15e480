#pragma once
// The e-mail pane: the SMTP server and port the device sends its messages through, the
// sender, recipient and subject of those messages and the time-out. A pane only (template
// 7002); fixed rows. Only a whole answer (1) counts as read or written.

#include "inspect/feature/TlvFeaturePage.h"

class TlvDlgInspectEmailObject : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 7901, kRefreshId = 7902, kApplyId = 7903 };

    TlvDlgInspectEmailObject(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host, int unitId);
};
