/*
 * Serves the SNMP agent settings in configuration or pane mode, picked at construction. The pane
 * gets a row table whose community and host blocks hang on validity flags in the device's answer.
 * The configuration dialog builds a form and two editable lists, and ShowObject copies the unit's
 * TlvSNMPAgent into members and list cells. OK runs through accept, which first looks up host
 * names on a worker job and caches them in m_resolved, then goes on to AcceptForm, CheckForm and
 * StoreValues. StoreValues reads the list cells directly, while the scalar settings travel through
 * the form's data exchange.
 */
#include "inspect/TlvDlgConfigureSNMPAgent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>
#include <climits>

#include "app/DeviceJobRunner.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvEditableListControl.h"
#include "framework/util/NetworkUtils.h"
#include "inspect/engine/TlvInspectAreaObject.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "platform/HostResolver.h"
#include "platform/UiHooks.h"

const DialogDefinition TlvDlgConfigureSNMPAgent::kSpec{5851, 0, "Configure SNMP Agent", nullptr, {}, 8105, false};
const DialogDefinition TlvDlgConfigureSNMPAgent::kPaneSpec{7201, 7202, "Configure SNMP", nullptr,
                                                           {"SNMP Settings List"}, 0, true};

namespace {

using A = CMM_SNMPAgent;

// These predicates feed ShownWhen: the community rows, and likewise the host rows, are shown only
// when the answer marks that block valid.
bool Communities(const CMM_Base& a) { return static_cast<const A&>(a).communitiesValid; }
bool Hosts(const CMM_Base& a) { return static_cast<const A&>(a).hostsValid; }

// The yes/no flag lists No first among its choices, and the three system texts are capped at the
// agent's kSystemTextBytes.
feature::FeatureRowTable SnmpRows() {
    using namespace feature;
    auto yesNo = Flag("Yes", "No");
    yesNo.choices = {"No", "Yes"};
    const RowOptions community = ShownWhen(&Communities);
    const RowOptions host = ShownWhen(&Hosts);
    FeatureRowTable rows;
    rows.Heading("SYSTEM VARIABLES")
        .Value<A>("    sysName", &A::sysName, Text(A::kSystemTextBytes))
        .Value<A>("    sysLocation", &A::sysLocation, Text(A::kSystemTextBytes))
        .Value<A>("    sysContact", &A::sysContact, Text(A::kSystemTextBytes))
        // Another code shows as "Out of range - n" and goes back unchanged unless chosen.
        .Value<A>("    SNMP Trap Version", &A::trapVersion, Choice({{0, "SNMPv1 Trap"}, {1, "SNMPv2 Trap"}}))
        .Value<A>("    SNMP Trap Destination Port", &A::trapPort, Decimal())
        .Value<A>("    Enable Authentication Trap", &A::authenticationTrap, yesNo)
        .Value<A>("    Enable Cold Start Trap", &A::coldStartTrap, yesNo)
        .Heading("COMMUNITY", community);
    // Each community slot gets four rows numbered from 0, matching the form's list; for i = 2 they
    // read "Community 2 - String", "- Read", "- Write" and "- Trap".
    for (int i = 0; i < A::kCommunities; ++i) {
        const std::string name = "    Community " + FormatDecimal(i) + " - ";
        // group turns a member pointer into an accessor for slot i. Because i is captured by
        // value, every row keeps its own slot and reads and writes the same field of the answer.
        const auto group = [i](auto member) {
            return [i, member](A& a) -> auto& { return a.communities[static_cast<std::size_t>(i)].*member; };
        };
        rows.Value<A>(name + "String", group(&A::Community::text), Text(A::kCommunityTextBytes),
                      RowOptions(community).InClear())
            .Value<A>(name + "Read", group(&A::Community::read), yesNo, community)
            .Value<A>(name + "Write", group(&A::Community::write), yesNo, community)
            .Value<A>(name + "Trap", group(&A::Community::trap), yesNo, community);
    }
    rows.Heading("HOST", host);
    // Each host slot gets two rows, its community string and its address, the address taking a
    // dotted form or a host name.
    for (int j = 0; j < A::kHosts; ++j) {
        const std::string name = "    Host " + FormatDecimal(j) + " - ";
        rows.Value<A>(name + "Community String",
                      [j](A& a) -> MMValue<std::string>& { return a.hosts[static_cast<std::size_t>(j)].community; },
                      Text(A::kCommunityTextBytes), RowOptions(host).InClear())
            .Value<A>(name + "Host IP Address",
                      [j](A& a) -> MMValue<std::uint32_t>& { return a.hosts[static_cast<std::size_t>(j)].address; },
                      Ipv4OrHostName(), host);
    }
    return rows;
}


const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// The unit types whose agent sends SNMPv2 traps: one bit of word 2 each.
constexpr std::array<std::uint32_t, 8> kVersion2Types{0x200000u,   0x400000u,   0x100000u, 0x10000000u,
                                                      0x80000000u, 0x20000000u, 0x10u,     0x20u};

// Only the verdict is used and the message is dropped: a text that is not dotted is not an error
// here but a name to look up.
bool IsDotted(const std::string& text) {
    std::string error;
    return ValidateIpv4Text(text, error);
}

}  // namespace

