/*
 * Builds and drives the Inspect window's analog point pane: module and point pickers, a five-row
 * read list, and a write area that stacks two pages, the default method (output writes, minimum
 * and maximum clears, offset and gain steps) and the two-point calibration. Reads, writes and
 * readings run through TlvPointPane's trip starters into TlvAnalogPointOperations, and each
 * completion copies the returned AnalogPointSnapshot into m_snapshot before Show, Classify and
 * FillValues redraw from it. The snapshot's classification enables groups of controls by id; the
 * two-point page is a step machine (m_step 1 to 3) advanced by expected values typed and actual
 * values read, which gates Calculate and Send Values. Choosing another module or point, swapping
 * pages or sending values restarts calibration at step 1.
 */
#include "inspect/TlvDlgInspectAnalogPoint.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "controls/CLinkButton.h"
#include "controls/ControlIds.h"
#include "controls/InputHandover.h"
#include "controls/TextCodec.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "controls/WarningBeep.h"
#include "inspect/PointPaneSupport.h"
#include "inspect/engine/PointPaneTexts.h"

const DialogDefinition TlvDlgInspectAnalogPoint::kSpec{7152, 7152, "Analog Point", nullptr, {kListName}, 0, true};

namespace {

using Action = TlvAnalogPointOperations::Action;
using Outcome = TlvAnalogPointOperations::Outcome;

using PointTrip = PointPaneTrip<AnalogPointSnapshot, Outcome>;

// A calibration reading: the value the point showed.
struct Reading : DeviceOperationResult {
    // Filled by the worker's TakeReading; only used when the trip's code is 1.
    float actual = 0.0f;
};

// The decimal parsers take bytes, so the box text is handed over as Latin-1.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

QLabel* Label(int id, const char* text, QWidget* parent) {
    auto* label = WithId(new QLabel(QString::fromLatin1(text), parent), id);
    // For example "Step 2:" stays on one line, while "corresponds to zero Engineering Units" (37
    // characters) may wrap.
    label->setWordWrap(std::strlen(text) > 24);  // the step texts wrap, the captions of boxes not
    return label;
}
QPushButton* Button(int id, const char* text, QWidget* parent) {
    return WithId(new QPushButton(QString::fromLatin1(text), parent), id);
}
QLineEdit* Edit(int id, QWidget* parent, bool readOnly = false) {
    auto* edit = WithId(new QLineEdit(parent), id);
    edit->setReadOnly(readOnly);
    // Narrow enough that the two-point method's three columns fit the pane area's width.
    edit->setMinimumWidth(64);
    return edit;
}
CLinkButton* Link(int id, QWidget* parent) {
    auto* link = WithId(new CLinkButton(QStringLiteral("More Info"), parent), id);
    link->SetImageGap(3);
    link->SetBitmap(146, 16, 16, 0x00800080);
    link->SetImageIndex(2);
    return link;
}
QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    // The trailing stretch keeps each row's widgets packed to the left instead of spread across
    // the column.
    row->addStretch();
    return row;
}

// Controls of the classification table.
constexpr std::initializer_list<int> kOutputControls{8070, 8071, 8062, 8063, 8072, 8064, 8065};
constexpr std::initializer_list<int> kTpoControls{8073, 8066, 8067};
// The boxes of the values written as typed, with their labels and the names refusals give.
struct OutputBox {
    int box;
    int label;
    const char* name;
};
// The order matters: FillValues pairs index 0, 1, 2 with the scaled, counts and TPO addresses and
// values, and m_shownOutputs uses the same index.
constexpr OutputBox kOutputBoxes[] = {{8062, 8071, "Output Scaled"}, {8064, 8072, "Output Counts"}, {8066, 8073, "TPO Period"}};
constexpr std::initializer_list<int> kClearControls{8074, 8060, 8057, 8061, 8058};
constexpr std::initializer_list<int> kCalculateControls{8075, 8076, 8127, 8126, 8077, 8068, 8078, 8125, 8124, 8079, 8069};
constexpr std::initializer_list<int> kTwoPointControls{8081, 8089, 8090, 10404, 10405, 8091, 10406, 10407,
                                                        10408, 8082, 8092, 8093, 10409, 10410, 8094, 10413,
                                                        10411, 10412, 8095, 10418, 10414, 10416, 8096, 10419};

}  // namespace

TlvDlgInspectAnalogPoint::TlvDlgInspectAnalogPoint(DialogServices& app, TlvInspectHost* host, QWidget* parent)
    : TlvPointPane(app, kSpec, host, parent) {
    Build();
    // Called after Build, which creates the list control with id 8054.
    AddPersistentList(8054, kListName, kPlainList);
}

