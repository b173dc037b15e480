/*
 * Reads and changes a device's ETHERNET 1 address, subnet mask, gateway and DNS server. The device
 * is named by its current address, port and time-out, which are checked into an Entry that is
 * copied into each job. On opening, the port and time-out come from the current Ethernet device
 * (otherwise 2001 and 10000), and its host is resolved on the worker. Read fills the mask, gateway
 * and DNS from the device. Change asks before writing, and for a non-zero new address it first
 * runs a redundancy and ETHERNET 2 check; a timer keeps the two buttons in step with the boxes.
 */
#include "tools/TlvDlgChangeIPAddress.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <climits>
#include <cstdio>
#include <memory>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "controls/WarningBeep.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/StoreFlows.h"
#include "tools/engine/IpSettingsChange.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/areas/CMM_Ip.h"
#include "memmap/client/ErrorCodeText.h"

namespace {

constexpr const char* kRedundantText =
    "Changing the IP Address of a device that is in Redundant Mode is not allowed.";
constexpr const char* kConfirmText =
    "You are about to change the IP Settings for ETHERNET 1.\nThis may make the device unusable by your current "
    "software configuration.\n\nAre you sure you want to continue?";
constexpr const char* kSuccessText =
    "New IP Settings for ETHERNET 1 successfully sent!\n\nYour device will restart after a short delay.";

std::string Dotted(std::uint32_t address) { return FormatIpv4Address(address); }

}  // namespace

// What the checks took from the boxes, copied into the jobs.
struct TlvDlgChangeIPAddress::Entry {
    // The device's current address; once CheckCommon passes it is never 0.0.0.0.
    std::uint32_t current = 0;
    // From 1 to 65535 after CheckCommon.
    int port = 0;
    // From 1 to INT_MAX after CheckCommon.
    int timeoutMs = 0;
    // Zero here skips both the subnet mask rule and the device pre-check in OnChangeSettings.
    std::uint32_t newAddress = 0;
    std::uint32_t mask = 0;
    std::uint32_t gateway = 0;
    std::uint32_t dns = 0;
};

const DialogDefinition TlvDlgChangeIPAddress::kSpec{7851, 0, "Change IP Settings for ETHERNET 1", nullptr, {}, 0,
                                                    false};

TlvDlgChangeIPAddress::TlvDlgChangeIPAddress(DialogServices& app, QWidget* parent)
    : TlvDeviceToolDialog(app, kSpec, parent) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    // Digits only, at most ten of them, so the text always parses into a qlonglong. Values such as
    // "0000000000" or "9999999999" still get past the validator and are refused later by
    // CheckCommon.
    const auto digits = [](QLineEdit* box, int maxLength) {
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->setMaxLength(maxLength);
        return box;
    };

    auto* device = new QGroupBox(QStringLiteral("Device"), this);
    auto* deviceGrid = new QGridLayout(device);
    m_current = WithId(new TlvIpAddressEdit(device), kCurrentAddressId);
    m_port = digits(WithId(new QLineEdit(device), kPortId), 10);
    m_timeout = digits(WithId(new QLineEdit(device), kTimeoutId), 10);
    m_read = WithId(new QPushButton(QStringLiteral("Read Current Settings"), device), kReadId);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Current IP Address:"), device), 0, 0);
    deviceGrid->addWidget(m_current, 0, 1);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Port:"), device), 1, 0);
    deviceGrid->addWidget(m_port, 1, 1);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Timeout (msec):"), device), 2, 0);
    deviceGrid->addWidget(m_timeout, 2, 1);
    deviceGrid->addWidget(m_read, 3, 1);
    layout->addWidget(device);

    auto* settings = new QGroupBox(QStringLiteral("New Settings"), this);
    auto* settingsGrid = new QGridLayout(settings);
    m_newAddress = WithId(new TlvIpAddressEdit(settings), kNewAddressId);
    m_mask = WithId(new TlvIpAddressEdit(settings), kSubnetMaskId);
    m_gateway = WithId(new TlvIpAddressEdit(settings), kGatewayId);
    m_dns = WithId(new TlvIpAddressEdit(settings), kDnsId);
    m_change = WithId(new QPushButton(QStringLiteral("Change IP Settings"), settings), kChangeId);
    const std::pair<const char*, TlvIpAddressEdit*> rows[] = {
        {"New IP Address:", m_newAddress}, {"Subnet Mask:", m_mask}, {"Gateway Address:", m_gateway},
        {"DNS Address:", m_dns}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        settingsGrid->addWidget(new QLabel(QString::fromLatin1(label), settings), row, 0);
        settingsGrid->addWidget(box, row++, 1);
    }
    settingsGrid->addWidget(m_change, row, 1);
    layout->addWidget(settings);
    // Wide enough for the widest dotted address plus 24 pixels, so every box lines up at one fixed
    // width.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("000 . 000 . 000 . 000")) + 24;
    for (QWidget* box : {static_cast<QWidget*>(m_current), static_cast<QWidget*>(m_port),
                         static_cast<QWidget*>(m_timeout), static_cast<QWidget*>(m_newAddress),
                         static_cast<QWidget*>(m_mask), static_cast<QWidget*>(m_gateway),
                         static_cast<QWidget*>(m_dns)})
        box->setFixedWidth(boxWidth);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_read->setDefault(true);
    // Both buttons start disabled; UpdateActions enables them once the boxes hold enough.
    m_read->setEnabled(false);
    m_change->setAutoDefault(false);
    m_change->setEnabled(false);
    AddActionControl(m_read);
    AddActionControl(m_change);
    connect(m_read, &QPushButton::clicked, this, [this] { OnReadCurrentSettings(); });
    connect(m_change, &QPushButton::clicked, this, [this] { OnChangeSettings(); });
    m_timer.setInterval(kTimerMs);
    // While a job runs, the buttons are left as the job set them; otherwise they follow the boxes
    // on every tick.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!IsJobRunning()) UpdateActions();
    });
}

