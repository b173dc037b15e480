#pragma once
// "Add/Modify MAC To IP Mapping": one MAC address with the IP address, subnet mask, gateway, DNS
// server and optional host name to give that unit. The MAC box offers the MACs of units that
// asked for an address and have none mapped yet, and starts with the vendor MAC prefix. It only
// collects and checks the entry; the caller reads Mapping() after OK. It does not look at the
// other mappings, so a MAC can be mapped twice.

#include <string>
#include <vector>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"
#include "tools/engine/TlvMacToIpMapFile.h"

class QComboBox;
class QLineEdit;
class TlvIpAddressEdit;

struct EditMacToIpMappingArgs {
    bool add = true;
    std::vector<std::string> choices{};
    MacToIpMapping* mapping = nullptr;  // the mapping to start from, replaced on OK; without one nothing opens
};

class TlvDlgEditMacToIpMapping : public TlvSelkinDialog {
public:
    enum : int {
        kMacId = 9201,
        kIpAddressId = 9202,
        kSubnetMaskId = 9203,
        kDnsId = 9204,
        kGatewayId = 9205,
        kHostNameId = 9206,
    };
    static const DialogSpec<EditMacToIpMappingArgs> kSpec;
    static constexpr int kMacLength = 17;

    // mapping: the values the boxes start with (all empty when adding); choices: the MAC texts
    // the drop-down offers.
    TlvDlgEditMacToIpMapping(DialogServices& app, bool add, const MacToIpMapping& mapping,
                             const std::vector<std::string>& choices, QWidget* parent = nullptr);

    // The entry after OK; the values given before that.
    const MacToIpMapping& Mapping() const { return m_mapping; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    bool CheckAddress(TlvIpAddressEdit* box, const char* zeroMessage, std::string& out);

    bool m_add;
    MacToIpMapping m_mapping;
    std::vector<std::string> m_choices;
    QComboBox* m_mac = nullptr;
    TlvIpAddressEdit* m_ip = nullptr;
    TlvIpAddressEdit* m_mask = nullptr;
    TlvIpAddressEdit* m_gateway = nullptr;
    TlvIpAddressEdit* m_dns = nullptr;
    QLineEdit* m_host = nullptr;
};

// Opens the dialog through the application's dialog registry with the arguments (bool add,
// std::vector<std::string> choices, MacToIpMapping* mapping: the start values, replaced on OK).
// Returns the registry's answer (DialogRegistry::kOk on OK).
int RunEditMacToIpMapping(DialogServices& app, QWidget* parent, bool add, const std::vector<std::string>& choices,
                          MacToIpMapping& mapping);