void TlvDlgInspectAnalogPoint::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The scroll area lets the pane be smaller than its content; the pickers and Read buttons are
    // scrolled into view on focus.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);
    auto* content = new QWidget;
    m_scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);

    // Pickers and description boxes.
    column->addLayout(BuildPickers(content, {8121, 8098, 8080, 8122, 8051, 8059}, Link(8123, content)));

    // Read area.
    auto* readArea = WithId(new QGroupBox(QStringLiteral("Read Area"), content), 8055);
    auto* readLayout = new QHBoxLayout(readArea);
    m_list = WithId(new TlvHorizontalListControl(readArea), 8054);
    m_list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 120);
    m_list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 180);
    m_list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 100);
    // Room for the five rows, no more: the write area below needs the space.
    m_list->setFixedHeight(m_list->horizontalHeader()->sizeHint().height() +
                           5 * m_list->verticalHeader()->defaultSectionSize() + 2 * m_list->frameWidth() + 2);
    readLayout->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    auto* refresh = Button(8053, "&Refresh", readArea);
    buttons->addWidget(refresh);
    buttons->addStretch();
    readLayout->addLayout(buttons);
    column->addWidget(readArea);

    // Write area: the two method sets.
    auto* writeArea = WithId(new QGroupBox(QStringLiteral("Write Area"), content), 8056);
    auto* writeLayout = new QVBoxLayout(writeArea);
    // The heading of the right-hand column of both sets.
    auto* headings = new QHBoxLayout;
    headings->addStretch(2);
    headings->addWidget(Label(8075, "Offset and Gain", writeArea), 1);
    writeLayout->addLayout(headings);
    // Only one method page is visible at a time; which one is set in OnInitDialog, not by the
    // order of adding.
    m_methods = new QStackedWidget(writeArea);
    m_twoPointPage = BuildTwoPointMethod();
    m_defaultPage = BuildDefaultMethod();
    m_methods->addWidget(m_twoPointPage);
    m_methods->addWidget(m_defaultPage);
    writeLayout->addWidget(m_methods);
    column->addWidget(writeArea);
    column->addStretch();

    connect(refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    // Each Apply, clear and calculate button maps to an action; the three Apply buttons also have
    // a box whose value is sent, found through the edits pairs, and all other buttons pass 0 for
    // no box.
    const std::pair<int, Action> actions[] = {{8063, Action::WriteScaled},     {8065, Action::WriteCounts},
                                              {8067, Action::WriteTpoPeriod},  {8057, Action::ClearMinimum},
                                              {8058, Action::ClearMaximum},    {8068, Action::CalculateOffset},
                                              {8069, Action::CalculateGain}};
    const std::pair<int, int> edits[] = {{8063, 8062}, {8065, 8064}, {8067, 8066}};
    for (const auto& [id, action] : actions) {
        int edit = 0;
        for (const auto& [button, box] : edits)
            if (button == id) edit = box;
        // FindControl finds ids on both method pages, visible or not, since all are children of
        // the pane.
        connect(static_cast<QPushButton*>(FindControl(this, id)), &QPushButton::clicked, this,
                [this, action = action, edit] { Act(action, edit); });
    }
    for (int id : {8123, 8126, 8124})
        connect(static_cast<QPushButton*>(FindControl(this, id)), &QPushButton::clicked, this, [this, id] { MoreInfo(id); });
    // Both swap buttons call the same toggle, which works out the direction from the page shown.
    for (int id : {10419, 10420})
        connect(static_cast<QPushButton*>(FindControl(this, id)), &QPushButton::clicked, this, [this] { SwapMethods(); });
    connect(static_cast<QPushButton*>(FindControl(this, 10408)), &QPushButton::clicked, this, [this] { TakeReading(false); });
    connect(static_cast<QPushButton*>(FindControl(this, 10412)), &QPushButton::clicked, this, [this] { TakeReading(true); });
    // Finishing an edit commits an expected value and may advance the step.
    connect(static_cast<QLineEdit*>(FindControl(this, 10405)), &QLineEdit::editingFinished, this, [this] { ExpectedEntered(false); });
    connect(static_cast<QLineEdit*>(FindControl(this, 10410)), &QLineEdit::editingFinished, this, [this] { ExpectedEntered(true); });
    // Typing in an expected box (not a programmatic setText) clears any computed gain and offset,
    // so values for the old expectation cannot be sent.
    for (const int expected : {10405, 10410})
        connect(static_cast<QLineEdit*>(FindControl(this, expected)), &QLineEdit::textEdited, this,
                [this] { ForgetCalculation(); });
    connect(static_cast<QPushButton*>(FindControl(this, 10418)), &QPushButton::clicked, this, [this] { Calculate(); });
    connect(static_cast<QPushButton*>(FindControl(this, 8087)), &QPushButton::clicked, this, [this] { SendValues(); });
}

