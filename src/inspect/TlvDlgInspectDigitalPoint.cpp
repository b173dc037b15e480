/*
 * Shows one digital point and sends commands to it. The top holds the module and point pickers,
 * the Read Area holds the value list and Refresh, and the Write Area holds seven command buttons,
 * each beside a read-only box with its address. Refresh and each command start a trip from a copy
 * of m_snapshot: the first lambda runs TlvDigitalPointOperations on the client and returns a code,
 * and the second copies the finished snapshot back, updates the host's selection and the pickers,
 * sets the status and calls Classify. Classify rebuilds the list and enables each control from the
 * snapshot alone. Commands do nothing until a refresh has set refreshed.
 */
#include "inspect/TlvDlgInspectDigitalPoint.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "inspect/PointPaneSupport.h"
#include "inspect/engine/PointPaneTexts.h"
#include "memmap/client/DeviceAddresses.h"

const DialogDefinition TlvDlgInspectDigitalPoint::kSpec{7101, 7101, "Digital Point", nullptr, {kListName}, 0, true};

namespace {

using Command = TlvDigitalPointOperations::Command;
using Outcome = TlvDigitalPointOperations::Outcome;

using PointTrip = PointPaneTrip<DigitalPointSnapshot, Outcome>;

// The command buttons with their address boxes: (button, text, address box, command).
struct CommandControl {
    int button;
    const char* text;
    int box;
    Command command;
};
// Order matters: Build deals these out 2, 2 and 3 per column, and Classify pairs entry i with
// CommandAddresses entry i, with entries 2 and 3 being the counter switches.
constexpr CommandControl kCommands[] = {
    {8007, "Turn O&n", 8018, Command::TurnOn},         {8008, "Turn Of&f", 8019, Command::TurnOff},
    {8011, "Counter On", 8020, Command::CounterOn},    {8012, "Counter Off", 8021, Command::CounterOff},
    {8013, "Counter", 8022, Command::ClearCounter},    {8014, "On-Latch", 8023, Command::ClearOnLatch},
    {8017, "Off-Latch", 8024, Command::ClearOffLatch},
};

}  // namespace

TlvDlgInspectDigitalPoint::TlvDlgInspectDigitalPoint(DialogServices& app, TlvInspectHost* host, QWidget* parent)
    : TlvPointPane(app, kSpec, host, parent) {
    Build();
    // The list with id 8006 must already exist, so Build runs first.
    AddPersistentList(8006, kListName, kPlainList);
}

void TlvDlgInspectDigitalPoint::Build() {
    auto* column = new QVBoxLayout(this);
    column->addLayout(BuildPickers(this, {8026, 8001, 8002, 8027, 8003, 8004}));

    auto* readArea = WithId(new QGroupBox(QStringLiteral("Read Area"), this), 8009);
    auto* readLayout = new QHBoxLayout(readArea);
    m_list = WithId(new TlvHorizontalListControl(readArea), 8006);
    m_list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 120);
    m_list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 180);
    m_list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 100);
    // Tall enough for about nine text lines plus 12 pixels.
    m_list->setMinimumHeight(9 * fontMetrics().height() + 12);
    readLayout->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    auto* refresh = WithId(new QPushButton(QStringLiteral("&Refresh"), readArea), 8005);
    side->addWidget(refresh);
    side->addStretch();
    readLayout->addLayout(side);
    column->addWidget(readArea, 1);

    auto* writeArea = WithId(new QGroupBox(QStringLiteral("Write Area"), this), 8010);
    auto* columns = new QHBoxLayout(writeArea);
    const std::pair<int, const char*> headings[] = {{8015, "Output State:"}, {8016, "Counter State:"}, {8025, "Clear:"}};
    // The counts add up to the seven kCommands entries; next walks them across the columns.
    const int perColumn[] = {2, 2, 3};
    int next = 0;
    for (int c = 0; c < 3; ++c) {
        if (c > 0) {
            auto* rule = new QFrame(writeArea);
            rule->setFrameShape(QFrame::VLine);
            rule->setFrameShadow(QFrame::Sunken);
            columns->addWidget(rule);
        }
        auto* group = new QGridLayout;
        group->addWidget(WithId(new QLabel(QString::fromLatin1(headings[c].second), writeArea), headings[c].first), 0, 0, 1, 2);
        for (int r = 0; r < perColumn[c]; ++r, ++next) {
            const CommandControl& control = kCommands[next];
            auto* button = WithId(new QPushButton(QString::fromLatin1(control.text), writeArea), control.button);
            auto* box = WithId(new QLineEdit(writeArea), control.box);
            box->setReadOnly(true);
            // The box is as wide as an address in the shown form, plus 16 pixels.
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0xF0F0 0000")) + 16);
            group->addWidget(button, r + 1, 0);
            group->addWidget(box, r + 1, 1);
            // The command is copied so each button's lambda keeps its own value.
            const Command command = control.command;
            connect(button, &QPushButton::clicked, this, [this, command] { Run(command); });
        }
        group->setRowStretch(4, 1);
        columns->addLayout(group, 1);
    }
    column->addWidget(writeArea);

    connect(refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
}

