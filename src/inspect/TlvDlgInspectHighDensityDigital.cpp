/*
 * Shows one high-density digital module of the unit, chosen in the module box, whose area object
 * is one of sixteen created up front. A device job fills the module's area object; on success
 * BuildRows lays out mask and point rows for what that read found valid, then ShowValues fills
 * them. The action buttons turn the selected point rows into one bit mask (or a point list for
 * counters) and start a write job. Every job's result handler captures m_module at start and drops
 * the result if the user picked another module meanwhile. m_topRow carries the list's scroll
 * position across the rebuild that each read causes.
 */
#include "inspect/TlvDlgInspectHighDensityDigital.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TlvHDDListControl.h"
#include "controls/TlvHorizontalListControl.h"
#include "definitions/ModuleCatalogue.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/HighDensityDigitalCommands.h"
#include "inspect/engine/PointPaneTexts.h"
#include "inspect/engine/InspectReports.h"

namespace {

// Indexes m_buttons in the order of the constructor's buttons[] array; from kClearOn on they are
// the five action buttons that UpdateButtons shows or hides.
enum ButtonIndex { kRefreshButton, kApplyButton, kClearOn, kClearOff, kClearCounter, kOn, kOff };

// writing tells pointpane::ErrorStatus whether the failed operation was a write, so the status
// wording matches it.
QString ErrorText(bool writing, int result) { return QString::fromLatin1(pointpane::ErrorStatus(writing, result)); }

// The status text after a successful read or write, stamped with the current local time.
QString ReadStamp() {
    return QStringLiteral("High Density Digital Module area last read at ") +
           QString::fromLatin1(inspect_reports::LocalTimeText());
}

}  // namespace

const DialogDefinition TlvDlgInspectHighDensityDigital::kSpec{
    8251, 8251, "High Density Digital Module", nullptr, {kMasksListWidths, kValuesListWidths}, 0, true};

TlvDlgInspectHighDensityDigital::TlvDlgInspectHighDensityDigital(DialogServices& app, QWidget* parent,
                                                                 TlvInspectHost* host, int unitId)
    : TlvSelkinDialog(app, kSpec, DialogMode::Pane, parent), m_host(host) {
    // Each module keeps its own object, so switching modules only changes which one Area()
    // returns, and a module's last read values stay with it.
    for (int n = 0; n < kModules; ++n)
        m_objects[static_cast<std::size_t>(n)] = std::make_unique<TlvInspectHighDensityDigital>(unitId, n);
    setWindowFlags(Qt::Widget);
    ResizeInDialogUnits(437, 266);

    auto* moduleLabel = new QLabel(QStringLiteral("Module Number:"), this);
    PlaceInDialogUnits(moduleLabel, 7, 9, 58, 8);
    m_moduleBox = WithId(new QComboBox(this), kModuleBox);
    PlaceInDialogUnits(m_moduleBox, 66, 7, 30, 13);
    m_kind = WithId(new QLabel(this), kKind);
    PlaceInDialogUnits(m_kind, 104, 9, 136, 8);
    auto* typeLabel = new QLabel(QStringLiteral("Type:"), this);
    PlaceInDialogUnits(typeLabel, 246, 9, 20, 8);
    m_type = WithId(new QLabel(this), kType);
    PlaceInDialogUnits(m_type, 266, 9, 98, 8);

    m_masks = WithId(new TlvHorizontalListControl(this), kMasks);
    PlaceInDialogUnits(m_masks, 7, 24, 357, 84);
    m_points = WithId(new TlvHDDListControl(this), kPoints);
    PlaceInDialogUnits(m_points, 7, 112, 357, 147);
    // Several points can be selected; SelectedMask ORs them into the mask of a single write.
    m_points->setSelectionMode(QAbstractItemView::ExtendedSelection);

    struct ButtonSpec {
        int id;
        const char* text;
        int y;
    };
    const ButtonSpec buttons[] = {{kRefresh, "&Refresh", 7},          {kApply, "&Apply", 24},
                                  {kClearOnLatches, "Clear On-Latches", 46}, {kClearOffLatches, "Clear Off-Latches", 63},
                                  {kClearCounters, "Clear Counters", 80},   {kTurnOn, "Turn On", 102},
                                  {kTurnOff, "Turn Off", 119}};
    // i is both the index into buttons[] and a ButtonIndex value, so the array order must follow
    // the enum; i >= kClearOn hides the action buttons until UpdateButtons decides.
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = WithId(new QPushButton(QString::fromLatin1(buttons[i].text), this), buttons[i].id);
        button->setAutoDefault(false);
        PlaceInDialogUnits(button, 370, buttons[i].y, 60, 14);
        if (i >= kClearOn) button->hide();
        m_buttons[i] = button;
    }
    // SetControlState disables Apply again after every read or write.
    m_buttons[kApplyButton]->setEnabled(false);

    connect(m_buttons[kRefreshButton], &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    connect(m_buttons[kClearOn], &QPushButton::clicked, this, [this] { OnClearOnLatches(); });
    connect(m_buttons[kClearOff], &QPushButton::clicked, this, [this] { OnClearOffLatches(); });
    connect(m_buttons[kClearCounter], &QPushButton::clicked, this, [this] { OnClearCounters(); });
    connect(m_buttons[kOn], &QPushButton::clicked, this, [this] { OnTurnOn(); });
    connect(m_buttons[kOff], &QPushButton::clicked, this, [this] { OnTurnOff(); });
    // QComboBox::activated fires only for the user's picks, so the setCurrentIndex in OnInitDialog
    // starts no read.
    connect(m_moduleBox, &QComboBox::activated, this, [this](int index) { OnModuleChanged(index); });
    connect(m_points, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_points, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnPointDoubleClicked(row); });
    // eventFilter notes the top visible row whenever the point list loses the focus.
    m_points->installEventFilter(this);
    AddPersistentList(kMasks, kMasksListWidths, kPlainList);
    // Registered at the designed size: the Inspect window may size the pane before it is first shown.
    m_layout.AddControl(kMasks, this, 0, 1);
    m_layout.AddControl(kPoints, this, 0, 0);
    for (int id : {kRefresh, kApply, kClearOnLatches, kClearOffLatches, kClearCounters, kTurnOn, kTurnOff})
        m_layout.AddControl(id, this, 2, 1);
}