QWidget* TlvDlgInspectAnalogPoint::BuildDefaultMethod() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* outputs = new QVBoxLayout;
    outputs->addWidget(Label(8070, "Output Values:", page));
    outputs->addWidget(Label(8071, "Output Scaled (0xF0F0 0030):", page));
    outputs->addLayout(Row({Edit(8062, page), Button(8063, "Apply", page)}));
    outputs->addWidget(Label(8072, "Output Counts (0xF0F0 0130):", page));
    outputs->addLayout(Row({Edit(8064, page), Button(8065, "Apply", page)}));
    outputs->addWidget(Label(8073, "TPO Period (0xF0F0 0230):", page));
    outputs->addLayout(Row({Edit(8066, page), Button(8067, "Apply", page)}));
    outputs->addStretch();

    auto* clear = new QVBoxLayout;
    clear->addWidget(Label(8074, "Clear:", page));
    clear->addLayout(Row({Button(8057, "Min. Value", page), Edit(8060, page, true)}));
    clear->addLayout(Row({Button(8058, "Max. Value", page), Edit(8061, page, true)}));
    clear->addStretch();

    auto* calc = new QVBoxLayout;
    calc->addWidget(Label(8076, "Step 1: Use a calibrator to input the signal that", page));
    calc->addLayout(Row({Label(8127, "corresponds to zero Engineering Units", page), Link(8126, page)}));
    calc->addLayout(Row({Label(8077, "Step 2:", page), Button(8068, "Calc and Set Offset", page)}));
    calc->addWidget(Label(8078,
                          "Step 3: Use a calibrator to input the signal that corresponds to the maximum input range "
                          "value (positive scaling), or the minimum input range value",
                          page));
    calc->addLayout(Row({Label(8125, "(negative scaling)", page), Link(8124, page)}));
    calc->addLayout(Row({Label(8079, "Step 4:", page), Button(8069, "Calc and Set Gain", page)}));
    calc->addStretch();
    auto* swap = new QHBoxLayout;
    swap->addStretch();
    swap->addWidget(Button(10419, "Two-Point Method", page));
    calc->addLayout(swap);

    columns->addLayout(outputs, 1);
    columns->addWidget(Rule(page));
    columns->addLayout(clear, 1);
    columns->addWidget(Rule(page));
    columns->addLayout(calc, 1);
    return page;
}

QWidget* TlvDlgInspectAnalogPoint::BuildTwoPointMethod() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* low = new QVBoxLayout;
    low->addWidget(Label(8081, "Low Values", page));
    low->addWidget(Label(8089, "Step 1: Use calibrator to input a signal corresponding to the low end of the desired range.", page));
    low->addWidget(Label(8090, "Step 2: Enter the value the input should return in response to this signal. ", page));
    low->addLayout(Row({Label(10404, "Expected Value:", page), Edit(10405, page)}));
    low->addWidget(Label(8091, "Step 3: Read the value the input is currently returning in response to this signal. ", page));
    low->addLayout(Row({Label(10406, "Actual Value:", page), Edit(10407, page, true), Button(10408, "Read", page)}));
    low->addStretch();

    auto* high = new QVBoxLayout;
    high->addWidget(Label(8082, "High Values", page));
    high->addWidget(Label(8092, "Step 4: Use calibrator to input a signal corresponding to the high end of the desired range.", page));
    high->addWidget(Label(8093, "Step 5: Enter the value the input should return in response to this signal. ", page));
    high->addLayout(Row({Label(10409, "Expected Value:", page), Edit(10410, page)}));
    high->addWidget(Label(8094, "Step 6: Read the value the input is currently returning in response to this signal. ", page));
    high->addLayout(Row({Label(10413, "Actual Value:", page), Edit(10411, page, true), Button(10412, "Read", page)}));
    high->addStretch();

    auto* calc = new QVBoxLayout;
    auto* best = Label(8120, "For best results, choose a low and high as far apart as possible.", page);
    best->setAlignment(Qt::AlignCenter);
    calc->addWidget(best);
    calc->addWidget(Label(8095, "Step 7: Calculate offset and gain required  to produce given expected values.", page));
    calc->addLayout(Row({Button(10418, "Calculate", page)}));
    calc->addLayout(Row({Label(10414, "Calculated Gain:", page), Edit(10415, page, true)}));
    calc->addLayout(Row({Label(10416, "Calculated Offset:", page), Edit(10417, page, true)}));
    calc->addWidget(Label(8096, "Step 8: Send the offset and gain to the device.", page));
    calc->addLayout(Row({Button(8087, "Send Values", page)}));
    auto* result = Label(8088, "", page);
    result->hide();
    calc->addWidget(result);
    calc->addStretch();
    auto* swap = new QHBoxLayout;
    swap->addStretch();
    swap->addWidget(Button(10420, "Default Method", page));
    calc->addLayout(swap);

    columns->addLayout(low, 1);
    columns->addWidget(Rule(page));
    columns->addLayout(high, 1);
    columns->addWidget(Rule(page));
    columns->addLayout(calc, 1);
    return page;
}