void TlvDlgInspectDigitalPoint::OnInitDialog() {
    InitPickers();
    // The list and buttons start out matching the snapshot the pane holds.
    Classify();
}

void TlvDlgInspectDigitalPoint::ReadFromDevice() {
    if (DeferWhileBusy()) return;
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptRead));
    // Module and point are taken now, so the read uses the selection as it was when Refresh was
    // pressed.
    const int module = m_host->GetSelectedModule(), point = m_host->GetSelectedPoint();
    PointTrip start(m_snapshot);
    // A refresh that fails early leaves valid and refreshed false, which keeps commands blocked.
    start.snapshot.valid = start.snapshot.refreshed = false;
    // A failed open runs no read: nothing of the last refresh may then move the selection.
    start.snapshot.unitTypeRead = start.snapshot.pickersKnown = false;
    // -1 means the refresh chose no point to select.
    start.snapshot.selectPoint = -1;
    platform::Clock* clock = m_clock;
    StartTrip<PointTrip>(
        std::move(start),
        [clock, module, point](TlvFrellIoMemMap4096& client, PointTrip& trip) {
            // The returned code becomes trip.code; Show treats 1 as success.
            return TlvDigitalPointOperations(*clock).Refresh(client, module, point, trip.snapshot);
        },
        [this](const PointTrip& trip) {
            const int result = trip.code;
            m_snapshot = trip.snapshot;
            // Each fix applies as soon as the read it rests on succeeded, even when a later read
            // of the refresh fails: the unit type decides the selection, the module type and
            // name decide the picker counts.
            if (m_snapshot.unitTypeRead) {
                // These two unit types always select point 0.
                if (m_snapshot.type88Unit || m_snapshot.type225Unit) m_host->SetSelectedPoint(0);
                if (m_snapshot.module != m_host->GetSelectedModule()) m_host->SetSelectedModule(m_snapshot.module);
            }
            if (m_snapshot.pickersKnown) {
                if (m_snapshot.type88Unit) {
                    // These units get 32 modules in two picker rows; the others get 16 in one row
                    // and 32 points, with selectablePoints deciding which can be picked.
                    m_modules->SetModuleCount(32);
                    pointpane::FitPickerHeight(m_modules, 2);
                } else {
                    m_modules->SetModuleCount(16);
                    pointpane::FitPickerHeight(m_modules, 1);
                    m_points->SetPointCount(32, m_snapshot.selectablePoints);
                }
            }
            Show(result, "Digital Point area last read at %c", false);
            // Runs only when the refresh named a point to select.
            if (m_snapshot.selectPoint >= 0) m_points->SelectPoint(m_snapshot.selectPoint);
        });
}