// Widths are saved only while an input module is shown, the only layout for which BuildRows
// restores them.
TlvDlgInspectHighDensityDigital::~TlvDlgInspectHighDensityDigital() { SaveValueWidthsIfInput(); }

QPushButton* TlvDlgInspectHighDensityDigital::Button(int id) const {
    for (QPushButton* button : m_buttons)
        if (ControlIdOf(button) == id) return button;
    return nullptr;
}

void TlvDlgInspectHighDensityDigital::SaveValueWidthsIfInput() {
    // Before OnInitDialog the point list has no columns whose widths would be worth saving.
    if (m_initialised && Area().moduleType.valid && Area().isInputModule)
        SaveColumnWidths(kPoints, kValuesListWidths, kPlainList);
}

void TlvDlgInspectHighDensityDigital::OnInitDialog() {
    for (auto* list : {static_cast<QTableWidget*>(m_masks), static_cast<QTableWidget*>(m_points)}) {
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setShowGrid(true);
    }
    m_masks->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 100);
    m_masks->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 240);
    m_masks->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 100);
    int column = 0;
    // Initial headings only; BuildRows removes and rebuilds the point columns after each
    // successful read to suit the module's kind.
    for (const auto& [heading, width] : {std::pair{"Point", 50}, std::pair{"State", 50}, std::pair{"On-Latch", 75},
                                         std::pair{"Off-Latch", 75}, std::pair{"Counter", 75}})
        m_points->InsertColumn(column++, QString::fromLatin1(heading), Qt::AlignLeft, width);
    for (int n = 0; n < kModules; ++n) m_moduleBox->addItem(QString::number(n));
    // Other panes pick among 32 modules; this one has objects for 16 only.
    int selected = m_host ? m_host->GetSelectedModule() : 0;
    // A host selection outside 0..15 (say 20) falls back to module 0, and the host is told so that
    // its selection matches this box.
    if (selected < 0 || selected >= kModules) {
        selected = 0;
        if (m_host) m_host->SetSelectedModule(0);
    }
    m_module = selected;
    m_moduleBox->setCurrentIndex(m_module);
    m_initialised = true;
    m_layout.Relayout(this);
    // Column 2 of the masks and column 4 (Counter) of the points are sized to their headers' size
    // hints.
    FitColumnToHeader(m_masks, 2);
    FitColumnToHeader(m_points, 4);
}