// Each table entry is a mask with a single bit in word 2 and nothing else. The test is whole-mask
// equality, so a unit whose mask carries any other bit matches none of them.
bool TlvDlgConfigureSNMPAgent::OffersVersion2(const TlvTypeMask& unitType) {
    for (const std::uint32_t word2 : kVersion2Types)
        if (unitType == TlvTypeMask(0, 0, word2, 0, 0)) return true;
    return false;
}

TlvDlgConfigureSNMPAgent::TlvDlgConfigureSNMPAgent(DialogServices& app, DialogMode mode, QWidget* parent,
                                                   TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, mode == DialogMode::Pane ? kPaneSpec : kSpec, mode, parent, host, unitId,
                     {kListId, kRefreshId, kApplyId, 0}, ConfigurationLayout::OwnForm) {
    if (!IsPane()) {
        m_form = std::make_unique<UnitObjectForm<TlvSNMPAgent>>(this, app, unitId);
        BuildForm(unitId);
        return;
    }
    SetTable(SnmpRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectSNMP>>(TlvInspectSNMP(unitId)));
    // The rows are rebuilt from each answer, which is what lets the ShownWhen predicates hide
    // blocks.
    SetRowsDependOnAnswers(true);
    Flow().areaName = "SNMP";
    // A partly supported area still counts as a successful read here. writeSuccess is not set, so
    // the write keeps what TlvFeaturePage gives it.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kPaneSpec.listNames[0]);
}

// ShowObject comes last because it fills the lists and the version combo, and it needs the
// exchange bindings registered before it calls Load.
void TlvDlgConfigureSNMPAgent::BuildForm(int unitId) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* system = new QGroupBox(QStringLiteral("System"), this);
    auto* systemForm = new QFormLayout(system);
    for (const auto& [id, label] : {std::pair{kSysNameId, "SysName:"}, std::pair{kSysLocationId, "SysLocation:"},
                                    std::pair{kSysContactId, "SysContact:"}}) {
        auto* edit = WithId(new QLineEdit(system), id);
        edit->setMinimumWidth(220);
        systemForm->addRow(QString::fromLatin1(label), edit);
    }
    top->addWidget(system, 1);

    auto* traps = new QGroupBox(QStringLiteral("Traps"), this);
    auto* trapsForm = new QFormLayout(traps);
    trapsForm->addRow(WithId(new QCheckBox(QStringLiteral("Authentication Trap"), traps), kAuthenticationTrapId));
    trapsForm->addRow(WithId(new QCheckBox(QStringLiteral("Cold Start Trap"), traps), kColdStartTrapId));
    trapsForm->addRow(QStringLiteral("Destination Port:"), WithId(new QLineEdit(traps), kPortId));
    trapsForm->addRow(QStringLiteral("Version:"), WithId(new QComboBox(traps), kVersionId));
    top->addWidget(traps);

    auto* communities = new QGroupBox(QStringLiteral("Community Groups"), this);
    auto* communityLayout = new QVBoxLayout(communities);
    m_communities = MakeList(kCommunitiesId, TlvSNMPAgent::kCommunitySlots,
                             {{"#", 20}, {"String", 165}, {"Read", 65}, {"Write", 65}, {"Trap", 65}});
    // The list control is handed a pointer to the choices, so they are static to outlive every
    // call.
    static const QStringList choices{kYes, kNo};
    // The Read, Write and Trap cells share one edit kind and one Yes/No choice list.
    for (const int column : {kReadColumn, kWriteColumn, kTrapColumn}) {
        m_communities->SetColumnEditKind(column, 3);
        m_communities->SetColumnData(column, &choices);
    }
    communityLayout->addWidget(m_communities);
    layout->addWidget(communities);

    auto* hosts = new QGroupBox(QStringLiteral("Management Hosts"), this);
    auto* hostLayout = new QVBoxLayout(hosts);
    m_hosts = MakeList(kHostsId, TlvSNMPAgent::kHostSlots, {{"#", 20}, {"Community String", 165}, {"Host IP Address", 195}});
    m_hosts->SetColumnEditKind(kHostAddressColumn, 1);
    hostLayout->addWidget(m_hosts);
    layout->addWidget(hosts);
    AddClosingButtons(layout);

    // The strings name the rows and are shown, but Copy puts the mask on the clipboard instead.
    for (int row = 0; row < m_communities->rowCount(); ++row) m_communities->SetCopiedAsMask(row, kStringColumn);
    for (int row = 0; row < m_hosts->rowCount(); ++row) m_hosts->SetCopiedAsMask(row, kHostCommunityColumn);

    // Only edits to the string column fill in defaults; edits to the flag cells pass through.
    connect(m_communities, &TlvEditableListControl::valueEdited, this, [this](int row, int column, const QString&) {
        if (column == kStringColumn) OnCommunityEdited(row);
    });

    m_form->Exchange().Text(kSysNameId, m_sysName, kSystemTextLength);
    m_form->Exchange().Text(kSysLocationId, m_sysLocation, kSystemTextLength);
    m_form->Exchange().Text(kSysContactId, m_sysContact, kSystemTextLength);
    m_form->Exchange().Check(kAuthenticationTrapId, m_authenticationTrap);
    m_form->Exchange().Check(kColdStartTrapId, m_coldStartTrap);
    m_form->Exchange().Integer(kPortId, m_port, INT_MIN, INT_MAX);
    m_form->Exchange().ComboIndex(kVersionId, m_version);

    // When the unit is not found, unit stays empty and SNMPv2 is offered only if it is already
    // stored.
    std::unique_ptr<TlvSelkinItem> unit;
    App().IoUnitData().GetItemById(unit, unitId, TlvModelMasks::kIoUnits);
    ShowObject(unit && OffersVersion2(unit->GetTypeMask()));
}