void TlvDlgChangeIPAddress::OnInitDialog() {
    m_port->setText(QStringLiteral("2001"));
    m_timeout->setText(QStringLiteral("10000"));
    const TlvDeviceList::Connection device = App().DeviceList().GetCurrentDevice();
    // With no current device, or one that is not Ethernet, the defaults above remain and the
    // current address box stays empty.
    if (device && device->GetConnectionType() == TlvDeviceConnection::kTypeEthernet) {
        if (const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(device.get())) {
            m_port->setText(QString::number(ethernet->GetPort()));
            m_timeout->setText(QString::number(static_cast<int>(ethernet->GetTimeout())));
            // A name is looked up on the worker; one that does not resolve shows 0.0.0.0.
            auto resolved = std::make_shared<std::uint32_t>(0);
            const std::string host = ethernet->GetIPAddress();
            // m_resolving holds what RunDeviceJob returns and is cleared when the lookup finishes.
            m_resolving = RunDeviceJob(
                [host, resolved](const JobContext&) {
                    *resolved = ResolveHost(host);
                    return 1;
                },
                [this, resolved](int) {
                    m_resolving = false;
                    m_current->SetValue(*resolved);
                });
        }
    }
    m_timer.start();
    UpdateActions();
}

void TlvDlgChangeIPAddress::UpdateActions() {
    if (IsBusy()) {
        m_read->setEnabled(false);
        m_change->setEnabled(false);
        return;
    }
    // Read needs a complete, non-zero current address and a non-empty port and time-out; their
    // ranges are checked only on the click. For example, a port of "0" enables Read, but
    // CheckCommon then refuses it.
    m_read->setEnabled(m_current->FilledFields() == 4 && m_current->Value() != 0 &&
                       !m_port->text().trimmed().isEmpty() && !m_timeout->text().trimmed().isEmpty());
    // Change needs only the four new-setting boxes to be full; the device boxes are checked by
    // CheckCommon on the click.
    m_change->setEnabled(m_newAddress->FilledFields() == 4 && m_mask->FilledFields() == 4 &&
                         m_gateway->FilledFields() == 4 && m_dns->FilledFields() == 4);
}

void TlvDlgChangeIPAddress::Show(const std::string& text, platform::MessageIcon icon) {
    App().Ui().Message(text, DialogServices::kCaption, icon, platform::Buttons::Ok);
}

// Moves focus to the offending box, then beeps when there is no message or shows the message.
// Always false, so a check can end with "return Refuse(...)".
bool TlvDlgChangeIPAddress::Refuse(QWidget* box, const std::string& message, platform::MessageIcon icon) {
    box->setFocus();
    if (message.empty())
        WarningBeep();
    else
        Show(message, icon);
    return false;
}

bool TlvDlgChangeIPAddress::CheckFilled(TlvIpAddressEdit* box) {
    // A partly filled address box only beeps and takes focus; no message is shown.
    return box->FilledFields() == 4 || Refuse(box, {}, platform::MessageIcon::None);
}

// Checks run in box order and stop at the first refusal. entry.port and entry.timeoutMs are
// written only once every check has passed; entry.current is written before its own check. For
// example, a port of "70000" is refused with the "<= 65535" message.
bool TlvDlgChangeIPAddress::CheckCommon(platform::MessageIcon icon, Entry& entry) {
    if (!CheckFilled(m_current)) return false;
    entry.current = m_current->Value();
    if (entry.current == 0) return Refuse(m_current, "The Current IP Address must not be 0.0.0.0.", icon);
    // The boxes take digits only, at most ten.
    const QString port = m_port->text().trimmed();
    if (port.isEmpty()) return Refuse(m_port, {}, icon);
    const qlonglong portValue = port.toLongLong();
    if (portValue <= 0) return Refuse(m_port, "The Port must be > 0.", icon);
    if (portValue > 65535) return Refuse(m_port, "The Port must be <= 65535.", icon);
    const QString timeout = m_timeout->text().trimmed();
    if (timeout.isEmpty()) return Refuse(m_timeout, {}, icon);
    const qlonglong timeoutValue = timeout.toLongLong();
    if (timeoutValue <= 0) return Refuse(m_timeout, "The Timeout must be > 0.", icon);
    if (timeoutValue > INT_MAX) return Refuse(m_timeout, "The Timeout must be <= 2147483647.", icon);
    entry.port = static_cast<int>(portValue);
    entry.timeoutMs = static_cast<int>(timeoutValue);
    return true;
}

