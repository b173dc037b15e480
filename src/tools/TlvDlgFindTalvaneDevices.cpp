/*
 * Searches the network for devices and lists each one as a MAC, IP, firmware and unit-type row,
 * with a module-position column when the dialog is built for module search. OnFind saves the port
 * and time-out, clears the list and starts a job on the worker. The job searches through a locator
 * and puts the rows into a shared SearchFeed; for module search it then asks each found address
 * for the chosen module and puts each answer, keyed by MAC. A timer drains the feed on the GUI
 * thread into m_rows, m_modules and the table, which stay index-aligned. Header clicks sort the
 * rows, double-clicks open inspection or maintenance, and Copy puts the selected rows on the
 * clipboard.
 */
#include "tools/TlvDlgFindTalvaneDevices.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "framework/util/CIpv4Address.h"
#include "tools/engine/DescribeToolError.h"

// What the search job has found and the window has not shown yet.
class TlvDlgFindTalvaneDevices::SearchFeed {
public:
    // This replaces rather than appends; the job calls it once per search with every row.
    void PutRows(std::vector<FoundDeviceRow> rows) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rows = std::move(rows);
    }
    // Answers are appended in order, so several can wait between two drains.
    void PutModules(const std::string& mac, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_modules.emplace_back(mac, text);
    }
    // Moves out what is waiting; false when nothing is.
    bool Take(std::vector<FoundDeviceRow>& rows, std::vector<std::pair<std::string, std::string>>& modules) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The vectors are cleared after the move because a moved-from vector is only left in a
        // valid state, not a known one. This way each finding is taken once.
        if (m_rows.empty() && m_modules.empty()) return false;
        rows = std::move(m_rows);
        modules = std::move(m_modules);
        m_rows.clear();
        m_modules.clear();
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<FoundDeviceRow> m_rows;
    std::vector<std::pair<std::string, std::string>> m_modules;
};

namespace {

// This name is used both in kSpec and as the key for the saved column widths.
constexpr const char* kListName = "Find Talvane Devices List";
constexpr int kMinWidthModules = 600;
constexpr int kMinWidth = 396;
constexpr int kMinHeight = 250;
// The module column follows the four fixed columns, 0 to 3.
constexpr int kModuleColumn = 4;

// What one search job found and heard.
struct SearchOutcome {
    std::vector<FoundDeviceRow> rows;
};

}  // namespace

const DialogDefinition TlvDlgFindTalvaneDevices::kSpec{8401, 0, "Find Talvane QXR Devices", "Find Talvane Devices",
                                                       {kListName}, 3501, true};