TlvDlgConfigureSNMPAgent::~TlvDlgConfigureSNMPAgent() = default;

// The first column holds the row number and the second the string. The string is made the row key
// and a free-text cell.
TlvEditableListControl* TlvDlgConfigureSNMPAgent::MakeList(int id, int rows,
                                                           std::initializer_list<std::pair<const char*, int>> columns) {
    auto* list = WithId(new TlvEditableListControl(this), id);
    int column = 0;
    for (const auto& [heading, width] : columns) list->InsertColumn(column++, QString::fromLatin1(heading), Qt::AlignLeft, width);
    // The string is the row's key; the unit's limit is checked on OK, so longer input is refused
    // rather than cut.
    list->SetColumnEditKind(1, 1);
    list->SetKeyColumn(1);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    for (int row = 0; row < rows; ++row) list->InsertItem(row, QString::number(row));
    // The minimum width is the columns plus 4: 4 + 20 + 165 + 3 × 65 = 384 for the communities and
    // 4 + 20 + 165 + 195 = 384 for the hosts.
    int width = 4;
    for (const auto& entry : columns) width += entry.second;
    list->setMinimumWidth(width);
    // All eight communities, and as many hosts, without scrolling.
    list->setMinimumHeight(list->horizontalHeader()->sizeHint().height() +
                           TlvSNMPAgent::kCommunitySlots * list->verticalHeader()->defaultSectionSize() + 4);
    return list;
}