// A column beyond the list's count is left alone, as column 4 is when an output module shows only
// Point and State.
void TlvDlgInspectHighDensityDigital::FitColumnToHeader(QWidget* widget, int column) {
    auto* list = static_cast<QTableWidget*>(widget);
    if (column >= list->columnCount()) return;
    list->setColumnWidth(column, list->horizontalHeader()->sectionSizeHint(column));
}

void TlvDlgInspectHighDensityDigital::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    if (width() <= 0 || !m_initialised) return;
    m_layout.Relayout(this);
    FitColumnToHeader(m_masks, 2);
    // The last point column is 4 (Counter) for an input module and 1 (State) for an output module.
    if (Area().moduleType.valid) FitColumnToHeader(m_points, Area().isInputModule ? 4 : 1);
    UpdateButtons();
}

bool TlvDlgInspectHighDensityDigital::eventFilter(QObject* watched, QEvent* event) {
    // rowAt(0) is -1 on an empty list, so it is clamped to 0; ShowValues later scrolls this row
    // back to the top.
    if (watched == m_points && event->type() == QEvent::FocusOut) m_topRow = std::max(0, m_points->rowAt(0));
    return TlvSelkinDialog::eventFilter(watched, event);
}

// Escape in the pane closes the whole Inspect window through its host rather than the pane alone.
void TlvDlgInspectHighDensityDigital::reject() {
    if (m_host) m_host->CloseWindow();
}

// ---------------------------------------------------------------------------------------------
// Reading and showing

void TlvDlgInspectHighDensityDigital::ReadFromDevice() { Read(QString()); }

// Nothing starts without a host or while another device job runs. An empty failure text gives the
// normal status messages; a given one stays as the status whatever the read returns.
void TlvDlgInspectHighDensityDigital::Read(const QString& failure) {
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    m_host->SetStatusText(QStringLiteral("Attempting to read information..."));
    const int module = m_module;
    // The job reads into the module's own area object: the window keeps the pane (disabled)
    // until the job has ended, and nothing here touches the area meanwhile.
    CMM_HighDensityDigital* area = &Area();
    StartDeviceOperation(
        *m_host, this,
        MakeDeviceOperation<TlvFrellIoMemMap>(OpenerFor(CaptureDeviceTarget(*m_host)),
                                              [area](TlvFrellIoMemMap& client, const StopCheck&) { return area->Read(&client); }),
        [this, module, failure](const DeviceOperationResult& operation) {
            const int result = operation.code;
            // The area of the old module was still filled, but nothing on screen belongs to it any
            // more.
            if (module != m_module) return;
            if (!DeviceAnswered(result)) {
                SetControlState(ControlState::Failed);
                m_host->SetStatusText(failure.isEmpty() ? ErrorText(false, result) : failure);
                return;
            }
            // Rows first: ShowValues writes only into the rows BuildRows made and recorded in
            // m_maskRows.
            BuildRows();
            // A module that answers as neither input nor output gets NoModule: both lists are
            // disabled and the kind reads "Standard Module".
            SetControlState(IsHighDensity() ? ControlState::Working : ControlState::NoModule);
            ShowValues();
            m_host->SetStatusText(failure.isEmpty() ? ReadStamp() : failure);
        });
}

// Any state but Working disables both lists and blanks the mask values in column 2; Apply is
// always disabled; UpdateButtons then re-judges the action buttons.
void TlvDlgInspectHighDensityDigital::SetControlState(ControlState state) {
    const bool working = state == ControlState::Working;
    m_masks->setEnabled(working);
    m_points->setEnabled(working);
    if (!working) m_masks->ClearColumn(2);
    m_buttons[kApplyButton]->setEnabled(false);
    UpdateButtons();
}