TlvDlgFindTalvaneDevices::TlvDlgFindTalvaneDevices(DialogServices& app, bool moduleSearch, QWidget* parent,
                                                   LocatorFactory locators)
    : TlvDeviceToolDialog(app, kSpec, parent), m_moduleSearch(moduleSearch), m_locators(std::move(locators)) {
    // An empty factory is replaced with one that makes a plain TlvDeviceLocator for each search.
    if (!m_locators) m_locators = [] { return std::make_unique<TlvDeviceLocator>(); };
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_portEdit = WithId(new QLineEdit(this), kPortId);
    m_timeoutEdit = WithId(new QLineEdit(this), kTimeoutId);
    // Eight digits plus a margin; the port, time-out and count boxes share this width.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    m_portEdit->setFixedWidth(numberWidth);
    m_timeoutEdit->setFixedWidth(numberWidth);
    m_count = WithId(new QLineEdit(this), kCountId);
    m_count->setReadOnly(true);
    m_count->setFixedWidth(numberWidth);
    m_combo = WithId(new QComboBox(this), kModuleComboId);
    // The combo stays hidden unless OnInitDialog fills it for module search.
    m_combo->setVisible(false);
    top->addWidget(new QLabel(QStringLiteral("QXR Port:"), this));
    top->addWidget(m_portEdit);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Timeout:"), this));
    top->addWidget(m_timeoutEdit);
    top->addWidget(new QLabel(QStringLiteral("ms"), this));
    top->addSpacing(8);
    top->addWidget(m_combo);
    top->addStretch(1);
    top->addWidget(WithId(new QLabel(QStringLiteral("Devices Found:"), this), kCountLabelId));
    top->addWidget(m_count);
    layout->addLayout(top);

    m_list = WithId(new TlvListViewControl(this), kListId);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->InsertColumn(0, 134, QStringLiteral("MAC Address"));
    m_list->InsertColumn(1, 104, QStringLiteral("IP Address"));
    m_list->InsertColumn(2, 79, QStringLiteral("Firmware"));
    m_list->InsertColumn(3, 164, QStringLiteral("Unit Type"));
    // FillRow checks the same flag before writing this column.
    if (m_moduleSearch) m_list->InsertColumn(kModuleColumn, 104, QStringLiteral("Module Position"));
    // The last column takes what the window leaves it.
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    m_find = WithId(new QPushButton(QStringLiteral("Find"), this), kFindId);
    m_copy = WithId(new QPushButton(QStringLiteral("Copy"), this), kCopyId);
    m_help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
    // Find is the default button, so Enter starts a search. Copy waits for a selection, and Help
    // stays hidden until OnInitDialog.
    m_find->setDefault(true);
    m_copy->setAutoDefault(false);
    m_help->setAutoDefault(false);
    m_copy->setEnabled(false);
    m_help->setVisible(false);
    for (QPushButton* button : {m_find, m_copy, m_help}) bottom->addWidget(button);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    // The port is bound to 0..65535 and the time-out to 500..1000000 ms. Load puts the current
    // values into the boxes, and OnFind stops when Save returns false.
    m_exchange->Integer(kPortId, m_port, 0, 65535);
    m_exchange->Integer(kTimeoutId, m_timeoutMs, 500, 1000000);
    m_exchange->Load();

    AddActionControl(m_find);
    connect(m_find, &QPushButton::clicked, this, [this] { OnFind(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this,
            [this] { m_copy->setEnabled(!m_list->selectionModel()->selectedRows().isEmpty()); });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnSort(column); });
    // The filter on the viewport catches the double-clicks that eventFilter turns into inspection
    // or maintenance.
    m_list->viewport()->installEventFilter(this);
    m_feedTimer.setInterval(kFeedMs);
    connect(&m_feedTimer, &QTimer::timeout, this, [this] { DrainFeed(); });
    resize(m_moduleSearch ? 640 : 560, 320);
}

TlvDlgFindTalvaneDevices::~TlvDlgFindTalvaneDevices() = default;

void TlvDlgFindTalvaneDevices::OnInitDialog() {
    // The count shows 0 before any search.
    m_count->setText(QStringLiteral("0"));
    if (m_moduleSearch) FillModuleCombo();
    m_initialised = true;
    setMinimumSize(m_moduleSearch ? kMinWidthModules : kMinWidth, kMinHeight);
    // The base restores the placement afterwards; the widths only of the plain list.
    if (!m_moduleSearch) RestoreColumnWidths(kListId, kListName, kPlainList);
    m_help->setVisible(true);
}

void TlvDlgFindTalvaneDevices::FillModuleCombo() {
    m_choices = ModuleSearchChoices(App().Definitions());
    // A sorted list, as the user picks by name.
    std::vector<std::size_t> order(m_choices.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return m_choices[a].text < m_choices[b].text; });
    for (std::size_t i : order) m_combo->addItem(FromBytes(m_choices[i].text), static_cast<qulonglong>(m_choices[i].moduleCode));
    // With more than one entry, the second in sorted order starts selected. With a single entry,
    // that entry stays selected, because Qt selects the first item added to an empty combo.
    if (m_combo->count() > 1) m_combo->setCurrentIndex(1);
    m_combo->setVisible(true);
}

void TlvDlgFindTalvaneDevices::UpdateActions() {}

// The two vectors and the table are cleared together so their indexes stay aligned.
void TlvDlgFindTalvaneDevices::ClearRows() {
    m_rows.clear();
    m_modules.clear();
    m_list->setRowCount(0);
    m_copy->setEnabled(false);
    ShowCount();
}

void TlvDlgFindTalvaneDevices::ShowCount() { m_count->setText(QString::number(m_rows.size())); }

