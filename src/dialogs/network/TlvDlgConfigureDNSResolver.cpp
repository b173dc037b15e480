#include "dialogs/network/TlvDlgConfigureDNSResolver.h"

#include <QPushButton>

#include "app/TlvDlgRestartPrompt.h"
#include "controls/ControlIds.h"
#include "framework/util/CompletionText.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/StoreFlows.h"
#include "memmap/areas/CMM_DNSResolver.h"
#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgConfigureDNSResolver::kSpec{9502, 9502, "DNS Resolver", nullptr,
                                                         {"DNS Resolver Settings List"}, 0, false};

namespace {

using Dns = CMM_DNSResolver;

constexpr const char* kStoreFailed = "Error storing configuration to flash: ";
constexpr const char* kRestartFailed = "Error restarting device: ";

feature::FeatureRowTable DnsRows() {
    using namespace feature;
    FeatureRowTable rows;
    rows.Value<Dns>("    Retries", &Dns::retries, Decimal())
        .Value<Dns>("    Timeout", &Dns::timeout, Decimal())
        .Heading("DNS Address Servers In Use");
    // One row per entry of the servers-in-use list the device answered.
    for (int k = 0; k < Dns::kSlots; ++k) {
        const auto entry = static_cast<std::size_t>(k);
        rows.Value<Dns>("    DNS Address Server #" + FormatDecimal(k),
                        [entry](Dns& a) -> MMValue<std::uint32_t>& { return a.servers[entry]; }, Ipv4());
    }
    return rows;
}

}  // namespace

TlvDlgConfigureDNSResolver::TlvDlgConfigureDNSResolver(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                                       int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(DnsRows());
    SetWork(std::make_unique<FeatureAreaWork<Dns>>());
    SetRowsDependOnAnswers(true);
    Flow().areaName = "DNS Resolver";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    if (auto* refresh = qobject_cast<QPushButton*>(FindControl(this, kRefreshId))) refresh->setDefault(true);
}

bool TlvDlgConfigureDNSResolver::HasPendingEdits() const { return m_prompt || TlvFeaturePage::HasPendingEdits(); }

void TlvDlgConfigureDNSResolver::OnWorkReplaced() { m_asRead = Working().Clone(); }

void TlvDlgConfigureDNSResolver::ReadFromDevice() {
    if (m_prompt) return;  // Apply is still waiting for the answer
    TlvFeaturePage::ReadFromDevice();
}

void TlvDlgConfigureDNSResolver::OnApply() {
    if (!Host() || Host()->IsDeviceJobRunning() || m_prompt) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    if (!GatherForWrite(gathered, outcome)) return;
    // The write puts the list entries into the slots the last read found.
    auto& area = static_cast<Dns&>(gathered->Area());
    if (!m_asRead) return;
    const auto& read = static_cast<const Dns&>(m_asRead->Area());
    for (std::size_t i = 0; i < area.slots.size(); ++i) area.slots[i].valid = read.slots[i].valid;

    // The list shows the servers the device uses, which need not be what an interface is set
    // to (a server its DHCP lease gave, say). An entry the user left alone therefore puts back
    // the slot's own value as read, and an Apply that changed nothing neither writes, stores
    // nor asks for a restart.
    std::shared_ptr<FeatureWork> toWrite = gathered->Clone();
    auto& out = static_cast<Dns&>(toWrite->Area());
    bool changed = (area.retries.valid && area.retries.value != read.retries.value) ||
                   (area.timeout.valid && area.timeout.value != read.timeout.value);
    std::size_t entry = 0;
    for (std::size_t i = 0; i < read.slots.size(); ++i) {
        out.slots[i].value = read.slots[i].value;
        if (!area.slots[i].valid) continue;
        if (area.servers[entry].value == read.servers[entry].value)
            out.servers[entry].value = read.slots[i].value;
        else
            changed = true;
        ++entry;
    }
    if (!changed) {
        Host()->SetStatusText(QString());
        return;
    }

    const feature::FeatureDevice device = CaptureDevice();
    std::shared_ptr<FeatureWork> written = std::move(gathered);
    StoreFlow flow;
    flow.open = OpenerFor(device);
    flow.write = [toWrite](TlvFrellIoMemMap& client) { return toWrite->Area().Write(&client); };
    flow.steps.restart = false;
    flow.steps.settleAfterStoreMs = kStoreWaitMs;
    flow.steps.writeAccepted = DeviceAnswered;
    flow.clock = device.clock;
    StartDeviceOperation<StoreFlowResult>(
        *Host(), this, [flow](const StopCheck& stop) { return WriteAndStore(flow, stop); },
        [this, written, connection = device.connection](const StoreFlowResult& result) {
            NoteResult(result.write, connection);
            if (!result.wrote) {
                EnableControls(false, false);  // the edits stay for another try
                Host()->SetStatusText(
                    QString::fromLatin1((feature::kWriteErrorPrefix + feature::ErrorText(result.write)).c_str()));
                return;
            }
            // The list keeps the values as written.
            Working().AssignValues(*written);
            ShowValues();
            EnableControls(true, false);
            if (result.store != kMemMapSuccess) {
                Host()->SetStatusText(QString::fromLatin1((kStoreFailed + feature::ErrorText(result.store)).c_str()));
                return;
            }
            m_prompt = new TlvDlgRestartPrompt(App(), this);
            m_prompt->setAttribute(Qt::WA_DeleteOnClose);
            m_prompt->setWindowModality(Qt::WindowModal);
            connect(m_prompt, &QDialog::finished, this, [this, written](int answer) {
                m_prompt = nullptr;
                OnPromptAnswered(written, answer == TlvDlgRestartPrompt::kRestart);
            });
            m_prompt->open();
        });
}

void TlvDlgConfigureDNSResolver::OnPromptAnswered(std::shared_ptr<FeatureWork> written, bool restart) {
    if (!Host()) return;
    const feature::FeatureDevice device = CaptureDevice();
    std::shared_ptr<FeatureWork> readBack = written->Clone();
    // The second trip: the restart, or the read-back of what the first one wrote and stored. As
    // with every other job, a window that cannot start it says why in the status line itself;
    // the attempt's text stays otherwise, and nothing here claims a step that was not taken.
    Host()->SetStatusText(QString::fromLatin1(restart ? feature::kAttemptingWrite : feature::kAttemptingRead));
    StartDeviceOperation<StoreFlowResult>(
        *Host(), this,
        [open = OpenerFor(device), restart, readBack, clock = device.clock](const StopCheck& stop) {
            return ReadBackOrRestart(
                open, restart, [readBack](TlvFrellIoMemMap& client) { return readBack->Area().Read(&client); }, clock,
                stop);
        },
        [this, readBack, restart, connection = device.connection](const StoreFlowResult& result) {
            NoteResult(result.code, connection);
            std::string status;
            if (restart) {
                status = result.code == kMemMapSuccess ? FormatCompletionText("DNS Resolver area last written at %c")
                                                       : kRestartFailed + feature::ErrorText(result.code);
            } else if (DeviceAnswered(result.code)) {
                ReplaceWork(readBack);
                OnWorkReplaced();
                BuildRows();
                EnableControls(true, false);
                ShowValues();
                status = FormatCompletionText("DNS Resolver area last written and read at %c");
            } else {
                EnableControls(false, true);
                status = feature::kReadBackFailed;
            }
            Host()->SetStatusText(QString::fromLatin1(status.c_str()));
        });
}
