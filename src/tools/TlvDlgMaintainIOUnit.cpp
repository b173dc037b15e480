/*
 * Runs maintenance commands against a list of device addresses and shows each one's progress in a
 * results list. Picking a command in the command list shows the parameter boxes that command needs
 * (SelectCommand, LayoutCommand). Execute checks those boxes and the selected addresses, adds a
 * header row, and may first run a device job: kind and redundancy probes for a firmware install,
 * redundancy probes alone, or the whole clock sync. StartEngines then builds one transfer engine
 * per address through the factory, starts it, and hands it to the results list to follow; a timer
 * (OnPoll) writes each engine's step or final status into its row. Closing with engines running
 * aborts them, waits through the poll for them to end, then saves the address list and folders to
 * the settings.
 */
#include "tools/TlvDlgMaintainIOUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "app/AppCommands.h"
#include "app/DialogServices.h"
#include "app/FileDialogs.h"
#include "app/TlvDataExchange.h"
#include "app/TlvDlgMessageList.h"
#include "controls/CLinkButton.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/DeviceProbes.h"
#include "tools/CMaintainIOUnitResultsListCtrl.h"
#include "tools/engine/MaintenanceInput.h"
#include "tools/engine/TlvTransferEngine.h"

namespace {

using Command = MaintenanceCommand;

// Asked before a firmware install when no checked device reported being a controller.
constexpr const char* kBrainQuestion =
    "Updating brain firmware will ERASE all configuration information including I/O Points, Events, PID Loops, "
    "etc.\r\n\r\nAre you sure you want to continue?";
// Asked when the checked devices are neither all brains nor all controllers without I/O, for
// example a mix of both kinds.
constexpr const char* kControllerWithIoQuestion =
    "Updating firmware will ERASE all configuration information including:\r\n\r\n    - the strategy and strategy "
    "archive\r\n    - persistent variables\r\n    - I/O Points, Events, PID Loops, etc.\r\n\r\nAre you sure you want "
    "to continue?";
// Asked when every checked device is a controller that reported no I/O.
constexpr const char* kControllerQuestion =
    "Updating controller firmware will ERASE all configuration information including:\r\n\r\n    - the strategy "
    "and strategy archive\r\n    - persistent variables\r\n\r\nAre you sure you want to continue?";
// Pipe-separated filter pairs, turned into a Qt filter by QtFileFilter for the save and load
// dialogs.
constexpr const char* kAddressListFilter = "IP Address List Files (*.ipl)|*.ipl|All Files (*.*)|*.*||";
// OnPoll looks for this text in an engine's step and in the final row text; what follows it is the
// folder where a failed install kept the unit's files.
constexpr const char* kPreservedMark = " - preserved files are in ";
constexpr const char* kIndent = "    ";

std::string Format(const char* format, const std::string& a) {
    std::string out(format);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, a);
    return out;
}

std::string Format(const char* format, const std::string& a, const std::string& b) {
    std::string out = Format(format, a);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, b);
    return out;
}

// The folder part of a path in the local 8-bit encoding, as kept in the folder settings:
// "C:/fw/a.bin" gives "C:/fw", and a bare file name gives an empty string.
std::string FolderOf(const QString& path) {
    return std::filesystem::path(path.toLocal8Bit().toStdString()).parent_path().string();
}

// Adds the row to the selection (selectRow would replace it).
void AddToSelection(TlvListViewControl* list, int row) {
    // The Select flag with Rows adds the whole row and leaves rows already selected as they are.
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell to the row without changing the selection just made.
    list->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
}

// True only for text that ValidateIpv4Text accepts; the error text is dropped. Dotted rows get
// their sort key at once, any other text gets key 0 and is resolved later by ResolveKeys.
bool IsDottedAddress(const std::string& text) {
    std::string error;
    return ValidateIpv4Text(text, error);
}

