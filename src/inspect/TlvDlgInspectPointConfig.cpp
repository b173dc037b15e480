/*
 * The point configuration pane: module and point pickers above a three-column list (address,
 * description, value), with Refresh and Apply buttons. A read or write runs as a trip started on a
 * copy of m_snapshot; the job calls TlvPointConfigOperations, and the completion copies the trip's
 * snapshot back before showing it. FillRows turns the snapshot into m_rows and the list rows, in
 * the same order. Editing a module type, point type or curve row yields updates to other rows,
 * found by RowOf. Apply gathers the value column against m_rows, may ask a yes/no question, and
 * writes; the outcome then decides whether the list is refilled, cleared or kept for another
 * attempt.
 */
#include "inspect/TlvDlgInspectPointConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "inspect/PointPaneSupport.h"
#include "inspect/engine/PointPaneTexts.h"
#include "memmap/client/DeviceErrorText.h"

const DialogDefinition TlvDlgInspectPointConfig::kSpec{7401, 7401, "Point Configuration", nullptr, {kListName}, 0, true};

namespace {

using Outcome = TlvPointConfigOperations::Outcome;
using ReadTrip = PointPaneTrip<PointConfigSnapshot, Outcome>;
// A write also names the points of the block whose type write failed.
struct ApplyTrip : PointPaneTrip<PointConfigSnapshot, Outcome> {
    using PointPaneTrip::PointPaneTrip;
    // Kept on the trip so the completion can build the status text from the whole write result,
    // not only its code.
    TlvPointConfigOperations::ApplyResult applied;
};

// Latin-1 bytes of a cell's text; FromBytes turns bytes back into text for the list.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

QStringList ToList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << FromBytes(text);
    return list;
}


}  // namespace

TlvDlgInspectPointConfig::TlvDlgInspectPointConfig(DialogServices& app, TlvInspectHost* host, QWidget* parent)
    : TlvPointPane(app, kSpec, host, parent) {
    // "Unknown" comes first, then each thermistor curve name in the definitions' order; the Curve
    // row offers this list.
    m_curveChoices << QStringLiteral("Unknown");
    const CSteinhartList& curves = app.Definitions().ThermistorCurves();
    for (int i = 0; i < curves.GetCount(); ++i) m_curveChoices << QString::fromLatin1(curves.GetAt(i)->name.GetString());
    // The list control must exist before its column widths and state are registered under id 8303.
    Build();
    AddPersistentList(8303, kListName, kPlainList);
}

void TlvDlgInspectPointConfig::Build() {
    auto* column = new QVBoxLayout(this);
    // The ids are the pickers' labels, boxes and controls that EnableList and ShowRead later find
    // by id.
    column->addLayout(BuildPickers(this, {8307, 8306, 8002, 8308, 8301, 8004}));

    auto* body = new QHBoxLayout;
    m_list = WithId(new TlvHorizontalListControl(this), 8303);
    m_list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 130);
    m_list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 200);
    m_list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 160);
    body->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    auto* refresh = WithId(new QPushButton(QStringLiteral("&Refresh"), this), 8304);
    auto* apply = WithId(new QPushButton(QStringLiteral("&Apply"), this), 8305);
    buttons->addWidget(refresh);
    buttons->addWidget(apply);
    buttons->addStretch();
    body->addLayout(buttons);
    column->addLayout(body, 1);

    connect(refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    // An edited value may rewrite other rows; see RowEdited.
    connect(m_list, &TlvHorizontalListControl::valueEdited, this, [this](int row, const QString& text) { RowEdited(row, text); });
}

void TlvDlgInspectPointConfig::OnInitDialog() {
    InitPickers();
    // Before any read: the value column is empty, and the list and Apply are disabled.
    EnableList(false, true);
}

// Linear search that returns the first match. The result is valid only until FillRows replaces
// m_rows.
int TlvDlgInspectPointConfig::RowOf(PointConfigRowKind kind, int coefficient) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kind && m_rows[i].coefficient == coefficient) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Reading

void TlvDlgInspectPointConfig::ReadFromDevice() {
    // A click during a running job is deferred rather than started alongside it.
    if (DeferWhileBusy()) return;
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptRead));
    // The module, the point and the Shift state are taken on the UI side before the job starts;
    // the job gets copies.
    const int module = m_host->GetSelectedModule(), point = m_host->GetSelectedPoint();
    const bool shift = ShiftHeld();
    platform::Clock* clock = m_clock;
    // The job captures only the clock and the copies, not the pane; the completion alone touches
    // the pane.
    StartTrip<ReadTrip>(
        ReadTrip(m_snapshot),
        [clock, module, point, shift](TlvFrellIoMemMap4096& client, ReadTrip& trip) {
            return TlvPointConfigOperations(*clock).Refresh(client, module, point, shift, trip.snapshot);
        },
        [this](const ReadTrip& trip) {
            // The snapshot is replaced on every outcome; ShowRead then decides what it shows.
            m_snapshot = trip.snapshot;
            ShowRead(trip.code);
        });
}

