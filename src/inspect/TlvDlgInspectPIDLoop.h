#pragma once
// The PID loop pane: the live status, tuning, configuration and scaling of one PID loop of the
// device, chosen in the loop number combo. A pane only (template 8201). Every read takes the
// loop count first and replaces the loop's working object (TlvPidLoopPaneArea); Apply writes the
// status words, waits, writes the configuration words, waits and reads both records back.

#include "inspect/pages/TlvFeaturePage.h"

class TlvPidLoopPaneArea;

class TlvDlgInspectPIDLoop : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kNumberId = 9101, kListId = 9102, kUsedId = 9103, kRefreshId = 9104, kApplyId = 9105 };

    TlvDlgInspectPIDLoop(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

    // The loop count of the last read (16 before the first).
    int LoopCount();
    TlvPidLoopPaneArea& Loop();

protected:
    NumberList Numbers() override;
    void OnNumberChosen(int number) override;
    void OnWorkReplaced() override;
};
