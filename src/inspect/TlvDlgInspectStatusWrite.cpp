/*
 * Defines the status write page in both its configuration and pane forms. StatusWriteRows builds a
 * fixed list of general settings, one turn-around-delay row per port, and an ETHERNET 2 block
 * whose heading appears only when the device answered that interface's IP. Before storing, the
 * host and domain names are validated. Before writing, the ETHERNET 2 values are also checked
 * against the primary interface held by the working object. In pane mode only, the constructor
 * adds a command list whose items carry a command code, and OnSendCommand runs the chosen command
 * on the device as a background job and reports the outcome.
 */
#include "inspect/TlvDlgInspectStatusWrite.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "inspect/DeviceOperationStarter.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/engine/StatusWriteCommands.h"

const DialogDefinition TlvDlgInspectStatusWrite::kSpec{
    7452, 7451, "Configure Status Write", "Configure Status Write", {"Status Write Settings List"}, 0, true};

namespace {

using SW = CMM_StatusWrite;

// These captions are shared by the rows and by CheckBeforeWrite, which looks rows up by caption to
// learn which ETHERNET 2 fields are shown; editing one text here changes both.
constexpr const char* kIpCaption = "    IP Address";
constexpr const char* kMaskCaption = "    Subnet Mask";
constexpr const char* kGatewayCaption = "    Gateway";
constexpr const char* kDnsCaption = "    DNS";

feature::FeatureRowTable StatusWriteRows() {
    using namespace feature;
    FeatureRowTable rows;
    // Builds an accessor for one element of turnAroundDelays; the port is captured by value so
    // each row keeps its own index.
    auto delay = [](int port) { return [port](SW& a) -> MMValue<std::int32_t>& { return a.turnAroundDelays[port]; }; };
    rows.Value<SW>("Always BootP/DHCP On Powerup", &SW::alwaysBootp, Flag("Yes", "No"))
        .Value<SW>("Degrees F/C", &SW::degreesF, Flag("Degrees F", "Degrees C"))
        .Value<SW>("Comm Watchdog Time (msec), 0 = Disable", &SW::commWatchdogTime, Decimal())
        // A TCP word the device answers as 0xFFFFFFFF is not available: the area marks it so.
        .Value<SW>("TCP Minimum Retransmission Timeout (msec)", &SW::tcpMinRto, NonNegative())
        .Value<SW>("TCP Initial Retransmission Timeout (msec)", &SW::tcpInitialRto, NonNegative())
        .Value<SW>("TCP Retransmission Attempts", &SW::tcpRetransmits, NonNegative())
        .Value<SW>("TCP Idle Session Timeout (msec), 0 = Disable", &SW::tcpIdleTimeout, NonNegative())
        .Value<SW>("Max 4-Channel Digital Scan Interval (msec)", &SW::max4ChannelScanInterval, Decimal())
        .Value<SW>("Digital Feature Scan Interval (msec)", &SW::digitalFeatureScanInterval, Decimal())
        .Value<SW>("Max Analog and High Density Digital Scan Interval (msec)", &SW::maxAnalogScanInterval, Decimal())
        .Value<SW>("Out Of Range Value (16-Bit)", &SW::outOfRange16, Float(3))
        .Value<SW>("Out Of Range Value (32-Bit)", &SW::outOfRange32, Float(3))
        .Value<SW>("Scanner Flags", &SW::scannerFlags, Hex32())
        .Value<SW>("Host Name", &SW::hostName, Text(64))
        .Value<SW>("Domain Name", &SW::domainName, Text(255))
        // "Secure" and "Redundant" are set by other tools: shown, not chosen here.
        .Value<SW>("Strategy Download Method", &SW::strategyDownloadMethod,
                   Choice({{0, "Normal"}, {1, "Background"}, {2, "Secure"}, {3, "Redundant"}}, {"Normal", "Background"}),
                   Answered().EditableWhen([](const CMM_Base& a) {
                       // Reads the value without looking at valid; Answered() on this row covers
                       // the unanswered case.
                       const auto method = static_cast<const SW&>(a).strategyDownloadMethod.value;
                       return method == 0 || method == 1;
                   }));
    // Ports are numbered from 0, so the first caption is "Turn-Around Delay for Port 0 (msec)",
    // and there is one row per element up to kTurnAroundPorts.
    for (int port = 0; port < SW::kTurnAroundPorts; ++port) {
        rows.Value<SW>("Turn-Around Delay for Port " + FormatDecimal(port) + " (msec)", delay(port), Decimal());
    }
    // A blink code other than 0 and 1 shows as out of range and goes back unchanged unless chosen.
    rows.Value<SW>("Communication Error Blink Codes", &SW::commErrorBlinkCodes,
                   Choice({{0, "Disabled"}, {1, "Enabled"}}))
        .Heading("ETHERNET 2 Interface",
                 ShownWhen([](const CMM_Base& a) { return static_cast<const SW&>(a).ethernet2Ip.valid; }))
        .Value<SW>(kIpCaption, &SW::ethernet2Ip, Ipv4())
        .Value<SW>(kMaskCaption, &SW::ethernet2Mask, Ipv4())
        .Value<SW>(kGatewayCaption, &SW::ethernet2Gateway, Ipv4())
        .Value<SW>(kDnsCaption, &SW::ethernet2Dns, Ipv4());
    // The heading above follows the ETHERNET 2 IP answer alone.
    return rows;
}

// The && short-circuits, so the domain name is checked only after the host name passes, and text
// carries the message of the first failure.
bool CheckNames(const SW& area, std::string& text) {
    return ValidateHostName(area.hostName.value, text) && ValidateDomainName(area.domainName.value, text);
}

}  // namespace