// Lowercases byte by byte; the cast through unsigned char keeps bytes above 127 from reaching
// std::tolower as negative values, which it does not accept. Used for the letter-case-free
// duplicate checks in OnAdd.
std::string Lower(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// The values of the parameter boxes.
struct TlvDlgMaintainIOUnit::Fields {
    // Raw bytes of the Filename and Destination boxes, converted through ToBytes.
    std::string fileName;
    std::string destination;
};

// What a job learnt of one address before its engine starts.
struct TlvDlgMaintainIOUnit::DeviceCheck {
    // 1 counts as success everywhere this is read, so an address whose kind was not asked
    // (dontBeAnnoying set) or that the job never reached still passes.
    int kindResult = 1;
    // Set by GetDeviceKind only when the kind is asked; RunInstallChecks uses it with hasIo to
    // choose the warning question.
    bool isController = false;
    bool hasIo = false;
    // Filled by IsDeviceInRedundantMode; StartEngines skips the address when this is set and the
    // command checks redundancy.
    bool redundant = false;
};

const DialogDefinition TlvDlgMaintainIOUnit::kSpec{7651, 0, "I/O Unit Maintenance", nullptr, {}, 9100, true};

// The addresses are presets taken once by OnInitDialog and then cleared; the factory may be empty,
// and every start then fails with "Object failed to initialize".
TlvDlgMaintainIOUnit::TlvDlgMaintainIOUnit(DialogServices& app, const std::vector<std::string>& addresses,
                                           MaintenanceEngineFactory factory, QWidget* parent)
    : TlvDeviceToolDialog(app, kSpec, parent),
      m_factory(std::move(factory)),
      m_presets(addresses),
      m_loginPath(FtpFallbackLogin::DefaultPath()) {
    // Controls get fixed geometry here; OnInitDialog adds the anchors that move them when the size
    // grip resizes the dialog.
    setSizeGripEnabled(true);
    BuildControls();
    m_timer.setInterval(kPollMs);
    // Each tick runs OnPoll; the timer is started only by StartEngines and by done when closing.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnPoll(); });
    // Shows the rows that name preserved folders, collected while aborting, when FinishClose runs.
    m_presentMessages = [this](const std::vector<std::string>& lines) {
        TlvDlgMessageList list(lines, kCaption, this);
        list.exec();
    };
}

TlvDlgMaintainIOUnit::~TlvDlgMaintainIOUnit() {
    // Stopped first so no OnPoll tick reads engines while they are being aborted and removed.
    m_timer.stop();
    // Engines still running are aborted and joined here, while the questions they may be asking
    // can still be answered (No).
    WorkerQuestions().CancelAll();
    // Every followed engine is told to abort before RemoveAllRows drops the rows that hold them.
    for (int row = 0; row < m_results->GetRowCount(); ++row)
        if (TlvTransferEngine* engine = m_results->EngineAt(row)) engine->Abort();
    m_results->RemoveAllRows();
}

// The returned factory keeps a reference to app, so app must outlive it. Each call builds fresh
// settings from the current options, so option changes made between two Execute clicks apply to
// the later engines.
MaintenanceEngineFactory TlvDlgMaintainIOUnit::ProgramEngineFactory(DialogServices& app) {
    return [&app](const MaintenanceEngineRequest& request) -> std::unique_ptr<TlvTransferEngine> {
        CFileManagerSettings settings;
        settings.access = app.DeviceAccess();
        // A firmware install uses a stream socket, as AccessFor also chooses for the install's
        // probes.
        if (request.installFirmware) settings.access.socketType = DeviceAccessSettings::kSocketStream;
        // Active FTP unless the passive switch is set in the connect flags.
        settings.ftpActive = (app.Options().ftpConnectFlags & TlvOptionSwitches::kFtpPassive) == 0;
        settings.ftpPort = 21;
        // The login is copied out of the pointer here, which is why StartEngines can keep its own
        // copy on the stack only for the length of its loop.
        if (request.fallbackLogin) settings.fallbackLogin = *request.fallbackLogin;
        settings.programFolder = app.ProgramFolder();
        settings.preserveRamFiles = app.Options().preserveRamFiles != 0;
        settings.preserveFlashFiles = app.Options().preserveFlashFiles != 0;
        settings.ui = request.ui;
        settings.question = request.question;
        return std::make_unique<CFileManagerTransferEngine>(std::move(settings));
    };
}

// ---------------------------------------------------------------------------------------------
// Controls

void TlvDlgMaintainIOUnit::BuildControls() {
    // All positions below come from the font metrics, so the layout scales with the dialog font.
    const QFontMetrics metrics = fontMetrics();
    // Row height is text height plus 10, never under 24 pixels.
    const int rowHeight = std::max(metrics.height() + 10, 24);
    const int gap = 6;
    auto textWidth = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };

    // The label column is as wide as the widest label any command can show, plus 8, so every label
    // fits whichever command is chosen.
    int labelWidth = 0;
    for (const char* text :
         {"I/O Coprocessor Firmware Filename:", "CA Root Certificate Filename:", "Module Firmware Filename:",
          "Restart Confirmation Interval (sec) :", "Module Position:", "Destination:", "Port:"})
        labelWidth = std::max(labelWidth, textWidth(text));
    labelWidth += 8;
    int buttonWidth = 0;
    // One width for every side button, from the longest caption plus 28 pixels of padding.
    for (const char* text : {"Clear Completed Results", "Select All", "Execute", "Modify...", "Load..."})
        buttonWidth = std::max(buttonWidth, textWidth(text));
    buttonWidth += 28;
    const int browseWidth = std::max(28, textWidth("...") + 16);
    const int numberWidth = std::max(70, textWidth("000000") + 16);
    const int fileBoxWidth = 240;

    // The command area.
    const int groupX = 10;
    const int groupY = 6;
    const int x0 = groupX + 10;
    const int boxX = x0 + labelWidth + 4;
    const int browseX = boxX + fileBoxWidth + 4;
    // The group reaches from its left edge to 10 pixels past the file box's browse button.
    const int groupWidth = browseX + browseWidth + 10 - groupX;
    const int listTop = groupY + metrics.height() + 8;
    // The command list shows six text lines.
    const int listHeight = 6 * (metrics.height() + 4) + 6;
    const int row1 = listTop + listHeight + 8;
    const int row2 = row1 + rowHeight + gap;
    const int row3 = row2 + rowHeight + gap;
    const int row4 = row3 + rowHeight + gap;
    // Row 5 follows row 4 with no gap: it holds only the certificate note under the restart check
    // box.
    const int row5 = row4 + rowHeight;
    const int groupBottom = row5 + rowHeight + 6;

    auto place = [&](QWidget* w, int x, int y, int width, int height = -1) {
        w->setGeometry(x, y, width, height < 0 ? rowHeight : height);
    };

    // WithId gives each control the id that OnInitDialog's anchors refer to.
    m_group = WithId(new QGroupBox(QStringLiteral("Command"), this), kCommandGroup);
    place(m_group, groupX, groupY, groupWidth, groupBottom - groupY);
    m_commands = WithId(new QListWidget(this), kCommandList);
    place(m_commands, x0, listTop, groupWidth - 20, listHeight);
    m_fileLabel = WithId(new QLabel(QStringLiteral("Filename:"), this), kFileLabel);
    place(m_fileLabel, x0, row1, labelWidth);
    m_fileName = WithId(new QLineEdit(this), kFileName);
    place(m_fileName, boxX, row1, fileBoxWidth);
    m_fileBrowse = WithId(new QPushButton(QStringLiteral("..."), this), kFileBrowse);
    place(m_fileBrowse, browseX, row1, browseWidth);
    m_restartLabel = WithId(new QLabel(QStringLiteral("Restart Confirmation Interval (sec) :"), this), kRestartLabel);
    place(m_restartLabel, x0, row2, labelWidth);
    m_restartInterval = WithId(new QLineEdit(QStringLiteral("1"), this), kRestartInterval);
    place(m_restartInterval, boxX, row2, numberWidth);
    m_moduleLabel = WithId(new QLabel(QStringLiteral("Module Position:"), this), kModuleLabel);
    place(m_moduleLabel, x0, row3, labelWidth);
    m_modulePosition = WithId(new QLineEdit(this), kModulePosition);
    place(m_modulePosition, boxX, row3, numberWidth);
    m_destinationLabel = WithId(new QLabel(QStringLiteral("Destination:"), this), kDestinationLabel);
    // Placed in the third row here and moved into the second row after the layout below; the
    // browse button is put straight into the second row.
    place(m_destinationLabel, x0, row3, labelWidth);
    m_destination = WithId(new QLineEdit(this), kDestination);
    place(m_destination, boxX, row3, fileBoxWidth);
    m_destinationBrowse = WithId(new QPushButton(QStringLiteral("..."), this), kDestinationBrowse);
    place(m_destinationBrowse, browseX, row2, browseWidth);
    m_portLabel = WithId(new QLabel(QStringLiteral("Port:"), this), kPortLabel);
    place(m_portLabel, x0, row3, labelWidth);
    // Default port and timeout texts; OnExecute checks both with CheckNumber before any use.
    m_port = WithId(new QLineEdit(QStringLiteral("2001"), this), kPort);
    place(m_port, boxX, row3, numberWidth);
    // The timeout pair sits to the right of the port box in the same row, 16 pixels away.
    const int timeoutLabelX = boxX + numberWidth + 16;
    const int timeoutLabelWidth = textWidth("Timeout (msec) :") + 8;
    m_timeoutLabel = WithId(new QLabel(QStringLiteral("Timeout (msec) :"), this), kTimeoutLabel);
    place(m_timeoutLabel, timeoutLabelX, row3, timeoutLabelWidth);
    m_timeout = WithId(new QLineEdit(QStringLiteral("1000"), this), kTimeout);
    place(m_timeout, timeoutLabelX + timeoutLabelWidth + 4, row3, numberWidth);
    // The two check boxes share one place; LayoutCommand shows each according to the chosen
    // command's flags.
    m_synchronize = WithId(new QCheckBox(QStringLiteral("Synchronize to PC Time"), this), kSynchronize);
    place(m_synchronize, x0, row4, textWidth("Synchronize to PC Time") + 40);
    m_restartDevice = WithId(new QCheckBox(QStringLiteral("Restart Device *"), this), kRestartDevice);
    place(m_restartDevice, x0, row4, textWidth("Restart Device *") + 40);
    m_note = WithId(new QLabel(QStringLiteral("* Required for certificates to take effect"), this), kCertificateNote);
    place(m_note, x0, row5, textWidth("* Required for certificates to take effect") + 10);
    m_link = WithId(new CLinkButton(QStringLiteral("Get Latest Firmware"), this), kLink);
    // Right-aligned inside the group and centred vertically in row 4, using the link's own size
    // hint.
    m_link->move(groupX + groupWidth - 10 - m_link->sizeHint().width(),
                 row4 + (rowHeight - m_link->sizeHint().height()) / 2);
    m_link->resize(m_link->sizeHint());

    // The address list and its buttons.
    const int listX = groupX + groupWidth + 10;
    // The address list sits right of the command group with a fixed width of 170 pixels.
    const int listWidth = 170;
    const int buttonsX = listX + listWidth + 8;
    m_addresses = WithId(new TlvListViewControl(this), kAddressList);
    place(m_addresses, listX, groupY + 6, listWidth, groupBottom - groupY - 6);
    int y = groupY + 6;
    // Stacks buttons down from y, one row plus 4 pixels apart; autoDefault is off so Enter presses
    // Execute, made the default below, rather than whichever button has the focus.
    auto button = [&](QPushButton*& member, const char* text, int id) {
        member = WithId(new QPushButton(QString::fromLatin1(text), this), id);
        member->setAutoDefault(false);
        place(member, buttonsX, y, buttonWidth);
        y += rowHeight + 4;
    };
    button(m_add, "Add...", kAdd);
    button(m_modify, "Modify...", kModify);
    button(m_delete, "Delete", kDelete);
    // An extra gap separates the list file buttons from the edit buttons.
    y += 8;
    button(m_save, "Save...", kSave);
    button(m_load, "Load...", kLoad);
    // Execute is pinned to the last row of the command group.
    y = groupBottom - rowHeight;
    button(m_execute, "Execute", kExecute);
    m_execute->setDefault(true);

    // The results.
    const int resultsTop = groupBottom + 10;
    // The dialog is never laid out smaller than kMinWidth by kMinHeight; the results area gets at
    // least 200 pixels of height.
    const int width = std::max(buttonsX + buttonWidth + 10, kMinWidth);
    const int height = std::max(resultsTop + 200 + rowHeight + 20, kMinHeight);
    const int resultsBottom = height - rowHeight - 20;
    m_results = WithId(new CMaintainIOUnitResultsListCtrl(this), kResults);
    place(m_results, groupX, resultsTop, buttonsX - 8 - groupX, resultsBottom - resultsTop);
    y = resultsTop;
    button(m_copy, "Copy", kCopy);
    button(m_selectAll, "Select All", kSelectAll);
    button(m_clearCompleted, "Clear Completed Results", kClearCompleted);
    m_close = WithId(new QPushButton(QStringLiteral("Close"), this), kClose);
    m_close->setAutoDefault(false);
    place(m_close, groupX, height - rowHeight - 10, std::max(80, textWidth("Close") + 30));
    m_help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
    m_help->setAutoDefault(false);
    place(m_help, groupX + m_close->width() + 8, height - rowHeight - 10, std::max(80, textWidth("Help") + 30));
    // Hidden until OnInitDialog shows it.
    m_help->hide();
    resize(width, height);

    // The destination box stands in the second row, as do the module position and restart boxes.
    m_row1 = QRect(x0, row1, 1, rowHeight);
    m_row2 = QRect(x0, row2, 1, rowHeight);
    MoveToRow(m_destinationLabel, m_row2);
    MoveToRow(m_destination, m_row2);
    MoveToRow(m_moduleLabel, m_row2);
    MoveToRow(m_modulePosition, m_row2);
    // The port and timeout places in the third row are kept so LayoutCommand can put them back
    // before moving them for a command.
    m_portLabelHome = m_portLabel->geometry();
    m_portHome = m_port->geometry();
    m_timeoutLabelHome = m_timeoutLabel->geometry();
    m_timeoutHome = m_timeout->geometry();

    // Items go in the order of MaintenanceCommands, so a list row equals the command index used by
    // SelectCommand and OnExecute.
    for (const auto& command : MaintenanceCommands()) m_commands->addItem(QString::fromLatin1(command.text));
    connect(m_commands, &QListWidget::currentRowChanged, this, [this](int row) { SelectCommand(row); });
    connect(m_execute, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSaveList(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoadList(); });
    connect(m_fileBrowse, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
    connect(m_destinationBrowse, &QPushButton::clicked, this, [this] { OnBrowseDestination(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(m_clearCompleted, &QPushButton::clicked, this, [this] { OnClearCompleted(); });
    connect(m_link, &QPushButton::clicked, this, [this] { OnGetLatestFirmware(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    // Keeps Modify, Delete and Save enabled only for a fitting selection.
    connect(m_addresses, &QTableWidget::itemSelectionChanged, this, [this] { UpdateAddressButtons(); });
    connect(m_addresses, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OnModify(); });
    connect(m_addresses->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) { OnSortByKey(); });
    connect(m_results, &QTableWidget::itemSelectionChanged, this, [this] { UpdateResultButtons(); });
    // A double-click on the results selects every row.
    connect(m_results, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OnSelectAll(); });
    // The address list is watched for the Delete key and the destination box for focus-in; the
    // results list's events only pass through to the base filter.
    m_addresses->installEventFilter(this);
    m_results->installEventFilter(this);
    // The list itself offers no menu; the dialog's popup does.
    m_results->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_results, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowResultsMenu(m_results->viewport()->mapToGlobal(at)); });
    m_destination->installEventFilter(this);

    for (QWidget* control :
         std::initializer_list<QWidget*>{m_execute, m_add, m_modify, m_delete, m_save, m_load, m_commands, m_fileBrowse,
                                         m_destinationBrowse, m_clearCompleted})
        AddActionControl(control);
}

// Keeps the control's x and width and takes only the top and height of the row.
void TlvDlgMaintainIOUnit::MoveToRow(QWidget* control, const QRect& row) const {
    QRect place = control->geometry();
    place.moveTop(row.top());
    place.setHeight(row.height());
    control->setGeometry(place);
}

void TlvDlgMaintainIOUnit::OnInitDialog() {
    // Anchors, at the designed size.
    m_layout.AddControl(kCommandGroup, this, 0, 1);
    for (int id : {kAddressList, kAdd, kModify, kDelete, kSave, kLoad, kExecute, kFileBrowse, kDestinationBrowse, kCopy,
                   kSelectAll, kClearCompleted, kLink})
        m_layout.AddControl(id, this, 2, 1);
    m_layout.AddControl(kCommandList, this, 0, 1);
    m_layout.AddControl(kFileName, this, 0, 1);
    m_layout.AddControl(kDestination, this, 0, 1);
    m_layout.AddControl(kResults, this, 0, 0);
    m_layout.AddControl(kClose, this, 1, 2);
    m_layout.AddControl(kHelpButtonId, this, 1, 2);

    // One column as wide as the list's viewport, stretched to the list's width afterwards.
    m_addresses->InsertColumn(0, m_addresses->viewport()->width(), QStringLiteral("IP Addresses"));
    m_results->InsertColumn(0, 50, QStringLiteral("Results"));
    m_addresses->horizontalHeader()->setStretchLastSection(true);
    m_addresses->horizontalHeader()->setSectionsClickable(true);

    // Saved addresses come first; a preset that matches one (letter case ignored) is only
    // selected, since AddAddress returns the existing row.
    LoadSettings();
    if (!m_presets.empty()) {
        m_addresses->clearSelection();
        for (const std::string& address : m_presets) {
            // A preset that is neither an address nor a host name is reported and left out.
            if (!IsMaintenanceAddress(address)) {
                App().Ui().Message(Format("%s is not an IP address or host name.", address), DialogServices::kCaption,
                                   platform::MessageIcon::Warning, platform::Buttons::Ok);
                continue;
            }
            m_addresses->SelectRow(AddAddress(address));
        }
        m_presets.clear();
    } else if (m_addresses->GetRowCount() > 0) {
        m_addresses->SelectRow(0);
    }
    // setCurrentRow emits currentRowChanged only when the row changes, so SelectCommand is also
    // called directly to lay out the first command even when row 0 was already current.
    m_commands->setCurrentRow(0);
    SelectCommand(0);
    // resizeEvent relayouts only from here on, after the anchors exist.
    m_initialised = true;
    setMinimumSize(kMinWidth, kMinHeight);
    m_help->show();
    UpdateAddressButtons();
    UpdateResultButtons();
    // Starts resolving host names that came from the settings or the presets.
    ResolveKeys();
}

void TlvDlgMaintainIOUnit::resizeEvent(QResizeEvent* event) {
    TlvDeviceToolDialog::resizeEvent(event);
    // A zero-width resize does not relayout.
    if (m_initialised && event->size().width() > 0) m_layout.Relayout(this);
}

void TlvDlgMaintainIOUnit::SelectCommand(int index) {
    // A row outside the command range, such as -1 when the list has no current row, sets m_command
    // to -1; OnExecute and OnBrowseFile then do nothing, and the layout is left as it was.
    if (index < 0 || index >= Command::kCount) {
        m_command = -1;
        return;
    }
    m_command = index;
    // Moves the list only when it differs, so the currentRowChanged signal does not call this
    // again.
    if (m_commands->currentRow() != index) m_commands->setCurrentRow(index);
    LayoutCommand();
}

// Starts from every optional control hidden, then shows what the command's descriptor asks for;
// the file label goes back to "Filename:" so a command without its own label text shows the
// default.
void TlvDlgMaintainIOUnit::LayoutCommand() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fileLabel, m_fileName, m_fileBrowse, m_link, m_restartLabel, m_restartInterval, m_moduleLabel,
             m_modulePosition, m_destinationLabel, m_destination, m_destinationBrowse, m_portLabel, m_port,
             m_timeoutLabel, m_timeout, m_synchronize, m_restartDevice, m_note})
        control->hide();
    m_fileLabel->setText(QStringLiteral("Filename:"));
    if (m_command < 0) return;
    const Command& command = MaintenanceCommands()[static_cast<std::size_t>(m_command)];
    if (command.fileLabel) {
        m_fileLabel->setText(QString::fromLatin1(command.fileLabel));
        m_fileLabel->show();
        m_fileName->show();
        // The browse button shows only for commands whose file may be picked from disk.
        m_fileBrowse->setVisible(command.browse);
    }
    m_link->setVisible(command.link);
    switch (command.second) {
        case Command::SecondRow::RestartInterval:
            m_restartLabel->show();
            m_restartInterval->show();
            break;
        case Command::SecondRow::ModulePosition:
            m_moduleLabel->show();
            m_modulePosition->show();
            break;
        // A destination with browse shows the button and then, falling through, the same label and
        // box as a plain destination.
        case Command::SecondRow::DestinationWithBrowse: m_destinationBrowse->show(); [[fallthrough]];
        case Command::SecondRow::Destination:
            m_destinationLabel->show();
            m_destination->show();
            break;
        case Command::SecondRow::Empty: break;
    }
    // Restored on every change so a row move made for the previous command does not carry over.
    m_portLabel->setGeometry(m_portLabelHome);
    m_port->setGeometry(m_portHome);
    m_timeoutLabel->setGeometry(m_timeoutLabelHome);
    m_timeout->setGeometry(m_timeoutHome);
    // Third keeps the home places; Second moves the four controls to row 2, any other value to row
    // 1. A command with no file box and no second row can so show port and timeout in the first
    // row.
    if (command.portRow != Command::PortRow::Third) {
        const QRect& row = command.portRow == Command::PortRow::Second ? m_row2 : m_row1;
        for (QWidget* control : std::initializer_list<QWidget*>{m_portLabel, m_port, m_timeoutLabel, m_timeout})
            MoveToRow(control, row);
    }
    // Port and timeout show for every command.
    for (QWidget* control : std::initializer_list<QWidget*>{m_portLabel, m_port, m_timeoutLabel, m_timeout})
        control->show();
    m_synchronize->setVisible(command.synchronize);
    m_restartDevice->setVisible(command.restartDevice);
    // The note explains the asterisk on Restart Device, so it follows that box.
    m_note->setVisible(command.restartDevice);
}

