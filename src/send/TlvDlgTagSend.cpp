/*
 * Dialog that sends a configuration, or clears flash, on the selected units. Its job runs on a
 * DeviceJobRunner and reports through a SendJobBridge, whose queued signals write the log here.
 * Selecting units fills the address list and enables the action buttons. Starting a job expands
 * the Details log, and the dialog's height limits follow whether that log is shown. Closing during
 * a job asks it to stop, and the dialog closes when the job is done.
 */
#include "send/TlvDlgTagSend.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "app/DialogServices.h"
#include "app/DeviceJobRunner.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "controls/WindowFitting.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "send/SendJobBridge.h"
#include "send/engine/DuplicateAddressCheck.h"
#include "send/engine/SendTimeoutText.h"
#include "send/engine/SendUnitKinds.h"

// listNames[0] is the name under which the constructor registers the unit list as persistent.
const DialogDefinition TlvDlgTagSend::kSpec{5551,
                                            0,
                                            "Send Configuration to Talvane Device",
                                            "Send Configuration To Device",
                                            {"Send Configuration To Device List Control"},
                                            3004,
                                            true};

namespace {

// A list row needs a non-empty text per column.
QString CellText(std::string_view text) { return text.empty() ? QStringLiteral(" ") : FromBytes(text); }

// Appends at the end, using the row count as the index, and returns AddRow's result.
bool AddListRow(TlvListViewControl* list, const QStringList& texts, std::int32_t itemData) {
    return list->AddRow(list->GetRowCount(), &texts, true, itemData);
}

}  // namespace

