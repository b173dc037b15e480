/*
 * Builds and runs a feature page that is either a modal configuration dialog on the store or a
 * pane of the Inspect window, decided by IsPane(). The constructor lays out an
 * Address/Description/Value list with Refresh and Apply beside it, and adds Used, OK and Cancel in
 * configuration mode. BuildRows fills the rows from the shared row table and the working object,
 * ShowValues writes their values, and GatherValues parses the edited cells into a clone of the
 * working object. Pane reads and writes run as host device jobs on a copy, and OnReadDone or
 * OnWriteDone makes that copy the working object on success. Indexed pages add a number combo; a
 * change of number gathers or confirms pending edits, swaps per-number working objects, then reads
 * or reshows. Typed secret rows are kept in m_secrets and wiped on every rebuild, show, switch and
 * close.
 */
#include "inspect/pages/TlvFeaturePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/DialogServices.h"
#include "app/DeviceJobRunner.h"
#include "inspect/DeviceOperationStarter.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvHorizontalListControl.h"
#include "framework/util/CompletionText.h"
#include "platform/HostResolver.h"
#include "platform/SecretMemory.h"

TlvFeaturePage::TlvFeaturePage(DialogServices& app, const DialogDefinition& spec, DialogMode mode, QWidget* parent,
                               TlvInspectHost* host, int unitId, const FeaturePageIds& ids, ConfigurationLayout layout)
    : TlvSelkinDialog(app, spec, mode, parent), m_host(host), m_unitId(unitId), m_ids(ids),
      m_table(std::make_shared<feature::FeatureRowTable>()) {
    // A configuration page with its own form gets no list and no buttons, so m_list stays null and
    // HasOwnForm() is true; a pane always builds the list.
    if (!IsPane() && layout == ConfigurationLayout::OwnForm) return;
    m_list = WithId(new TlvHorizontalListControl(this), ids.list);
    m_list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 100);
    m_list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 240);
    m_list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 100);
    m_list->horizontalHeader()->setStretchLastSection(true);

    // The layouts are kept in members so that ReplaceList, SetNumberCombo and derived pages can
    // insert into them later.
    auto* top = new QHBoxLayout;
    m_top = top;
    top->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_buttons = buttons;
    // Both modes create the two buttons under their template ids; only the captions differ, and
    // configuration mode hides them below.
    m_refresh = WithId(new QPushButton(IsPane() ? QStringLiteral("&Refresh") : QStringLiteral("Read"), this), ids.refresh);
    m_apply = WithId(new QPushButton(IsPane() ? QStringLiteral("&Apply") : QStringLiteral("Write"), this), ids.apply);
    // Not auto-default, so a focused Refresh or Apply does not become the button that Enter
    // presses.
    m_refresh->setAutoDefault(false);
    m_apply->setAutoDefault(false);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    top->addLayout(buttons);

    auto* main = new QVBoxLayout(this);
    m_main = main;
    main->addLayout(top, 1);
    m_extra = new QVBoxLayout;
    main->addLayout(m_extra);

    if (IsPane()) {
        connect(m_refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
        connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    } else {
        // The configuration template keeps Read and Write hidden and disabled.
        m_refresh->hide();
        m_refresh->setEnabled(false);
        m_apply->hide();
        m_apply->setEnabled(false);
        auto* bottom = new QHBoxLayout;
        m_buttonRow = bottom;
        m_used = WithId(new QCheckBox(QStringLiteral("Used"), this), ids.used);
        bottom->addWidget(m_used);
        bottom->addStretch(1);
        m_ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOkId);
        m_cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancelId);
        // OK is the default button, so Enter accepts the configuration.
        m_ok->setDefault(true);
        bottom->addWidget(m_ok);
        bottom->addWidget(m_cancel);
        main->addLayout(bottom);
        // accept and reject are this class's overrides, so OK gathers and stores, and Cancel wipes
        // the secrets first.
        connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    // A notifying row's edit goes into the working object at once through OnRowNotified; other
    // edits only set the list's edit mark and wait for a gather.
    connect(m_list, &TlvHorizontalListControl::valueEdited, this, [this](int row, const QString&) { OnRowNotified(row); });
    // Secret text is not kept in the list: it is converted to bytes here and kept per row, with
    // that row's previous bytes wiped first.
    connect(m_list, &TlvHorizontalListControl::secretEdited, this, [this](int row, const QString& text) {
        std::string bytes;
        // Text that cannot be converted is kept as the one-byte 0x01 marker, which EditedCells
        // reports as refused instead of passing it on.
        if (!TryToBytes(text, bytes)) bytes = std::string(1, '\x01');  // refused when gathered
        platform::WipeSecret(m_secrets[row]);
        m_secrets[row] = std::move(bytes);
    });
}

