#pragma once
// The network security page: the listening ports of the device's services, the web server port
// and HTTPS switch, the FTP login, the broadcast filter, ten IP address filters and the
// EtherNet/IP switch. Configuration mode (6651, "Configure Network Security") edits the unit's
// TlvIPSecurity; the pane (6652) reads and writes the device. A pane shows the control engine
// port, the web server, the FTP login and EtherNet/IP only when the device answered them, so its
// rows are rebuilt by every successful read.

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureIPSecurity : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 7551, kRefreshId = 7552, kApplyId = 7553, kUsedId = 7554 };

    TlvDlgConfigureIPSecurity(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                              int unitId);

    // The refusal of FTP login texts the tag database cannot keep; empty when they are fine.
    static std::string CheckLoginForStore(const CMM_Security& area);

protected:
    bool CheckBeforeStore(CMM_Base& gathered, std::string& text) override;
    std::string UnusedQuestion() const override;
};