TlvDlgTagSend::TlvDlgTagSend(DialogServices& app, int preselectedUnitId, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_preselectedUnitId(preselectedUnitId) {
    setSizeGripEnabled(true);
    m_units = WithId(new TlvListViewControl(this), kUnitList);
    m_addresses = WithId(new TlvListViewControl(this), kAddressList);
    m_saveToFlash = WithId(new QCheckBox(QStringLiteral("Save to Flash"), this), kSaveToFlash);
    m_restart = WithId(new QCheckBox(QStringLiteral("Restart Device"), this), kRestartDevice);
    auto* timeoutLabel = WithId(new QLabel(QStringLiteral("Timeout (msec):"), this), kTimeoutLabel);
    m_timeout = WithId(new QLineEdit(QString::number(kDefaultTimeoutMs), this), kTimeoutEdit);
    m_send = WithId(new QPushButton(QStringLiteral("Send"), this), kSendButton);
    m_clearFlash = WithId(new QPushButton(QStringLiteral("Clear Flash"), this), kClearFlashButton);
    m_close = WithId(new QPushButton(QStringLiteral("Close"), this), kCloseButton);
    auto* help = WithId(new QPushButton(QStringLiteral("Help"), this), kHelpButtonId);
    m_details = WithId(new QPushButton(QStringLiteral("Details >>"), this), kDetailsButton);
    m_log = WithId(new QTextEdit(this), kDetailsLog);

    ResizeInDialogUnits(340, 140);
    PlaceInDialogUnits(m_units, 7, 7, 186, 102);
    PlaceInDialogUnits(m_addresses, 199, 7, 82, 102);
    PlaceInDialogUnits(m_saveToFlash, 7, 116, 60, 10);
    PlaceInDialogUnits(m_restart, 72, 116, 64, 10);
    // The text ends at the edit as designed; a font wider than the design's runs left into the
    // free room after the check boxes instead of being cut.
    PlaceInDialogUnits(timeoutLabel, 140, 117, 115, 8);
    timeoutLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceInDialogUnits(m_timeout, 256, 115, 25, 12);
    PlaceInDialogUnits(m_send, 287, 7, 46, 14);
    PlaceInDialogUnits(m_clearFlash, 287, 24, 46, 14);
    PlaceInDialogUnits(m_close, 287, 41, 46, 14);
    PlaceInDialogUnits(help, 287, 58, 46, 14);
    PlaceInDialogUnits(m_details, 287, 114, 46, 14);

    for (TlvListViewControl* list : {m_units, m_addresses}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    m_send->setDefault(true);
    // Send and Clear Flash stay disabled until UpdateSendButtons sees a selected unit.
    m_send->setEnabled(false);
    m_clearFlash->setEnabled(false);
    m_details->hide();
    m_saveToFlash->setChecked(true);
    m_restart->setChecked(false);
    // The log refuses typing, cutting and pasting; its text can be selected and copied.
    m_log->setReadOnly(true);
    m_log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_log->setLineWrapMode(QTextEdit::NoWrap);
    m_log->hide();

    // The bridge shows its messages through the application's UI hooks, which must outlive every
    // job.
    m_bridge = std::make_unique<SendJobBridge>(app.Ui());
    m_runner = std::make_unique<DeviceJobRunner>(this);
    // The bridge emits from the worker thread; with the dialog as receiver, Qt queues these calls
    // to the dialog's thread, so the log is touched only there.
    connect(m_bridge.get(), &SendJobBridge::lineWritten, this, &TlvDlgTagSend::AppendLine);
    connect(m_bridge.get(), &SendJobBridge::pendingBegun, this, &TlvDlgTagSend::BeginPending);
    connect(m_bridge.get(), &SendJobBridge::pendingEnded, this, &TlvDlgTagSend::EndPending);

    connect(m_send, &QPushButton::clicked, this, [this] { RunOperation(SendOperation::Configure); });
    connect(m_clearFlash, &QPushButton::clicked, this, [this] { RunOperation(SendOperation::ClearFlash); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_details, &QPushButton::clicked, this, [this] { ShowDetails(!m_detailsShown); });
    connect(m_saveToFlash, &QCheckBox::toggled, this, &TlvDlgTagSend::OnSaveToFlashToggled);
    connect(m_units, &QTableWidget::itemSelectionChanged, this, [this] {
        UpdateSendButtons();
        FillAddressList();
    });
    AddPersistentList(kUnitList, kSpec.listNames[0], kListViewControl);
}

// The job's lambda holds a raw pointer to m_bridge, so the runner must end before the members that
// follow it are destroyed.
TlvDlgTagSend::~TlvDlgTagSend() {
    // A job still running (the program closing) is stopped and waited for before the log goes.
    m_runner.reset();
}

void TlvDlgTagSend::OnInitDialog() {
    // The log: below the Details button, across the dialog from the left margin (where "Save to
    // Flash" and the unit list start) to the button's right edge.
    const QRect details = m_details->geometry();
    // At first the log is 30 pixels tall; PlaceLog stretches it once details are shown.
    m_log->setGeometry(QRect(QPoint(m_saveToFlash->x(), DetailsBottom() + 8), QPoint(details.right(), DetailsBottom() + 38)));

    const std::pair<QWidget*, std::pair<short, short>> anchored[] = {
        {m_units, {0, 1}},   {m_addresses, {2, 1}}, {FindControl(this, kTimeoutLabel), {2, 1}},
        {m_timeout, {2, 1}}, {m_send, {2, 1}},      {m_clearFlash, {2, 1}},
        {m_close, {2, 1}},   {FindControl(this, kHelpButtonId), {2, 1}}, {m_details, {2, 1}},
    };
    // The pairs are handed to m_layout, which Relayout applies on each resize after
    // initialisation.
    for (const auto& [control, modes] : anchored) m_layout.AddControl(ControlIdOf(control), this, modes.first, modes.second);

    m_units->InsertColumn(0, 80, QStringLiteral("Name"));
    m_units->InsertColumn(1, 130, QStringLiteral("Description"));
    m_units->InsertColumn(2, 60, QStringLiteral("Port"));
    m_addresses->InsertColumn(0, 98, QStringLiteral("Address List"));

    CIoUnitData& data = App().IoUnitData();
    int chosen = -1;
    if (data.GetItemLists()) {
        // The rows go in as one batch: a store of many units fills its list at once.
        std::vector<TlvListViewControl::RowTexts> rows;
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
             data.GetNextItem(item, TlvModelMasks::kIoUnits, false)) {
            const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
            if (!unit || !SendUnitKinds::IsListed(*unit)) continue;
            const QString port = SendUnitKinds::IsEthernet(*unit) ? QString::number(unit->GetIpPort()) : QStringLiteral(" ");
            // chosen is the index the preselected unit's row will get: the third listed unit gives
            // 2.
            if (unit->GetId() == m_preselectedUnitId) chosen = static_cast<int>(rows.size());
            rows.push_back({{CellText(unit->GetName().view()), CellText(unit->GetDescription().view()), port},
                            unit->GetId(), {}});
        }
        // If the batch fails, the preselection is dropped; the first row is then chosen whenever
        // any rows exist.
        if (!m_units->AddRows(0, rows, false)) chosen = -1;
        if (chosen < 0 && m_units->GetRowCount() > 0) chosen = 0;
    }
    if (chosen >= 0) {
        m_units->SelectRow(chosen);
        UpdateSendButtons();
    }
    FillAddressList();
    // Set only after the lists are filled, so resizeEvent leaves layout alone until now.
    m_initialised = true;
    UpdateSizeLimits();
    // The unit list stretches with the dialog: the dialog widens by what the list lacks to show
    // every column (a long description would otherwise push the port out of view).
    FitColumnsToContents(m_units);
    // If the columns need 300 pixels and the list is 260 wide, the dialog widens by 40. The width
    // is capped at the screen's available width but never shrinks; without a screen the full 40 is
    // added.
    const int lacking = WidthForColumns(m_units) - m_units->width();
    if (lacking > 0) {
        const QScreen* screen = this->screen();
        const int widest = screen ? screen->availableSize().width() : width() + lacking;
        resize(std::min(width() + lacking, std::max(width(), widest)), height());
    }
}

void TlvDlgTagSend::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    // Zero-width resizes are ignored.
    if (!m_initialised || event->size().width() <= 0) return;
    m_layout.Relayout(this);
    PlaceLog();
}

// QRect::bottom is the last pixel row, so one is added: top 200 and height 23 give 223.
int TlvDlgTagSend::DetailsBottom() const { return m_details->geometry().bottom() + 1; }

void TlvDlgTagSend::PlaceLog() {
    // Only while the log is shown, it fills the height down to 12 pixels above the dialog's
    // bottom.
    if (!m_detailsShown) return;
    const QRect details = m_details->geometry();
    m_log->setGeometry(QRect(QPoint(m_saveToFlash->x(), DetailsBottom() + 8), QPoint(details.right(), height() - 12)));
}

void TlvDlgTagSend::UpdateSizeLimits() {
    // While the log is hidden the dialog cannot be made taller.
    if (m_detailsShown) {
        setMinimumSize(kMinimumWidth, DetailsBottom() + 100);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Until the first send the Details button is hidden, so the height is pinned at the
        // current height or higher; once the button is visible but collapsed, it is pinned just
        // below the button.
        const int fixed = std::max(height(), DetailsBottom() + 8);
        setMinimumSize(kMinimumWidth, m_details->isVisible() ? DetailsBottom() + 8 : fixed);
        setMaximumSize(QWIDGETSIZE_MAX, m_details->isVisible() ? DetailsBottom() + 8 : fixed);
    }
}

// m_detailsShown changes before UpdateSizeLimits, so the new limits already allow the target size
// when resize runs.
void TlvDlgTagSend::ShowDetails(bool show) {
    if (show == m_detailsShown) return;
    if (show) {
        m_details->setText(QStringLiteral("<< Details"));
        m_detailsShown = true;
        m_details->show();
        UpdateSizeLimits();
        // The log height saved at the last collapse is restored.
        resize(width(), DetailsBottom() + m_expandedLogHeight);
        PlaceLog();
        m_log->show();
    } else {
        m_details->setText(QStringLiteral("Details >>"));
        // The current log height is kept for the next expansion.
        m_expandedLogHeight = height() - DetailsBottom();
        m_detailsShown = false;
        m_log->hide();
        m_details->show();
        UpdateSizeLimits();
        resize(width(), DetailsBottom() + 8);
    }
}

// Column 0's item data holds the unit id given when the rows were added, in GetSelectedRows'
// order.
std::vector<int> TlvDlgTagSend::SelectedUnitIds() const {
    std::vector<int> rows, ids;
    m_units->GetSelectedRows(rows);
    for (const int row : rows) ids.push_back(m_units->GetItemParam(row, 0));
    return ids;
}

void TlvDlgTagSend::UpdateSendButtons() {
    // GetSelectedRow of 0 or more means at least one unit is selected.
    const bool any = m_units->GetSelectedRow() >= 0 && !IsSending();
    m_send->setEnabled(any);
    m_clearFlash->setEnabled(any);
}

// Shows a placeholder for no selection or several units. For one Ethernet unit it lists the
// primary address first, then its other stored addresses minus the primary. A serial unit gets its
// serial address, and other kinds get nothing.
void TlvDlgTagSend::FillAddressList() {
    m_addresses->DeleteAllRows();
    const std::vector<int> ids = SelectedUnitIds();
    if (ids.empty()) {
        AddListRow(m_addresses, {QStringLiteral("No units selected")}, 0);
        return;
    }
    if (ids.size() > 1) {
        AddListRow(m_addresses, {QStringLiteral("Multiple units")}, 0);
        return;
    }
    std::unique_ptr<TlvSelkinItem> item;
    // A failed lookup or a non-I/O unit leaves the list empty.
    App().IoUnitData().GetItemById(item, ids.front(), TlvModelMasks::kIoUnits);
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    if (!unit) return;
    if (SendUnitKinds::IsEthernet(*unit)) {
        const std::string own(unit->GetPrimaryAddress().view());
        AddListRow(m_addresses, {CellText(own)}, 0);
        for (const auto& entry : App().Store().Objects<TlvIPAddress>().Entries())
            if (entry && entry->GetIoUnitId() == unit->GetId() && entry->GetAddress() != own)
                AddListRow(m_addresses, {CellText(entry->GetAddress())}, 0);
    } else if (SendUnitKinds::IsSerial(*unit)) {
        AddListRow(m_addresses, {QStringLiteral("%1 (serial)").arg(unit->GetSerialAddress())}, 0);
    }
}

// Restart only goes with Save to Flash; RunOperation applies the same rule to the options.
void TlvDlgTagSend::OnSaveToFlashToggled(bool on) {
    if (!on) m_restart->setChecked(false);
    m_restart->setEnabled(on && !IsSending());
}

// After the destructor resets the runner, the dialog counts as not sending.
bool TlvDlgTagSend::IsSending() const { return m_runner && m_runner->IsBusy(); }

void TlvDlgTagSend::RunOperation(SendOperation operation) {
    // Ignored while a job runs or a close is pending.
    if (IsSending() || m_closeWhenDone) return;
    std::int32_t timeout = 0;
    std::string message;
    // An unparsable time-out shows the parser's message and selects the text for correction.
    if (!ParseSendTimeout(m_timeout->text().toLatin1().toStdString(), &timeout, &message)) {
        App().Ui().Warning(message);
        m_timeout->selectAll();
        m_timeout->setFocus();
        return;
    }
    TlvSendOptions options;
    options.timeoutMs = timeout;
    options.saveToFlash = m_saveToFlash->isChecked();
    options.restart = options.saveToFlash && m_restart->isChecked();
    options.pidLoopsAction = App().Options().pidLoopsAction;

    const std::vector<int> units = SelectedUnitIds();
    // A true result stops the operation before anything is shown or started.
    if (CheckDuplicateAddresses(App().Store(), units, App().Ui())) return;

    // Clearing the log also forgets any pending start from an earlier run, whose position would no
    // longer exist.
    ShowDetails(true);
    m_log->clear();
    m_pendingStart = -1;
    std::vector<int> addressRows;
    std::vector<std::string> addresses;
    m_addresses->GetSelectedRows(addressRows);
    for (const int row : addressRows) addresses.push_back(m_addresses->GetCellText(row, 0).toLatin1().toStdString());
    auto plan = std::make_shared<const std::vector<SendPlanEntry>>(BuildSendPlan(App().Store(), units, addresses));
    // An empty plan leaves the log shown but starts no job.
    if (plan->empty()) return;
    auto snapshot = std::make_shared<const TlvSendSnapshot>(TakeSendSnapshot(App().Store(), App().DeviceAccess(), *plan));

    SendJobBridge* bridge = m_bridge.get();
    const DeviceAccessSettings access = App().DeviceAccess();
    const bool started = m_runner->Start(
        [bridge, access, plan, snapshot, operation, options](const JobContext& job) {
            TlvSendEnvironment env{access, *bridge, *bridge, [&job] { return job.StopRequested(); }};
            RunSendPlan(*snapshot, *plan, operation, options, env);
            return 1;
        },
        [this](int) { OnJobDone(); });
    // If the runner refuses to start, the controls stay enabled.
    if (started) SetBusy(true);
}

// The restart box follows Save to Flash, and the action buttons follow the selection and
// IsSending.
void TlvDlgTagSend::SetBusy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_units, m_addresses, m_saveToFlash, m_timeout})
        control->setEnabled(!busy);
    m_restart->setEnabled(!busy && m_saveToFlash->isChecked());
    UpdateSendButtons();
}

