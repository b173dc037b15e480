#pragma once
// "Change IP Settings for ETHERNET 1": names a device by its current address, port and time-out,
// reads its subnet mask, gateway and DNS server, and sends new settings for its first Ethernet
// interface, after which the device restarts. Devices in redundant mode are refused, and so are
// new settings on the logical network of the device's ETHERNET 2. Every device step is a trip of
// the tools engine (IpSettingsChange.h) run as a job on the dialog's worker; the current
// device's host is resolved in a job too.

#include <QTimer>
#include <cstdint>
#include <string>

#include "tools/TlvDeviceToolDialog.h"
#include "tools/engine/IpSettingsChange.h"

class QLineEdit;
class QPushButton;
class TlvIpAddressEdit;

class TlvDlgChangeIPAddress : public TlvDeviceToolDialog {
public:
    enum : int {
        kReadId = 8751,
        kChangeId = 8752,
        kCurrentAddressId = 8753,
        kNewAddressId = 8754,
        kSubnetMaskId = 8755,
        kDnsId = 8756,
        kGatewayId = 8757,
        kPortId = 8758,
        kTimeoutId = 8759,
    };
    static const DialogDefinition kSpec;
    static constexpr int kTimerId = 26;
    static constexpr int kTimerMs = 250;

    explicit TlvDlgChangeIPAddress(DialogServices& app, QWidget* parent = nullptr);

    // What the buttons run.
    void OnReadCurrentSettings();
    void OnChangeSettings();
    void ReadFromDevice() override { OnReadCurrentSettings(); }

    // The host of the current device is being resolved (opening).
    bool IsResolving() const { return m_resolving; }

protected:
    void OnInitDialog() override;
    void UpdateActions() override;

private:
    struct Entry;
    // The common checks: the current address, port and time-out; false after the refusal.
    bool CheckCommon(platform::MessageIcon icon, Entry& entry);
    bool CheckFilled(TlvIpAddressEdit* box);
    bool Refuse(QWidget* box, const std::string& message, platform::MessageIcon icon);
    void AskAndSend(const Entry& entry);
    // The device the entry names, for the trips.
    ipchange::IpDevice DeviceOf(const Entry& entry);
    void Show(const std::string& text, platform::MessageIcon icon);

    TlvIpAddressEdit* m_current = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_timeout = nullptr;
    QPushButton* m_read = nullptr;
    TlvIpAddressEdit* m_newAddress = nullptr;
    TlvIpAddressEdit* m_mask = nullptr;
    TlvIpAddressEdit* m_gateway = nullptr;
    TlvIpAddressEdit* m_dns = nullptr;
    QPushButton* m_change = nullptr;
    QTimer m_timer;
    bool m_resolving = false;
};