void TlvDlgInspectPointConfig::ShowRead(int result) {
    // On failure the snapshot is marked invalid, which also makes Apply return at once.
    const bool ok = DeviceAnswered(result);
    if (!ok) {
        m_snapshot.valid = false;
        EnableList(false, true);
        m_host->SetStatusText(QString::fromStdString(pointpane::ErrorStatus(false, result)));
    } else {
        const PointConfigSnapshot& s = m_snapshot;
        // Type 88, 225 and 226 units have no point choice, so the point picker goes to 0. The
        // module picker follows the module the read actually returned.
        if (s.type88Unit || s.type225Unit || s.type226Unit) m_host->SetSelectedPoint(0);
        if (s.module != m_host->GetSelectedModule()) m_host->SetSelectedModule(s.module);
        // Type 88 units get 32 module cells in a picker two rows high; other units get 16 cells in
        // one row.
        m_modules->SetModuleCount(s.type88Unit ? 32 : 16);
        pointpane::FitPickerHeight(m_modules, s.type88Unit ? 2 : 1);
        if (!s.type88Unit && !s.type225Unit && !s.type226Unit) m_points->SetPointCount(32, s.selectablePoints);
        FillRows();
        EnableList(true, false);
        m_host->SetStatusText(QString::fromStdString(pointpane::CompletionStatus("Point Configuration area last read at %c")));
    }
    // The box texts are set after both success and failure, from whatever the snapshot then holds.
    SetBoxText(8002, TlvPointConfigOperations::ModuleBoxText(m_snapshot));
    SetBoxText(8004, TlvPointConfigOperations::PointBoxText(m_snapshot));
    // Only a successful read that names a point moves the point selection.
    if (ok && m_snapshot.selectPoint >= 0) m_points->SelectPoint(m_snapshot.selectPoint);
}

void TlvDlgInspectPointConfig::FillRows() {
    const CSteinhartList& curves = App().Definitions().ThermistorCurves();
    // Row i of the list is m_rows[i]; RowEdited, RowOf and Apply all rely on this order.
    m_rows = TlvPointConfigOperations::BuildRows(m_snapshot, curves);
    // Type 226 units get module choices; other units get point type choices for the area's module
    // type and point index.
    if (m_snapshot.type226Unit) {
        std::vector<std::string> modules;
        FillLegacyAnalogModuleCombo(modules);
        m_moduleChoices = ToList(modules);
    } else {
        std::vector<std::string> types;
        int channels = 0;
        FillPointTypeCombo(m_snapshot.area->moduleType.value, m_snapshot.pointIndex, types, &channels);
        m_pointTypeChoices = ToList(types);
    }
    m_list->DeleteAllItems();
    m_currentCurve.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PointConfigRow& r = m_rows[i];
        const int row = m_list->InsertItem(static_cast<int>(i), QString::fromLatin1(r.address.c_str()));
        m_list->FillItemText(row, 1, QString::fromLatin1(r.label.c_str()));
        m_list->FillItemText(row, 2, FromBytes(r.value));
        m_list->SetRowEditKind(row, r.editKind, r.parameter);
        if (r.notify) m_list->SetRowNotify(row);
        switch (r.choices) {
        // Rows hold pointers to the pane's member lists, so these lists must outlive the rows.
        // Refilling a list also changes what its rows offer.
        case PointConfigChoices::Modules: m_list->SetRowData(row, &m_moduleChoices); break;
        case PointConfigChoices::PointTypes: m_list->SetRowData(row, &m_pointTypeChoices); break;
        case PointConfigChoices::Watchdog: m_list->SetRowData(row, &m_watchdogChoices); break;
        case PointConfigChoices::Curves: m_list->SetRowData(row, &m_curveChoices); break;
        case PointConfigChoices::None: break;
        }
        // The Curve row's value, unless "Unknown", is passed to CurveChosen on the next curve
        // edit.
        if (r.kind == PointConfigRowKind::Curve && r.value != "Unknown") m_currentCurve = r.value;
    }
    // Selects the first row only when nothing is selected, so an existing selection survives a
    // refill.
    if (m_list->rowCount() > 0 && m_list->GetFirstSelectedRow() < 0) m_list->selectRow(0);
}

void TlvDlgInspectPointConfig::EnableList(bool valid, bool clear) {
    // The list is disabled only when the data is invalid and clearing is asked for.
    // EnableList(false, false) keeps the list enabled with the user's edits.
    const bool off = !valid && clear;
    if (off) m_list->ClearColumn(2);
    m_list->setEnabled(!off);
    FindControl(this, 8305)->setEnabled(!off);
    // Units without a point choice get the shorter label, lose the point controls, and get a
    // three-line module box.
    const bool oneCell = m_snapshot.type88Unit || m_snapshot.type225Unit || m_snapshot.type226Unit;
    static_cast<QLabel*>(FindControl(this, 8307))
        ->setText(oneCell ? QStringLiteral("Choose a module") : QStringLiteral("Step 1: Choose a module"));
    pointpane::ShowControls(this, {8308, 8004, 8301}, !oneCell);
    auto* box = static_cast<QPlainTextEdit*>(FindControl(this, 8002));
    // For example, with 15-pixel line spacing the box is 55 pixels high on those units, or 25
    // otherwise.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * (oneCell ? 3 : 1) + 10);
}