// ---------------------------------------------------------------------------------------------
// Execute

void TlvDlgMaintainIOUnit::ReadFields(Fields& fields) const {
    // ToBytes turns the box texts into the byte strings the engines take.
    fields.fileName = ToBytes(m_fileName->text());
    fields.destination = ToBytes(m_destination->text());
}

// Returns true with value set only for an integer between minimum and maximum inclusive.
// Non-integer text always warns; empty text only beeps; an out-of-range number warns when message
// is given, else beeps. On every failure the box gets the focus with its text selected.
bool TlvDlgMaintainIOUnit::CheckNumber(QLineEdit* box, std::int64_t minimum, std::int64_t maximum, const char* message,
                                       std::int64_t& value) {
    const NumberText kind = ParseNumberText(ToBytes(box->text()), value);
    if (kind == NumberText::NotInteger) {
        App().Ui().Message(TlvDataExchange::kNotInteger, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
    } else if (kind == NumberText::Empty) {
        QApplication::beep();
    } else if (value < minimum || value > maximum) {
        if (message)
            App().Ui().Message(message, DialogServices::kCaption, platform::MessageIcon::Warning,
                               platform::Buttons::Ok);
        else
            QApplication::beep();
    } else {
        return true;
    }
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

// Row order follows GetSelectedRows; empty cells are left out.
std::vector<std::string> TlvDlgMaintainIOUnit::SelectedAddresses() const {
    std::vector<int> rows;
    m_addresses->GetSelectedRows(rows);
    std::vector<std::string> addresses;
    for (int row : rows) {
        const std::string text = ToBytes(m_addresses->GetCellText(row, 0));
        if (!text.empty()) addresses.push_back(text);
    }
    return addresses;
}

// Does nothing without a command or while busy. The checks run in a fixed order (file name,
// addresses, single address, restart interval, module position, destination, port, timeout,
// certificate file) and each failure returns before any results row is added.
void TlvDlgMaintainIOUnit::OnExecute() {
    if (m_command < 0 || IsBusy()) return;
    const int index = m_command;
    const Command& command = MaintenanceCommands()[static_cast<std::size_t>(index)];
    Fields fields;
    ReadFields(fields);
    if (command.fileLabel && fields.fileName.empty()) {
        QApplication::beep();
        m_fileName->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::vector<std::string> addresses = SelectedAddresses();
    auto refuse = [this](const char* text) {
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        m_addresses->setFocus(Qt::OtherFocusReason);
    };
    // refuse returns void, so returning its call both shows the warning and ends OnExecute.
    if (addresses.empty()) return refuse("You must select one or more IP Addresses for this command.");
    if (command.singleAddress && addresses.size() != 1)
        return refuse("You must select a single IP Address for this command.");

    MaintenanceStartArgs args;
    args.fileName = fields.fileName;
    args.destination = fields.destination;
    std::int64_t value = 0;
    if (command.second == Command::SecondRow::RestartInterval) {
        // The limits keep the seconds-to-milliseconds product inside int: 2147483 seconds gives
        // 2147483000 ms, just under 2147483647. Example: "5" gives 5000 ms.
        if (!CheckNumber(m_restartInterval, INT32_MIN / 1000, INT32_MAX / 1000, nullptr, value)) return;
        args.restartIntervalMs = static_cast<int>(value * 1000);
    }
    if (command.second == Command::SecondRow::ModulePosition) {
        // Only 0 to 15 is accepted, with its own message.
        if (!CheckNumber(m_modulePosition, 0, 15, "Module Position must be 0 - 15", value)) return;
        args.modulePosition = static_cast<int>(value);
    }
    if ((command.second == Command::SecondRow::Destination ||
         command.second == Command::SecondRow::DestinationWithBrowse) &&
        fields.destination.empty()) {
        QApplication::beep();
        m_destination->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The port box must hold 0 to 65535; out of range only beeps.
    if (!CheckNumber(m_port, 0, 65535, nullptr, value)) return;
    args.port = static_cast<int>(value);
    // The upper limit comes from the command's descriptor; only a firmware install explains the
    // range in a message.
    if (!CheckNumber(m_timeout, kMaintenanceMinTimeoutMs, command.maxTimeoutMs,
                     index == Command::kInstallFirmware ? "Timeout must be between 100 msec and 120000 msec." : nullptr,
                     value))
        return;
    args.timeoutMs = static_cast<int>(value);
    args.synchronize = m_synchronize->isChecked();
    args.restartDevice = m_restartDevice->isChecked();

    if (index == Command::kInstallCertificate) {
        // A non-empty text from CheckCertificateFile is the reason shown, and nothing starts.
        const std::string problem = CheckCertificateFile(args.fileName);
        if (!problem.empty()) {
            App().Ui().Message(problem, DialogServices::kCaption, platform::MessageIcon::Warning,
                               platform::Buttons::Ok);
            return;
        }
        // The certificate goes to the root certificate folder under its own file name:
        // "C:/certs/ca.pem" becomes "/pki/root-certs/ca.pem".
        args.remoteCertificateName = "/pki/root-certs/" + std::filesystem::path(args.fileName).filename().string();
    }

    // The header row goes in before any job or engine, so the detail rows each path adds fall
    // under it.
    m_results->AddResultRow(command.text, CMaintainIOUnitResultsListCtrl::kHeaderColour);
    // Firmware install and clock sync have their own paths; other commands that check redundancy
    // probe first; the rest start at once with no checks.
    if (index == Command::kInstallFirmware) return RunInstallChecks(args, addresses);
    if (index == Command::kSyncClock) return RunClockSync(args, addresses);
    if (command.checkRedundant) return RunRedundancyChecks(index, args, addresses);
    StartEngines(command, index, args, addresses, {});
}

// The application's device access, with a stream socket for a firmware install as in the engine
// factory.
DeviceAccessSettings TlvDlgMaintainIOUnit::AccessFor(int command) const {
    DeviceAccessSettings access = App().DeviceAccess();
    if (command == Command::kInstallFirmware) access.socketType = DeviceAccessSettings::kSocketStream;
    return access;
}

// The job lambda copies args, addresses and access and writes only into the shared checks vector,
// which the completion then reads; the UiHooks pointer is taken beforehand so the job does not
// look it up itself.
void TlvDlgMaintainIOUnit::RunInstallChecks(const MaintenanceStartArgs& args,
                                            const std::vector<std::string>& addresses) {
    // Read once when Execute runs; with dontBeAnnoying set no kind is asked and every kindResult
    // stays 1.
    const bool askKind = App().Options().dontBeAnnoying == 0;
    auto checks = std::make_shared<std::vector<DeviceCheck>>(addresses.size());
    const DeviceAccessSettings access = AccessFor(Command::kInstallFirmware);
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob(
        [=](const JobContext& context) {
            // A stop request ends the loop early; entries not reached keep their defaults.
            for (std::size_t i = 0; i < addresses.size() && !context.StopRequested(); ++i) {
                DeviceCheck& check = (*checks)[i];
                const char* host = addresses[i].c_str();
                if (askKind) {
                    check.kindResult =
                        GetDeviceKind(access, *ui, host, args.port, args.timeoutMs, check.isController, check.hasIo);
                    // A device whose kind could not be read is not probed for redundancy.
                    if (check.kindResult != 1) continue;
                }
                check.redundant = IsDeviceInRedundantMode(access, *ui, host, args.port, args.timeoutMs);
            }
            return 1;
        },
        [this, checks, args, addresses](int) {
            // One unreachable address ends the whole command: each failing address gets an error
            // row and no engine starts, even for the reachable ones.
            bool failed = false;
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                const DeviceCheck& check = (*checks)[i];
                if (check.kindResult == 1) continue;
                std::string error;
                FormatDeviceErrorText(check.kindResult, &error);
                m_results->AddResultRow(Format("    Error connecting to %s, %s", addresses[i], error),
                                        CMaintainIOUnitResultsListCtrl::kDetailColour);
                failed = true;
            }
            if (failed) return UpdateResultButtons();
            if (App().Options().dontBeAnnoying == 0) {
                // Example: one brain and one controller without I/O make both flags false, as the
                // brain is no controller, so the widest question, kControllerWithIoQuestion, is
                // asked.
                bool allBrains = true;
                bool allControllersWithoutIo = true;
                for (const DeviceCheck& check : *checks) {
                    if (check.isController) allBrains = false;
                    if (!check.isController || check.hasIo) allControllersWithoutIo = false;
                }
                const char* question = allBrains                 ? kBrainQuestion
                                       : allControllersWithoutIo ? kControllerQuestion
                                                                 : kControllerWithIoQuestion;
                // Any answer other than Yes records the abort under the header and starts nothing.
                if (App().Ui().Message(question, DialogServices::kCaption, platform::MessageIcon::Warning,
                                       platform::Buttons::YesNo) != platform::Answer::Yes) {
                    m_results->AddResultRow("    Possible destructive firmware update operation aborted!",
                                            CMaintainIOUnitResultsListCtrl::kDetailColour);
                    return UpdateResultButtons();
                }
            }
            // The checks go along so StartEngines can skip devices found in redundant mode.
            StartEngines(MaintenanceCommands()[Command::kInstallFirmware], Command::kInstallFirmware, args, addresses,
                         *checks);
        });
}

void TlvDlgMaintainIOUnit::RunRedundancyChecks(int index, const MaintenanceStartArgs& args,
                                               const std::vector<std::string>& addresses) {
    // One entry per address; only the redundant flag is filled, the kind fields keep their
    // defaults.
    auto checks = std::make_shared<std::vector<DeviceCheck>>(addresses.size());
    const DeviceAccessSettings access = AccessFor(index);
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob(
        [=](const JobContext& context) {
            for (std::size_t i = 0; i < addresses.size() && !context.StopRequested(); ++i)
                (*checks)[i].redundant =
                    IsDeviceInRedundantMode(access, *ui, addresses[i].c_str(), args.port, args.timeoutMs);
            return 1;
        },
        [this, index, checks, args, addresses](int) {
            StartEngines(MaintenanceCommands()[static_cast<std::size_t>(index)], index, args, addresses, *checks);
        });
}

void TlvDlgMaintainIOUnit::RunClockSync(const MaintenanceStartArgs& args, const std::vector<std::string>& addresses) {
    // Starts at 0 for every address, so one the job never reached is reported as failed.
    auto results = std::make_shared<std::vector<int>>(addresses.size(), 0);
    const DeviceAccessSettings access = AccessFor(Command::kSyncClock);
    platform::UiHooks* ui = &WorkerUi();
    RunDeviceJob(
        [=](const JobContext& context) {
            for (std::size_t i = 0; i < addresses.size() && !context.StopRequested(); ++i)
                (*results)[i] = SyncDeviceClockToPc(access, *ui, addresses[i].c_str(), args.port, args.timeoutMs);
            return 1;
        },
        [this, results, addresses](int) {
            for (std::size_t i = 0; i < addresses.size(); ++i)
                m_results->AddResultRow(
                    Format((*results)[i] == 1 ? "    %s synchronized." : "    %s synchronization failed.",
                           addresses[i]),
                    CMaintainIOUnitResultsListCtrl::kDetailColour);
            UpdateResultButtons();
        });
}

// An empty path means no fallback login at all. When loading fails the login stays as it was and
// the reason is warned about only if it differs from the last one warned about, so repeated
// Execute clicks do not repeat the same warning.
void TlvDlgMaintainIOUnit::LoadFallbackLogin(FtpFallbackLogin& login) {
    std::string reason;
    if (m_loginPath.empty() || login.Load(m_loginPath, reason)) return;
    // The engines then log in anonymously; the reason is told once, not for every start.
    if (reason == m_loginReasonShown) return;
    m_loginReasonShown = reason;
    App().Ui().Warning(reason, kCaption);
}

// Exact text match against each followed engine's address, counted only while that engine reports
// busy.
bool TlvDlgMaintainIOUnit::EngineRunningFor(const std::string& address) const {
    for (int row = 0; row < m_results->GetRowCount(); ++row)
        if (const TlvTransferEngine* engine = m_results->EngineAt(row))
            if (engine->GetIpAddress() == address && engine->GetStatus(nullptr) == CFileManager::kBusy) return true;
    return false;
}

// For each address: skip a busy one when the command checks that, skip a redundant one, make the
// engine, add its row, start it. A start result of 0 hands the engine to the results list to
// follow; any other result writes the failure into the same row and drops the engine. checks may
// be empty, hence the size check below.
void TlvDlgMaintainIOUnit::StartEngines(const MaintenanceCommand& command, int index, const MaintenanceStartArgs& args,
                                        const std::vector<std::string>& addresses,
                                        const std::vector<DeviceCheck>& checks) {
    bool started = false;
    // The engines' questions go through the dialog's worker questions, so done and the destructor
    // can end a pending question with CancelAll; the engine's cancel flag is passed through as
    // well.
    TlvWorkerQuestions* questions = &WorkerQuestions();
    FtpFallbackLogin login;  // wiped when the engines have their copies
    LoadFallbackLogin(login);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string& address = addresses[i];
        if (command.checkBusy && EngineRunningFor(address)) {
            m_results->AddResultRow(Format("    Skipping %s, device is busy", address),
                                    CMaintainIOUnitResultsListCtrl::kDetailColour);
            continue;
        }
        if (command.checkRedundant && i < checks.size() && checks[i].redundant) {
            m_results->AddResultRow(Format("    Device %s is in Redundant Mode. Operation aborted!", address),
                                    CMaintainIOUnitResultsListCtrl::kDetailColour);
            continue;
        }
        MaintenanceEngineRequest request;
        request.address = address;
        request.installFirmware = index == Command::kInstallFirmware;
        request.ui = &WorkerUi();
        // Points at the local login, which lives only until this method returns; the factory
        // copies it when it builds the engine.
        request.fallbackLogin = &login;
        request.question = [questions](const std::string& text, platform::Buttons buttons,
                                       const std::atomic<bool>& cancel) {
            return questions->Ask(text, DialogServices::kCaption, platform::MessageIcon::Question, buttons, &cancel);
        };
        // With no factory the engine is null and the start result becomes kNotInitialized without
        // a call.
        std::unique_ptr<TlvTransferEngine> engine = m_factory ? m_factory(request) : nullptr;
        // The row exists before the start, so a failure text replaces it in place.
        const int row = m_results->AddResultRow(kIndent + address, CMaintainIOUnitResultsListCtrl::kDetailColour);
        // Each engine gets its own copy of the arguments with its address filled in.
        MaintenanceStartArgs own = args;
        own.address = address;
        const int result = engine ? command.start(*engine, own) : CFileManager::kNotInitialized;
        if (result == 0) {
            m_results->Follow(row, std::move(engine), index);
            started = true;
        } else {
            m_results->SetRowText(
                row, Format("    %s - Failed. %s", address,
                            engine ? engine->GetStatusText(result) : std::string("Object failed to initialize")));
            engine.reset();
        }
    }
    UpdateResultButtons();
    // The timer runs only when at least one engine was started; OnPoll stops it again.
    if (started) m_timer.start();
}

// ---------------------------------------------------------------------------------------------
// Polling

void TlvDlgMaintainIOUnit::OnPoll() {
    if (IsJobRunning()) return;  // the next tick polls
    UpdateResultButtons();
    // Busy followed engines update their row with the current step and stay followed; every other
    // followed engine gets its final text once and then stops being followed.
    bool running = false;
    std::string step;
    for (int row = 0; row < m_results->GetRowCount(); ++row) {
        TlvTransferEngine* engine = m_results->EngineAt(row);
        if (!engine) continue;
        step.clear();
        const int status = engine->GetStatus(&step);
        const std::string address = engine->GetIpAddress();
        if (status == CFileManager::kBusy) {
            running = true;
            m_results->SetRowText(row, Format("    %s - %s", address, step));
            continue;
        }
        // A response error is shown with the engine's detail text rather than the generic status
        // text.
        std::string text =
            status == CFileManager::kResponseError ? engine->GetErrorDetail() : engine->GetStatusText(status);
        // A failed install that kept copies of the unit's files names their folder.
        const std::size_t mark = step.find(kPreservedMark);
        // Example: step "Installing - preserved files are in <folder>" and status text "Failed"
        // give "Failed - preserved files are in <folder>".
        if (mark != std::string::npos && text.find(kPreservedMark) == std::string::npos) text += step.substr(mark);
        const std::string rowText = Format("    %s - %s", address, text);
        m_results->SetRowText(row, rowText);
        // Only while closing are these rows gathered, for FinishClose to show in one message list.
        if (m_aborting && rowText.find(kPreservedMark) != std::string::npos) m_preservedTexts.push_back(rowText);
        // The engine ends a listing without names with "No files found": that, too, says so.
        if ((status == CFileManager::kSuccess || status == CFileManager::kNoFiles) &&
            m_results->CommandAt(row) == Command::kReadFilenames) {
            // File names go in indented under the command's row, or one line saying the device has
            // none, and the view scrolls to the last line added.
            std::vector<std::string> names;
            engine->GetFileNames(names);
            std::vector<std::string> rows;
            rows.reserve(std::max<std::size_t>(names.size(), 1));
            if (names.empty()) rows.push_back(Format("        There are no files stored on %s.", address));
            for (const std::string& name : names) rows.push_back("        " + name);
            m_results->InsertResultRows(row + 1, rows, CMaintainIOUnitResultsListCtrl::kDefaultColour);
            m_results->scrollToItem(m_results->item(row + static_cast<int>(rows.size()), 0));
        }
        // After this the row is no longer polled and no longer counts in FollowingCount.
        m_results->StopFollowing(row);
    }
    // When nothing is busy or followed the timer stops; a close waiting on aborted engines
    // finishes here.
    if (!running && m_results->FollowingCount() == 0) {
        m_timer.stop();
        if (m_aborting) FinishClose();
    }
}

// ---------------------------------------------------------------------------------------------
// Results

void TlvDlgMaintainIOUnit::UpdateResultButtons() {
    const bool rows = m_results->GetRowCount() > 0;
    m_selectAll->setEnabled(rows);
    // Clearing completed rows is not offered while a job or engine keeps the dialog busy.
    m_clearCompleted->setEnabled(rows && !IsBusy());
    m_copy->setEnabled(m_results->GetSelectedRow() >= 0);
}

void TlvDlgMaintainIOUnit::OnCopy() {
    if (m_results->GetSelectedRow() < 0) return;
    // Copies the text of the selected rows as SelectedText returns it.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromBytes(m_results->SelectedText()));
}

void TlvDlgMaintainIOUnit::OnSelectAll() {
    m_results->SelectAllRows();
    UpdateResultButtons();
}

void TlvDlgMaintainIOUnit::OnClearCompleted() {
    m_results->ClearCompleted();
    UpdateResultButtons();
}

void TlvDlgMaintainIOUnit::ShowResultsMenu(const QPoint& global) {
    // No menu on an empty results list.
    if (m_results->GetRowCount() == 0) return;
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    copy->setEnabled(m_results->GetSelectedRow() >= 0);
    QAction* all = menu.addAction(QStringLiteral("Select All"));
    QAction* clear = menu.addAction(QStringLiteral("Clear Completed Results"));
    clear->setEnabled(!IsBusy());
    QAction* chosen = menu.exec(global);
    if (chosen == copy)
        OnCopy();
    else if (chosen == all)
        OnSelectAll();
    else if (chosen == clear)
        OnClearCompleted();
}

// Delete on the address list is always consumed, so the list never gets it, and deletes only when
// not busy. Focus entering an empty destination box for an upload fills it with the file-name part
// of the Filename box: "C:/dir/app.bin" gives "app.bin"; that event still goes on to the base
// filter.
bool TlvDlgMaintainIOUnit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_addresses && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (!IsBusy()) OnDelete();
        return true;
    }
    if (watched == m_destination && event->type() == QEvent::FocusIn && m_command == Command::kUploadFile &&
        m_destination->text().isEmpty() && !m_fileName->text().isEmpty()) {
        m_destination->setText(FromBytes(std::filesystem::path(ToBytes(m_fileName->text())).filename().string()));
    }
    return TlvDeviceToolDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The address list

std::vector<std::string> TlvDlgMaintainIOUnit::AddressTexts() const {
    // Every row's text in row order, empty ones included; callers drop empties where needed.
    std::vector<std::string> texts;
    for (int row = 0; row < m_addresses->GetRowCount(); ++row)
        texts.push_back(ToBytes(m_addresses->GetCellText(row, 0)));
    return texts;
}

// The key is stored as a signed 32-bit item value and read back unsigned, so keys of 2^31 and
// above still sort above smaller ones.
std::uint32_t TlvDlgMaintainIOUnit::SortKey(int row) const {
    return static_cast<std::uint32_t>(m_addresses->GetItemParam(row, 0));
}

// Linear scan past every row whose text compares lower or equal, so a text equal to existing rows
// goes after them. Example: rows "a" and "c", adding "B" puts it at row 1.
int TlvDlgMaintainIOUnit::AddRowSorted(const std::string& text, std::uint32_t key) {
    // New rows take their place in ascending text order (letter case ignored).
    const QString value = FromBytes(text);
    int row = 0;
    while (row < m_addresses->GetRowCount() &&
           QString::compare(m_addresses->GetCellText(row, 0), value, Qt::CaseInsensitive) <= 0)
        ++row;
    const QStringList texts{value};
    m_addresses->AddRow(row, &texts, false, static_cast<std::int32_t>(key));
    return row;
}

// A text already present in any letter case returns that row unchanged. A dotted address gets its
// key at once; any other name gets 0 and sets m_resolveAgain for ResolveKeys.
int TlvDlgMaintainIOUnit::AddAddress(const std::string& text) {
    const QString value = FromBytes(text);
    for (int row = 0; row < m_addresses->GetRowCount(); ++row)
        if (QString::compare(m_addresses->GetCellText(row, 0), value, Qt::CaseInsensitive) == 0) return row;
    const bool dotted = IsDottedAddress(text);
    const int row = AddRowSorted(text, dotted ? ResolveHost(text) : 0);
    if (!dotted) m_resolveAgain = true;
    return row;
}

// At most one resolve job runs at a time, and none while the dialog is busy; UpdateActions calls
// again later while the flag is still set. The flag is cleared before the job so names added
// during it set it again. The completion matches rows by exact text, so rows renamed or deleted
// meanwhile keep their keys, and rows sharing a text all get the same key.
void TlvDlgMaintainIOUnit::ResolveKeys() {
    if (!m_resolveAgain) return;
    if (m_resolving || IsBusy()) return;  // tried again after the running job
    std::vector<std::string> names;
    for (int row = 0; row < m_addresses->GetRowCount(); ++row) {
        const std::string text = ToBytes(m_addresses->GetCellText(row, 0));
        // Only rows that still have key 0 and are not dotted addresses are resolved.
        if (!IsDottedAddress(text) && SortKey(row) == 0) names.push_back(text);
    }
    m_resolveAgain = false;
    if (names.empty()) return;
    auto keys = std::make_shared<std::vector<std::uint32_t>>(names.size(), 0);
    m_resolving = RunDeviceJob(
        [names, keys](const JobContext& context) {
            for (std::size_t i = 0; i < names.size() && !context.StopRequested(); ++i)
                (*keys)[i] = ResolveHost(names[i]);
            return 1;
        },
        [this, names, keys](int) {
            m_resolving = false;
            for (int row = 0; row < m_addresses->GetRowCount(); ++row) {
                const std::string text = ToBytes(m_addresses->GetCellText(row, 0));
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == text) {
                        if (QTableWidgetItem* item = m_addresses->item(row, 0))
                            item->setData(Qt::UserRole, static_cast<std::int32_t>((*keys)[i]));
                    }
            }
        });
}