// Mask rows exist only for values the read marked valid; the STATUS and LATCHES headings are not
// in m_maskRows, so their value cells stay blank. Example: an input module with all three masks
// valid gives rows 0 STATUS, 1 states, 2 LATCHES, 3 on-latches, 4 off-latches, and m_maskRows
// {(1,0),(3,1),(4,2)}.
void TlvDlgInspectHighDensityDigital::BuildRows() {
    m_masks->DeleteAllItems();
    m_points->DeleteAllItems();
    m_maskRows.clear();
    if (!IsHighDensity()) return;
    const CMM_HighDensityDigital& a = Area();
    m_maskRows.clear();
    const auto row = [this](const char* text) {
        const int r = m_masks->InsertItem(m_masks->rowCount(), QString());
        m_masks->FillItemText(r, 1, QString::fromLatin1(text));
        return r;
    };
    row("STATUS");
    if (a.pointStates.valid) m_maskRows.push_back({row("    Point State Mask"), 0});
    if (a.isInputModule) {
        row("LATCHES");
        if (a.onLatches.valid) m_maskRows.push_back({row("    On-Latch Mask"), 1});
        if (a.offLatches.valid) m_maskRows.push_back({row("    Off-Latch Mask"), 2});
    }
    // Columns are removed from the last one down and rebuilt; saved widths are restored only for
    // the five input columns.
    for (int c = m_points->columnCount() - 1; c >= 0; --c) m_points->removeColumn(c);
    m_points->InsertColumn(0, QStringLiteral("Point"), Qt::AlignLeft, 50);
    m_points->InsertColumn(1, QStringLiteral("State"), Qt::AlignLeft, 50);
    if (a.isInputModule) {
        m_points->InsertColumn(2, QStringLiteral("On-Latch"), Qt::AlignLeft, 75);
        m_points->InsertColumn(3, QStringLiteral("Off-Latch"), Qt::AlignLeft, 75);
        m_points->InsertColumn(4, QStringLiteral("Counter"), Qt::AlignLeft, 75);
        RestoreColumnWidths(kPoints, kValuesListWidths, kPlainList);
    }
    // A negative count gives no rows and anything above 32 gives 32, matching the 32 bits of
    // SelectedMask.
    const int points = std::clamp(a.pointCount, 0, 32);
    for (int p = 0; p < points; ++p) m_points->InsertItem(p, QString::number(p));
    FitColumnToHeader(m_points, a.isInputModule ? 4 : 1);
}

void TlvDlgInspectHighDensityDigital::ShowValues() {
    const CMM_HighDensityDigital& a = Area();
    m_kind->setText(a.isInputModule    ? QStringLiteral("High Density Digital Input Module")
                    : a.isOutputModule ? QStringLiteral("High Density Digital Output Module")
                                       : QStringLiteral("Standard Module"));
    std::string typeName;
    // The type name is shown even when the module is not high-density, before the early return.
    GetModuleTypeName(a.moduleType.value, &typeName);
    m_type->setText(QString::fromLatin1(typeName));
    if (!IsHighDensity()) return;

    // The mask rows, as they were built.
    const MMValue<std::uint64_t>* values[] = {&a.pointStates, &a.onLatches, &a.offLatches};
    for (const auto& [row, which] : m_maskRows) {
        // which picks both the entry of values[] and the status word. The address prints as its
        // two 16-bit halves after a fixed prefix, e.g. 0x00123456 gives "0xFFFF 0012 3456".
        const std::uint32_t address = CMM_HighDensityDigital::StatusWordAddress(m_module, which);
        const std::uint64_t value = values[which]->value;
        m_masks->FillItemText(row, 0, QString::asprintf("0xFFFF %4.4X %4.4X", address >> 16, address & 0xFFFF));
        // The 64-bit mask prints as two 8-digit halves, high half first: 0x0000000100000003 gives
        // "0x 00000001  00000003".
        m_masks->FillItemText(row, 2, QString::asprintf("0x %8.8X  %8.8X", static_cast<unsigned>(value >> 32),
                                                        static_cast<unsigned>(value)));
    }
    // The addresses need more than the designed 100 pixels in most fixed-pitch fonts.
    if (!m_maskRows.empty()) {
        // The address column may widen to fit its text but never shrinks below its designed width.
        const int designed = m_masks->columnWidth(0);
        m_masks->resizeColumnToContents(0);
        if (m_masks->columnWidth(0) < designed) m_masks->setColumnWidth(0, designed);
    }

    // Limited by the rows actually built as well, so a count that changed since BuildRows cannot
    // write past them.
    const int points = std::min(m_points->rowCount(), std::clamp(a.pointCount, 0, 32));
    // p stays below 32, so the shift of the 64-bit mask is always in range.
    const auto onOff = [](std::uint64_t mask, int p) {
        return (mask >> p) & 1 ? QStringLiteral("On") : QStringLiteral("Off");
    };
    for (int p = 0; p < points; ++p) {
        m_points->FillItemText(p, 1, onOff(a.pointStates.value, p));
        if (!a.isInputModule) continue;
        m_points->FillItemText(p, 2, onOff(a.onLatches.value, p));
        m_points->FillItemText(p, 3, onOff(a.offLatches.value, p));
        m_points->FillItemText(p, 4, QString::number(a.counters[static_cast<std::size_t>(p)].value));
    }
    if (points > 0) {
        // Scrolling to the last row first and then placing m_topRow at the top brings back the
        // position recorded before the list was rebuilt.
        m_points->scrollToItem(m_points->item(points - 1, 0));
        if (m_topRow < points) m_points->scrollToItem(m_points->item(m_topRow, 0), QAbstractItemView::PositionAtTop);
    }
    UpdateButtons();
}

