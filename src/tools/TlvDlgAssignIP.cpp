/*
 * Runs a DHCP/BOOTP server on one chosen network interface and lists the units that ask it for
 * addresses, matched against MAC-to-IP mappings kept in a .map file. Reports from the server's
 * worker are posted to the GUI thread tagged with a generation number, so reports and probe
 * results from a server since stopped or replaced are dropped. m_rows holds one record per unit,
 * parallel to the units list's rows, and m_mappings is parallel to the mappings list's rows.
 * Assigning a mapped unit first probes its address in a worker job; only a free address is queued
 * as an answer to the server. Closing asks about mapped units and unsaved mappings once, then
 * stops the server.
 */
#include "tools/TlvDlgAssignIP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/FileDialogs.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "framework/text/TlvFileName.h"
#include "framework/util/CIpv4Address.h"
#include "tools/TlvDlgEditMacToIpMapping.h"
#include "tools/engine/TlvVendorMacPrefix.h"

using platform::TlvAddressProbe;

// One address probed for a row, with the row's identity at the time.
struct TlvDlgAssignIP::Probed {
    CMacAddress mac;
    // The row's IP address text when queued; RowOfProbe applies the result only while the row
    // still has it.
    std::string address;
    // The m_generation when the probe was queued; RowOfProbe drops the result once the server has
    // been stopped or restarted since.
    unsigned generation = 0;
    TlvAddressProbe::Result result;
};

namespace {

// Names used both in kSpec and in AddPersistentList for the two lists.
constexpr const char* kUnitsListName = "Assign IP Address Units List";
constexpr const char* kMappingsListName = "Assign IP Address Mappings List";
constexpr const char* kLabelText = "MAC To IP Address Mappings ";
constexpr const char* kMapFilter = "Mac To IP Mapping Files (*.map)|*.map|All Files (*.*)|*.*||";
constexpr const char* kCannotCreateText = "The file cannot be created.";
// Each format takes one %s, filled in by Format.
constexpr const char* kInUseFormat =
    "The IP Address %s is already in use. Resolve this conflict by choosing another IP Address.";
constexpr const char* kRowsFullFormat =
    "The list holds %s units, as many as it keeps: units that ask from now on are not listed.";
// Column counts of the two column tables in BuildControls and of the text arrays in FillUnitRow
// and FillMappingRow; they must agree.
constexpr int kUnitColumns = 8;
constexpr int kMappingColumns = 6;

std::string Format(const char* format, const std::string& text) {
    std::string out = format;
    const auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, text);
    return out;
}

// A host name a unit sent: Latin-1, with the bytes that do not print as '?' (the record keeps
// them as they came).
QString Printable(const std::string& bytes) {
    QString text = FromBytes(bytes);
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // Code points below 0x20 and from 0x7F to 0x9F become '?', so bytes "A\x07B" show as
        // "A?B"; characters from 0xA0 up stay as they are.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) c = QLatin1Char('?');
    }
    return text;
}

QString InterfaceText(const Ipv4InterfaceInfo& info) {
    return FromBytes(info.name + " (" + info.address.ToString() + ")");
}

}  // namespace

const DialogDefinition TlvDlgAssignIP::kSpec{5901, 0, "Assign IP Address", "Assign IP Address",
                                             {kUnitsListName, kMappingsListName}, 4010, true};

// The constructor takes any Engine; this one binds the three callables to the machine's
// interfaces, a real server and real probes.
TlvDlgAssignIP::Engine TlvDlgAssignIP::ProgramEngine(DialogServices& app) {
    Engine engine;
    engine.interfaces = [] {
        std::vector<Ipv4InterfaceInfo> usable;
        for (const Ipv4InterfaceInfo& info : ListIpv4Interfaces())
            if (info.up && (info.address.GetValue() >> 24) != 127) usable.push_back(info);
        return usable;
    };
    // app is captured by reference, so the Engine must not outlive it; the vendor MAC prefix and
    // the settings location are read again for each server made, that is at each interface chosen.
    engine.makeServer = [&app](const std::string& interfaceName, TlvDhcpBootpServer::ReportCallback report) {
        TlvDhcpServerSettings settings;
        settings.interfaceName = interfaceName;
        settings.vendorMacPrefix = TlvVendorMacPrefix::ReadSetting(app.GetSettings());
        settings.settingsLocation = app.GetSettings().Location();
        return std::make_unique<TlvDhcpBootpServer>(std::move(report), settings);
    };
    // Checks one address on kInspectPort; RunProbes calls this on the worker.
    engine.probe = [](std::uint32_t address) { return TlvAddressProbe::Probe(address, kInspectPort); };
    return engine;
}

TlvDlgAssignIP::TlvDlgAssignIP(DialogServices& app, Engine engine, QWidget* parent)
    : TlvDeviceToolDialog(app, kSpec, parent), m_engine(std::move(engine)) {
    BuildControls();
}

// The server is stopped before any member goes, so its worker calls report no more; StartServer
// relies on this.
TlvDlgAssignIP::~TlvDlgAssignIP() { StopServer(); }