void TlvDlgInspectDigitalPoint::Run(Command command) {
    // A command needs the addresses and types of a successful refresh.
    if (!m_snapshot.refreshed) return;
    m_host->SetStatusText(QString::fromLatin1(pointpane::kAttemptWrite));
    platform::Clock* clock = m_clock;
    StartTrip<PointTrip>(
        PointTrip(m_snapshot),
        [clock, command](TlvFrellIoMemMap4096& client, PointTrip& trip) {
            // Starts at 1 (success); Run may overwrite it through the pointer.
            int code = 1;
            trip.outcome = TlvDigitalPointOperations(*clock).Run(client, command, trip.snapshot, &code);
            return code;
        },
        [this](const PointTrip& trip) {
            const int result = trip.code;
            m_snapshot = trip.snapshot;
            // The status reports the write, but Show is skipped, so the module and point boxes
            // keep their text.
            if (trip.outcome == Outcome::NotReadBack) {
                m_host->SetStatusText(QString::fromLatin1(pointpane::kWriteNotReadBack));
                Classify();
                return;
            }
            if (trip.outcome == Outcome::Failed) {
                // Clearing these hides both areas in Classify.
                m_snapshot.valid = false;
                m_snapshot.input = m_snapshot.output = m_snapshot.highDensityInput = false;
            }
            // A command reported Done shows success whatever the code says.
            Show(trip.outcome == Outcome::Done ? 1 : result, "Digital Point area last written and read at %c", true);
        });
}

void TlvDlgInspectDigitalPoint::Show(int result, const char* completion, bool writing) {
    if (result == 1) {
        m_host->SetStatusText(QString::fromStdString(pointpane::CompletionStatus(completion)));
    } else {
        m_snapshot.valid = false;
        m_host->SetStatusText(QString::fromStdString(pointpane::ErrorStatus(writing, result)));
    }
    // A failed write leaves the module and point boxes as they were; a read updates them even when
    // it fails.
    if (result == 1 || !writing) {
        SetBoxText(8002, TlvDigitalPointOperations::ModuleBoxText(m_snapshot));
        SetBoxText(8004, TlvDigitalPointOperations::PointBoxText(m_snapshot));
    }
    Classify();
}

void TlvDlgInspectDigitalPoint::Classify() {
    const DigitalPointSnapshot& s = m_snapshot;
    // Nothing shows unless the snapshot is valid and the point is an input or an output.
    const bool shown = s.valid && (s.input || s.output);
    pointpane::EnableControls(this, {8009, 8006, 8010}, shown);
    m_list->DeleteAllItems();
    if (shown) {
        const auto rows = TlvDigitalPointOperations::ValueRows(s);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = m_list->InsertItem(static_cast<int>(i), QString::fromLatin1(rows[i].address.c_str()));
            m_list->FillItemText(row, 1, QString::fromLatin1(rows[i].label.c_str()));
            m_list->FillItemText(row, 2, QString::fromLatin1(rows[i].value.c_str()));
        }
        // Keeps one row selected after the rebuild.
        if (m_list->GetFirstSelectedRow() < 0) m_list->selectRow(0);
        const DigitalCommandAddresses a = TlvDigitalPointOperations::CommandAddresses(s);
        for (std::size_t i = 0; i < a.size(); ++i) {
            // A high-density module's counter switches show its counter area.
            const std::uint32_t address = s.highDensity && (i == 2 || i == 3) ? mmaddr::kHddCounters : a[i];
            static_cast<QLineEdit*>(FindControl(this, kCommands[i].box))
                ->setText(QString::fromStdString(pointpane::BoxAddressText(address)));
        }
    }
    // Example: a high-density input with counters shown enables Counter Clear and the three clear
    // buttons, but not Counter On or Off.
    const bool input = shown && s.input, output = shown && s.output;
    pointpane::EnableControls(this, {8015, 8007, 8008, 8018, 8019}, output);
    pointpane::EnableControls(this, {8016, 8013, 8022}, input && s.countersShown);
    pointpane::EnableControls(this, {8011, 8012, 8020, 8021}, input && s.countersShown && !s.highDensityInput);
    pointpane::EnableControls(this, {8025, 8014, 8023, 8017, 8024}, input);

    // The one-cell layout applies only to these two unit types.
    ApplyOneCellLayout(s.type88Unit || s.type225Unit);
}