void TlvDlgInspectAnalogPoint::OnInitDialog() {
    InitPickers();
    // The default method is the one shown from the start.
    m_methods->setCurrentWidget(m_defaultPage);
    Step1(true);
    FindControl(this, 8088)->hide();
    // The heading over both pages follows the enabled state of the default method's first step
    // label.
    FindControl(this, 8075)->setEnabled(FindControl(this, 8076)->isEnabled());
    // Step 0 means no two-point step is under way, so ReapplyStep leaves the two-point controls as
    // the classification sets them.
    m_step = 0;
    Classify();
}

bool TlvDlgInspectAnalogPoint::ShowsDefaultMethod() const { return m_methods->currentWidget() == m_defaultPage; }

void TlvDlgInspectAnalogPoint::OnControlFocus(int controlId) {
    // Tab onto the pickers or the Read buttons keeps them in view.
    if (controlId == 8098 || controlId == 8051 || controlId == 10408 || controlId == 10412)
        m_scroll->ensureWidgetVisible(FindControl(this, controlId));
}

// ---------------------------------------------------------------------------------------------
// Reading

void TlvDlgInspectAnalogPoint::ReadFromDevice() {
    // Returns without reading when the base class defers the refresh.
    if (DeferWhileBusy()) return;
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptRead));
    const int module = m_host->GetSelectedModule(), point = m_host->GetSelectedPoint();
    const bool shift = ShiftHeld();
    // The trip starts from the current snapshot but marked invalid and unclassified, so a read
    // that fails leaves the pane with nothing enabled, and selectPoint -1 means no point is
    // reselected unless the read asks for it.
    PointTrip start{m_snapshot};
    start.snapshot.valid = false;
    start.snapshot.kind = {};
    start.snapshot.selectPoint = -1;
    // The clock and the selection are captured by value so the worker lambda uses nothing of the
    // pane.
    platform::Clock* clock = m_clock;
    StartTrip<PointTrip>(
        std::move(start),
        [clock, module, point, shift](TlvFrellIoMemMap4096& client, PointTrip& trip) {
            return TlvAnalogPointOperations(*clock).Refresh(client, module, point, shift, trip.snapshot);
        },
        [this](const PointTrip& trip) {
            m_snapshot = trip.snapshot;
            Show(trip.code, true);
        });
}

void TlvDlgInspectAnalogPoint::Show(int result, bool reading) {
    // Only a code of 1 counts as a complete answer; anything else is reported as an error.
    if (result == 1) {
        // A unit with a single point always works on point 0.
        if (m_snapshot.singlePointUnit) m_host->SetSelectedPoint(0);
        // The pickers show 16 modules and 32 points; which points can be picked comes from the
        // snapshot.
        m_modules->SetModuleCount(16);
        m_points->SetPointCount(32, m_snapshot.selectablePoints);
        m_host->SetStatusText(QString::fromStdString(pointpane::CompletionStatus(
            reading ? "Analog Point area last read at %c" : "Analog Point area last written and read at %c")));
    } else {
        // Invalid and unclassified, the snapshot makes Classify grey every group and FillValues
        // leave the rows as they are.
        m_snapshot.valid = false;
        m_snapshot.kind = {};
        m_host->SetStatusText(QString::fromStdString(pointpane::ErrorStatus(!reading, result)));
    }
    SetBoxText(8080, TlvAnalogPointOperations::ModuleBoxText(m_snapshot));
    SetBoxText(8059, TlvAnalogPointOperations::PointBoxText(m_snapshot));
    Classify();
    FillValues();
    // A configured type 0 beyond the module's channels: its last channel, read next.
    if (result == 1 && m_snapshot.selectPoint >= 0) m_points->SelectPoint(m_snapshot.selectPoint);
}

