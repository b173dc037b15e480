#pragma once
// The streaming pane: whether the device streams a block of its memory map, how often, which
// block, to which UDP port and eight targets, and whether I/O mirroring is on. A pane only
// (template 7052); fixed rows. Only a whole answer (1) counts as read or written.

#include "inspect/feature/TlvFeaturePage.h"

class TlvDlgInspectStreaming : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 7951, kRefreshId = 7952, kApplyId = 7953 };

    TlvDlgInspectStreaming(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host, int unitId);
};
