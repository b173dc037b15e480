/*
 * Builds the module and point picker block shared by the point panes, turns the pickers' reports
 * into host selection changes followed by a read, and runs device operations as host jobs on a
 * point client. BuildPickers must run first: it creates m_modules and m_points and stores the ids
 * that InitPickers and ApplyOneCellLayout look up later. A refresh asked for while any job runs is
 * only flagged by DeferWhileBusy and runs once a job started through StartJob or StartTrip
 * delivers its result.
 */
#include "inspect/TlvPointPane.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "inspect/PointPaneSupport.h"

namespace {
const QString kStepOne = QStringLiteral("Step 1: Choose a module");
}

TlvPointPane::TlvPointPane(DialogServices& app, const DialogDefinition& spec, TlvInspectHost* host, QWidget* parent)
    : TlvSelkinDialog(app, spec, DialogMode::Pane, parent), m_host(host) {}

QGridLayout* TlvPointPane::BuildPickers(QWidget* parent, const PickerIds& ids, QWidget* extra) {
    // Kept so ApplyOneCellLayout can find the headings and boxes by id after the layout is built.
    m_ids = ids;
    auto* top = new QGridLayout;
    auto* heading = WithId(new QLabel(kStepOne, parent), ids.moduleHeading);
    if (extra) {
        auto* row = new QHBoxLayout;
        row->addWidget(heading, 1);
        row->addWidget(extra);
        top->addLayout(row, 0, 0);
    } else {
        top->addWidget(heading, 0, 0);
    }
    m_modules = WithId(new TlvModuleListControl(parent), ids.modules);
    top->addWidget(m_modules, 1, 0);
    top->addWidget(pointpane::DescriptionBox(ids.moduleBox, 1, parent), 1, 1, Qt::AlignTop);
    auto* pointHeading =
        WithId(new QLabel(QStringLiteral("Step 2: Choose a point on the selected module"), parent), ids.pointHeading);
    pointHeading->setWordWrap(true);
    top->addWidget(pointHeading, 2, 0);
    m_points = WithId(new TlvPointListControl(parent), ids.points);
    pointpane::FitPickerHeight(m_modules, 1);
    pointpane::FitPickerHeight(m_points, 2);
    top->addWidget(m_points, 3, 0);
    // The point box starts at row 2 and spans two rows, lining up with both the Step 2 heading and
    // the point picker.
    top->addWidget(pointpane::DescriptionBox(ids.pointBox, 3, parent), 2, 1, 2, 1, Qt::AlignTop);
    // The pickers' column gets twice the spare width of the description boxes' column.
    top->setColumnStretch(0, 2);
    top->setColumnStretch(1, 1);
    connect(m_modules, &TlvModuleListControl::moduleSelected, this, [this](int m) { ModuleChosen(m); });
    connect(m_points, &TlvPointListControl::pointSelected, this, [this](int p) { PointChosen(p); });
    return top;
}

void TlvPointPane::InitPickers() {
    m_modules->InitColumns(m_host->GetSelectedModule());
    // Heights are fitted again after the module columns are set, then the point columns follow.
    pointpane::FitPickerHeight(m_modules, 1);
    pointpane::FitPickerHeight(m_points, 2);
    m_points->InitColumns(m_host->GetSelectedPoint());
}

void TlvPointPane::ApplyOneCellLayout(bool oneCell) {
    static_cast<QLabel*>(FindControl(this, m_ids.moduleHeading))
        ->setText(oneCell ? QStringLiteral("Choose a module") : kStepOne);
    pointpane::ShowControls(this, {m_ids.pointHeading, m_ids.pointBox, m_ids.points}, !oneCell);
    auto* box = static_cast<QPlainTextEdit*>(FindControl(this, m_ids.moduleBox));
    // With a line spacing of 16 pixels: one cell gives 16 * 3 + 10 = 58, otherwise 16 + 10 = 26.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * (oneCell ? 3 : 1) + 10);
}

void TlvPointPane::SetBoxText(int id, const std::string& text) {
    // A missing id or a control that is not a plain text box yields null here, and the text is
    // dropped.
    if (auto* box = qobject_cast<QPlainTextEdit*>(FindControl(this, id)))
        box->setPlainText(FromBytes(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TlvPointPane::ModuleChosen(int module) {
    // Out-of-range modules leave the selection unchanged, but the read still runs.
    m_host->SetSelectedModule(module);
    ReadFromDevice();
}

void TlvPointPane::PointChosen(int point) {
    m_host->SetSelectedPoint(point);
    ReadFromDevice();
}

bool TlvPointPane::DeferWhileBusy() {
    if (!m_host->IsDeviceJobRunning()) return false;
    // The caller must return without reading; RunPendingRefresh does the read later.
    m_refreshPending = true;
    return true;
}

bool TlvPointPane::StartJob(std::function<int(TlvFrellIoMemMap4096&)> operation, std::function<void(int)> done) {
    // The trip starts from an empty record and hands done only the code; the pending refresh still
    // follows through StartTrip.
    return StartTrip<DeviceOperationResult>(
        {}, [operation = std::move(operation)](TlvFrellIoMemMap4096& client, DeviceOperationResult&) { return operation(client); },
        [done = std::move(done)](const DeviceOperationResult& result) { done(result.code); });
}

void TlvPointPane::RunPendingRefresh() {
    if (!m_refreshPending) return;
    // Cleared before reading, so a read that is deferred again sets the flag anew instead of
    // repeating forever.
    m_refreshPending = false;
    ReadFromDevice();
}

bool TlvPointPane::ShiftHeld() const {
    // An injected query wins over the keyboard's real state.
    return m_shiftHeld ? m_shiftHeld() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}