void TlvDlgMaintainIOUnit::OnAdd() {
    TlvIpAddressEntry entry;
    // A result other than 1 means the editor was left without an entry.
    if (RunEditIPAddress(App(), this, false, true, std::string(), entry) != 1) return;
    std::vector<std::string> texts;
    if (entry.range) {
        for (std::uint64_t address = entry.from; address <= entry.to; ++address)
            texts.push_back(Ipv4ToText(static_cast<std::uint32_t>(address)));
    } else if (entry.hostName) {
        texts.push_back(entry.host);
    } else {
        texts.push_back(Ipv4ToText(entry.address));
    }
    // wanted holds every valid text entered, those already listed too, so the whole entry ends up
    // selected in place of the old selection.
    std::unordered_set<std::string> wanted;
    int last = -1;
    {
        // One selection change at the end, not one per row of a long range.
        const QSignalBlocker blockList(m_addresses);
        const QSignalBlocker blockSelection(m_addresses->selectionModel());
        m_addresses->clearSelection();
        std::unordered_set<std::string> present;
        for (const std::string& text : AddressTexts()) present.insert(Lower(text));
        for (const std::string& text : texts) {
            if (!IsMaintenanceAddress(text)) {
                App().Ui().Message(Format("%s is not an IP address or host name.", text), DialogServices::kCaption,
                                   platform::MessageIcon::Warning, platform::Buttons::Ok);
                continue;
            }
            wanted.insert(Lower(text));
            // present covers both the rows already listed and texts added earlier in this loop, so
            // a range never adds the same address twice.
            if (present.insert(Lower(text)).second) {
                const bool dotted = IsDottedAddress(text);
                AddRowSorted(text, dotted ? ResolveHost(text) : 0);
                if (!dotted) m_resolveAgain = true;
            }
        }
        // The selection is built whole and applied once while signals are blocked;
        // UpdateAddressButtons below stands in for the change signal.
        QItemSelection selection;
        for (int row = 0; row < m_addresses->GetRowCount(); ++row)
            if (wanted.count(Lower(ToBytes(m_addresses->GetCellText(row, 0))))) {
                selection.select(m_addresses->model()->index(row, 0), m_addresses->model()->index(row, 0));
                last = row;
            }
        m_addresses->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (last >= 0) m_addresses->setCurrentCell(last, 0, QItemSelectionModel::NoUpdate);
    }
    m_addresses->viewport()->update();
    if (last >= 0) m_addresses->scrollToItem(m_addresses->item(last, 0));
    UpdateAddressButtons();
    // The focus moves to Execute, ready to run on the new selection.
    m_execute->setFocus(Qt::OtherFocusReason);
    ResolveKeys();
}