// Precondition: row is below m_rows.size() and m_modules has the same length. New items replace
// any earlier ones in the cells.
void TlvDlgFindTalvaneDevices::FillRow(int row) {
    const FoundDeviceRow& record = m_rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < 4; ++column)
        m_list->setItem(row, column, new QTableWidgetItem(FromBytes(record.Text(column))));
    if (m_moduleSearch)
        m_list->setItem(row, kModuleColumn, new QTableWidgetItem(FromBytes(m_modules[static_cast<std::size_t>(row)])));
}

void TlvDlgFindTalvaneDevices::AddRow(const FoundDeviceRow& row) {
    m_rows.push_back(row);
    // An empty module text keeps m_modules as long as m_rows until an answer arrives.
    m_modules.emplace_back();
    const int at = m_list->rowCount();
    m_list->insertRow(at);
    FillRow(at);
    ShowCount();
}

void TlvDlgFindTalvaneDevices::OnFind() {
    // While a job runs, or when the boxes fail to save, nothing is cleared and no search starts.
    if (IsBusy() || !m_exchange->Save()) return;
    ClearRows();
    std::uint32_t moduleCode = 0;
    // Module queries need a selected combo entry; without one, even a module search only lists
    // devices.
    const bool findModules = m_moduleSearch && m_combo->currentIndex() >= 0;
    if (findModules) moduleCode = static_cast<std::uint32_t>(m_combo->currentData().toULongLong());

    // A new locator is made for each search. The shared_ptr lets the job's copied lambda keep it
    // alive.
    std::shared_ptr<TlvDeviceLocator> locator(m_locators());
    const DeviceAccessSettings access = App().DeviceAccess();
    platform::UiHooks* ui = &WorkerUi();
    // Every value the job uses is copied here, so the worker reads no members of the dialog.
    const int port = m_port, timeoutMs = m_timeoutMs;
    // The job hands its findings over through the feed, which the window drains on its GUI
    // thread; the job never touches the window.
    auto feed = std::make_shared<SearchFeed>();
    m_feed = feed;
    const bool started = RunDeviceJob(
        [=](const JobContext& context) {
            locator->SetCancelCheck([&context] { return context.StopRequested(); });
            const int result = locator->Search(timeoutMs, port);
            // A negative result is an error code, returned before any rows are put, so the list
            // stays empty.
            if (result < 0) return result;
            std::vector<FoundDeviceRow> found;
            for (int i = 0; i < locator->GetCount(); ++i) {
                const TlvLocatedDevice& d = *locator->Record(i);
                found.push_back(MakeFoundDeviceRow(d.AddressText(), d.firmwareWord, d.unitType, d.mac));
            }
            // The rows are handed over before the module queries start, so the list fills while
            // positions are still being asked.
            feed->PutRows(found);
            if (!findModules) return result;
            for (const FoundDeviceRow& row : found) {
                // A stop is checked between devices; the positions already found are kept.
                if (context.StopRequested()) break;
                // A device that gives no answer keeps its empty module cell.
                if (const auto text = FindModulePositions(access, *ui, row.address, port, timeoutMs, moduleCode))
                    feed->PutModules(row.mac, *text);
            }
            return result;
        },
        [this](int result) {
            // A last drain after the job catches findings that came after the final timer tick;
            // only then does the timer stop.
            DrainFeed();
            m_feedTimer.stop();
            // Success and cancel stay silent; any other negative result is shown as the text from
            // DescribeToolError.
            if (result >= 0 || result == tool_errors::kSearchCancelled) return;
            App().Ui().Message(DescribeToolError(result).message, DialogServices::kCaption,
                               platform::MessageIcon::Warning, platform::Buttons::Ok);
        });
    // The timer only runs while a job actually started.
    if (started) m_feedTimer.start();
}

void TlvDlgFindTalvaneDevices::DrainFeed() {
    if (!m_feed) return;
    std::vector<FoundDeviceRow> rows;
    std::vector<std::pair<std::string, std::string>> modules;
    if (!m_feed->Take(rows, modules)) return;
    // New rows are appended after the existing ones, in feed order.
    for (const FoundDeviceRow& row : rows) AddRow(row);
    // The row may have moved by a sort: it is found by its MAC address.
    for (const auto& [mac, text] : modules)
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].mac == mac) {
                // Every row with that MAC gets the text, whatever its current index.
                m_modules[i] = text;
                FillRow(static_cast<int>(i));
            }
}