void TlvDlgInspectAnalogPoint::Classify() {
    const AnalogClassification& kind = m_snapshot.kind;
    // The More Info link is shown only for a configured module on a unit with more than one point.
    pointpane::ShowControls(this, {8123}, m_snapshot.config.moduleType != 0 && !m_snapshot.singlePointUnit);
    const bool listed = kind.input || kind.output || kind.power;
    pointpane::EnableControls(this, {8055, 8054}, listed);
    m_list->DeleteAllItems();
    if (listed) {
        const auto rows = TlvAnalogPointOperations::ValueRows(m_snapshot);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows start with a placeholder address; FillValues writes the real address and value
            // only when the snapshot is valid.
            const int row = m_list->InsertItem(static_cast<int>(i), QStringLiteral("0xFFFF"));
            m_list->FillItemText(row, 1, QString::fromLatin1(rows[i].label.c_str()));
        }
    }
    // The write area's group box stays enabled: in Qt a disabled group would disable the clear
    // controls of a power point, which the classification enables.
    pointpane::EnableControls(this, kOutputControls, kind.output);
    pointpane::EnableControls(this, kTpoControls, kind.tpo);
    pointpane::EnableControls(this, kClearControls, kind.input || kind.power);
    pointpane::EnableControls(this, kCalculateControls, kind.input);
    pointpane::EnableControls(this, kTwoPointControls, kind.input);
    // The classification above enables whole groups, including two-point controls not reached yet,
    // so the current step is applied again to grey them.
    ReapplyStep();
    ApplyOneCellLayout(m_snapshot.singlePointUnit);
}

void TlvDlgInspectAnalogPoint::FillValues() {
    // An invalid snapshot leaves the placeholder rows and the boxes' old texts alone.
    if (!m_snapshot.valid) return;
    const auto rows = TlvAnalogPointOperations::ValueRows(m_snapshot);
    // Bounded by both counts in case the rows built here differ from those inserted by Classify.
    for (int i = 0; i < m_list->rowCount() && i < static_cast<int>(rows.size()); ++i) {
        m_list->FillItemText(i, 0, QString::fromLatin1(rows[static_cast<std::size_t>(i)].address.c_str()));
        m_list->FillItemText(i, 2, QString::fromLatin1(rows[static_cast<std::size_t>(i)].value.c_str()));
    }
    const AnalogPointAddresses a = m_snapshot.Addresses();
    auto label = [this](int id, const char* what, std::uint32_t address) {
        static_cast<QLabel*>(FindControl(this, id))
            ->setText(QStringLiteral("%1 (%2):").arg(QLatin1String(what), QString::fromStdString(pointpane::BoxAddressText(address))));
    };
    // Parallel to kOutputBoxes: scaled, counts, TPO period.
    const std::uint32_t writeAddresses[] = {a.outputScaled, a.outputCounts, a.tpoPeriod};
    const float values[] = {m_snapshot.values.value, m_snapshot.values.counts, m_snapshot.tpoPeriod};
    for (std::size_t i = 0; i < std::size(kOutputBoxes); ++i) {
        label(kOutputBoxes[i].label, kOutputBoxes[i].name, writeAddresses[i]);
        // The TPO period shows five decimals and the other outputs three, so 2.5 shows as 2.50000
        // and 12.3456 as 12.346.
        const QString shown = QString::fromStdString(pointpane::FloatText(values[i], kOutputBoxes[i].box == 8066 ? 5 : 3));
        static_cast<QLineEdit*>(FindControl(this, kOutputBoxes[i].box))->setText(shown);
        // The shown text and the exact value read are kept together so Act can tell an untouched
        // box from an edited one.
        m_shownOutputs[i] = {shown, values[i]};
    }
    auto text = [this](int id, const std::string& value) {
        static_cast<QLineEdit*>(FindControl(this, id))->setText(QString::fromStdString(value));
    };
    text(8060, pointpane::BoxAddressText(a.clearMinimum));
    text(8061, pointpane::BoxAddressText(a.clearMaximum));
    // The first row is selected only when the list has rows and none is selected yet.
    if (m_list->rowCount() > 0 && m_list->GetFirstSelectedRow() < 0) m_list->selectRow(0);
}

// ---------------------------------------------------------------------------------------------
// Writes, clears and calculations