void TlvDlgMaintainIOUnit::OnModify() {
    // Works on one row; the new text keeps the row's place, so the list is not re-sorted after a
    // rename.
    const int row = m_addresses->GetSelectedRow();
    if (row < 0) return;
    const std::string current = ToBytes(m_addresses->GetCellText(row, 0));
    if (current.empty()) return;
    TlvIpAddressEntry entry;
    if (RunEditIPAddress(App(), this, false, false, current, entry) != 1) return;
    const std::string text = entry.hostName ? entry.host : Ipv4ToText(entry.address);
    // The edited text must again be an address or host name, else the row keeps its old text.
    if (!IsMaintenanceAddress(text)) {
        App().Ui().Message(Format("%s is not an IP address or host name.", text), DialogServices::kCaption,
                           platform::MessageIcon::Warning, platform::Buttons::Ok);
        return;
    }
    m_addresses->SetCellText(row, 0, FromBytes(text));
    const bool dotted = IsDottedAddress(text);
    if (QTableWidgetItem* item = m_addresses->item(row, 0))
        item->setData(Qt::UserRole, static_cast<std::int32_t>(dotted ? ResolveHost(text) : 0));
    if (!dotted) {
        m_resolveAgain = true;
        ResolveKeys();
    }
}

void TlvDlgMaintainIOUnit::OnDelete() {
    std::vector<int> rows;
    m_addresses->GetSelectedRows(rows);
    if (rows.empty()) return;
    // Reselects at the place of the last entry of rows, moved up to the new last row when needed.
    // Example: five rows, deleting rows 1 and 3 leaves three, and row min(3, 2) = 2 is selected.
    m_addresses->DeleteRows(rows);
    const int count = m_addresses->GetRowCount();
    if (count > 0) m_addresses->SelectRow(std::min(rows.back(), count - 1));
    UpdateAddressButtons();
}