// Typed secrets are overwritten before the map's memory is released.
TlvFeaturePage::~TlvFeaturePage() { WipeSecrets(); }

// The table is held through a shared pointer to const, so write and name jobs can capture it by
// value and keep it alive while they run, even if the page sets a new table.
void TlvFeaturePage::SetTable(feature::FeatureRowTable table) {
    m_table = std::make_shared<const feature::FeatureRowTable>(std::move(table));
}

// Needs the list, so this is only for pages without their own form.
void TlvFeaturePage::SetColumnWidths(int address, int description, int value) {
    m_list->setColumnWidth(0, address);
    m_list->setColumnWidth(1, description);
    m_list->setColumnWidth(2, value);
}

// The widget goes to index 0 of the top row with stretch 1, ahead of the hidden list, so it fills
// the space the list had.
void TlvFeaturePage::ReplaceList(QWidget* widget) {
    m_list->hide();
    m_top->insertWidget(0, widget, 1);
}

void TlvFeaturePage::SetListName(const char* name) { AddPersistentList(m_ids.list, name, kPlainList); }

// Both captions pass through feature::TrimmedCaption before they are compared; the first match
// wins.
int TlvFeaturePage::RowOf(const std::string& caption) const {
    const std::string wanted = feature::TrimmedCaption(caption);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (feature::TrimmedCaption(m_rows[r].caption) == wanted) return static_cast<int>(r);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Rows

void TlvFeaturePage::OnInitDialog() {
    // A page with its own form initialises itself; nothing here touches the list.
    if (HasOwnForm()) return;
    if (!IsPane()) {
        // Configuration mode loads the stored object for this unit, and whether it was found sets
        // Used; rows and values are then shown at once, since there is no device to read.
        const bool found = m_work->Load(App().Store(), m_unitId);
        m_used->setChecked(found);
        BuildRows();
        ShowValues();
        return;
    }
    // A pane whose rows depend on the answers shows an empty list until its first read.
    if (!m_rowsDependOnAnswers) BuildRows();
}

std::vector<std::string> TlvFeaturePage::RowAddressFaults() {
    if (!m_table || !m_work) return {};
    return m_table->AddressFaults(m_work->Area(), m_state);
}

void TlvFeaturePage::BuildRows() {
    // Secrets are keyed by shown row index, so the old typed text is wiped before the rows are
    // replaced and the indices change meaning.
    WipeSecrets();
    // The table picks the shown rows from the area and the page state; the third argument is true
    // in configuration mode.
    m_rows = m_table->BuildRows(m_work->Area(), m_state, !IsPane());
    m_list->DeleteAllItems();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const feature::ShownRow& row = m_rows[r];
        const int i = m_list->InsertItem(static_cast<int>(r), FromBytes(row.address));
        m_list->FillItemText(i, 1, FromBytes(row.caption));
        // The Value column starts empty here; ShowValues fills it.
        m_list->FillItemText(i, 2, QString());
        m_list->SetRowEditKind(i, static_cast<int>(row.kind), row.parameter);
        if (!row.choices.empty()) {
            QStringList choices;
            for (const std::string& c : row.choices) choices << FromBytes(c);
            m_list->SetRowData(i, &choices);
        }
        if (row.notify) m_list->SetRowNotify(i);
        if (row.secret) m_list->SetRowSecret(i);
        // Column 2 is the Value column.
        if (row.copiedAsMask) m_list->SetCopiedAsMask(i, 2);
    }
    FitTextColumns();
}