// Scalar settings go through members and one Load. List cells are filled directly, since the lists
// have no exchange binding.
void TlvDlgConfigureSNMPAgent::ShowObject(bool offersVersion2) {
    const TlvSNMPAgent& agent = m_form->Target();
    m_sysName = agent.sysName;
    m_sysLocation = agent.sysLocation;
    m_sysContact = agent.sysContact;
    // Any nonzero trap flag becomes 1, so the check boxes see only checked or unchecked.
    m_authenticationTrap = agent.authenticationTrap != 0 ? 1 : 0;
    m_coldStartTrap = agent.coldStartTrap != 0 ? 1 : 0;
    m_port = agent.trapPort;
    // A stored SNMPv2 setting stays offered, so that OK keeps it unless the user picks v1.
    auto* version = static_cast<QComboBox*>(FindControl(this, kVersionId));
    version->addItem(QStringLiteral("v1 Trap"));
    if (offersVersion2 || agent.trapVersion == 1) version->addItem(QStringLiteral("v2 Trap"));
    // Index 1 is chosen only when v2 is both offered and stored. trapVersion 1 always gives 1,
    // because it forces the second item; trapVersion 0, or any other code, gives 0, and OK would
    // then store 0.
    m_version = version->count() > 1 && agent.trapVersion == 1 ? 1 : 0;
    m_form->Exchange().Load();

    for (int row = 0; row < TlvSNMPAgent::kCommunitySlots; ++row) {
        const TlvCommunityGroup* group = agent.communities[static_cast<std::size_t>(row)].get();
        // An empty slot leaves its row blank, and StoreValues drops a row with a blank string.
        if (!group) continue;
        m_communities->FillItemText(row, kStringColumn, FromBytes(group->community));
        m_communities->FillItemText(row, kReadColumn, group->readAccess ? kYes : kNo);
        m_communities->FillItemText(row, kWriteColumn, group->writeAccess ? kYes : kNo);
        m_communities->FillItemText(row, kTrapColumn, group->trap ? kYes : kNo);
    }
    for (int row = 0; row < TlvSNMPAgent::kHostSlots; ++row) {
        const TlvManagementHost* host = agent.hosts[static_cast<std::size_t>(row)].get();
        if (!host) continue;
        m_hosts->FillItemText(row, kHostCommunityColumn, FromBytes(host->community));
        m_hosts->FillItemText(row, kHostAddressColumn, QString::fromStdString(Ipv4ToText(host->address)));
    }
}

void TlvDlgConfigureSNMPAgent::OnCommunityEdited(int row) {
    // A filled Read cell means the row already has flags, so they are left alone. A string cleared
    // in a new row still gets the defaults, but the row is dropped on OK.
    if (!m_communities->GetItemText(row, kReadColumn).isEmpty()) return;
    m_communities->SetItemText(row, kReadColumn, kYes);
    m_communities->SetItemText(row, kWriteColumn, kYes);
    m_communities->SetItemText(row, kTrapColumn, kNo);
}

