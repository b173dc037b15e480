#pragma once
// The data logging page: the device's 64 log points, each logging the value at a memory-map
// address in a format (float, integer, bit mask), once or at an interval, while the scratch-pad
// bits meet its trigger masks, with the two e-mail settings all log points share.
// Configuration mode (6551, "Configure Data Logging") edits the unit's TlvDataLogging objects and
// asks for consecutive use (the device stops scanning at the first unused log point); the pane
// (6552) reads and writes one log point at a time with the value it logs now and the current
// scratch-pad bits.

#include "inspect/pages/TlvIndexedEventPage.h"

class CMM_DataLogging;

class TlvDlgConfigureDataLogging : public TlvIndexedEventPage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kNumberId = 6553,
        kListId = 6554,
        kUsedId = 6555,
        kRefreshId = 6556,
        kApplyId = 6557,
        kScratchPadHighId = 6558,
        kScratchPadLowId = 6559,
    };

    TlvDlgConfigureDataLogging(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                               int unitId);

    CMM_DataLogging& LogPoint();
};