void TlvFeaturePage::FitTextColumns() {
    // The address and the captions are never clipped; the value column takes the rest.
    const QFontMetrics metrics(m_list->font());
    // The address column is sized to a sample of the widest address text plus 16 pixels of
    // padding; the caption column is sized to the widest caption plus the same padding.
    constexpr int kPadding = 16;
    const int address = metrics.horizontalAdvance(QStringLiteral("0xFFFF FFFF FFFF")) + kPadding;
    int caption = 0;
    for (const feature::ShownRow& row : m_rows)
        caption = std::max(caption, metrics.horizontalAdvance(FromBytes(row.caption)) + kPadding);
    // Widths only grow, so a wider width that was already set is kept.
    if (m_list->columnWidth(0) < address) m_list->setColumnWidth(0, address);
    if (m_list->columnWidth(1) < caption) m_list->setColumnWidth(1, caption);
}

void TlvFeaturePage::SetNumberCombo(int comboId, const char* label) {
    // A second call leaves the existing label and combo in place, so SetModuleCombo can call this
    // safely after a page already did.
    if (m_number) return;
    auto* row = new QHBoxLayout;
    m_numberLabel = new QLabel(QString::fromLatin1(label), this);
    m_number = WithId(new QComboBox(this), comboId);
    m_number->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_number->setMinimumContentsLength(6);
    row->addWidget(m_numberLabel);
    row->addWidget(m_number);
    row->addStretch(1);
    // Inserted at index 0 of the main layout, so the row sits above the list.
    m_main->insertLayout(0, row);
    m_numberLabel->setBuddy(m_number);
    // A page with no current number starts on 0, which matches the combo's first entry.
    if (m_state.index < 0) m_state.index = 0;
    connect(m_number, &QComboBox::currentIndexChanged, this, [this](int) { OnSelchangeNumber(); });
}

void TlvFeaturePage::SetModuleCombo(int comboId, const char* label, int positions) {
    SetNumberCombo(comboId, label);
    m_modulePositions = positions;
    // The window keeps selections up to 31; a module page opens position 0 for one past its last.
    const int selected = m_host ? m_host->GetSelectedModule() : 0;
    // The host's selection is used only when it lies within 0..positions-1; with 16 positions, a
    // selection of 20 opens position 0.
    m_state.index = m_state.module = selected >= 0 && selected < positions ? selected : 0;
    // Module pages always gather the edits into the position being left before switching.
    SetGatherOnSwitch(true);
    // Signals are blocked while the combo is filled, so addItem and setCurrentIndex do not run
    // OnSelchangeNumber and start a read.
    const QSignalBlocker block(m_number);
    for (int n = 0; n < positions; ++n) m_number->addItem(QString::number(n), n);
    m_number->setCurrentIndex(m_number->findData(m_state.index));
}

FeatureWork* TlvFeaturePage::InstanceWork(int number) {
    // The number on show lives in m_work, not in m_instances, because OnSelchangeNumber takes it
    // out of the map.
    if (number == m_state.index) return m_work.get();
    const auto found = m_instances.find(number);
    return found == m_instances.end() ? nullptr : found->second.get();
}

void TlvFeaturePage::FillNumbers() {
    // A pane lists the numbers only once a read told it what the device has.
    if (!m_number || !IsPane()) return;
    const QSignalBlocker block(m_number);
    if (m_modulePositions > 0) {
        // The positions are listed from the start.
        m_number->setCurrentIndex(m_number->findData(m_state.index));
        return;
    }
    const NumberList numbers = Numbers();
    // The signals stay blocked, so clear() and the refill do not report index changes.
    m_number->clear();
    for (int n = 0; n < numbers.count; ++n) {
        // inUse may be shorter than count; the numbers beyond it count as not in use.
        const bool used = static_cast<std::size_t>(n) < numbers.inUse.size() && numbers.inUse[static_cast<std::size_t>(n)];
        // The item data is the number itself, and the text is shifted by firstLabel: with
        // firstLabel 1 and number 0 in use, the entry reads "1 *" and has data 0.
        m_number->addItem(QString::number(n + numbers.firstLabel) + (used ? QStringLiteral(" *") : QString()), n);
    }
    // findData gives -1 when m_state.index is not listed, which leaves no entry selected.
    m_number->setCurrentIndex(m_number->findData(m_state.index));
}

