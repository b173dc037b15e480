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

// What Apply sends: list entry j goes into the j-th slot the last read found. The list holds the
// servers the device uses, which need not be what an interface is set to (a server its DHCP
// lease gave, say), so an entry that still shows what was read puts back its slot's own value
// as read. shown (the rows as gathered) takes the slot values the write leaves.
void SlotsForWrite(const Dns& read, Dns& shown, Dns& sent) {
    std::size_t entry = 0;
    for (std::size_t i = 0; i < read.slots.size(); ++i) {
        sent.slots[i].valid = read.slots[i].valid;
        if (!read.slots[i].valid) continue;
        auto& server = sent.servers[entry];
        if (server.value == read.servers[entry].value) server.value = read.slots[i].value;
        shown.slots[i].value = server.value;
        ++entry;
    }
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

void TlvDlgConfigureDNSResolver::ReadFromDevice() {
    if (m_prompt) return;  // Apply is still waiting for the answer
    TlvFeaturePage::ReadFromDevice();
}

void TlvDlgConfigureDNSResolver::OnApply() {
    if (!Host() || Host()->IsDeviceJobRunning() || m_prompt) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    if (!GatherValues(gathered, outcome)) {
        ShowRefusal(outcome);
        return;
    }
    // The working object is the one the last read filled (its answered marks tell which slots
    // the device has), kept as the device holds it after each write. The server rows take
    // dotted addresses only (the IP address editor), so gathering leaves no names to resolve.
    // An Apply that changed nothing writes, stores and asks nothing, and leaves the status as
    // it stands.
    if (gathered->SameValues(Working())) return;
    Host()->SetStatusText(QString::fromLatin1(feature::kAttemptingWrite));
    std::shared_ptr<FeatureWork> sent = gathered->Clone();
    SlotsForWrite(static_cast<const Dns&>(WorkingArea()), static_cast<Dns&>(gathered->Area()),
                  static_cast<Dns&>(sent->Area()));

    const feature::FeatureDevice device = CaptureDevice();
    std::shared_ptr<FeatureWork> written = std::move(gathered);
    StoreFlow flow;
    flow.open = OpenerFor(device);
    flow.write = [sent](TlvFrellIoMemMap& client) { return sent->Area().Write(&client); };
    flow.steps.restart = false;
    flow.steps.settleAfterStoreMs = kStoreWaitMs;
    flow.steps.writeAccepted = DeviceAnswered;
    flow.clock = device.clock;
    StartDeviceOperation<StoreFlowResult>(
        *Host(), this, [flow](const StopCheck& stop) { return WriteAndStore(flow, stop); },
        [this, written, connection = device.connection](const StoreFlowResult& result) {
            NoteResult(result.write, connection);
            if (!result.wrote || result.store != kMemMapSuccess) {
                // The edits stay for another try, which writes and stores them again: an Apply
                // with nothing changed would send nothing.
                EnableControls(false, false);
                const std::string status = result.wrote ? kStoreFailed + feature::ErrorText(result.store)
                                                        : feature::kWriteErrorPrefix + feature::ErrorText(result.write);
                Host()->SetStatusText(QString::fromLatin1(status.c_str()));
                return;
            }
            // The list keeps the values as written, and the working object what the slots now hold.
            Working().AssignValues(*written);
            ShowValues();
            EnableControls(true, false);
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
