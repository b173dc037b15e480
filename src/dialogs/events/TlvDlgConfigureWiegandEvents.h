#pragma once
// The Wiegand events page (6951 "Configure Wiegand Events" / pane 6952): the unit's 32
// TlvWiegandEvent objects, or the device's Wiegand event area (CMM_WiegandEvent), 116-byte
// records on every unit type.

#include "dialogs/events/TlvPortEventsPage.h"

class CMM_WiegandEvent;

class TlvDlgConfigureWiegandEvents : public TlvPortEventsPage {
public:
    static const DialogDefinition kSpec;
    static const PortEventKind kKind;
    static constexpr int kFirstId = 6953;
    enum : int {
        kNumberId = kFirstId + kNumber,
        kListId = kFirstId + kList,
        kUsedId = kFirstId + kUsed,
        kRefreshId = kFirstId + kRefresh,
        kApplyId = kFirstId + kApply,
        kScratchPadHighId = kFirstId + kScratchPadHigh,
        kScratchPadLowId = kFirstId + kScratchPadLow,
    };

    TlvDlgConfigureWiegandEvents(CTalvaneMorvApp& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                 int unitId);

    CMM_WiegandEvent& Event();
};
