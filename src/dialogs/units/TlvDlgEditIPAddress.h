#pragma once
// The IP address entry dialog: one IPv4 address, one host name (where the caller allows host
// names), or, when adding, a From-To range of IPv4 addresses of at most kMaxAddressRange
// addresses. It only collects and checks the input; the caller reads the results after OK.
//
// In the edit form (one entry, no range) the entry's text opens as follows: a dotted IPv4
// address in IP address mode holding it; another text the host name check accepts in host name
// mode when host names are allowed; anything else blank. Nothing is looked up.
//
// OK refuses, with a message and the box focused, an address box in use (the one address, or
// From and To) that is blank or misses a number: such a box holds no address.

#include <cstdint>
#include <memory>
#include <string>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class TlvDataExchange;
class TlvIpAddressEdit;

// What the dialog returns after OK.
struct TlvIpAddressEntry {
    bool range = false;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool hostName = false;
    std::string host;
    std::uint32_t address = 0;
};

struct EditIpAddressArgs {
    bool hostNamesOff = true;
    bool add = true;
    std::string text{};  // the address or range the dialog starts with
    TlvIpAddressEntry* result = nullptr;  // filled on OK
};

class TlvDlgEditIPAddress : public TlvSelkinDialog {
public:
    static const DialogSpec<EditIpAddressArgs> kSpec;
    enum : int {
        kAddress = 6402, kOneAddress = 6403, kRange = 6404, kFromLabel = 6405, kToLabel = 6406, kFrom = 6407,
        kTo = 6408, kIpMode = 6409, kHostMode = 6410, kHostName = 6411,
    };

    TlvDlgEditIPAddress(DialogServices& app, QWidget* parent, bool hostNamesOff, bool add, const std::string& text);
    ~TlvDlgEditIPAddress() override;

    // Results after OK.
    bool IsRange() const { return m_range == 1; }
    std::uint32_t From() const { return m_from; }
    std::uint32_t To() const { return m_to; }
    bool IsHostName() const { return m_hostMode == 1; }
    const std::string& HostName() const { return m_hostName; }
    std::uint32_t Address() const { return m_address; }

    TlvIpAddressEntry Entry() const { return {IsRange(), m_from, m_to, IsHostName(), m_hostName, m_address}; }

    void accept() override;

private:
    void BuildControls();
    void ReadControls();
    void EnableControls();

    bool m_add;
    bool m_hostNamesOff;
    int m_range = 0;
    int m_hostMode = 0;
    std::uint32_t m_address = 0;
    std::uint32_t m_from = 0;
    std::uint32_t m_to = 0;
    std::string m_hostName;
    TlvIpAddressEdit* m_addressEdit = nullptr;
    TlvIpAddressEdit* m_fromEdit = nullptr;
    TlvIpAddressEdit* m_toEdit = nullptr;
    std::unique_ptr<TlvDataExchange> m_exchange;
};

// Opens the dialog through the application's dialog registry; the result is filled on OK.
// Returns the registry's answer (DialogRegistry::kOk on OK).
int RunEditIPAddress(DialogServices& app, QWidget* parent, bool hostNamesOff, bool add, const std::string& text,
                     TlvIpAddressEntry& result);
