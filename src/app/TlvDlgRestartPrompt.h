#pragma once
// Asks whether the device should restart now for a change to take effect: "Restart" ends the
// dialog with kRestart, anything else with kCancel.

#include "app/TlvSelkinDialog.h"

class TlvDlgRestartPrompt : public TlvSelkinDialog {
public:
    static constexpr int kRestart = 10404;
    static constexpr int kCancel = 2;
    static constexpr const char* kText =
        "The changes you have made will require a restart to take effect. Would you like to restart your device now?";
    static const DialogDefinition kSpec;

    explicit TlvDlgRestartPrompt(DialogServices& app, QWidget* parent = nullptr);

    void reject() override { done(kCancel); }
};