// The length is counted in bytes after ToBytes. For example, a 20-byte string in row 3 gives "The
// community string of community group 3 holds more than 19 characters." An empty refusal from
// either test means the string is accepted.
bool TlvDlgConfigureSNMPAgent::CheckCommunity(TlvEditableListControl* list, int row, int column, const char* what) {
    // The message names the row, never the string: community strings are the agent's passwords.
    const std::string text = ToBytes(list->GetItemText(row, column));
    std::string refusal;
    if (text.size() > static_cast<std::size_t>(kCommunityLength))
        refusal = "holds more than " + std::to_string(kCommunityLength) + " characters";
    else
        refusal = tagtext::Refusal(text, tagtext::Field::Bare);
    if (refusal.empty()) return true;
    App().Ui().Message(std::string("The community string of ") + what + " " + std::to_string(row) + " " + refusal + ".",
                       DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    // Focus and selection move to the refused row so the user can fix it at once.
    list->setFocus(Qt::OtherFocusReason);
    list->selectRow(row);
    return false;
}

// Checks run in a fixed order: system texts, then community rows from 0, then host rows. They stop
// at the first refusal, so only one message is shown.
bool TlvDlgConfigureSNMPAgent::CheckForm() {
    if (!m_form->CheckText(kSysNameId, "SysName", m_sysName, tagtext::Field::Bare) ||
        !m_form->CheckText(kSysLocationId, "SysLocation", m_sysLocation, tagtext::Field::Bare) ||
        !m_form->CheckText(kSysContactId, "SysContact", m_sysContact, tagtext::Field::Bare))
        return false;
    for (int row = 0; row < TlvSNMPAgent::kCommunitySlots; ++row)
        if (!CheckCommunity(m_communities, row, kStringColumn, "community group")) return false;
    for (int row = 0; row < TlvSNMPAgent::kHostSlots; ++row)
        if (!CheckCommunity(m_hosts, row, kHostCommunityColumn, "management host")) return false;
    return true;
}

// Rows with no community string are skipped, since OK drops them, and dotted texts and names
// already in m_resolved need no look-up. The map is keyed by row so a later message can name the
// row.
std::map<int, std::string> TlvDlgConfigureSNMPAgent::PendingNames() const {
    std::map<int, std::string> names;
    for (int row = 0; row < TlvSNMPAgent::kHostSlots; ++row) {
        if (m_hosts->GetItemText(row, kHostCommunityColumn).isEmpty()) continue;  // dropped on OK
        const std::string text = ToBytes(m_hosts->GetItemText(row, kHostAddressColumn).trimmed());
        if (!text.empty() && !IsDotted(text) && !m_resolved.count(text)) names.emplace(row, text);
    }
    return names;
}

void TlvDlgConfigureSNMPAgent::AcceptForm() {
    if (m_form->Accept([this] { return CheckForm(); }, [this](TlvSNMPAgent& agent) { StoreValues(agent); }))
        TlvSelkinDialog::accept();
}

void TlvDlgConfigureSNMPAgent::accept() {
    // While a look-up job runs, OK does nothing, so a second press cannot start another job.
    if (IsPane() || NameJobRunning()) return;
    const std::map<int, std::string> names = PendingNames();
    // With no names to look up, OK goes straight to the check and the store.
    if (names.empty()) {
        AcceptForm();
        return;
    }
    // Entries the dialog refuses anyway are reported before any look-up.
    if (!m_form->Exchange().Save() || !CheckForm()) return;
    // The worker and the completion callback share results, so it lives as long as either. The
    // worker captures copies and the resolver pointer, not this.
    auto results = std::make_shared<std::map<int, std::optional<std::uint32_t>>>();
    platform::HostResolver* resolver = &Resolver();
    StartNameJob(
        [names, results, resolver](const JobContext& context) {
            for (const auto& [row, name] : names) {
                // A stop request ends the job with 0, which the completion callback takes as
                // nothing to do.
                if (context.StopRequested()) return 0;
                (*results)[row] = TryResolveHost(name, *resolver);
            }
            return 1;
        },
        [this, names, results](int finished) {
            if (finished == 0) return;
            for (const auto& [row, name] : names) {
                const std::optional<std::uint32_t>& address = (*results)[row];
                // A name that fails, or resolves to 0, stops the loop with a message naming the
                // row and the typed text. Names resolved before it stay cached in m_resolved.
                if (!address || *address == 0) {
                    App().Ui().Message("The host IP address of management host " + std::to_string(row) + " (\"" + name +
                                           "\") does not resolve.",
                                       DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
                    m_hosts->setFocus(Qt::OtherFocusReason);
                    m_hosts->selectRow(row);
                    return;
                }
                m_resolved[name] = *address;
            }
            // Calling accept() again now finds every name in m_resolved, so PendingNames is empty
            // and AcceptForm runs.
            accept();
        });
}

// Both slot arrays are rebuilt from the list cells. Every slot is reset, and only rows with a
// nonempty string get a new object, so clearing a string deletes that group or host.
void TlvDlgConfigureSNMPAgent::StoreValues(TlvSNMPAgent& agent) {
    agent.sysName = m_sysName;
    agent.sysLocation = m_sysLocation;
    agent.sysContact = m_sysContact;
    agent.trapPort = m_port;
    agent.authenticationTrap = m_authenticationTrap;
    agent.coldStartTrap = m_coldStartTrap;
    agent.trapVersion = m_version == 1 ? 1 : 0;

    for (int row = 0; row < TlvSNMPAgent::kCommunitySlots; ++row) {
        auto& slot = agent.communities[static_cast<std::size_t>(row)];
        slot.reset();
        const QString community = m_communities->GetItemText(row, kStringColumn);
        if (community.isEmpty()) continue;
        slot = std::make_unique<TlvCommunityGroup>();
        slot->community = ToBytes(community);
        const std::pair<int, int TlvCommunityGroup::*> flags[] = {{kReadColumn, &TlvCommunityGroup::readAccess},
                                                                   {kWriteColumn, &TlvCommunityGroup::writeAccess},
                                                                   {kTrapColumn, &TlvCommunityGroup::trap}};
        for (const auto& [column, flag] : flags) {
            const QString text = m_communities->GetItemText(row, column);
            // An empty flag cell leaves the flag as the new group was constructed; any text other
            // than Yes stores 0.
            if (!text.isEmpty()) (*slot).*flag = text == kYes ? 1 : 0;
        }
    }
    for (int row = 0; row < TlvSNMPAgent::kHostSlots; ++row) {
        auto& slot = agent.hosts[static_cast<std::size_t>(row)];
        slot.reset();
        const QString community = m_hosts->GetItemText(row, kHostCommunityColumn);
        if (community.isEmpty()) continue;
        slot = std::make_unique<TlvManagementHost>();
        slot->community = ToBytes(community);
        const std::string address = ToBytes(m_hosts->GetItemText(row, kHostAddressColumn).trimmed());
        // An empty address leaves the new host's address as constructed.
        if (address.empty()) continue;
        const auto resolved = m_resolved.find(address);
        // A cached look-up is preferred; dotted texts, and any other text not cached, go to
        // ResolveHost.
        slot->address = resolved != m_resolved.end() ? resolved->second : ResolveHost(address);
    }
}
