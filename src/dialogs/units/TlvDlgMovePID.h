#pragma once
// "Move PID Loop To": shows its unit and point lists and the Input, Output and Setpoint boxes,
// and does nothing with them; OK and Cancel only close it. Loops move between the positions of
// their unit with the arrows of "Configure PID Loops", whose Move To button stays hidden.

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class TlvDlgMovePID : public TlvSelkinDialog {
public:
    static const DialogSpec<NoDialogArgs> kSpec;
    enum : int {
        kOk = 1, kCancel = 2, kUnits = 1851, kPoints = 1852, kInput = 1853, kInputText = 1854, kOutput = 1855,
        kOutputText = 1856, kSetpoint = 1857, kSetpointText = 1858,
    };

    explicit TlvDlgMovePID(DialogServices& app, QWidget* parent = nullptr);

    std::uint32_t GetControlHelpId(int controlId) const override;
};