// ---------------------------------------------------------------------------------------------
// Edits

void TlvDlgInspectPointConfig::RowEdited(int row, const QString& text) {
    // Row indices outside m_rows are ignored.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    std::vector<PointConfigUpdate> updates;
    const DialogServices& app = App();
    switch (m_rows[static_cast<std::size_t>(row)].kind) {
    case PointConfigRowKind::ModuleType:
        // A module type edit produces updates only on type 226 units; elsewhere it changes
        // nothing.
        if (m_snapshot.type226Unit) updates = TlvPointConfigOperations::ModuleTypeChosen(m_snapshot, Bytes(text));
        break;
    case PointConfigRowKind::PointType:
        updates = TlvPointConfigOperations::PointTypeChosen(m_snapshot, Bytes(text), &app.Definitions().AnalogInputModules(),
                                                            &app.Definitions().AnalogOutputModules());
        break;
    case PointConfigRowKind::Curve:
        updates = TlvPointConfigOperations::CurveChosen(Bytes(text), app.Definitions().ThermistorCurves(), &m_currentCurve);
        break;
    default: break;
    }
    for (const PointConfigUpdate& u : updates) {
        const int target = RowOf(u.kind, u.coefficient);
        // Updates aimed at a row this read did not list are skipped.
        if (target < 0) continue;
        // Empty text leaves the cell's value, and a negative edit kind leaves its editor.
        if (!u.text.empty()) m_list->SetItemText(target, 2, FromBytes(u.text));
        if (u.editKind >= 0) {
            m_list->SetRowEditKind(target, u.editKind);
            // When the watchdog row switches to edit kind 7, it also gets the Enabled/Disabled
            // choices.
            if (u.kind == PointConfigRowKind::WatchdogEnabled && u.editKind == 7) m_list->SetRowData(target, &m_watchdogChoices);
        }
    }
}

void TlvDlgInspectPointConfig::Apply() {
    // Nothing is written without a valid read.
    if (!m_snapshot.valid) return;
    std::vector<std::string> texts;
    std::vector<bool> edited;
    // The texts and edited flags follow list row order, which matches m_rows.
    for (int i = 0; i < m_list->rowCount(); ++i) {
        texts.push_back(Bytes(m_list->GetItemText(i, 2)));
        edited.push_back(m_list->IsRowEdited(i));
    }
    CMM_Point gathered;
    std::string badRow;
    // A cell that does not parse stops the write; its row label is named on the status line.
    if (!TlvPointConfigOperations::Gather(m_snapshot, m_rows, texts, edited, &gathered, &badRow)) {
        m_host->SetStatusText(QStringLiteral("Error with data in \"%1\". Nothing written to brain.").arg(FromBytes(badRow)));
        return;
    }
    // An empty question means no confirmation is needed.
    const std::string question = TlvPointConfigOperations::VoltageCurrentQuestion(
        m_snapshot.area->moduleType.value, m_snapshot.area->pointType.value, gathered.pointType.value);
    if (!question.empty()) {
        if (!App().Ui().AskYesNo(question)) return;  // nothing written; the status line stays as it was
    }
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptWrite));
    // The gathered record goes into the snapshot before the trip copies it, so the job writes it.
    m_snapshot.area->Copy(gathered);
    platform::Clock* clock = m_clock;
    StartTrip<ApplyTrip>(
        ApplyTrip(m_snapshot),
        [clock](TlvFrellIoMemMap4096& client, ApplyTrip& trip) {
            // Keeps the whole result; the trip's outcome and return code come from it.
            trip.applied = TlvPointConfigOperations(*clock).Apply(client, trip.snapshot);
            trip.outcome = trip.applied.outcome;
            return trip.applied.code;
        },
        [this](const ApplyTrip& trip) {
            // m_snapshot takes the job's copy whatever the outcome, before the branches test it.
            m_snapshot = trip.snapshot;
            const QString status = QString::fromStdString(TlvPointConfigOperations::ApplyStatus(trip.applied));
            // On success the rows are rebuilt from the area read back, which clears any edit
            // marks.
            if (trip.outcome == Outcome::Done) {
                FillRows();
                EnableList(true, false);
                m_host->SetStatusText(status);
                SetBoxText(8002, TlvPointConfigOperations::ModuleBoxText(m_snapshot));
                SetBoxText(8004, TlvPointConfigOperations::PointBoxText(m_snapshot));
            } else if (trip.outcome == Outcome::NotReadBack || trip.outcome == Outcome::NotSpread) {
                // What the device holds now is not known: nothing of it stays on show.
                m_snapshot.valid = false;
                m_host->SetStatusText(status);
                EnableList(false, true);
            } else {
                // The list keeps the user's edits for another attempt.
                EnableList(false, false);
                m_host->SetStatusText(status);
            }
        });
}