TlvDlgInspectStatusWrite::TlvDlgInspectStatusWrite(DialogServices& app, DialogMode mode, QWidget* parent,
                                                   TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(StatusWriteRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvStatusWriteObject>>(unitId));
    SetRowsDependOnAnswers(true);
    Flow().areaName = "Status Write";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 325, 120);
    SetListName(kSpec.listNames[0]);
    // The configuration dialog only gets a size; the command list and Send button exist only in
    // the pane, so m_commands and m_send stay null outside it.
    if (!IsPane()) {
        ResizeInDialogUnits(440, 300);
        return;
    }
    auto* label = WithId(new QLabel(QStringLiteral("Operation Commands:"), this), kCommandLabelId);
    m_commands = WithId(new QListWidget(this), kCommandListId);
    for (const statuswrite::CommandLine& line : statuswrite::CommandLines()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(line.text), m_commands);
        // The code stored in UserRole is what OnSendCommand sends; an item whose code is 0 is
        // refused with a beep.
        item->setData(Qt::UserRole, line.code);
    }
    // Caps the list at about seven lines of text plus 8 pixels; with a 13-pixel line height that
    // is 99 pixels.
    m_commands->setMaximumHeight(m_commands->fontMetrics().height() * 7 + 8);
    m_send = WithId(new QPushButton(QStringLiteral("Send Command"), this), kSendCommandId);
    // Not auto-default, so the button does not become the default button when focused and Enter
    // does not send a device command.
    m_send->setAutoDefault(false);
    ExtraArea()->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(m_commands, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_send);
    buttons->addStretch(1);
    row->addLayout(buttons);
    ExtraArea()->addLayout(row);
    connect(m_send, &QPushButton::clicked, this, [this] { OnSendCommand(); });
}