void TlvDlgMaintainIOUnit::OnSortByKey() {
    // Each header click flips between ascending and descending key order.
    m_sortDirection = m_sortDirection == 1 ? 0 : 1;
    struct Entry {
        QString text;
        std::uint32_t key;
        bool selected;
    };
    std::vector<Entry> entries;
    for (int row = 0; row < m_addresses->GetRowCount(); ++row)
        entries.push_back({m_addresses->GetCellText(row, 0), SortKey(row),
                           m_addresses->selectionModel()->isRowSelected(row, QModelIndex())});
    const bool ascending = m_sortDirection == 1;
    // The stable sort keeps the present text order among equal keys, such as host names still at
    // key 0.
    std::stable_sort(entries.begin(), entries.end(),
                     [ascending](const Entry& a, const Entry& b) { return ascending ? a.key < b.key : a.key > b.key; });
    // The rows are rebuilt from the sorted copy and each selected entry is reselected at its new
    // index.
    m_addresses->DeleteAllRows();
    std::vector<TlvListViewControl::RowTexts> rows;
    rows.reserve(entries.size());
    for (const Entry& entry : entries) rows.push_back({{entry.text}, static_cast<std::int32_t>(entry.key), {}});
    m_addresses->AddRows(0, rows, false);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].selected) AddToSelection(m_addresses, static_cast<int>(i));
    UpdateAddressButtons();
}