void TlvDlgChangeIPAddress::OnReadCurrentSettings() {
    if (IsBusy()) return;
    Entry entry;
    if (!CheckCommon(platform::MessageIcon::None, entry)) return;
    RunDeviceTrip<ipchange::CurrentSettings>(
        [device = DeviceOf(entry)](const StopCheck& stop) { return ipchange::ReadCurrentSettings(device, stop); },
        [this, entry](const ipchange::CurrentSettings& read) {
            // On failure the boxes keep their old values. The new address is never filled from the
            // device; focus moves there so the user can type it.
            if (read.code != kMemMapSuccess) {
                Show("Communication error with " + Dotted(entry.current), platform::MessageIcon::None);
                return;
            }
            m_mask->SetValue(read.mask);
            m_gateway->SetValue(read.gateway);
            m_dns->SetValue(read.dns);
            m_newAddress->setFocus();
        });
}

void TlvDlgChangeIPAddress::OnChangeSettings() {
    if (IsBusy()) return;
    Entry entry;
    // Every refusal in Change uses the warning icon, while Read uses none.
    const auto exclamation = platform::MessageIcon::Warning;
    if (!CheckCommon(exclamation, entry)) return;
    if (!CheckFilled(m_newAddress) || !CheckFilled(m_mask)) return;
    entry.newAddress = m_newAddress->Value();
    entry.mask = m_mask->Value();
    if (entry.newAddress != 0 && entry.mask == 0) {
        Refuse(m_mask, "The Subnet Mask must not be 0.0.0.0.", exclamation);
        return;
    }
    if (!CheckFilled(m_gateway) || !CheckFilled(m_dns)) return;
    entry.gateway = m_gateway->Value();
    entry.dns = m_dns->Value();
    // A zero new address has no network to compare with ETHERNET 2, so it goes straight to the
    // question.
    if (entry.newAddress == 0) {
        AskAndSend(entry);
        return;
    }

    // Redundancy first, then ETHERNET 2's network; a device that cannot be reached for either
    // is asked about and then written (where the failure shows).
    RunDeviceTrip<ipchange::PreCheck>(
        [device = DeviceOf(entry)](const StopCheck& stop) { return ipchange::CheckBeforeChange(device, stop); },
        [this, entry](const ipchange::PreCheck& check) {
            // A redundant device is refused before the ETHERNET 2 network is looked at.
            if (check.redundant) {
                Refuse(m_current, kRedundantText, platform::MessageIcon::Warning);
                return;
            }
            // Refused when the new address and mask overlap ETHERNET 2's logical network, as
            // reported by the pre-check.
            if (check.Ethernet2Overlaps(entry.newAddress, entry.mask)) {
                const std::string text =
                    "The New IP Address (" + Dotted(entry.newAddress) + ") and Subnet Mask (" + Dotted(entry.mask) +
                    ") for ETHERNET 1\nmust be on a different logical network than the\nIP Address (" +
                    Dotted(check.ethernet2Ip) + ") and Subnet Mask (" + Dotted(check.ethernet2Mask) +
                    ") for ETHERNET 2\n\nPlease refer to the product documentation for details.";
                Refuse(m_current, text, platform::MessageIcon::Warning);
                return;
            }
            // The question waits until the job's end has been handled (the buttons are back).
            QTimer::singleShot(0, this, [this, entry] { AskAndSend(entry); });
        });
}

// Built fresh for each job from the checked entry, so a job never reads the boxes.
ipchange::IpDevice TlvDlgChangeIPAddress::DeviceOf(const Entry& entry) {
    return {App().DeviceAccess(), &WorkerUi(), entry.current, entry.port, entry.timeoutMs};
}

void TlvDlgChangeIPAddress::AskAndSend(const Entry& entry) {
    // Anything but Yes leaves the device untouched and the dialog open.
    if (App().Ui().Message(kConfirmText, DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    const ipchange::IpDevice device = DeviceOf(entry);
    CMM_Ip settings;
    settings.ipAddress = {entry.newAddress, true};
    settings.subnetMask = {entry.mask, true};
    settings.gateway = {entry.gateway, true};
    settings.dnsServer = {entry.dns, true};
    // The new settings take effect with the restart; nothing is stored to flash first.
    StoreFlow flow;
    flow.open = ipchange::OpenerOf(device);
    flow.write = [settings](TlvFrellIoMemMap& client) {
        CMM_Ip written = settings;
        return written.WriteEthernet1(&client);
    };
    flow.steps.store = false;
    RunDeviceJob(
        [flow](const JobContext& context) { return WriteAndStore(flow, StopOf(context)).code; },
        [this, entry](int result) {
            if (result == 1) {
                Show(kSuccessText, platform::MessageIcon::None);
                // The dialog closes only after a successful send; after a failure it stays open so
                // the user can retry.
                accept();
                return;
            }
            Show("Communication error with " + Dotted(entry.current) + " - " + ErrorCodeText(result),
                 platform::MessageIcon::None);
        });
}