void TlvFeaturePage::OnSelchangeNumber() {
    if (!m_number || m_number->currentIndex() < 0) return;
    // The entry's number ("5 *" is 5).
    const int number = m_number->currentData().toInt();
    // Puts the combo back on the number still on show without running this handler again.
    const auto back = [this] {
        const QSignalBlocker block(m_number);
        m_number->setCurrentIndex(m_number->findData(m_state.index));
    };
    // While a device job runs, the choice is undone at once.
    if (m_host && m_host->IsDeviceJobRunning()) {
        back();
        return;
    }
    // A pane reads the number chosen, so edits of the number left would go without a word.
    if (IsPane() && !m_gatherOnSwitch && number != m_state.index && HasPendingEdits() &&
        !App().Ui().AskYesNo(SwitchQuestion())) {
        back();
        return;
    }
    if (m_gatherOnSwitch) {
        // The edits stay with the number they were made on; a refused text keeps it on show.
        std::unique_ptr<FeatureWork> gathered;
        feature::GatherOutcome outcome;
        // A refused text leaves the combo and the working object on the old number and shows the
        // refusal.
        if (!GatherValues(gathered, outcome)) {
            ShowRefusal(outcome);
            back();
            return;
        }
        TakeGathered(*gathered);
    }
    // Edit marks, the notify flag and typed secrets belong to the number being left, so they are
    // cleared before the new number's values appear.
    m_list->ResetEditMarks();
    m_gatheredByNotify = false;
    WipeSecrets();
    // The current object is parked under its own number, and the chosen one is taken out of the
    // map (made on first use), so m_instances never holds the number on show.
    if (m_makeInstance && number != m_state.index) {
        m_instances[m_state.index] = m_work;
        std::shared_ptr<FeatureWork>& next = m_instances[number];
        if (!next) next = m_makeInstance(number);
        m_work = next;
        m_instances.erase(number);
    }
    m_state.index = number;
    if (m_modulePositions > 0) {
        m_state.module = number;
        // Other module panes open on it.
        if (m_host) m_host->SetSelectedModule(number);
    }
    // The hook runs with the new number's working object in place and before any read.
    OnNumberChosen(number);
    // A pane reads the new number from the device; configuration mode only shows the stored
    // values, rebuilding first when the rows depend on them.
    if (IsPane()) {
        ReadFromDevice();
    } else {
        if (m_rowsDependOnAnswers) BuildRows();
        ShowValues();
    }
}

std::string TlvFeaturePage::SwitchQuestion() const {
    // The number being left is named by its combo text without the in-use marker, so the entry "3
    // *" gives "3".
    QString shown = m_number->itemText(m_number->findData(m_state.index));
    shown.remove(QStringLiteral(" *"));
    return "The changes made to " + m_flow.areaName + " " + shown.toStdString() +
           " have not been applied and will be lost.\n\nAre you sure you want to continue?";
}

void TlvFeaturePage::ShowValues() {
    // The combo is refilled first, so its in-use marks follow the values just read.
    FillNumbers();
    // Shown values replace any typed secrets, so those are dropped.
    WipeSecrets();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const feature::ShownRow& row = m_rows[r];
        // Rows with no value field keep the text they were built with.
        if (!row.value) continue;
        m_list->FillItemText(static_cast<int>(r), 0, FromBytes(row.address));
        m_list->FillItemText(static_cast<int>(r), 2, FromBytes(m_table->ShowValue(row, m_work->Area())));
    }
    m_gatheredByNotify = false;
    // Pages update their own controls after the list holds the new values.
    OnValuesShown();
}

