#pragma once
// The GSM terminal SIM security pane: sends one SIM command at a time (send the PIN or the PUK,
// automatic PIN entry on or off, SIM lock on or off, change the PIN). The user picks the command,
// types the code or codes it needs into masked boxes and presses "Send Command"; a job writes
// the code, zero-padded, into the command's mailbox, waits 250 ms and reads the answer back
// ("OK": performed). The outcome shows in a message box. A pane only (template 8151); it has no
// rows and its read does nothing.
//
// Codes are checked before anything is sent (digits only; a PIN of 4 to 8, a PUK of 8), never
// logged or shown, and stored nowhere: the boxes are emptied at each send and when the pane
// goes, and the job's copies are wiped after use.

#include "inspect/pages/TlvFeaturePage.h"
#include "memmap/areas/CMM_NokiaTerminalSimConfig.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TlvDlgInspectNokiaTerminalSimSecurity : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kCommandListId = 9051,
        kSendId = 9052,
        kPinBoxId = 9053,
        kPukBoxId = 9054,
        kOldPinBoxId = 9055,
        kFirstLabelId = 9057,   // "PIN Code:", "PUK Code:" or "New PIN: "
        kOldPinLabelId = 9059,  // "Old PIN:"
        kListId = 9061,         // the base's list, not shown
        kRefreshId = 9062,      // not shown
        kApplyId = 9063,        // not shown
    };

    TlvDlgInspectNokiaTerminalSimSecurity(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);
    ~TlvDlgInspectNokiaTerminalSimSecurity() override;

    // The pane reads nothing.
    void ReadFromDevice() override {}
    // Shows the code lines of the selected command.
    void ShowCommandControls();
    void OnSendCommand();

    // --- state, for tests
    QListWidget* CommandList() const { return m_commands; }
    int CurrentCommand() const { return m_command; }

private:
    void ClearCodes();

    int m_command = -1;
    QListWidget* m_commands = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_firstLabel = nullptr;
    QLabel* m_oldPinLabel = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_puk = nullptr;
    QLineEdit* m_oldPin = nullptr;
};
