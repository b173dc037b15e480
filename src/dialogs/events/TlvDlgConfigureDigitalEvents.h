#pragma once
// The old digital events page: the 128 events of the older event area, each a trigger on digital
// points and scratch-pad bits (four masks) and a reaction that switches them (four masks).
// Configuration mode (6401, "Configure Digital Events - Old") edits the unit's TlvDigitalEvent
// objects and asks for consecutive use (the device stops scanning at the first unused event);
// the pane (6402) reads and writes one event at a time and shows whether it is occurring.

#include "inspect/pages/TlvIndexedEventPage.h"

class CMM_DigitalEvent;

class TlvDlgConfigureDigitalEvents : public TlvIndexedEventPage {
public:
    static const DialogDefinition kSpec;
    static constexpr int kCount = 128;
    enum : int {
        kNumberId = 6403,
        kListId = 6404,
        kUsedId = 6405,
        kRefreshId = 6406,
        kApplyId = 6407,
        kScratchPadHighId = 6408,
        kScratchPadLowId = 6409,
    };

    TlvDlgConfigureDigitalEvents(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                 int unitId);

    CMM_DigitalEvent& Event();
};