void TlvDlgInspectAnalogPoint::Act(Action action, int editId) {
    // Actions without a box (clears and calculations) send 0.
    float value = 0.0f;
    if (editId != 0) {
        const QString text = static_cast<QLineEdit*>(FindControl(this, editId))->text();
        std::size_t box = 0;
        while (box + 1 < std::size(kOutputBoxes) && kOutputBoxes[box].box != editId) ++box;
        // For example a value read as 12.34567 shows as "12.346"; applying the untouched box
        // writes 12.34567, not 12.346.
        if (text == m_shownOutputs[box].text) {
            // The box as the last read filled it: its text is rounded, the value is what was read.
            value = m_shownOutputs[box].value;
        } else if (!pointpane::ReadDecimalFloat(Bytes(text), &value)) {
            m_host->SetStatusText(QStringLiteral("Error with data in \"%1\": \"%2\" is not a number. Nothing written to brain.")
                                      .arg(QLatin1String(kOutputBoxes[box].name), text));
            return;
        }
    }
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptWrite));
    platform::Clock* clock = m_clock;
    StartTrip<PointTrip>(
        PointTrip(m_snapshot),
        [clock, action, value](TlvFrellIoMemMap4096& client, PointTrip& trip) {
            // Starts as 1 and is overwritten through the pointer when the operation fails partway.
            int code = 1;
            trip.outcome = TlvAnalogPointOperations(*clock).Act(client, action, value, trip.snapshot, &code);
            return code;
        },
        [this](const PointTrip& trip) {
            const int result = trip.code;
            m_snapshot = trip.snapshot;
            // Done redraws as a successful read, with the "written and read" status.
            if (trip.outcome == Outcome::Done) {
                Show(1, false);
            } else if (trip.outcome == Outcome::NotReadBack) {
                m_snapshot.valid = false;
                m_snapshot.kind = {};
                m_host->SetStatusText(QString::fromLatin1(pointpane::kWriteNotReadBack));
                Classify();
            } else {
                m_snapshot.valid = false;
                m_snapshot.kind = {};
                // A code of 1 with neither outcome is replaced by -9 so ErrorStatus never receives
                // the success code.
                m_host->SetStatusText(QString::fromStdString(pointpane::ErrorStatus(true, result == 1 ? -9 : result)));
                Classify();
            }
        });
}

// ---------------------------------------------------------------------------------------------
// Two-point calibration

void TlvDlgInspectAnalogPoint::SwapMethods() {
    m_methods->setCurrentWidget(ShowsDefaultMethod() ? m_twoPointPage : m_defaultPage);
    // Both directions clear every expected and actual value, flag and result box.
    Step1(true);
    FindControl(this, 8088)->hide();
    if (ShowsDefaultMethod()) {
        FindControl(this, 8075)->setEnabled(FindControl(this, 8076)->isEnabled());
        // On the default page no two-point step is under way.
        m_step = 0;
    }
}

void TlvDlgInspectAnalogPoint::Step1(bool clear) {
    m_step = 1;
    if (clear) {
        // All four values go to 0 and all four flags false, so a new calibration needs both points
        // entered and read again.
        m_lowActual = m_highActual = m_lowExpected = m_highExpected = 0;
        m_lowRead = m_lowEntered = m_highRead = m_highEntered = false;
        for (int id : {10405, 10410, 10407, 10411, 10415, 10417}) static_cast<QLineEdit*>(FindControl(this, id))->clear();
    }
    // Greys everything from the high values on; the low-value controls keep the state the
    // classification gave them.
    pointpane::EnableControls(this, {10418, 10412, 8087, 10414, 10416, 8075, 8082, 10413, 10409, 10410, 8092, 8093, 8094,
                                     8095, 8096},
                              false);
}

void TlvDlgInspectAnalogPoint::Step2() {
    // Step 2 opens the high values but keeps Calculate, the results and Send Values grey.
    m_step = 2;
    pointpane::EnableControls(this, {8082, 10413, 10409, 10410, 10412, 8092, 8093, 8094}, true);
    pointpane::EnableControls(this, {8095, 8096, 10418, 8087, 10414, 10416, 8075}, false);
    FindControl(this, 8088)->hide();
}

void TlvDlgInspectAnalogPoint::Step3Test() {
    // Equal expected or equal actual values cannot define two distinct points, so step 3 is not
    // reached and the calculation stays grey.
    if (m_lowExpected == m_highExpected || m_lowActual == m_highActual) return;
    m_step = 3;
    pointpane::EnableControls(this, {8075, 10414, 10416, 10418, 8095, 8096}, true);
}

// Fails only once both expected values are in and a pair is equal; it then greys the step 3
// controls, which is why a const method casts const away.
bool TlvDlgInspectAnalogPoint::CheckPasses() const {
    if (m_lowEntered && m_highEntered && (m_lowExpected == m_highExpected || m_lowActual == m_highActual)) {
        pointpane::EnableControls(const_cast<TlvDlgInspectAnalogPoint*>(this), {8075, 10414, 10416, 10418, 8095, 8096},
                                  false);
        return false;
    }
    return true;
}

void TlvDlgInspectAnalogPoint::ReapplyStep() {
    // Called after every reclassification to grey again what the current step has not reached.
    switch (m_step) {
    case 1: Step1(false); break;
    case 2: Step2(); break;
    case 3: Step3Test(); break;
    default: break;
    }
    // The heading stands over the default method's steps too: it is grey only while they are.
    if (ShowsDefaultMethod()) FindControl(this, 8075)->setEnabled(FindControl(this, 8076)->isEnabled());
}

