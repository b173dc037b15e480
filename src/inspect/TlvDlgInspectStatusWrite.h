#pragma once
// The status write page: the device's general settings (BootP/DHCP at power-up, temperature
// units, watchdog, TCP timing, scan intervals, out-of-range values, scanner flags, host and
// domain name, download method, turn-around delays, blink codes, the ETHERNET 2 interface).
// Configuration mode (7452, "Configure Status Write") edits the unit's TlvStatusWriteObject; the
// pane (7451) reads and writes the device and sends device commands (StatusWriteCommands.h).

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class QListWidget;
class QPushButton;

class TlvDlgInspectStatusWrite : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kRefreshId = 8351,
        kApplyId = 8352,
        kListId = 8353,
        kCommandListId = 8354,
        kSendCommandId = 8355,
        kUsedId = 8356,
        kCommandLabelId = 8357,
    };

    TlvDlgInspectStatusWrite(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

    // Sends the selected command line (beeps for none or a heading).
    void OnSendCommand();
    QListWidget* CommandList() const { return m_commands; }

    // The ETHERNET 2 checks of Apply on the values to be written (area) against the primary
    // interface of the last read (read); empty when accepted.
    static std::string CheckEthernet2(const CMM_StatusWrite& area, const CMM_StatusWrite& read, bool ipShown,
                                      bool maskShown, bool gatewayShown, bool dnsShown);

protected:
    bool CheckBeforeWrite(CMM_Base& gathered, std::string& text) override;
    bool CheckBeforeStore(CMM_Base& gathered, std::string& text) override;
    std::string UnusedQuestion() const override;

private:
    QListWidget* m_commands = nullptr;
    QPushButton* m_send = nullptr;
};