// Collects a (row, bytes) pair for each row typed since the last show: secret rows come from
// m_secrets, other rows from the list's edit marks and Value text. A text that cannot be converted
// is skipped, and the first such caption is reported when notLatin1Caption is given.
std::vector<feature::CellEdit> TlvFeaturePage::EditedCells(std::string* notLatin1Caption) const {
    std::vector<feature::CellEdit> edits;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int row = static_cast<int>(r);
        std::string bytes;
        if (m_rows[r].secret) {
            const auto typed = m_secrets.find(row);
            if (typed == m_secrets.end()) continue;
            bytes = typed->second;
            if (bytes == std::string(1, '\x01')) {
                // Only the first refused caption is kept, because the refusal names a single row.
                if (notLatin1Caption && notLatin1Caption->empty()) *notLatin1Caption = m_rows[r].caption;
                continue;
            }
        } else {
            if (!m_list->IsRowEdited(row)) continue;
            if (!TryToBytes(m_list->GetItemText(row, 2), bytes)) {
                if (notLatin1Caption && notLatin1Caption->empty()) *notLatin1Caption = m_rows[r].caption;
                continue;
            }
        }
        edits.push_back({r, std::move(bytes)});
    }
    return edits;
}

bool TlvFeaturePage::GatherValues(std::unique_ptr<FeatureWork>& gathered, feature::GatherOutcome& outcome) {
    // Gathering always starts from a clone, so unedited rows keep their current values and a
    // refusal leaves m_work untouched.
    gathered = m_work->Clone();
    // What the read got stays marked, so a write can leave the rest alone; a typed row is marked
    // by the gathering.
    gathered->Area().TakeAnswered(m_work->Area());
    std::string notLatin1;
    const auto edits = EditedCells(&notLatin1);
    // A text that could not be converted refuses the whole gather before the table parses
    // anything.
    if (!notLatin1.empty()) {
        outcome = {};
        outcome.ok = false;
        outcome.caption = feature::TrimmedCaption(notLatin1);
        outcome.reason = feature::kNotLatin1;
        return false;
    }
    // The table parses the edits into the clone's area and reports the first bad text; it also
    // collects the names that are looked up later.
    outcome = m_table->GatherValues(m_rows, edits, gathered->Area());
    if (!outcome.ok) return false;
    // The modified mark is set only when a value actually changed, so retyping the same value
    // marks nothing.
    if (!gathered->SameValues(*m_work)) gathered->SetModified();
    return true;
}

bool TlvFeaturePage::HasPendingEdits() const {
    // A page with its own form has no list, so the base has nothing to report.
    if (HasOwnForm()) return false;
    // A notified edit already sits in the working object without an edit mark, and a typed secret
    // shows no text, so each of them counts as pending through its own state.
    if (m_gatheredByNotify || !m_secrets.empty()) return true;
    for (int r = 0; r < m_list->rowCount(); ++r)
        if (m_list->IsRowEdited(r)) return true;
    return false;
}

void TlvFeaturePage::EnableControls(bool success, bool clearOnFailure) {
    // On failure the controls stay enabled unless clearing is asked for: (false, false) keeps the
    // shown values, while (false, true) disables the controls and empties the values.
    const bool enable = success || !clearOnFailure;
    m_list->setEnabled(enable);
    // Apply is enabled only in a pane; the configuration Write button stays disabled.
    m_apply->setEnabled(enable && IsPane());
    if (!enable) {
        m_list->ClearColumn(2);
        WipeSecrets();
    }
    OnControlsEnabled(enable);
}

void TlvFeaturePage::OnRowNotified(int row) {
    // Rows that depend on an edited value: the value goes into the working object at once.
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    // A refused text is ignored here; the row keeps its edit mark and is refused again at Apply or
    // OK.
    if (!GatherValues(gathered, outcome)) return;
    TakeGathered(*gathered);
    OnNotifiedValue(row);
    // By default every row is rebuilt, since the edited value may change which rows are shown.
    if (!m_notifyShowsRowOnly) {
        BuildRows();
        ShowValues();
    } else if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size() && m_rows[static_cast<std::size_t>(row)].value) {
        // Filled, so the row no longer counts as edited: its value is in the working object.
        const feature::ShownRow& shown = m_rows[static_cast<std::size_t>(row)];
        m_list->FillItemText(row, 2, FromBytes(m_table->ShowValue(shown, m_work->Area())));
    }
    // Set after ShowValues, which clears the flag, so HasPendingEdits still sees the notified
    // edit.
    m_gatheredByNotify = true;
    OnNotifiedEdit();
}