std::string TlvDlgInspectStatusWrite::UnusedQuestion() const {
    return "The Status Write configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}

// Storing checks only the names; the ETHERNET 2 checks run for writes alone.
bool TlvDlgInspectStatusWrite::CheckBeforeStore(CMM_Base& gathered, std::string& text) {
    return CheckNames(static_cast<const SW&>(gathered), text);
}

bool TlvDlgInspectStatusWrite::CheckBeforeWrite(CMM_Base& gathered, std::string& text) {
    const auto& area = static_cast<const SW&>(gathered);
    if (!CheckNames(area, text)) return false;
    // The gathered copy does not carry the primary interface (read only, never copied): the
    // working object holds it as the device answered it.
    text = CheckEthernet2(area, static_cast<const SW&>(WorkingArea()), RowOf(kIpCaption) >= 0,
                          RowOf(kMaskCaption) >= 0, RowOf(kGatewayCaption) >= 0, RowOf(kDnsCaption) >= 0);
    // CheckEthernet2 returns an empty string when it accepts, so its message doubles as the
    // result; a name failure returns earlier with its own text.
    return text.empty();
}

// The checks run in a fixed order and the first failure is returned: IP, mask, overlap with the
// primary, gateway, DNS. A field whose row is not in the list is skipped.
std::string TlvDlgInspectStatusWrite::CheckEthernet2(const CMM_StatusWrite& area, const CMM_StatusWrite& read,
                                                     bool ipShown, bool maskShown, bool gatewayShown, bool dnsShown) {
    const std::uint32_t s = area.ethernet2Ip.value, n = area.ethernet2Mask.value;
    // All ones is refused for each shown field.
    if (ipShown && s == 0xFFFFFFFF) return "The Secondary IP Address is invalid.";
    if (maskShown && n == 0xFFFFFFFF) return "The Secondary Subnet Mask is invalid.";
    // Overlap is tested only when both the IP and the mask are shown and nonzero; for example, a
    // secondary IP with mask 0 skips the test.
    if (ipShown && maskShown && s != 0 && n != 0) {
        // The primary values come from read, the working object, because the gathered copy does
        // not carry them.
        const auto p = static_cast<std::uint32_t>(read.ethernet1Ip.value);
        const auto m = static_cast<std::uint32_t>(read.ethernet1Mask.value);
        if (NetworksOverlap(p, m, s, n))
            return "The Secondary IP Address and Subnet Mask are incompatible with the Primary IP Address and Subnet "
                   "Mask.";
    }
    if (gatewayShown && area.ethernet2Gateway.value == 0xFFFFFFFF) return "The Secondary Default Gateway is invalid.";
    if (dnsShown && area.ethernet2Dns.value == 0xFFFFFFFF) return "The Secondary Name Server is invalid.";
    return {};
}

void TlvDlgInspectStatusWrite::OnSendCommand() {
    // Does nothing when no host is attached or another device job is running, so commands never
    // overlap a read or write.
    if (!Host() || Host()->IsDeviceJobRunning()) return;
    const QListWidgetItem* item = m_commands->currentItem();
    // With no selection the code is 0, which takes the same beep path as an item whose code is 0.
    const std::int32_t code = item ? item->data(Qt::UserRole).toInt() : 0;
    if (code == 0) {
        QApplication::beep();
        return;
    }
    std::string name = item->text().toLatin1().toStdString();
    // Strips the leading spaces of the list text before the name goes into the status text and the
    // command; for example, "  X" becomes "X".
    name.erase(0, name.find_first_not_of(' '));
    Host()->SetStatusText(QString::fromLatin1(statuswrite::PerformingStatus(name).c_str()));
    // Device, method and loader guard are captured before the job starts, and the job lambda holds
    // only these copies, never the page.
    const feature::FeatureDevice device = CaptureDevice();
    const std::int32_t method = static_cast<const SW&>(WorkingArea()).strategyDownloadMethod.value;
    const std::optional<std::uint32_t> guard = App().LoaderModeGuardValue();
    StartDeviceOperation<statuswrite::CommandOutcome>(
        *Host(), this,
        [device, code, name, method, guard](const StopCheck&) {
            return statuswrite::RunDeviceCommand(device, code, name, method, guard);
        },
        [this, connection = device.connection](const statuswrite::CommandOutcome& outcome) {
            // Runs on the page once the job ends: it records the open result for the connection,
            // shows a box only when the outcome carries text, and uses the error status style when
            // the command failed.
            NoteResult(outcome.openResult, connection);
            if (!outcome.box.empty()) Box(outcome.box, outcome.icon);
            const QString status = QString::fromLatin1(outcome.status.c_str());
            if (outcome.failed) Host()->SetErrorStatusText(status);
            else Host()->SetStatusText(status);
        });
}