void TlvDlgInspectAnalogPoint::TakeReading(bool high) {
    // A new reading hides the result message of the last send.
    FindControl(this, 8088)->hide();
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptRead));
    const int module = m_host->GetSelectedModule(), point = m_host->GetSelectedPoint();
    platform::Clock* clock = m_clock;
    StartTrip<Reading>(
        {},
        [clock, module, point](TlvFrellIoMemMap4096& client, Reading& reading) {
            return TlvAnalogPointOperations(*clock).TakeReading(client, module, point, &reading.actual);
        },
        [this, high](const Reading& reading) {
            const int result = reading.code;
            if (result != 1) {
                m_host->SetStatusText(QString::fromStdString(pointpane::ErrorStatus(false, result)));
                return;  // a reading counts only when it was read
            }
            (high ? m_highActual : m_lowActual) = reading.actual;
            // Any earlier gain and offset were computed from the old reading, so they are cleared
            // and Send Values greyed.
            ForgetCalculation();
            static_cast<QLineEdit*>(FindControl(this, high ? 10411 : 10407))
                ->setText(QString::fromStdString(pointpane::FloatText(reading.actual, 6)));
            m_host->SetStatusText(QString::fromStdString(pointpane::CompletionStatus("Analog Point area last read at %c")));
            if (high) {
                m_highRead = true;
                if (m_highEntered && CheckPasses()) Step3Test();
            } else {
                // The low point opens step 2 only once it is both read and entered; if the high
                // value was entered earlier, step 3 is tried at once.
                m_lowRead = true;
                if (m_lowEntered && CheckPasses()) {
                    Step2();
                    if (m_highEntered) Step3Test();
                }
            }
        });
}

TlvDlgInspectAnalogPoint::~TlvDlgInspectAnalogPoint() {
    // A calibration box that has the focus loses it while the children go (the window closed
    // while typing): its end of editing must not reach this pane any more.
    for (const int id : {10405, 10410})
        if (QWidget* box = FindControl(this, id)) box->disconnect(this);
}

void TlvDlgInspectAnalogPoint::ExpectedEntered(bool high) {
    auto* edit = static_cast<QLineEdit*>(FindControl(this, high ? 10410 : 10405));
    float value = 0.0f;
    double typed = 0.0;
    // No number is 0, as ever; a number that no float holds is refused (it would become an
    // infinity, and the calculation one too).
    if (pointpane::ReadDecimalPrefix(Bytes(edit->text()), &typed) && !pointpane::ReadDecimalFloat(Bytes(edit->text()), &value)) {
        (high ? m_highEntered : m_lowEntered) = false;
        FindControl(this, 8087)->setEnabled(false);
        m_host->SetStatusText(QStringLiteral("Error with data: \"%1\" is beyond the range of a float.").arg(edit->text()));
        WarningBeep();
        input_handover::RefuseHandedOverText();
        return;
    }
    (high ? m_highExpected : m_lowExpected) = value;
    // Rewriting the box with six decimals shows exactly the value the calculation will use.
    edit->setText(QString::fromStdString(pointpane::FloatText(value, 6)));
    if (high) {
        m_highEntered = true;
        if (m_highRead && CheckPasses()) Step3Test();
    } else {
        // The same order as for a reading: low entered and read gives step 2, then step 3 if the
        // high value is already in.
        m_lowEntered = true;
        if (m_lowRead && CheckPasses()) {
            Step2();
            if (m_highEntered) Step3Test();
        }
    }
}

void TlvDlgInspectAnalogPoint::ForgetCalculation() {
    static_cast<QLineEdit*>(FindControl(this, 10415))->clear();
    static_cast<QLineEdit*>(FindControl(this, 10417))->clear();
    FindControl(this, 8087)->setEnabled(false);
}

void TlvDlgInspectAnalogPoint::Calculate() {
    // Both expected values are needed; the actual values are checked by CalculateTwoPoint.
    if (!m_lowEntered || !m_highEntered) return;
    float gain = 0.0f, offset = 0.0f;
    const auto result =
        TlvAnalogPointOperations::CalculateTwoPoint(m_lowExpected, m_highExpected, m_lowActual, m_highActual, &gain, &offset);
    // Equal values leave the result boxes and Send Values as they were, without a message.
    if (result == TlvAnalogPointOperations::TwoPoint::SameValues) return;
    auto* gainBox = static_cast<QLineEdit*>(FindControl(this, 10415));
    auto* offsetBox = static_cast<QLineEdit*>(FindControl(this, 10417));
    if (result == TlvAnalogPointOperations::TwoPoint::NotFinite) {
        // Nothing that a device would take as an infinity or a NaN is offered for sending.
        gainBox->clear();
        offsetBox->clear();
        FindControl(this, 8087)->setEnabled(false);
        m_host->SetStatusText(QStringLiteral(
            "Error with data: the gain or offset for these values is beyond the range of a float. Nothing to send."));
        WarningBeep();
        return;
    }
    // Kept for SendValues, which sends these rather than the six-decimal texts.
    m_gain = gain;
    m_offset = offset;
    gainBox->setText(QString::fromStdString(pointpane::FloatText(m_gain, 6)));
    offsetBox->setText(QString::fromStdString(pointpane::FloatText(m_offset, 6)));
    // Send Values is enabled only here, after a finite result.
    FindControl(this, 8087)->setEnabled(true);
}

