#pragma once
// Asks for the Ethernet address of an I/O unit: an IPv4 address, a port and a time-out
// (template 6351, "Connect To I/O Unit"). A small modal dialog without a list or a device read;
// after OK the opener reads the three values from the dialog object. A caption text, when not
// empty, replaces the dialog's own.

#include <cstdint>
#include <memory>
#include <string>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class TlvDataExchange;
class TlvIpAddressEdit;

struct ConnectToBrainValues;

struct ConnectToBrainArgs {
    std::string caption{};
    std::uint32_t address = 0;
    int port = 0;
    int timeoutMs = 0;
    ConnectToBrainValues* values = nullptr;  // receives what the user chose on OK
};

class TlvDlgConnectToBrain : public TlvSelkinDialog {
public:
    static const DialogSpec<ConnectToBrainArgs> kSpec;
    enum : int { kAddressId = 7251, kPortId = 7252, kTimeoutId = 7253, kOkId = 1, kCancelId = 2 };
    static constexpr int kMaxTimeoutMs = 100000;

    TlvDlgConnectToBrain(DialogServices& app, const std::string& caption, std::uint32_t address, int port,
                         int timeoutMs, QWidget* parent = nullptr);
    ~TlvDlgConnectToBrain() override;

    std::uint32_t Address() const { return m_address; }
    int Port() const { return m_port; }
    int TimeoutMs() const { return m_timeoutMs; }

    void accept() override;

private:
    std::uint32_t m_address;
    int m_port;
    int m_timeoutMs;
    TlvIpAddressEdit* m_addressEdit = nullptr;
    std::unique_ptr<TlvDataExchange> m_exchange;
};
