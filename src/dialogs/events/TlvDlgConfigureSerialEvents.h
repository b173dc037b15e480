#pragma once
// The serial events page (6451 "Configure Serial Events" / pane 6452): the unit's 32
// TlvSerialEvent objects, or the device's serial event area (CMM_SerialEvent), whose records
// are shorter on some unit types, without the e-mail flag and the trap words.

#include "dialogs/events/TlvPortEventsPage.h"

class CMM_SerialEvent;

class TlvDlgConfigureSerialEvents : public TlvPortEventsPage {
public:
    static const DialogDefinition kSpec;
    static const PortEventKind kKind;
    static constexpr int kFirstId = 6453;
    enum : int {
        kNumberId = kFirstId + kNumber,
        kListId = kFirstId + kList,
        kUsedId = kFirstId + kUsed,
        kRefreshId = kFirstId + kRefresh,
        kApplyId = kFirstId + kApply,
        kScratchPadHighId = kFirstId + kScratchPadHigh,
        kScratchPadLowId = kFirstId + kScratchPadLow,
    };

    TlvDlgConfigureSerialEvents(CTalvaneMorvApp& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                int unitId);

    CMM_SerialEvent& Event();
};