void TlvFeaturePage::TakeGathered(const FeatureWork& gathered) {
    // Values go in first, then the answered marks, so rows the gathering marked as typed count as
    // answered for a later write.
    m_work->AssignValues(gathered);
    // Area() has no const form; TakeAnswered only reads the other area.
    m_work->Area().TakeAnswered(const_cast<FeatureWork&>(gathered).Area());
}

void TlvFeaturePage::WipeSecrets() {
    for (auto& [row, text] : m_secrets) platform::WipeSecret(text);
    m_secrets.clear();
}

// ---------------------------------------------------------------------------------------------
// Device jobs

feature::FeatureDevice feature::CaptureFeatureDevice(TlvInspectHost& host, platform::Clock* clock) {
    // The device target part of the result is filled from the host through its base class.
    FeatureDevice device;
    static_cast<DeviceTarget&>(device) = CaptureDeviceTarget(host);
    device.clock = clock ? clock : &platform::RealClock();
    device.completionText = [](std::string_view text) { return FormatCompletionText(text); };
    // Captured now, so the job knows whether the warning was already shown for this connection.
    device.showRefusalWarning = !host.RefusalWarningShown(device.connection);
    return device;
}

platform::HostResolver& TlvFeaturePage::Resolver() const {
    return m_resolver ? *m_resolver : platform::SystemResolver();
}

bool feature::StartFlowJob(TlvInspectHost& host, QObject* pane, platform::Clock* clock,
                           std::function<FeatureFlowResult(const FeatureDevice&)> flow,
                           std::function<void(const FeatureFlowResult&)> done) {
    const FeatureDevice device = CaptureFeatureDevice(host, clock);
    // The flow runs on the host's worker with a device captured on the GUI thread; the stop check
    // is not consulted.
    return StartDeviceOperation<FeatureFlowResult>(
        host, pane, [device, flow = std::move(flow)](const StopCheck&) { return flow(device); },
        [&host, done = std::move(done), connection = device.connection](const FeatureFlowResult& result) {
            // The result is noted before done runs, so the page's handler already finds the
            // warning recorded.
            if (result.code == kMemMapZantisDevice) host.SetRefusalWarningShown(connection);
            done(result);
        });
}

feature::FeatureDevice TlvFeaturePage::CaptureDevice() const { return feature::CaptureFeatureDevice(*m_host, m_clock); }

void TlvFeaturePage::NoteResult(int code, const TlvInspectHost::Connection& connection) {
    if (code == kMemMapZantisDevice && m_host) m_host->SetRefusalWarningShown(connection);
}

void TlvFeaturePage::Box(const std::string& text, platform::MessageIcon icon) {
    App().Ui().Message(text, "Talvane", icon, platform::Buttons::Ok);
}

void TlvFeaturePage::ShowRefusal(const feature::GatherOutcome& outcome) {
    if (IsPane()) {
        if (m_host)
            m_host->SetStatusText(QString::fromLatin1(feature::DataRefusalText(outcome.caption, outcome.reason).c_str()));
        return;
    }
    Box("Error with data in \"" + outcome.caption + "\": " + outcome.reason + ".", platform::MessageIcon::Warning);
}

void TlvFeaturePage::ReadFromDevice() {
    // Ignored in configuration mode, without a host, or while another device job runs.
    if (!IsPane() || !m_host || m_host->IsDeviceJobRunning()) return;
    StartRead();
}

void TlvFeaturePage::StartRead() {
    m_host->SetStatusText(QString::fromLatin1(m_flow.attemptingText.c_str()));
    // The job reads into a clone, so the working object and its edits stay untouched until
    // OnReadDone runs on the GUI thread.
    std::shared_ptr<FeatureWork> copy = m_work->Clone();
    feature::StartFlowJob(
        *m_host, this, m_clock,
        [copy, setup = m_flow](const feature::FeatureDevice& device) {
            return feature::ReadFeatureArea(device, copy->Area(), setup);
        },
        [this, copy](const feature::FeatureFlowResult& result) { OnReadDone(copy, result); });
}