// Finishes a close that was requested while the job ran.
void TlvDlgTagSend::OnJobDone() {
    SetBusy(false);
    if (m_closeWhenDone) done(Rejected);
}

// Every close path reaches here. During a job the close is deferred: the stop is requested, the
// Close button is disabled, and OnJobDone finishes the close.
void TlvDlgTagSend::done(int result) {
    if (IsSending()) {
        // The job ends at its next request (or after the one under way): the dialog closes then.
        m_closeWhenDone = true;
        m_runner->RequestStop();
        m_close->setEnabled(false);
        return;
    }
    if (m_initialised) ShowDetails(false);  // the collapsed size is the one stored
    TlvSelkinDialog::done(result);
}

// --- the log ----------------------------------------------------------------------------------

void TlvDlgTagSend::AppendLine(const QString& text, bool bold) {
    // Text is always added at the document's end, and the view follows it.
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, format);
    // The newline uses a default format, so bold does not carry into the next line.
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
    m_log->setTextCursor(cursor);
    m_log->ensureCursorVisible();
}

// Pending text gets no newline; its start is remembered so EndPending can replace it.
void TlvDlgTagSend::BeginPending(const QString& text) {
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    m_pendingStart = cursor.position();
    cursor.insertText(text, QTextCharFormat());
    m_log->setTextCursor(cursor);
    m_log->ensureCursorVisible();
}

void TlvDlgTagSend::EndPending(const QString& text, bool bold) {
    if (m_pendingStart >= 0) {
        QTextCursor cursor(m_log->document());
        // Everything from the pending start to the end is replaced by the final line:
        // "Connecting..." becomes a bold "Connected". With nothing pending, the line is simply
        // appended.
        cursor.setPosition(m_pendingStart);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_pendingStart = -1;
    }
    AppendLine(text, bold);
}
