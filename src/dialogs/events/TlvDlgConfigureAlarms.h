#pragma once
// The alarm events page: the 64 alarm events of a unit, each watching one value of the memory
// map with a deviation, a high and a low alarm that set and clear scratch-pad bits.
// Configuration mode (6301, "Configure Alarm Events") edits the unit's TlvAlarmEvent objects;
// the pane (6302) reads and writes one alarm of the device at a time, with the value being
// alarmed and the current scratch-pad bits.

#include "inspect/pages/TlvIndexedEventPage.h"

class CMM_AlarmEvent;

class TlvDlgConfigureAlarms : public TlvIndexedEventPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 6303,
        kListId = 6304,
        kUsedId = 6305,
        kRefreshId = 6306,
        kApplyId = 6307,
        kScratchPadHighId = 6308,
        kScratchPadLowId = 6309,
    };

    TlvDlgConfigureAlarms(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

    CMM_AlarmEvent& Alarm();
};