void TlvFeaturePage::OnReadDone(std::shared_ptr<FeatureWork> copy, const feature::FeatureFlowResult& result) {
    if (result.succeeded) {
        // The object read becomes the working object, its answered marks with it; it holds what
        // the device has, so the modified mark a copy carries over from earlier edits goes.
        m_work = std::move(copy);
        m_work->ClearModified();
        // Order matters: the hooks see the new object, rows are rebuilt if they depend on answers
        // or were never built, controls are enabled, then values are shown and the combo is
        // refilled.
        OnWorkReplaced();
        OnReadResult(result);
        if (m_rowsDependOnAnswers || m_rows.empty()) BuildRows();
        EnableControls(true, true);
        ShowValues();
    } else {
        OnReadResult(result);
        // A failed read disables the list, empties the Value column and wipes the secrets.
        EnableControls(false, true);
    }
    // The flow's status replaces the attempting text set in StartRead.
    m_host->SetStatusText(QString::fromLatin1(result.status.c_str()));
    OnReadFinished(result.succeeded);
}

bool TlvFeaturePage::GatherForWrite(std::unique_ptr<FeatureWork>& gathered, feature::GatherOutcome& outcome) {
    m_host->SetStatusText(QString::fromLatin1(feature::kAttemptingWrite));
    if (GatherValues(gathered, outcome)) {
        gathered->Area().SetWritesAnsweredOnly(true);
        // The rows the last read did not answer, kept for the status line after the write.
        m_notRead = m_table->NotAnswered(gathered->Area());
        return true;
    }
    m_host->SetStatusText(QString::fromLatin1(feature::DataRefusalText(outcome.caption, outcome.reason).c_str()));
    return false;
}

std::string TlvFeaturePage::WithNotReadNote(std::string status) const {
    if (m_notRead.empty()) return status;
    status += "; not read, so not written: ";
    // For example, m_notRead {"A", "B"} turns "Written" into "Written; not read, so not written:
    // A, B".
    for (std::size_t i = 0; i < m_notRead.size(); ++i) status += (i ? ", " : "") + m_notRead[i];
    return status;
}

void TlvFeaturePage::OnApply() {
    if (!IsPane() || !m_host || m_host->IsDeviceJobRunning()) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    if (!GatherForWrite(gathered, outcome)) return;
    std::string refusal;
    // When a page check refuses, a box and the status line show it; nothing is sent and the edits
    // stay.
    if (!CheckBeforeWrite(gathered->Area(), refusal)) {
        Box(refusal, platform::MessageIcon::Warning);
        m_host->SetStatusText(QString::fromLatin1((feature::kWriteErrorPrefix + refusal).c_str()));
        return;
    }
    // The gathered object becomes shared, so the job and the done handler hold the same copy.
    std::shared_ptr<FeatureWork> copy = std::move(gathered);
    // The resolver is chosen on the GUI thread; the job uses it on the worker.
    platform::HostResolver* resolver = &Resolver();
    feature::StartFlowJob(
        *m_host, this, m_clock,
        [copy, setup = m_flow, table = m_table, names = outcome.names, resolver](const feature::FeatureDevice& device) {
            // Names typed in address rows resolve before anything is sent; one that does not
            // refuses the write.
            if (const auto refused = table->ResolveNames(names, copy->Area(), *resolver)) {
                feature::FeatureFlowResult result;
                // A failed look-up ends the flow as a wrong write response; because clearOnFailure
                // is false, the controls stay enabled and the edits stay on show.
                result.code = kMemMapWrongWriteResponse;
                result.enableSuccess = false;
                result.clearOnFailure = false;
                result.status = feature::DataRefusalText(refused->caption, refused->reason);
                return result;
            }
            return feature::WriteFeatureArea(device, copy->Area(), setup);
        },
        [this, copy](const feature::FeatureFlowResult& result) { OnWriteDone(copy, result); });
}

void TlvFeaturePage::OnWriteDone(std::shared_ptr<FeatureWork> copy, const feature::FeatureFlowResult& result) {
    if (result.succeeded) {
        // On success, the written copy becomes the working object.
        m_work = std::move(copy);
        OnWorkReplaced();
        // Rows that depend on answers are rebuilt only when the page has not turned that off.
        if (m_rowsDependOnAnswers && m_rowsRebuiltByWrite) BuildRows();
        EnableControls(true, false);
        ShowValues();
    } else {
        EnableControls(result.enableSuccess, result.clearOnFailure);
    }
    // The not-read note is added only when the flow reports that it wrote.
    const std::string status = result.wrote ? WithNotReadNote(result.status) : result.status;
    m_host->SetStatusText(QString::fromLatin1(status.c_str()));
}

