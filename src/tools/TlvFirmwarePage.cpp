/*
 * Runs a firmware update from this page. Start Update checks the controls, saves the settings file
 * and opens the transfer. For each address, a pre-check runs as a device job whose result comes
 * back in OnPrecheckDone. A passing pre-check starts the transfer on m_worker, and the m_poll
 * timer calls OnTick. OnTick shows progress while m_record.done is false; once it is set, OnTick
 * reports the result and then retries after m_retryPause, moves to the next address, or calls
 * Finish. m_record is shared with the worker: result is written before done is stored with
 * release, and done is loaded with acquire before result is read.
 */
#include "tools/TlvFirmwarePage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <charconv>
#include <cstdio>

#include "app/AppCommands.h"
#include "app/DialogServices.h"
#include "app/FileDialogs.h"
#include "controls/CLinkButton.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "framework/util/ProgramFolders.h"
#include "memmap/client/DeviceProbes.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "platform/IniFile.h"
#include "platform/RegularFile.h"
#include "tools/engine/DescribeToolError.h"

namespace {

// Holds the connection type, kept apart from the page's own section (m_declaration.section) that
// holds everything else.
constexpr const char* kInstallSection = "INSTALL";
constexpr const char* kIncompatible =
    "The Firmware File selected may not be compatible with the Device Type selected. Are you sure you want to "
    "continue?";
constexpr const char* kInitFailed = "Initialization failed.";
constexpr const char* kCloseFailed = "Xfer_Close termination failed.";
constexpr const char* kDeviceOnHint = "Make sure the device is ON.";
constexpr int kMaxPathLength = 4096;

// Formats in two passes: snprintf with a null buffer returns the length needed, the string is
// sized to it, and the second call writes into it. The bound out.size()+1 covers the terminating
// null that std::string keeps past its end. A negative length from a bad format gives an empty
// string.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

// Latin-1 maps each byte to one character, the reverse of the toLatin1 used by SelectedText.
QString Shown(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The settings path starts in the suite folder and can be replaced by SetSettingsPath. m_poll
// repeats and drives OnTick, while m_retryPause is made single-shot below and starts one more
// attempt at the same address.
TlvFirmwarePage::TlvFirmwarePage(DialogServices& app, const Declaration& declaration, QWidget* parent)
    : TlvDeviceToolDialog(app, declaration.spec, parent),
      m_declaration(declaration),
      m_exchange(this, app.Ui()),
      m_settingsPath(GetSuiteFolder() + "/" + kSettingsFileName) {
    // Qt::Widget makes the page embed in its host instead of opening as a window of its own.
    setWindowFlags(Qt::Widget);
    m_poll.setInterval(m_pollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { OnTick(); });
    m_retryPause.setSingleShot(true);
    connect(&m_retryPause, &QTimer::timeout, this, [this] { StartTransfer(); });
}

// The order matters. Timers stop so no tick or retry runs during teardown, and waiting questions
// are cancelled so a worker blocked in a question returns. The transfer is then asked to abort,
// and only after that is the worker joined, since joining first could wait on a worker that is
// waiting for a question or a long transfer.
TlvFirmwarePage::~TlvFirmwarePage() {
    m_poll.stop();
    m_retryPause.stop();
    WorkerQuestions().CancelAll();
    if (m_transfer) m_transfer->Abort();
    JoinWorker();
}

void TlvFirmwarePage::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* instruction = WithId(new QLabel(QString::fromLatin1(m_declaration.instruction), this),
                               m_declaration.instructionId);
    instruction->setWordWrap(true);
    layout->addWidget(instruction);

    auto* grid = new QGridLayout;
    int row = 0;
    AddConnectionRows(grid, row);
    m_type = AddComboRow(grid, row, "Type:", m_declaration.typeId);
    AddAddressRow(grid, row);
    m_fileEdit = WithId(new QLineEdit(this), m_declaration.fileId);
    m_fileEdit->setMaxLength(kMaxPathLength);
    auto* browse = WithId(new QPushButton(QStringLiteral("..."), this), m_declaration.browseId);
    browse->setAutoDefault(false);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileEdit, 1);
    fileRow->addWidget(browse);
    grid->addWidget(new QLabel(QStringLiteral("Firmware File:"), this), row, 0);
    grid->addLayout(fileRow, row++, 1);
    auto* link = WithId(new CLinkButton(QStringLiteral("Get The Latest Firmware"), this), m_declaration.linkId);
    grid->addWidget(link, row++, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_reportEdit = WithId(new QPlainTextEdit(this), m_declaration.reportId);
    m_reportEdit->setReadOnly(true);
    layout->addWidget(m_reportEdit, 1);
    auto* buttons = new QHBoxLayout;
    m_start = WithId(new QPushButton(QStringLiteral("Start Update"), this), kStartId);
    m_abort = WithId(new QPushButton(QStringLiteral("Abort"), this), m_declaration.abortId);
    m_done = WithId(new QPushButton(QStringLiteral("Done"), this), kDoneId);
    for (QPushButton* button : {m_start, m_abort, m_done}) buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Item text is the model and item data the device type, in the same order as m_types, so a
    // combo index is also an index into m_types.
    int selected = 0;
    FillDeviceTypeCombo(1, m_types, selected);
    for (const DeviceTypeChoice& choice : m_types) m_type->addItem(Shown(choice.model), choice.deviceType);
    m_type->setCurrentIndex(selected);

    // The type combo is bound to m_typeIndex, so m_exchange moves values between the combo and the
    // index in both directions.
    Bind(m_exchange);
    m_exchange.ComboIndex(m_declaration.typeId, m_typeIndex);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(link, &QPushButton::clicked, this, [this] { OnGetLatestFirmware(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStartUpdate(); });
    connect(m_abort, &QPushButton::clicked, this, [this] { OnAbort(); });
    connect(m_done, &QPushButton::clicked, this, [this] { OnDone(); });
    SetIdle();
}

void TlvFirmwarePage::OnInitDialog() { LoadSettingsFile(); }

// Escape on the page, or the page closed: the host decides.
void TlvFirmwarePage::reject() {
    // When the page is its own window, nothing happens and QDialog::reject is not called, so
    // Escape never closes a stand-alone page.
    if (QWidget* host = window(); host && host != this) host->close();
}

// Each m_poll.start passes m_pollMs again, and m_retryPause reads m_retryPauseMs when it starts,
// so new values apply from the next start.
void TlvFirmwarePage::SetPeriods(int pollMs, int retryPauseMs) {
    m_pollMs = pollMs;
    m_retryPauseMs = retryPauseMs;
    m_poll.setInterval(pollMs);
}

// Only stored; OnStartUpdate hands them to each new transfer, so they affect updates started
// afterwards.
void TlvFirmwarePage::SetInstallPolling(std::uint32_t periodMs, std::uint32_t limitMs) {
    m_installPollMs = periodMs;
    m_installLimitMs = limitMs;
}

QLineEdit* TlvFirmwarePage::AddEditRow(QGridLayout* grid, int& row, const char* label, int id) {
    auto* edit = WithId(new QLineEdit(this), id);
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(edit, row++, 1);
    return edit;
}

QComboBox* TlvFirmwarePage::AddComboRow(QGridLayout* grid, int& row, const char* label, int id,
                                        const std::vector<const char*>& items) {
    auto* combo = WithId(new QComboBox(this), id);
    for (const char* item : items) combo->addItem(QString::fromLatin1(item));
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(combo, row++, 1);
    return combo;
}

// The match is on a prefix: saved text "qm" matches the first item starting with "QM". Empty text
// matches index 0 when the combo has items.
int TlvFirmwarePage::IndexByText(const QComboBox* combo, const std::string& text) {
    const QString wanted = Shown(text);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) return i;
    return -1;
}

// The whole text must parse: "12" gives 12, but "12a", "" or an out-of-range number give the
// default, because from_chars either reports an error or stops before the end.
int TlvFirmwarePage::NumberOr(const std::string& text, int defaultValue) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

bool TlvFirmwarePage::Refuse(QWidget* control) {
    WarningBeep();
    control->setFocus();
    return false;
}

std::string TlvFirmwarePage::SelectedText(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? std::string() : combo->currentText().toLatin1().toStdString();
}

int TlvFirmwarePage::SelectedDeviceType() const {
    // An index outside m_types, such as -1 when the saved device matched nothing, gives 0 here and
    // empty text below.
    return m_typeIndex >= 0 && m_typeIndex < static_cast<int>(m_types.size()) ? m_types[m_typeIndex].deviceType : 0;
}

std::string TlvFirmwarePage::SelectedDeviceText() const {
    return m_typeIndex >= 0 && m_typeIndex < static_cast<int>(m_types.size()) ? m_types[m_typeIndex].model
                                                                                : std::string();
}

// ---------------------------------------------------------------------------------------------
// Settings file

void TlvFirmwarePage::LoadSettingsFile() {
    // The derived page reads its keys first. The device text then becomes m_typeIndex, which is -1
    // when nothing matches, so Start Update refuses it. m_exchange.Load comes after both, so the
    // controls get the loaded values.
    platform::IniFile file;
    std::string reason;
    file.Load(m_settingsPath, reason);  // an unreadable file reads as the defaults
    ReadSettings(file);
    m_typeIndex = IndexByText(m_type, file.Get(m_declaration.section, "Device", "QM-157"));
    m_exchange.Load();
    m_fileEdit->setText(QString::fromStdString(file.Get(m_declaration.section, "FirmwareFile", "")));
}

bool TlvFirmwarePage::SaveSettingsFile() {
    // Loading the existing file first keeps keys written by other sections. Only this page's keys
    // and ConnectionType are replaced.
    platform::IniFile file;
    std::string reason;
    file.Load(m_settingsPath, reason);
    file.Set(kInstallSection, "ConnectionType", m_declaration.connectionType);
    WriteSettings(file);
    file.Set(m_declaration.section, "Device", SelectedText(m_type));
    file.Set(m_declaration.section, "FirmwareFile", m_fileEdit->text().toStdString());
    // The folder is the text before the last '/' and is created before saving, so a first save
    // into a new folder can succeed.
    const std::string folder = m_settingsPath.substr(0, m_settingsPath.rfind('/'));
    if (!folder.empty()) CreatePrivateFolder(folder);
    return file.Save(m_settingsPath, reason);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TlvFirmwarePage::OnBrowse() {
    // With no file dialog service, Browse does nothing; a cancelled dialog returns empty and the
    // current path stays.
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return;
    const QString chosen =
        dialogs->GetOpenFileName(this, QStringLiteral("Open"), m_fileEdit->text(), QtFileFilter(kFileFilter));
    if (!chosen.isEmpty()) m_fileEdit->setText(chosen);
}

void TlvFirmwarePage::OnGetLatestFirmware() { AppCommands::OpenWebPage(AppCommands::kFirmwareDownloads, App()); }

void TlvFirmwarePage::OnStartUpdate() {
    // m_exchange.Save reads the controls into m_typeIndex and the bound values, so the checks
    // below see what is on screen. The checks run in order, and settings are saved only after all
    // of them pass and any incompatibility question is answered Yes.
    if (m_inProgress || !m_exchange.Save()) return;
    m_file = m_fileEdit->text().toStdString();
    if (m_file.empty()) {
        WarningBeep();
        m_fileEdit->setFocus();
        return;
    }
    if (!platform::RegularFileOpens(m_file)) {
        App().Ui().Message(Printf("The Firmware File %s does not exist.", m_file.c_str()), DialogServices::kCaption,
                           platform::MessageIcon::Warning, platform::Buttons::Ok);
        return;
    }
    if (m_typeIndex < 0) {
        Refuse(m_type);
        return;
    }
    if (!CheckStart()) return;
    if (IsFirmwareFileIncompatible(SelectedDeviceType(), m_file) &&
        App().Ui().Message(kIncompatible, DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    SaveSettingsFile();

    // The copy is passed to the pre-check job and the transfer, so changes to the application's
    // access settings during the update are not seen by it.
    m_access = App().DeviceAccess();
    m_transfer = std::make_unique<TlvSerialFirmwareTransfer>(m_access, WorkerUi());
    m_transfer->SetInstallPolling(m_installPollMs, m_installLimitMs);
    // A nonzero Open is a failure. The transfer is dropped and m_open stays false, so Finish never
    // closes it and the page stays idle.
    if (m_transfer->Open() != 0) {
        m_transfer.reset();
        App().Ui().Message(kInitFailed, DialogServices::kCaption, platform::MessageIcon::None,
                           platform::Buttons::Ok);
        return;
    }
    m_open = true;
    m_inProgress = true;
    m_abortRequested = false;
    // Enter now triggers Abort while the update runs; SetIdle swaps the defaults back.
    m_start->setDefault(false);
    m_start->setEnabled(false);
    m_done->setEnabled(false);
    m_abort->setEnabled(true);
    m_abort->setDefault(true);
    m_report.clear();
    ShowReport();

    // The page sets mode and path, and the derived page fills the rest of the record for the first
    // address. A zero count makes StartTransfer write the start line.
    m_record.mode = m_declaration.mode;
    m_record.firmwarePath = m_file;
    FillRecord(m_record);
    m_retryCount = 0;
    StartTransfer();
}

// Only sets a flag. The next OnTick passes it to the running transfer, or StartTransfer ends the
// update if it comes between attempts.
void TlvFirmwarePage::OnAbort() {
    if (!m_inProgress) return;
    if (App().Ui().Message(kAbortQuestion, DialogServices::kCaption, platform::MessageIcon::Question,
                           platform::Buttons::YesNo) == platform::Answer::Yes)
        m_abortRequested = true;
}

void TlvFirmwarePage::OnDone() {
    if (m_inProgress) return;
    SaveSettingsFile();
    // The close is queued, so it runs after this click handler has returned.
    if (QWidget* host = window(); host && host != this) QMetaObject::invokeMethod(host, "close", Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// The update

void TlvFirmwarePage::StartTransfer() {
    // An abort asked for between two attempts ends the update instead of starting another.
    if (m_abortRequested) {
        // Marking the record done with the aborted result lets OnTick report ABORTED and call
        // Finish, the same path a transfer's abort takes.
        m_record.result = tool_errors::kTransferAborted;
        m_record.done.store(true, std::memory_order_release);
        OnTick();
        return;
    }
    // The start line is written only on an address's first attempt, so retries add to the same
    // block of the report.
    if (m_retryCount == 0) {
        Append(StartLine() + "\r\n");
        ShowReport();
    }
    // OnTick retries while m_retryCount <= kRetryLimit. With a limit of 2, an address gets at most
    // 3 attempts: counts 1 and 2 retry, count 3 stops.
    ++m_retryCount;
    // Everything the job needs is captured by value, so it reads no page member from the other
    // thread; ui is the worker's question hooks.
    std::shared_ptr<TlvDeviceConnection> connection = PrecheckConnection();
    const DeviceAccessSettings access = m_access;
    const std::string file = m_file;
    platform::UiHooks& ui = WorkerUi();
    // Written by the job before its result is handed back, read by the window after.
    auto problem = std::make_shared<std::string>();
    const bool started = RunDeviceJob(
        [connection, access, file, &ui, problem](const JobContext&) {
            return static_cast<int>(CheckFirmwareFileForConnection(access, ui, connection.get(), file, problem.get()));
        },
        [this, problem](int result) {
            m_precheckProblem = *problem;
            OnPrecheckDone(result);
        });
    // A job that cannot start counts as an unreadable device with no port reason.
    if (!started) m_precheckProblem.clear();
    if (!started) OnPrecheckDone(static_cast<int>(FirmwareCheck::DeviceUnreadable));
}

void TlvFirmwarePage::OnPrecheckDone(int result) {
    // A positive result means the image passed. done is cleared before the thread is created.
    if (result > 0) {
        m_record.done.store(false, std::memory_order_relaxed);
        m_record.result = 0;
        // The previous attempt's thread must be joined before m_worker is reassigned, because
        // assigning to a joinable std::thread calls std::terminate.
        JoinWorker();
        m_worker = std::thread([this] {
            m_record.result = m_transfer->Transfer(m_record);
            m_record.done.store(true, std::memory_order_release);
        });
        m_poll.start(m_pollMs);
        return;
    }
    // The record is marked failed and done, so if the next tick handles it, OnTick reports the
    // failure and moves on to the next address.
    m_record.result = tool_errors::kTransferFailed;
    m_record.done.store(true, std::memory_order_release);
    const int address = m_record.serialAddress;
    if (result == static_cast<int>(FirmwareCheck::Incompatible))
        Append(Printf("\tThe device at address %d requires firmware 9.5g or later.\r\n", address));
    else if (result == static_cast<int>(FirmwareCheck::DeviceUnreadable)) {
        Append(Printf("\tCannot communicate with device at address %d.\r\n", address));
        // A port that could not be opened is not a silent device: say which and why.
        if (!m_precheckProblem.empty()) Append("\t" + m_precheckProblem + "\r\n");
    } else
        Append(Printf("\tCannot open firmware file %s.\r\n", m_file.c_str()));
    // When the derived page wants the tick path, the poll is restarted and OnTick does the rest.
    // Otherwise the update ends here.
    if (TickAfterFailedPrecheck()) {
        m_poll.start(m_pollMs);
        return;
    }
    Append("\tFirmware update failed!\r\n");
    ShowReport();
    Finish();
}

void TlvFirmwarePage::OnTick() {
    // Ticks wait while a device job, such as a pre-check, is running.
    if (IsJobRunning()) return;
    // The acquire pairs with the worker's release after it writes result, so the result read below
    // is the worker's.
    if (!m_record.done.load(std::memory_order_acquire)) {
        ShowReport(m_transfer ? m_transfer->GetProgress() : std::string());
        // The abort flag is passed to the transfer on every tick until it finishes.
        if (m_abortRequested && m_transfer) m_transfer->Abort();
        return;
    }
    // The timer is stopped and the thread joined before the result decides what happens next.
    m_poll.stop();
    JoinWorker();
    const int result = m_record.result;
    switch (result) {
        case 0:
            Append("\tFirmware update successful.\r\n");
            break;
        case tool_errors::kTransferAborted:
            Append("\tFirmware update ABORTED!");
            break;
        case tool_errors::kTransferFailed:
            Append("\tFirmware update failed!\r\n");
            break;
        // Only this code repeats the same address; any other code ends it.
        case tool_errors::kTransferRetry: {
            const std::string message = DescribeToolError(result).message;
            if (m_retryCount <= kRetryLimit) {
                Append(Printf("\tFirmware update failed.\r\n\tError #: %d - %s\r\n\tRetry attempt #%d...", result,
                              message.c_str(), m_retryCount));
                ShowReport();
                m_retryPause.start(m_retryPauseMs);
                return;
            }
            Append(Printf("\tFirmware update failed.\r\n\tError #: %d - %s\r\n\t%s\r\n", result, message.c_str(),
                          kDeviceOnHint));
            break;
        }
        default:
            Append(Printf("\tFirmware update failed.\r\n\tError #: %d\r\n\t%s\r\n", result,
                          DescribeToolError(result).message.c_str()));
            break;
    }
    ShowReport();
    // The next address is tried unless the update was aborted. NextAddress fills the record and
    // the retry count restarts.
    if (result != tool_errors::kTransferAborted && !m_abortRequested && NextAddress(m_record)) {
        Append("\r\n");
        m_retryCount = 0;
        StartTransfer();
        return;
    }
    Finish();
}

void TlvFirmwarePage::Finish() {
    // Only a transfer that Open accepted is closed; a close error is added to the report but the
    // page still goes idle.
    if (m_open && m_transfer) {
        const int closed = m_transfer->Close();
        if (closed != 0) {
            Append(Printf("\r\n%s\r\n  Error code: %d\r\n  Message: %s", kCloseFailed, closed,
                          DescribeToolError(closed).message.c_str()));
            ShowReport();
        }
    }
    m_open = false;
    SetIdle();
    // The callback runs after SetIdle, so InProgress() is already false inside it.
    if (m_onIdle) m_onIdle();
}

void TlvFirmwarePage::SetIdle() {
    // Clearing the flag here keeps a late abort from reaching the next update.
    m_abortRequested = false;
    m_inProgress = false;
    m_done->setEnabled(true);
    m_abort->setDefault(false);
    m_abort->setEnabled(false);
    m_start->setDefault(true);
    m_start->setEnabled(true);
    if (isVisible()) m_start->setFocus();
}

void TlvFirmwarePage::ShowReport(const std::string& progress) {
    // The progress line is shown but never added to m_report, so each tick replaces the previous
    // one.
    std::string text = m_report;
    if (!progress.empty()) text += "\t" + progress + "\r\n";
    QString shown = Shown(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_reportEdit->setPlainText(shown);
    ReportShown();
}

void TlvFirmwarePage::JoinWorker() {
    // Does nothing when no thread was started or it was already joined.
    if (m_worker.joinable()) m_worker.join();
}
