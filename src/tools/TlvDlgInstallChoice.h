#pragma once
// The two "Install Firmware" choice dialogs (serial: RS-485 or RS-232; Ethernet: direct or
// pass-through), one class with one declaration each: two radio buttons, each with the lines of
// the devices it serves. OK stores the index of the chosen button (0 when none is chosen).

#include <vector>

#include "app/TlvSelkinDialog.h"
#include "app/ToolDialogs.h"

class QRadioButton;

class TlvDlgInstallChoice : public TlvSelkinDialog {
public:
    struct Option {
        int id;
        const char* text;
        std::vector<const char*> lines;
    };
    struct Declaration {
        const DialogSpec<InstallChoiceArgs>& spec;
        Option first;
        Option second;
    };
    static const Declaration kSerial;    // 141
    static const Declaration kEthernet;  // 142

    // choice receives the index after OK.
    TlvDlgInstallChoice(DialogServices& app, const Declaration& declaration, int* choice, QWidget* parent = nullptr);

    void accept() override;

private:
    int* m_choice;
    QRadioButton* m_second = nullptr;
};