void TlvFeaturePage::reject() {
    if (IsPane()) {
        // Cancel and Esc of a pane close the Inspect window.
        if (m_host) m_host->CloseWindow();
        return;
    }
    // Typed secrets are wiped before the dialog closes.
    WipeSecrets();
    TlvSelkinDialog::reject();
}

void TlvFeaturePage::accept() {
    // OK does nothing in a pane, on a page with its own form, or while a look-up is still running.
    if (IsPane() || HasOwnForm() || NameJobRunning()) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    if (!GatherValues(gathered, outcome)) {
        ShowRefusal(outcome);
        return;
    }
    // Without names to look up, the gathered values are stored at once on the GUI thread.
    if (outcome.names.empty()) {
        AcceptGathered(std::move(gathered));
        return;
    }
    // Names typed in address rows are looked up on the dialog's own worker (the dialog shows
    // busy meanwhile); one that does not resolve is refused, never stored as 0.0.0.0.
    std::shared_ptr<FeatureWork> copy = std::move(gathered);
    // The look-up outcome passes from the worker to the done handler through a shared optional.
    auto refused = std::make_shared<std::optional<feature::GatherOutcome>>();
    platform::HostResolver* resolver = &Resolver();
    StartNameJob(
        [copy, refused, table = m_table, names = outcome.names, resolver](const JobContext&) {
            *refused = table->ResolveNames(names, copy->Area(), *resolver);
            // The done handler ignores this int; the optional carries the outcome.
            return *refused ? 0 : 1;
        },
        [this, copy, refused](int) {
            if (*refused) {
                ShowRefusal(**refused);
                return;
            }
            // A clone of the resolved copy is stored, with the modified mark computed again
            // because resolution may have changed values.
            std::unique_ptr<FeatureWork> resolved = copy->Clone();
            if (!resolved->SameValues(*m_work)) resolved->SetModified();
            AcceptGathered(std::move(resolved));
        });
}

bool TlvFeaturePage::NameJobRunning() const { return m_nameJobs && m_nameJobs->IsBusy(); }

bool TlvFeaturePage::StartNameJob(std::function<int(const JobContext&)> job, std::function<void(int)> done) {
    // The runner is made on first use and kept for later look-ups.
    if (!m_nameJobs) m_nameJobs = std::make_unique<DeviceJobRunner>(this);
    return m_nameJobs->Start(std::move(job), [this, done = std::move(done)](int result) {
        // A close asked for during the look-up wins: its result is taken and cleared, the dialog
        // closes with it, and the page's done is skipped.
        if (const std::optional<int> close = std::exchange(m_closeAfterNames, std::nullopt)) {
            this->done(*close);  // what was found has no one to go to
            return;
        }
        if (done) done(result);
    });
}

void TlvFeaturePage::done(int result) {
    if (NameJobRunning()) {
        // A look-up cannot be broken off; the job ends at its next name.
        m_closeAfterNames = result;
        m_nameJobs->RequestStop();
        return;
    }
    TlvSelkinDialog::done(result);
}

void TlvFeaturePage::AcceptGathered(std::unique_ptr<FeatureWork> gathered) {
    // Used counts only in configuration mode, and only with the box checked.
    const bool used = m_used && m_used->isChecked();
    // A modified object that is not marked Used first asks the page's question; an empty question
    // means no question is asked.
    if (!used && gathered->IsModified()) {
        const std::string question = UnusedQuestion();
        if (!question.empty() && !App().Ui().AskYesNo(question)) return;
    }
    std::string refusal;
    if (!CheckBeforeStore(gathered->Area(), refusal)) {
        Box(refusal, platform::MessageIcon::Warning);
        return;
    }
    // Values reach the working object only after the question and the check passed; the object is
    // then stored under the unit id together with Used.
    m_work->AssignValues(*gathered);
    m_work->Store(App().Store(), m_unitId, used);
    // Marks the application's data as modified once the stored object has been written.
    App().MarkModified();
    WipeSecrets();
    TlvSelkinDialog::accept();
}