// ---------------------------------------------------------------------------------------------
// Buttons

std::vector<int> TlvDlgInspectHighDensityDigital::SelectedPoints() const {
    std::vector<int> points;
    // selectedRows lists rows whose every column is selected; sorting gives the points in
    // ascending order.
    for (const QModelIndex& index : m_points->selectionModel()->selectedRows()) points.push_back(index.row());
    std::sort(points.begin(), points.end());
    return points;
}

// Points at or beyond pointCount, or 32 and over, add no bit. Example: selected rows 0, 2 and 5
// give mask 0x25.
std::uint32_t TlvDlgInspectHighDensityDigital::SelectedMask() const {
    std::uint32_t mask = 0;
    for (const int p : SelectedPoints())
        if (p < Area().pointCount && p < 32) mask |= 1u << p;
    return mask;
}

// All five action buttons are hidden and disabled first, so a module of the other kind, or a
// standard one, leaves none showing. With no selection the input buttons show but stay disabled.
void TlvDlgInspectHighDensityDigital::UpdateButtons() {
    for (int i = kClearOn; i <= kOff; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->hide();
        m_buttons[static_cast<std::size_t>(i)]->setEnabled(false);
    }
    const CMM_HighDensityDigital& a = Area();
    const auto selected = SelectedPoints();
    const std::size_t count = selected.size();
    if (a.isInputModule) {
        const bool plural = count > 1;
        // One selected point gives the singular labels, more than one the plural.
        m_buttons[kClearOn]->setText(plural ? QStringLiteral("Clear On-Latches") : QStringLiteral("Clear On-Latch"));
        m_buttons[kClearOff]->setText(plural ? QStringLiteral("Clear Off-Latches") : QStringLiteral("Clear Off-Latch"));
        m_buttons[kClearCounter]->setText(plural ? QStringLiteral("Clear Counters") : QStringLiteral("Clear Counter"));
        for (int i : {kClearOn, kClearOff, kClearCounter}) m_buttons[static_cast<std::size_t>(i)]->show();
        if (count > 0) {
            const std::uint32_t mask = SelectedMask();
            bool counters = false;
            // p is checked against kMaxPoints before indexing counters; any selected counter above
            // zero enables Clear Counters.
            for (const int p : selected)
                if (p < CMM_HighDensityDigital::kMaxPoints &&
                    static_cast<std::uint32_t>(a.counters[static_cast<std::size_t>(p)].value) > 0)
                    counters = true;
            m_buttons[kClearCounter]->setEnabled(counters);
            // A clear button is enabled only if a selected point has its latch set. Example:
            // points 1 and 3 give mask 0xA; an on-latch mask of 0x2 shares bit 1, so Clear
            // On-Latch is enabled.
            m_buttons[kClearOn]->setEnabled((mask & static_cast<std::uint32_t>(a.onLatches.value)) != 0);
            m_buttons[kClearOff]->setEnabled((mask & static_cast<std::uint32_t>(a.offLatches.value)) != 0);
        }
    } else if (a.isOutputModule) {
        // Turn On and Turn Off take the places of the first two clear buttons, so the output
        // buttons stand at the top of the action column.
        m_buttons[kOn]->setGeometry(m_buttons[kClearOn]->geometry());
        m_buttons[kOff]->setGeometry(m_buttons[kClearOff]->geometry());
        for (int i : {kOn, kOff}) {
            m_buttons[static_cast<std::size_t>(i)]->show();
            m_buttons[static_cast<std::size_t>(i)]->setEnabled(count > 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writes

void TlvDlgInspectHighDensityDigital::WriteMask(MaskCommand command) {
    // The mask is taken when the button is pressed; the job gets the area object, the command and
    // the pane's clock.
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    const std::uint32_t mask = SelectedMask();
    m_host->SetStatusText(QStringLiteral("Attempting to write information..."));
    const int module = m_module;
    CMM_HighDensityDigital* area = &Area();
    platform::Clock* clock = m_clock;
    StartDeviceOperation<hdd::MaskWriteResult>(
        *m_host, this,
        [open = OpenerFor(CaptureDeviceTarget(*m_host)), area, command, mask, clock](const StopCheck& stop) {
            return hdd::WriteMask(open, *area, command, mask, *clock, stop);
        },
        [this, module](const hdd::MaskWriteResult& result) {
            if (module != m_module) return;
            // A write that never happened leaves the old values standing, so the lists stay
            // enabled and only the error is shown.
            if (!result.written) {
                SetControlState(ControlState::Working);
                m_host->SetStatusText(ErrorText(true, result.code));
                return;
            }
            // After a write whose read-back failed, the shown values may no longer match the
            // device, so Failed blanks the masks and disables the lists.
            if (!result.ReadBackAccepted()) {
                m_host->SetStatusText(QStringLiteral("Write succeeded but Read did not"));
                SetControlState(ControlState::Failed);
                return;
            }
            m_host->SetStatusText(ReadStamp());
            SetControlState(ControlState::Working);
            ShowValues();
        });
}

// Counters are cleared by the selected point numbers and module number rather than by the area
// object. Unless the device was lost, a module read follows whether or not the clear succeeded.
void TlvDlgInspectHighDensityDigital::OnClearCounters() {
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    const auto points = SelectedPoints();
    if (points.empty()) return;
    m_host->SetStatusText(QStringLiteral("Attempting to write information..."));
    StartDeviceOperation<hdd::CounterClearResult>(
        *m_host, this,
        [open = OpenerFor(CaptureDeviceTarget(*m_host)), module = m_module, points](const StopCheck& stop) {
            return hdd::ClearCounters(open, module, points, stop);
        },
        [this](const hdd::CounterClearResult& result) {
            QString failure;
            if (result.code != kMemMapSuccess) {
                failure = ErrorText(false, result.code) + QString::fromStdString(hdd::NotClearedText(result));
                if (result.lost) {
                    // The device is gone: a read now would only wait its own time-out.
                    SetControlState(ControlState::Failed);
                    m_host->SetStatusText(failure);
                    return;
                }
                // After a failed clear on a device that still answers, the lists are enabled again
                // and the failure stays as the status line during the following read.
                m_masks->setEnabled(true);
                m_points->setEnabled(true);
                UpdateButtons();
                m_host->SetStatusText(failure);
            }
            // The counters as they are now, under the failure's text when a clear failed.
            Read(failure);
        });
}

// On an output module the double-clicked point's current state decides the command: with states
// 0x4, row 2 is on, so OnTurnOff runs. The write acts on the whole selection, as WriteMask takes
// SelectedMask.
void TlvDlgInspectHighDensityDigital::OnPointDoubleClicked(int row) {
    UpdateButtons();
    const CMM_HighDensityDigital& a = Area();
    if (!a.isOutputModule || row < 0 || row >= a.pointCount) return;
    // Recorded here because the write's read rebuilds the list; ShowValues scrolls back to this
    // row.
    m_topRow = std::max(0, m_points->rowAt(0));
    if ((a.pointStates.value >> row) & 1)
        OnTurnOff();
    else
        OnTurnOn();
}

// The widths are saved while m_module still names the old module, since SaveValueWidthsIfInput
// looks at Area().
void TlvDlgInspectHighDensityDigital::OnModuleChanged(int module) {
    if (module < 0 || module >= kModules) return;
    SaveValueWidthsIfInput();
    m_module = module;
    if (m_host) m_host->SetSelectedModule(module);
    ReadFromDevice();
}