void TlvDlgMaintainIOUnit::UpdateAddressButtons() {
    std::vector<int> rows;
    const int selected = m_addresses->GetSelectedRows(rows);
    const bool any = m_addresses->GetRowCount() > 0;
    const bool busy = IsBusy();
    // Modify needs exactly one selected row, Delete at least one; none of the three works while
    // busy.
    m_modify->setEnabled(!busy && any && selected == 1);
    m_delete->setEnabled(!busy && any && selected >= 1);
    m_save->setEnabled(!busy && any);
}

void TlvDlgMaintainIOUnit::UpdateActions() {
    UpdateAddressButtons();
    UpdateResultButtons();
    // Retries a resolve that was put off because the dialog was busy.
    if (m_resolveAgain) ResolveKeys();
}

// The list goes to a text file chosen by the user; ".ipl" is added when the name has no extension,
// and the folder is remembered even if writing then fails. Empty rows are not written.
void TlvDlgMaintainIOUnit::OnSaveList() {
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return;
    const QString chosen = dialogs->GetSaveFileName(
        this, QStringLiteral("Save As"), QString::fromLocal8Bit(m_listFolder.c_str()), QtFileFilter(kAddressListFilter));
    if (chosen.isEmpty()) return;
    QString path = chosen;
    if (std::filesystem::path(path.toLocal8Bit().toStdString()).extension().empty()) path += QStringLiteral(".ipl");
    m_listFolder = FolderOf(path);
    std::vector<std::string> texts;
    for (const std::string& text : AddressTexts())
        if (!text.empty()) texts.push_back(text);
    std::string reason;
    if (!SaveAddressListFile(path.toLocal8Bit().toStdString(), texts, reason))
        App().Ui().Message("The file cannot be created.", DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
}

void TlvDlgMaintainIOUnit::OnLoadList() {
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return;
    const QString chosen = dialogs->GetOpenFileName(
        this, QStringLiteral("Open"), QString::fromLocal8Bit(m_listFolder.c_str()), QtFileFilter(kAddressListFilter));
    if (chosen.isEmpty()) return;
    m_listFolder = FolderOf(chosen);
    const std::string path = chosen.toLocal8Bit().toStdString();
    AddressListFile file;
    // A result other than 1 from LoadAddressListFile leaves the list as it was.
    if (LoadAddressListFile(path, file) != 1) {
        App().Ui().Message("The file cannot be opened.", DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    {
        // One selection change at the end.
        const QSignalBlocker blockList(m_addresses);
        const QSignalBlocker blockSelection(m_addresses->selectionModel());
        // A loaded file replaces the whole list, and every loaded row ends up selected.
        m_addresses->DeleteAllRows();
        // In ascending text order like every other way in; rows taken earlier keep their
        // selection when a row goes in above them.
        for (const std::string& address : file.addresses) {
            const bool dotted = IsDottedAddress(address);
            const int row = AddRowSorted(address, dotted ? ResolveHost(address) : 0);
            AddToSelection(m_addresses, row);
            if (!dotted) m_resolveAgain = true;
        }
    }
    m_addresses->viewport()->update();
    UpdateAddressButtons();
    // Example text: "3 lines of C:/lists/a.ipl were not loaded: they are not IP addresses or host
    // names.".
    if (file.skippedLines > 0) {
        char text[96];
        // Only the count goes through snprintf; the path is joined afterwards, so a long path does
        // not depend on the buffer's size.
        std::snprintf(text, sizeof text, "%d lines of ", file.skippedLines);
        App().Ui().Message(std::string(text) + path + " were not loaded: they are not IP addresses or host names.",
                           DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    }
    // Starts resolving the host names that came from the file.
    ResolveKeys();
}

// ---------------------------------------------------------------------------------------------
// File boxes

std::string& TlvDlgMaintainIOUnit::FolderFor(MaintenanceCommand::Folder folder) {
    // Firmware commands browse in the firmware folder; every other folder kind shares the upload
    // folder.
    return folder == Command::Folder::Firmware ? m_firmwareFolder : m_uploadFolder;
}

// The dialog opens in the folder kept for the command's folder kind with the command's own filter,
// and the chosen file's folder replaces the kept one.
void TlvDlgMaintainIOUnit::OnBrowseFile() {
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs || m_command < 0) return;
    const Command& command = MaintenanceCommands()[static_cast<std::size_t>(m_command)];
    std::string& folder = FolderFor(command.folder);
    const QString chosen = dialogs->GetOpenFileName(this, QStringLiteral("Open"),
                                                    QString::fromLocal8Bit(folder.c_str()), QtFileFilter(command.filter));
    if (chosen.isEmpty()) return;
    m_fileName->setText(chosen);
    folder = FolderOf(chosen);
}

void TlvDlgMaintainIOUnit::OnBrowseDestination() {
    FileDialogs* dialogs = App().GetFileDialogs();
    if (!dialogs) return;
    // Proposes the file-name part of the destination, or of the Filename box when the destination
    // is empty, inside the last download folder.
    const QString proposal = m_destination->text().isEmpty() ? m_fileName->text() : m_destination->text();
    const std::filesystem::path start = std::filesystem::path(m_downloadFolder) /
                                        std::filesystem::path(proposal.toLocal8Bit().toStdString()).filename();
    const QString chosen =
        dialogs->GetSaveFileName(this, QStringLiteral("Save As"), QString::fromLocal8Bit(start.string().c_str()),
                                 QtFileFilter("All Files (*.*)|*.*||"));
    if (chosen.isEmpty()) return;
    m_destination->setText(chosen);
    m_downloadFolder = FolderOf(chosen);
}

// Opens the firmware download page through the application's commands.
void TlvDlgMaintainIOUnit::OnGetLatestFirmware() { AppCommands::OpenWebPage(AppCommands::kFirmwareDownloads, App()); }

// ---------------------------------------------------------------------------------------------
// Settings and closing

void TlvDlgMaintainIOUnit::LoadSettings() {
    // Addresses are stored as the key names of the address group; each is checked again before it
    // is added.
    platform::Settings& settings = App().GetSettings();
    for (const std::string& key : settings.Keys(kAddressGroup)) {
        // A value edited by hand that is no address is dropped.
        if (IsMaintenanceAddress(key)) AddAddress(key);
    }
    auto read = [&settings](const char* key) {
        return settings.ReadText(kMaintenanceGroup, key).value_or(std::string());
    };
    m_firmwareFolder = read("Last Firmware File Directory");
    m_uploadFolder = read("Last Upload File Directory");
    m_downloadFolder = read("Last Download File Directory");
    m_listFolder = read("Last IpAddress Directory");
    // Empty folders fall back in a chain: upload to firmware, then download to upload.
    if (m_uploadFolder.empty()) m_uploadFolder = m_firmwareFolder;
    if (m_downloadFolder.empty()) m_downloadFolder = m_uploadFolder;
}

void TlvDlgMaintainIOUnit::SaveSettings() {
    platform::Settings& settings = App().GetSettings();
    // All old address keys are removed first, so rows deleted in the dialog do not come back; each
    // address is written as both key and value.
    for (const std::string& key : settings.Keys(kAddressGroup)) settings.Remove(kAddressGroup, key);
    for (const std::string& text : AddressTexts())
        if (!text.empty()) settings.WriteText(kAddressGroup, text, text);
    settings.WriteText(kMaintenanceGroup, "Last Firmware File Directory", m_firmwareFolder);
    settings.WriteText(kMaintenanceGroup, "Last Upload File Directory", m_uploadFolder);
    settings.WriteText(kMaintenanceGroup, "Last Download File Directory", m_downloadFolder);
    settings.WriteText(kMaintenanceGroup, "Last IpAddress Directory", m_listFolder);
}

// Handles every close, Close and Escape included. Once closed, the base handles it; while
// aborting, further closes are ignored. With engines still followed the user is asked with their
// count, and on Yes every engine is aborted and the close is left to OnPoll. Otherwise the exit
// question is asked unless dontBeAnnoying is set.
void TlvDlgMaintainIOUnit::done(int result) {
    if (m_closed) return TlvDeviceToolDialog::done(result);
    if (m_aborting) return;  // closes itself once the last engine has ended
    const int following = m_results->FollowingCount();
    if (following > 0) {
        char text[256];
        // The question is formatted with the count of engines still followed.
        std::snprintf(text, sizeof text, kCloseRunningQuestion, following);
        if (App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Question,
                               platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        m_aborting = true;
        m_closeResult = result;
        // Pending engine questions are ended first so aborting engines are not left waiting for an
        // answer.
        WorkerQuestions().CancelAll();
        for (int row = 0; row < m_results->GetRowCount(); ++row)
            if (TlvTransferEngine* engine = m_results->EngineAt(row)) engine->Abort();
        SetHeldBusy(true);
        // The poll must run to see the aborted engines end, even if the timer had stopped.
        if (!m_timer.isActive()) m_timer.start();
        return;
    }
    if (App().Options().dontBeAnnoying == 0 &&
        App().Ui().Message("Are you sure you want to exit this dialog?", DialogServices::kCaption,
                           platform::MessageIcon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    m_closeResult = result;
    FinishClose();
}

void TlvDlgMaintainIOUnit::FinishClose() {
    // Runs at most once, whether reached from done or from OnPoll.
    if (m_closed) return;
    m_closed = true;
    m_timer.stop();
    // The preserved-folder rows gathered while aborting are shown before the dialog closes.
    if (!m_preservedTexts.empty() && m_presentMessages) m_presentMessages(m_preservedTexts);
    SaveSettings();
    // Calls the base's done directly, closing with the result first given to done.
    TlvDeviceToolDialog::done(m_closeResult);
}