void TlvDlgAssignIP::BuildControls() {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(0, 1);

    auto* top = new QHBoxLayout;
    m_interface = WithId(new QComboBox(this), kInterfaceId);
    m_interface->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(new QLabel(QStringLiteral("Interface:"), this));
    top->addWidget(m_interface);
    top->addStretch(1);
    grid->addLayout(top, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Units Requesting IP Addresses"), this), 1, 0);

    // The given widths, or what the titles and a MAC address need in this font.
    const QFontMetrics metrics = fontMetrics();
    // Room for a MAC address of 17 characters in this font plus 16 pixels.
    const int macWidth = metrics.horizontalAdvance(QStringLiteral("00-00-00-00-00-00")) + 16;
    // A column gets the largest of its given width, its title's width plus 20 and, for MAC Address
    // only, macWidth; "Status" keeps 72 unless its title needs more.
    const auto width = [&](const char* title, int given) {
        const int needed = metrics.horizontalAdvance(QString::fromLatin1(title)) + 20;
        return std::max({given, needed, std::string(title) == "MAC Address" ? macWidth : 0});
    };
    // Both lists select one whole row, cannot be edited and have their viewport filtered, which is
    // where eventFilter sees double-clicks.
    const auto makeList = [this](int id) {
        auto* list = WithId(new TlvListViewControl(this), id);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->horizontalHeader()->setStretchLastSection(true);
        list->viewport()->installEventFilter(this);
        return list;
    };
    m_units = makeList(kUnitsListId);
    const std::pair<const char*, int> unitColumns[kUnitColumns] = {
        {"Status", 72},      {"MAC Address", 104},     {"IP Address", 96},  {"Subnet Mask", 96},
        {"Hostname", 88},    {"Gateway Address", 96},  {"DNS Address", 96}, {"Protocol", 80}};
    for (int i = 0; i < kUnitColumns; ++i)
        m_units->InsertColumn(i, width(unitColumns[i].first, unitColumns[i].second),
                              QString::fromLatin1(unitColumns[i].first));
    grid->addWidget(m_units, 2, 0);
    grid->setRowStretch(2, 1);

    const auto button = [this](const char* text, int id) {
        auto* b = WithId(new QPushButton(QString::fromLatin1(text), this), id);
        b->setAutoDefault(false);
        return b;
    };
    auto* unitButtons = new QVBoxLayout;
    m_assign = button("&Assign", kAssignId);
    m_setStatic = button("Set Static IP", kSetStaticId);
    m_assignAll = button("Assign All", kAssignAllId);
    m_setAllStatic = button("Set All Static IPs", kSetAllStaticId);
    m_test = button("Test", kTestId);
    // The five unit buttons start disabled and join the action controls, so the base disables them
    // during a job; UpdateActions enables each by the selected row's state.
    for (QPushButton* b : {m_assign, m_setStatic, m_assignAll, m_setAllStatic, m_test}) {
        unitButtons->addWidget(b);
        b->setEnabled(false);
        AddActionControl(b);
    }
    m_autoAssign = WithId(new QCheckBox(QStringLiteral("Auto Assign"), this), kAutoAssignId);
    // Hidden until OnInitDialog finds the autoAssign option set.
    m_autoAssign->setVisible(false);
    unitButtons->addWidget(m_autoAssign);
    unitButtons->addStretch(1);
    grid->addLayout(unitButtons, 2, 1);

    m_status = WithId(new QLineEdit(this), kStatusId);
    m_status->setReadOnly(true);
    grid->addWidget(m_status, 3, 0);
    m_label = WithId(new QLabel(QString::fromLatin1(kLabelText), this), kMappingsLabelId);
    grid->addWidget(m_label, 4, 0);

    m_mappingsList = makeList(kMappingsListId);
    const std::pair<const char*, int> mappingColumns[kMappingColumns] = {
        {"MAC Address", 104}, {"IP Address", 96},      {"Subnet Mask", 96},
        {"Hostname", 88},     {"Gateway Address", 96}, {"DNS Address", 96}};
    for (int i = 0; i < kMappingColumns; ++i)
        m_mappingsList->InsertColumn(i, width(mappingColumns[i].first, mappingColumns[i].second),
                                     QString::fromLatin1(mappingColumns[i].first));
    // Five rows high plus the header and 4 pixels of frame.
    m_mappingsList->setFixedHeight(m_mappingsList->verticalHeader()->defaultSectionSize() * 5 +
                                   m_mappingsList->horizontalHeader()->sizeHint().height() + 4);
    // The list itself, not its viewport, is filtered here for the Delete key.
    m_mappingsList->installEventFilter(this);
    grid->addWidget(m_mappingsList, 5, 0);

    auto* mappingButtons = new QVBoxLayout;
    mappingButtons->addStretch(1);
    auto* add = button("Add...", kAddId);
    m_modify = button("Modify...", kModifyId);
    m_delete = button("Delete", kDeleteId);
    m_saveList = button("Save List...", kSaveListId);
    auto* load = button("Load List...", kLoadListId);
    // The mapping buttons are not action controls, so mappings stay editable while probes run.
    for (QPushButton* b : {add, m_modify, m_delete, m_saveList, load}) mappingButtons->addWidget(b);
    // Modify, Delete and Save List wait for a selected mapping or an unsaved change.
    for (QPushButton* b : {m_modify, m_delete, m_saveList}) b->setEnabled(false);
    grid->addLayout(mappingButtons, 4, 1, 2, 1);

    auto* bottom = new QHBoxLayout;
    auto* close = button("Close", kCloseId);
    m_help = button("&Help", kHelpButtonId);
    // Help shows only once OnInitDialog has got the server running or left the choice of interface
    // to the user.
    m_help->setVisible(false);
    bottom->addWidget(close);
    bottom->addWidget(m_help);
    bottom->addStretch(1);
    grid->addLayout(bottom, 6, 0, 1, 2);

    AddPersistentList(kUnitsListId, kUnitsListName, kListViewControl);
    AddPersistentList(kMappingsListId, kMappingsListName, kListViewControl);

    connect(m_assign, &QPushButton::clicked, this, [this] { OnAssign(); });
    connect(m_setStatic, &QPushButton::clicked, this, [this] { OnSetStaticIp(); });
    connect(m_assignAll, &QPushButton::clicked, this, [this] { OnAssignAll(); });
    connect(m_setAllStatic, &QPushButton::clicked, this, [this] { OnSetAllStaticIps(); });
    connect(m_test, &QPushButton::clicked, this, [this] { OnTest(); });
    connect(m_autoAssign, &QCheckBox::clicked, this, [this] { OnAutoAssignClicked(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_saveList, &QPushButton::clicked, this, [this] { OnSaveList(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadList(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // A changed selection shows the row's state message, or the not-determined message when no
    // unit row is selected.
    connect(m_units, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = SelectedUnit();
        ShowStatus(row < 0 ? DhcpStateMessage(kDhcpStateNotDetermined) : m_rows[row].record.StateMessage());
        UpdateActions();
    });
    connect(m_mappingsList, &QTableWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // Opens larger than the minimum size, which is set only at the end of a successful
    // OnInitDialog.
    resize(kMinWidth + 220, kMinHeight + 80);
}

// The mappings file is loaded before the interface list is filled and the server is started on the
// chosen interface.
void TlvDlgAssignIP::OnInitDialog() {
    if (App().Options().autoAssign) {
        m_autoAssign->setVisible(true);
        m_autoAssign->setChecked(true);
    }
    ShowStatus(DhcpStateMessage(kDhcpStateNotDetermined));
    const auto stored = App().GetSettings().ReadText(kSettingsGroup, kMapFileKey);
    // The path holds until another file is saved or loaded, also when this one cannot be read.
    m_mapPath = stored && !stored->empty() ? *stored : TlvMacToIpMapFile::DefaultPath();
    LoadMappingFile(m_mapPath);
    UpdateLabel();

    // Each interface once, with its first address.
    for (const Ipv4InterfaceInfo& info : m_engine.interfaces ? m_engine.interfaces() : std::vector<Ipv4InterfaceInfo>{}) {
        bool known = false;
        for (const Ipv4InterfaceInfo& other : m_interfaces) known = known || other.name == info.name;
        if (!known) m_interfaces.push_back(info);
    }
    const auto remembered = App().GetSettings().ReadText(kSettingsGroup, kInterfaceKey);
    // A lone interface is chosen at once; otherwise the remembered name wins, and with neither the
    // box stays empty. Example: two interfaces and none remembered gives -1, so
    // kChooseInterfaceText is shown and no server runs.
    int chosen = m_interfaces.size() == 1 ? 0 : -1;
    {
        // Filling the box and setting its index send no signals; the activated connection made
        // after it fires only on the user's choice.
        const QSignalBlocker block(m_interface);
        for (std::size_t i = 0; i < m_interfaces.size(); ++i) {
            m_interface->addItem(InterfaceText(m_interfaces[i]));
            if (remembered && *remembered == m_interfaces[i].name) chosen = static_cast<int>(i);
        }
        m_interface->setCurrentIndex(chosen);
    }
    connect(m_interface, &QComboBox::activated, this, [this](int index) { OnInterfaceChosen(index); });
    if (chosen >= 0) {
        // On failure StartServer has already queued the close; returning here leaves m_initialised
        // false, so done() writes no map path and Help stays hidden.
        if (!StartServer(m_interfaces[static_cast<std::size_t>(chosen)].name, true)) return;
    } else {
        ShowStatus(kChooseInterfaceText);
    }
    m_initialised = true;
    setMinimumSize(kMinWidth, kMinHeight);
    m_help->setVisible(true);
    UpdateActions();
}

// Returns true with m_server running; on failure the reason is shown and warned, and at opening
// the dialog closes.
bool TlvDlgAssignIP::StartServer(const std::string& interfaceName, bool atOpening) {
    StopServer();
    // A new generation for this server: StopServer raised it too, so reports still queued from the
    // last server carry an older number and ReceiveReport drops them.
    const unsigned generation = ++m_generation;
    QPointer<TlvDlgAssignIP> guard(this);
    TlvDlgAssignIP* self = this;
    // Runs on the server's worker: a copy is posted to this window and never waits for it. The
    // server is stopped before the window goes, so self is alive while the worker calls; a
    // posted copy the window never takes is freed with the event.
    auto report = [self, guard, generation](TlvDhcpUnitRecord record) {
        // The record is moved into the queued call; guard skips it if the dialog has gone by the
        // time the GUI thread runs it.
        QMetaObject::invokeMethod(
            self, [guard, generation, record = std::move(record)] {
                if (guard) guard->ReceiveReport(generation, record);
            },
            Qt::QueuedConnection);
    };
    std::string reason;
    // No makeServer, a failed Initialize or a failed Start all take the failure path; Start may
    // fill reason, otherwise the server-needed text is shown.
    auto server = m_engine.makeServer ? m_engine.makeServer(interfaceName, report) : nullptr;
    if (server && server->Initialize() && server->Start(&reason)) {
        m_server = std::move(server);
        ShowStatus(DhcpStateMessage(kDhcpStateNotDetermined));
        return true;
    }
    server.reset();
    if (reason.empty()) reason = std::string(TlvDhcpBootpServer::kServerNeededText);
    ShowStatus(reason);
    Warn(reason);
    if (atOpening) {
        // Nothing to ask: nothing was heard and nothing was changed yet.
        m_closing = true;
        // Queued so done runs after OnInitDialog has returned; m_closing makes done skip its
        // questions and makes ReceiveReport ignore anything late.
        QMetaObject::invokeMethod(this, [this] { done(Rejected); }, Qt::QueuedConnection);
    }
    return false;
}

// Stops before releasing, and raises the generation even with no server, so every pending report
// and probe result of the old run is dropped.
void TlvDlgAssignIP::StopServer() {
    if (m_server) m_server->Stop();
    m_server.reset();
    ++m_generation;
}

void TlvDlgAssignIP::OnInterfaceChosen(int index) {
    // An index outside the interface list is ignored.
    if (index < 0 || index >= static_cast<int>(m_interfaces.size())) return;
    const std::string name = m_interfaces[static_cast<std::size_t>(index)].name;
    StopServer();
    // The rows belong to the old interface's server, so they and the list rows are cleared
    // together, keeping both parallel; the name is remembered even if the new server fails to
    // start.
    m_rows.Clear();
    m_units->setRowCount(0);
    App().GetSettings().WriteText(kSettingsGroup, kInterfaceKey, name);
    StartServer(name, false);
    UpdateActions();
}

void TlvDlgAssignIP::ReceiveReport(unsigned generation, const TlvDhcpUnitRecord& record) {
    // Drops reports while closing and any from a stopped or replaced server.
    if (m_closing || generation != m_generation) return;
    OnServerReport(record);
}

void TlvDlgAssignIP::OnServerReport(const TlvDhcpUnitRecord& record) {
    // Work for this unit's row only: a flood of requests from made-up MAC addresses must not
    // cost more with every row it has added.
    bool added = false;
    // Apply gives the unit's row, or -1 once kMaxRows rows are held, and sets added for a new
    // unit; the list row is appended before filling so m_units stays parallel to m_rows.
    const int row = m_rows.Apply(record, &added);
    if (row < 0) {
        ShowStatus(Format(kRowsFullFormat, std::to_string(AssignIpUnitRows::kMaxRows)));
        return;
    }
    if (added) AppendUnitRow();
    FillUnitRow(row);
    ShowStatus(m_rows[row].record.StateMessage());
    // MatchRow tells whether a mapping changed the row, which then needs filling again.
    if (m_rows.MatchRow(row)) FillUnitRow(row);
    // Auto assignment looks only at this unit's row here.
    if (m_autoAssign->isChecked()) AutoAssign({row});
    UpdateActions();
}

void TlvDlgAssignIP::AppendUnitRow() {
    const int row = m_units->rowCount();
    m_units->insertRow(row);
    // Each cell gets an empty item, since FillUnitRow changes existing items and needs one in
    // every column.
    for (int column = 0; column < kUnitColumns; ++column) m_units->setItem(row, column, new QTableWidgetItem);
}

void TlvDlgAssignIP::FillUnitRow(int row) {
    const AssignIpUnitRow& r = m_rows[row];
    const QString texts[kUnitColumns] = {FromBytes(r.record.StateText()), FromBytes(r.record.mac.ToString()),
                                         FromBytes(r.ipAddress),          FromBytes(r.subnetMask),
                                         Printable(r.hostName),           FromBytes(r.gateway),
                                         FromBytes(r.dns),                FromBytes(r.record.ProtocolText())};
    for (int column = 0; column < kUnitColumns; ++column) {
        QTableWidgetItem* item = m_units->item(row, column);
        item->setText(texts[column]);
        // An address found in use by automatic assignment stands out until its mapping changes.
        if (r.addressInUse)
            item->setForeground(Qt::red);
        else
            item->setData(Qt::ForegroundRole, QVariant());
    }
}

void TlvDlgAssignIP::FillMappingRow(int row) {
    // Replaces the row's items with new ones; the list row must already exist, by insertRow or
    // setRowCount.
    const MacToIpMapping& m = m_mappings[static_cast<std::size_t>(row)];
    const std::string* texts[kMappingColumns] = {&m.mac, &m.ipAddress, &m.subnetMask, &m.hostName, &m.gateway, &m.dns};
    for (int column = 0; column < kMappingColumns; ++column)
        m_mappingsList->setItem(row, column, new QTableWidgetItem(FromBytes(*texts[column])));
}

void TlvDlgAssignIP::MatchMappings() {
    // Match returns the rows whose mapping result changed, and only those are refilled; auto
    // assignment then looks at every row.
    for (int row : m_rows.Match(m_mappings)) FillUnitRow(row);
    if (m_autoAssign->isChecked()) AutoAssign();
}

void TlvDlgAssignIP::AutoAssign() {
    // Every row index from 0 to Size - 1, e.g. {0, 1, 2} for three units.
    std::vector<int> rows(static_cast<std::size_t>(m_rows.Size()));
    for (int row = 0; row < m_rows.Size(); ++row) rows[static_cast<std::size_t>(row)] = row;
    AutoAssign(rows);
}

void TlvDlgAssignIP::QueueAnswerFor(int row, bool alwaysHostName) {
    // Without a server nothing is queued and the row is not marked; once marked, AutoAssign and
    // later probe results skip it.
    if (!m_server) return;
    m_server->QueueAnswer(m_rows.Answer(row, alwaysHostName));
    m_rows.SetAnswerQueued(row);
}

bool TlvDlgAssignIP::RunProbes(const std::vector<int>& rows, bool stopAtInUse, ProbesDone done) {
    // The rows' MAC, address and generation are copied on the GUI thread, so the job reads no
    // dialog state; both lambdas share the two vectors through shared_ptr.
    auto probes = std::make_shared<std::vector<Probed>>();
    for (int row : rows) probes->push_back({m_rows[row].record.mac, m_rows[row].ipAddress, m_generation, {}});
    auto results = std::make_shared<std::vector<Probed>>();
    auto probe = m_engine.probe;
    // RunDeviceJob refuses while another job runs or the dialog is closing; then nothing is probed
    // and done never runs.
    return RunDeviceJob(
        [probes, results, probe, stopAtInUse](const JobContext& context) {
            // A stop request ends the loop between probes; with stopAtInUse the first in-use
            // result is kept and ends it. An empty probe callable gives a default Result for each
            // row.
            for (const Probed& p : *probes) {
                if (context.StopRequested()) break;
                Probed r = p;
                r.result = probe ? probe(ParseIpv4Address(p.address)) : TlvAddressProbe::Result{};
                results->push_back(r);
                if (stopAtInUse && r.result.InUse()) break;
            }
            return 1;
        },
        [this, results, done = std::move(done)](int) {
            done(*results);
            if (m_autoPending) {
                m_autoPending = false;
                AutoAssign();
            }
        });
}

int TlvDlgAssignIP::RowOfProbe(const Probed& probed) const {
    // -1 when the server run changed, the unit's row is gone or its address changed since the
    // probe: the result then belongs to no current row.
    if (probed.generation != m_generation) return -1;
    const int row = m_rows.Find(probed.mac);
    return row >= 0 && m_rows[row].ipAddress == probed.address ? row : -1;
}

void TlvDlgAssignIP::OnAssign() {
    const int row = SelectedUnit();
    // Only a mapped unit can be assigned.
    if (row >= 0 && m_rows[row].record.state == kDhcpStateMapped) AssignTested({row});
}

void TlvDlgAssignIP::OnAssignAll() {
    std::vector<int> rows;
    for (int row = 0; row < m_rows.Size(); ++row)
        if (m_rows[row].record.state == kDhcpStateMapped) rows.push_back(row);
    if (!rows.empty()) AssignTested(rows);
}

void TlvDlgAssignIP::AssignTested(const std::vector<int>& rows) {
    // Row by row: the first address in use ends the command; the rows before it were answered.
    // An address another row of the window holds counts as in use before any probe goes out.
    std::vector<int> probed;
    std::string heldElsewhere;
    // Collects rows up to the first whose address another row holds: with rows {2, 5, 7} and row
    // 5's address held, only row 2 is probed, the warning names row 5's address, and row 7 is left
    // alone.
    for (const int row : rows) {
        if (m_rows.AddressHeldElsewhere(row)) {
            heldElsewhere = m_rows[row].ipAddress;
            break;
        }
        probed.push_back(row);
    }
    // The very first row's address was held elsewhere: warn at once, with no job.
    if (probed.empty()) {
        if (!heldElsewhere.empty()) Warn(Format(kInUseFormat, heldElsewhere));
        return;
    }
    RunProbes(probed, true, [this, heldElsewhere](const std::vector<Probed>& results) {
        // The first in-use address warns and ends the loop: later rows stay unanswered and the
        // held-elsewhere warning is not shown.
        for (const Probed& p : results) {
            const int row = RowOfProbe(p);
            // Another row may have taken the address while the probes ran.
            if (p.result.InUse() || (row >= 0 && m_rows.AddressHeldElsewhere(row))) {
                Warn(Format(kInUseFormat, p.address));
                return;
            }
            // A probe that could not be made counts as free; why it failed is shown.
            if (p.result.outcome == TlvAddressProbe::Outcome::Error) ShowStatus(p.result.reason);
            // Answered only if the row still exists and is still mapped, without forcing the host
            // name.
            if (row >= 0 && m_rows[row].record.state == kDhcpStateMapped) QueueAnswerFor(row, false);
        }
        // The rows before the held one were answered first; then this warns.
        if (!heldElsewhere.empty()) Warn(Format(kInUseFormat, heldElsewhere));
    });
}

void TlvDlgAssignIP::AutoAssign(const std::vector<int>& candidates) {
    // Runs unattended: in-use addresses are flagged red and shown in the status line, not warned
    // about in a message box.
    if (!m_server || m_closing) return;
    std::vector<int> rows;
    for (const int row : candidates) {
        const AssignIpUnitRow& r = m_rows[row];
        // Skips rows not mapped, already answered or already flagged in use; a flag stays until
        // the row's mapping changes.
        if (r.record.state != kDhcpStateMapped || r.answerQueued || r.addressInUse) continue;
        if (m_rows.AddressHeldElsewhere(row)) {
            m_rows.SetAddressInUse(row);
            FillUnitRow(row);
            ShowStatus(Format(kInUseFormat, r.ipAddress));
            continue;
        }
        rows.push_back(row);
    }
    if (rows.empty()) return;
    // One job at a time: the request is remembered and the end of the running probes reruns it
    // over all rows.
    if (IsJobRunning()) {
        m_autoPending = true;
        return;
    }
    // Probes every candidate without stopping; each in-use row is flagged, each free, still mapped
    // and unanswered row is answered with alwaysHostName set.
    RunProbes(rows, false, [this](const std::vector<Probed>& results) {
        for (const Probed& p : results) {
            const int at = RowOfProbe(p);
            if (at < 0 || m_rows[at].record.state != kDhcpStateMapped || m_rows[at].answerQueued) continue;
            if (p.result.InUse() || m_rows.AddressHeldElsewhere(at)) {
                m_rows.SetAddressInUse(at);
                FillUnitRow(at);
                ShowStatus(Format(kInUseFormat, p.address));
                continue;
            }
            QueueAnswerFor(at, true);
        }
    });
}

void TlvDlgAssignIP::OnAutoAssignClicked() {
    if (m_autoAssign->isChecked()) AutoAssign();
}

void TlvDlgAssignIP::OnSetStaticIp() {
    const int row = SelectedUnit();
    // Only a selected row that IsStorable accepts is sent, with kStoreTimeoutMs.
    if (row < 0 || !m_server || !AssignIpUnitRows::IsStorable(m_rows[row])) return;
    m_server->QueueStoreSettings(m_rows[row].record, kStoreTimeoutMs);
}

void TlvDlgAssignIP::OnSetAllStaticIps() {
    if (!m_server) return;
    // A unit whose address another unit holds would keep the conflict for good.
    for (int row = 0; row < m_rows.Size(); ++row)
        if (AssignIpUnitRows::IsStorable(m_rows[row]) && !m_rows.AddressHeldElsewhere(row))
            m_server->QueueStoreSettings(m_rows[row].record, kStoreTimeoutMs);
}

void TlvDlgAssignIP::OnTest() {
    const int row = SelectedUnit();
    if (row < 0) return;
    // One probe; a failed probe warns with its reason, otherwise a message tells whether the
    // address answered and by which method, or that nothing answered within probeTimeoutMs.
    // snprintf cuts text beyond 159 characters.
    RunProbes({row}, false, [this](const std::vector<Probed>& results) {
        if (results.empty()) return;
        const Probed& p = results.front();
        if (p.result.outcome == TlvAddressProbe::Outcome::Error) {
            Warn(p.result.reason);
            return;
        }
        char text[160];
        if (p.result.InUse())
            std::snprintf(text, sizeof text, "%s answered (%s).", p.address.c_str(),
                          TlvAddressProbe::MethodText(p.result.method));
        else
            std::snprintf(text, sizeof text, "%s did not answer within %d ms.", p.address.c_str(),
                          m_engine.probeTimeoutMs);
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Information, platform::Buttons::Ok);
    });
}

std::vector<std::string> TlvDlgAssignIP::DiscoveredMacs() const {
    // MACs of rows only discovered, offered as choices by the mapping editor.
    std::vector<std::string> macs;
    for (int row = 0; row < m_rows.Size(); ++row)
        if (m_rows[row].record.state == kDhcpStateDiscovered) macs.push_back(m_rows[row].record.mac.ToString());
    return macs;
}

void TlvDlgAssignIP::RunMappingDialog(bool add, int mappingRow, MacToIpMapping mapping) {
    // mapping is a copy the editor fills in; any answer but OK changes nothing.
    if (RunEditMacToIpMapping(App(), this, add, DiscoveredMacs(), mapping) != DialogRegistry::kOk) return;
    if (add) {
        // A new mapping goes at the end of both m_mappings and the list, keeping their indices
        // parallel.
        mappingRow = static_cast<int>(m_mappings.size());
        m_mappings.push_back(mapping);
        m_mappingsList->insertRow(mappingRow);
    } else {
        m_mappings[static_cast<std::size_t>(mappingRow)] = mapping;
    }
    FillMappingRow(mappingRow);
    // The rows get the new mappings and the label its mark, units are matched again, and addresses
    // given twice are warned about after every edit.
    MappingsChanged();
    MatchMappings();
    UpdateActions();
    WarnOfAddressesGivenTwice();
}

void TlvDlgAssignIP::WarnOfAddressesGivenTwice() {
    const std::vector<std::string> twice = AddressesGivenTwice(m_mappings);
    if (twice.empty()) return;
    std::string list;
    for (const std::string& address : twice) list += (list.empty() ? "" : ", ") + address;
    Warn("The mappings give " + list +
         " to more than one MAC address. No unit is given an address another unit holds: change the mappings so "
         "that each address goes to one unit.");
}

void TlvDlgAssignIP::OnAdd() {
    MacToIpMapping start;
    // Gateway and DNS start empty, whatever MacToIpMapping starts them with.
    start.gateway.clear();
    start.dns.clear();
    const int row = SelectedUnit();
    // A selected unit that is only discovered fills in its MAC and host name.
    if (row >= 0 && m_rows[row].record.state == kDhcpStateDiscovered) {
        start.mac = m_rows[row].record.mac.ToString();
        start.hostName = m_rows[row].hostName;
    }
    RunMappingDialog(true, -1, start);
}

void TlvDlgAssignIP::OnModify() {
    const int row = SelectedMapping();
    if (row >= 0) RunMappingDialog(false, row, m_mappings[static_cast<std::size_t>(row)]);
}

void TlvDlgAssignIP::OnDelete() {
    const int row = SelectedMapping();
    if (row < 0) return;
    m_mappings.erase(m_mappings.begin() + row);
    m_mappingsList->removeRow(row);
    // The selection stays at the same index or falls to the new last row: deleting index 3 of four
    // rows selects 2, deleting index 1 selects 1.
    const int last = static_cast<int>(m_mappings.size()) - 1;
    if (last >= 0) m_mappingsList->selectRow(row < last ? row : last);
    MappingsChanged();
    UpdateActions();
}

void TlvDlgAssignIP::MappingsChanged() {
    m_rows.SetMappings(m_mappings);
    m_modified = true;
    UpdateLabel();
}

// True only when the file was written; OnLoadList and done() stop on false, that is on a cancel, a
// declined overwrite or a failed write.
bool TlvDlgAssignIP::OnSaveList() {
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return false;
    QString chosen = dialogs->GetSaveFileName(this, QStringLiteral("Save As"), QString::fromLocal8Bit(m_mapPath.c_str()),
                                              QtFileFilter(kMapFilter), false);
    if (chosen.isEmpty()) return false;
    // ".map" is added only when the name has no extension: "units" becomes "units.map",
    // "units.txt" stays.
    if (std::filesystem::path(chosen.toLocal8Bit().toStdString()).extension().empty()) chosen += QStringLiteral(".map");
    const std::string path = chosen.toLocal8Bit().toStdString();
    // The one question, about the file written (the name chosen may have got ".map").
    std::error_code taken;
    if (std::filesystem::exists(path, taken) &&
        App().Ui().Message("The file " + path + " already exists. Do you want to overwrite it?", DialogServices::kCaption,
                           platform::MessageIcon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    std::string reason;
    if (!TlvMacToIpMapFile::Save(path, m_mappings, reason)) {
        // The reason Save gives is not shown; the fixed text is.
        Warn(kCannotCreateText);
        return false;
    }
    // The saved path becomes the current file, written to the settings when the dialog closes.
    m_mapPath = path;
    m_modified = false;
    UpdateLabel();
    UpdateActions();
    return true;
}

void TlvDlgAssignIP::OnLoadList() {
    // Answering No loads without saving; after Yes the save must succeed, or loading stops.
    if (m_modified && Ask("The list of mappings has been modified. Do you want to save before loading a new file?") &&
        !OnSaveList())
        return;
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return;
    // The open dialog starts in the current map file's folder.
    const std::string folder = std::filesystem::path(m_mapPath).parent_path().string();
    const QString chosen = dialogs->GetOpenFileName(this, QStringLiteral("Load MAC To IP Address Mappings File"),
                                                    QString::fromLocal8Bit(folder.c_str()), QtFileFilter(kMapFilter));
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toLocal8Bit().toStdString();
    std::error_code ec;
    // A name that does not exist may be created as an empty map file, which is then loaded.
    if (!std::filesystem::exists(path, ec)) {
        if (!Ask(Format("%s does not exist. Would you like create this file?", path))) return;
        std::string reason;
        if (!TlvMacToIpMapFile::Save(path, {}, reason)) {
            Warn(kCannotCreateText);
            return;
        }
    }
    LoadMappingFile(path);
}

bool TlvDlgAssignIP::LoadMappingFile(const std::string& path) {
    MacToIpMapText file;
    // On a failed read the current mappings, path and modified mark stay as they are.
    if (!TlvMacToIpMapFile::Load(path, file)) return false;
    m_mappings = std::move(file.mappings);
    m_mappingsList->setRowCount(static_cast<int>(m_mappings.size()));
    for (int row = 0; row < static_cast<int>(m_mappings.size()); ++row) FillMappingRow(row);
    m_mapPath = path;
    m_modified = false;
    UpdateLabel();
    MatchMappings();
    UpdateActions();
    WarnOfAddressesGivenTwice();
    return true;
}

void TlvDlgAssignIP::UpdateLabel() {
    // While modified the label reads e.g. "MAC To IP Address Mappings - (units.map) *".
    const std::string name = TlvFileName(m_mapPath).GetFileName(true).str();
    m_label->setText(QString::fromLatin1(kLabelText) + QStringLiteral("- (") + FromBytes(name) + QLatin1Char(')') +
                     (m_modified ? QStringLiteral(" *") : QString()));
}

void TlvDlgAssignIP::OnUnitDoubleClick(int row) {
    if (row < 0 || row >= m_rows.Size()) return;
    const AssignIpUnitRow& r = m_rows[row];
    // Discovered starts a mapping for the unit; Mapped edits the first mapping whose MAC equals
    // the row's, ignoring case; an assigned unit opens the inspect window at its address, modeless
    // under the main window. Other states do nothing.
    switch (r.record.state) {
        case kDhcpStateDiscovered:
            m_units->selectRow(row);
            OnAdd();
            break;
        case kDhcpStateMapped: {
            const QString mac = FromBytes(r.record.mac.ToString());
            for (int m = 0; m < static_cast<int>(m_mappings.size()); ++m) {
                if (FromBytes(m_mappings[static_cast<std::size_t>(m)].mac).compare(mac, Qt::CaseInsensitive) != 0)
                    continue;
                m_mappingsList->selectRow(m);
                m_mappingsList->setFocus();
                OnModify();
                break;
            }
            break;
        }
        case kDhcpStateIpAssigned:
        case kDhcpStateAssigned: {
            m_lastInspect = App().Dialogs().OpenModeless(
                tool_dialogs::kInspectWindow, {r.ipAddress, true, kInspectPort, kInspectTimeoutMs}, App().GetMainWindow());
            break;
        }
        default: break;
    }
}

void TlvDlgAssignIP::OnUnitRightDoubleClick(int row) {
    if (row < 0 || row >= m_rows.Size()) return;
    const int state = m_rows[row].record.state;
    // Only an assigned unit opens the maintenance dialog, modal, with its address.
    if (state != kDhcpStateIpAssigned && state != kDhcpStateAssigned) return;
    App().Dialogs().RunModal(tool_dialogs::kMaintenanceDialog, {{m_rows[row].ipAddress}}, this);
}

bool TlvDlgAssignIP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int y = mouse->position().toPoint().y();
        if (watched == m_units->viewport()) {
            const int row = m_units->rowAt(y);
            if (mouse->button() == Qt::LeftButton) OnUnitDoubleClick(row);
            if (mouse->button() == Qt::RightButton) OnUnitRightDoubleClick(row);
            // Double-clicks on the units list are always consumed, also on blank space, where row
            // is -1 and nothing happens.
            return true;
        }
        if (watched == m_mappingsList->viewport() && mouse->button() == Qt::LeftButton) {
            if (m_mappingsList->rowAt(y) >= 0) OnModify();
            return true;
        }
    }
    if (watched == m_mappingsList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDelete();
        return true;
    }
    return TlvDeviceToolDialog::eventFilter(watched, event);
}

void TlvDlgAssignIP::UpdateActions() {
    const bool busy = IsBusy();
    const int row = SelectedUnit();
    const int state = row >= 0 ? m_rows[row].record.state : kDhcpStateNotDetermined;
    m_assign->setEnabled(!busy && state == kDhcpStateMapped);
    m_setStatic->setEnabled(!busy && row >= 0 && AssignIpUnitRows::IsStorable(m_rows[row]));
    m_test->setEnabled(!busy && (state == kDhcpStateIpAssigned || state == kDhcpStateAssigned ||
                                 state == kDhcpStateTimedOut));
    // Assign All and Set All Static IPs need two or more rows, since one row uses the single
    // buttons; the mapping buttons below do not depend on busy.
    m_assignAll->setEnabled(!busy && m_rows.CountInState(kDhcpStateMapped) >= 2);
    m_setAllStatic->setEnabled(!busy && m_rows.CountStorable() >= 2);
    const bool mappingSelected = SelectedMapping() >= 0;
    m_modify->setEnabled(mappingSelected);
    m_delete->setEnabled(mappingSelected);
    m_saveList->setEnabled(m_modified);
}

void TlvDlgAssignIP::ShowStatus(const std::string& text) { m_status->setText(FromBytes(text)); }

void TlvDlgAssignIP::Warn(const std::string& text) {
    App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

bool TlvDlgAssignIP::Ask(const std::string& text) {
    return App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Question,
                              platform::Buttons::YesNo) == platform::Answer::Yes;
}

int TlvDlgAssignIP::SelectedUnit() const {
    const int row = m_units->GetSelectedRow();
    // A selected list row without a record counts as no selection.
    return row < m_rows.Size() ? row : -1;
}

int TlvDlgAssignIP::SelectedMapping() const {
    const int row = m_mappingsList->GetSelectedRow();
    return row < static_cast<int>(m_mappings.size()) ? row : -1;
}

void TlvDlgAssignIP::done(int result) {
    // Asks only on the first pass: once m_closing is set, a failed opening and the base's deferred
    // done() after a running job, which calls this override again, go straight on.
    if (!m_closing) {
        // Answering No here, or cancelling the save below, keeps the dialog open.
        if (m_rows.CountInState(kDhcpStateMapped) > 0 &&
            !Ask("There are Units that have been Mapped but not Assigned. Are you sure you want to exit?"))
            return;
        if (m_modified && Ask("The list of mappings has been modified. Do you want to save before closing?") &&
            !OnSaveList())
            return;
        m_closing = true;
    }
    // The map path is remembered only after a completed opening.
    if (m_initialised) App().GetSettings().WriteText(kSettingsGroup, kMapFileKey, m_mapPath);
    // The server stops before the base either closes or waits for the running job to end.
    StopServer();
    TlvDeviceToolDialog::done(result);
}