void TlvDlgInspectAnalogPoint::SendValues() {
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptRead));
    const int module = m_host->GetSelectedModule(), point = m_host->GetSelectedPoint();
    // Copied so the worker lambda does not read members that a later Calculate could change.
    const float offset = m_offset, gain = m_gain;
    platform::Clock* clock = m_clock;
    StartJob(
        [clock, module, point, offset, gain](TlvFrellIoMemMap4096& client) {
            return TlvAnalogPointOperations(*clock).SendValues(client, module, point, offset, gain);
        },
        [this](int result) {
            auto* label = static_cast<QLabel*>(FindControl(this, 8088));
            // A code of 1 counts as sent; any other code gives the failure text.
            label->setText(result == 1 ? QStringLiteral("Values successfully sent. To calibrate another point, select the point above.")
                                       : QStringLiteral("Values not sent successfully."));
            label->show();
            FindControl(this, 8087)->setEnabled(false);
            // Calibration restarts at step 1 and a fresh read shows the point's values after the
            // send.
            Step1(true);
            ReadFromDevice();
        });
}

// ---------------------------------------------------------------------------------------------
// Pickers and balloons

void TlvDlgInspectAnalogPoint::ModuleChosen(int module) {
    TlvPointPane::ModuleChosen(module);
    // Only a module change hides the result message; a point change keeps it visible.
    FindControl(this, 8088)->hide();
    RestartCalibration();
}

void TlvDlgInspectAnalogPoint::PointChosen(int point) {
    TlvPointPane::PointChosen(point);
    RestartCalibration();
}

void TlvDlgInspectAnalogPoint::RestartCalibration() {
    Step1(true);
    QWidget* clear = FindControl(this, 8074);
    // Step1 greys the heading; it is enabled again when the default method's clear controls are
    // enabled and shown.
    if (clear->isEnabled() && clear->isVisibleTo(this)) FindControl(this, 8075)->setEnabled(true);
}

void TlvDlgInspectAnalogPoint::MoreInfo(int linkId) {
    QWidget* link = FindControl(this, linkId);
    // The point link describes the point from the current snapshot; the offset and gain links show
    // fixed texts.
    if (linkId == 8123) {
        std::string title, text;
        TlvAnalogPointOperations::PointInfo(m_snapshot, &title, &text);
        // The title and text are bytes, converted for the balloon.
        pointpane::ShowBalloon(link, FromBytes(title), FromBytes(text));
    } else if (linkId == 8126) {
        pointpane::ShowBalloon(
            link, QStringLiteral("Set Offset"),
            QStringLiteral("Use a calibrator to input the signal that corresponds to zero Engineering Units\n\n\tExample 1, "
                           "QM-135 configured with default scaling:\n\t\t-10 to +10 VDC\n\t\tzero Engineering Units = 0 "
                           "VDC\n\n\tExample 2, QM-135 configured with custom scaling:\n\t\t\tActual\tScaled\n\t\tUnits\t  "
                           "VDC\t  PSI\n\t\tLower\t  -10\t   0\n\t\tUpper\t  +10\t  100\n\n\t\tzero Engineering Units is "
                           "0 PSI which\n\t\tcorresponds to -10 VDC field signal\n"));
    } else {
        pointpane::ShowBalloon(
            link, QStringLiteral("Set Gain"),
            QStringLiteral("Use a calibrator to input the signal that corresponds to the maximum\ninput range value (positive "
                           "scaling*) for the configured point type,\nor the minimum input range value (negative scaling**) "
                           "for the configured point type.\nSee the module's datasheet for precise values.\n\n\tFor example, "
                           "using the QM-135 module point type of -10 to +10 VDC:\n\t\t- for positive scaling set the "
                           "calibrator to +10 VDC\n\t\t- for negative scaling set the calibrator to -10 VDC\n\n* positive "
                           "scaling = Lower Scaled Units < Upper Scaled Units\n** negative scaling = Upper Scaled Units < "
                           "Lower Scaled Units\n"));
    }
}