void TlvDlgFindTalvaneDevices::OnCopy() {
    std::string text;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (!m_list->selectionModel()->isRowSelected(row, QModelIndex())) continue;
        // Only the first four columns are copied, not the module position. Cells are separated by
        // four spaces and each row ends with CRLF.
        for (int column = 0; column < 4; ++column) {
            const QTableWidgetItem* item = m_list->item(row, column);
            text += item ? item->text().toLatin1().toStdString() : std::string();
            if (column < 3) text += "    ";
        }
        text += "\r\n";
    }
    // With no row selected, the clipboard is left untouched and no message appears.
    if (text.empty()) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromBytes(text));
    App().Ui().Message(kCopiedText, DialogServices::kCaption, platform::MessageIcon::Information,
                       platform::Buttons::Ok);
}

void TlvDlgFindTalvaneDevices::OnSort(int column) {
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // m_sortDirection flips after each click, so clicking again reverses the order. The direction
    // is shared by all columns.
    const bool ascending = m_sortDirection == 1;
    auto less = [this, column](std::size_t a, std::size_t b) {
        if (column == 1)  // by the address's value, not its text
            return CIpv4Address(m_rows[a].address).GetValue() < CIpv4Address(m_rows[b].address).GetValue();
        // For the module column, less is always false, so stable_sort keeps the current order.
        if (column < 0 || column > 3) return false;
        return m_rows[a].Text(column) < m_rows[b].Text(column);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ascending ? less(a, b) : less(b, a); });
    std::vector<FoundDeviceRow> rows;
    std::vector<std::string> modules;
    for (std::size_t i : order) {
        rows.push_back(m_rows[i]);
        modules.push_back(m_modules[i]);
    }
    m_rows = std::move(rows);
    m_modules = std::move(modules);
    // The table rows are rewritten in place, so an old selection would point at other devices.
    m_list->clearSelection();
    for (int row = 0; row < m_list->rowCount(); ++row) FillRow(row);
    m_sortDirection = ascending ? 0 : 1;
}

void TlvDlgFindTalvaneDevices::OnOpenInspect(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    // The inspect window opens modeless on the main window, with the row's address and the last
    // saved port and time-out. The handle is kept in m_lastInspect.
    m_lastInspect = App().Dialogs().OpenModeless(
        tool_dialogs::kInspectWindow, {m_rows[static_cast<std::size_t>(row)].address, true, m_port, m_timeoutMs},
        App().GetMainWindow());
}

void TlvDlgFindTalvaneDevices::OnMaintainSelected() {
    std::vector<std::string> addresses;
    // A table row index is also an m_rows index, because sorting rewrites both together.
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_list->selectionModel()->isRowSelected(row, QModelIndex()))
            addresses.push_back(m_rows[static_cast<std::size_t>(row)].address);
    if (addresses.empty()) return;
    App().Dialogs().RunModal(tool_dialogs::kMaintenanceDialog, {addresses}, this);
}

bool TlvDlgFindTalvaneDevices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A right double-click acts on every selected row; a left double-click inspects the row
        // under the pointer. Both are consumed, even when the left double-click is over no row.
        if (mouse->button() == Qt::RightButton) {
            OnMaintainSelected();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            const int row = m_list->rowAt(mouse->position().toPoint().y());
            if (row >= 0) OnOpenInspect(row);
            return true;
        }
    }
    return TlvDeviceToolDialog::eventFilter(watched, event);
}

void TlvDlgFindTalvaneDevices::done(int result) {
    // The base finishes at once unless a job runs; then it stops the job and calls done again.
    const bool finishing = !IsJobRunning();
    // The widths are saved only on the pass that really finishes, not on the pass that stops a
    // job.
    if (finishing) SaveColumnWidths(kListId, kListName, kPlainList);  // the base saves the placement
    TlvDeviceToolDialog::done(result);
    // The dialog is deleted only on the finishing pass, so the job-stop pass does not destroy it
    // before done runs again.
    if (finishing && m_deleteOnClose) deleteLater();
}
