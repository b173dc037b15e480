/*
 * Builds the program's main window: an MDI area holding the database window and report windows,
 * one action per entry of the command table, two menu sets swapped by whether a database window is
 * shown, a toolbar cut from one image strip, and a status bar with caps, num and scroll lock
 * panes. Every action, shortcut and queued close request goes to OnCommand, which handles file,
 * edit and view commands itself and passes any other number to a handler registered with
 * SetCommandHandler. UpdateCommandUi sets each action's enabled state from the current document,
 * its tree and the active report after every command, menu opening and selection change. Placement
 * is read at construction and written on close.
 */
#include "app/CMainFrame.h"
#include "app/WindowPlacement.h"

#include <QAction>
#include <QApplicationStateChangeEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <cstdio>
#include <filesystem>

#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "app/CTalvaneMorvView.h"
#include "app/DialogServices.h"
#include "app/RecentFileList.h"
#include "app/ShellImages.h"
#include "controls/StringTable.h"
#include "app/TlvRichTextDocument.h"
#include "app/TlvSplashScreen.h"
#include "controls/ResourceImages.h"
#include "controls/TextCodec.h"

namespace {

// One command's action: its number, its menu text with '&' before the mnemonic letter, and its
// shortcuts.
struct CommandText {
    int id;
    const char* text;
    const char* shortcuts;  // ';' between several
};

// Every action the frame creates comes from this table, and Action() finds no other number. The
// bare numbers are the values of AppCommands' commands; for example, 32798 is kInspect.
constexpr CommandText kCommands[] = {
    {CMainFrame::kFileNew, "&New", "Ctrl+N"},
    {CMainFrame::kFileOpen, "&Open...", "Ctrl+O"},
    {CMainFrame::kFileClose, "&Close", ""},
    {CMainFrame::kFileSave, "&Save", "Ctrl+S"},
    {CMainFrame::kFileSaveAs, "Save &As...", ""},
    {CMainFrame::kAppExit, "E&xit", ""},
    {CMainFrame::kEditCut, "Cu&t", "Ctrl+X;Shift+Del"},
    {CMainFrame::kEditCopy, "&Copy", "Ctrl+C;Ctrl+Ins"},
    {CMainFrame::kEditPaste, "&Paste", "Ctrl+V;Shift+Ins"},
    {CMainFrame::kSendConfiguration, "&Send Configuration to I/O Unit...", ""},
    {32798, "&Inspect...", "Ctrl+I"},
    {32814, "&Maintenance...", "Ctrl+M"},
    {32784, "Assign IP Address...", ""},
    {32818, "Change IP Settings...", ""},
    {32830, "Install Firmware via Ethernet...", ""},
    {32785, "Install Firmware via Serial Connection...", ""},
    {32840, "Install Firmware via Failsafe Bootloader Mode", ""},
    {32780, "Import/Copy I/O Unit...", ""},
    {32779, "Import/Copy I/O Unit Image...", ""},
    {32842, "Modbus Calculator...", ""},
    {32850, "Serial &Ports...", ""},
    {32832, "Find Talvane QXR Devices...", ""},
    {CMainFrame::kViewToolbar, "&Toolbar", ""},
    {CMainFrame::kViewStatusBar, "&Status Bar", ""},
    {32777, "&Help Topics", ""},
    {32834, "User's Guide", ""},
    {32835, "User's Guide (Legacy Edition)", ""},
    {32846, "&Readme", ""},
    {32836, "&Downloads and Updates", ""},
    {32837, "Downloads and Updates (&Firmware)", ""},
    {32839, "Product &Support Home Page", ""},
    {32838, "&Talvane Home Page", ""},
    {CMainFrame::kAppAbout, "&About Korelix...", ""},
    {CMainFrame::kHelp, "Help", "F1"},
};

// Menu layouts: command numbers, 0 a separator.
constexpr int kTools128[] = {32798, 32814, 0, 32784, 32818, 0, 32830, 32785, 32840, 0, 32780, 0, 32842, 32850, 0, 32832};
// The Tools menu while a database is shown: Send Configuration is added at the top, and 32779 (the
// image import) replaces 32780.
constexpr int kTools129[] = {CMainFrame::kSendConfiguration, 0, 32798, 32814, 0, 32784, 32818, 0, 32830, 32785,
                             32840, 0, 32779, 0, 32842, 32850, 0, 32832};
// The toolbar's buttons in order, with 0 for a separator.
constexpr int kToolbarSlots[] = {CMainFrame::kFileNew, CMainFrame::kFileOpen, CMainFrame::kFileSave, 0,
                                 CMainFrame::kEditCut, CMainFrame::kEditCopy, CMainFrame::kEditPaste, 0,
                                 32798, 0, 32814, 0, CMainFrame::kAppAbout};

// The icon's index within the toolbar strip. Every slot not listed here falls to the About image,
// and kAppAbout is the only such slot in kToolbarSlots.
int ToolbarImageOf(int command) {
    switch (command) {
        case CMainFrame::kFileNew: return shell_images::kNew;
        case CMainFrame::kFileOpen: return shell_images::kOpen;
        case CMainFrame::kFileSave: return shell_images::kSave;
        case CMainFrame::kEditCut: return shell_images::kCut;
        case CMainFrame::kEditCopy: return shell_images::kCopy;
        case CMainFrame::kEditPaste: return shell_images::kPaste;
        case 32798: return shell_images::kInspect;
        case 32814: return shell_images::kMaintenance;
        default: return shell_images::kAbout;
    }
}

// How wide a recent file's entry may be, in average characters.
constexpr int kRecentFileChars = 60;

// Adds the actions in order, with a separator for each 0. The template below does the same for the
// fixed menu arrays.
void AddCommands(QMenu* menu, const CMainFrame& frame, std::initializer_list<int> commands) {
    for (const int command : commands) {
        if (command == 0)
            menu->addSeparator();
        else
            menu->addAction(frame.Action(command));
    }
}

template <std::size_t N>
void AddCommands(QMenu* menu, const CMainFrame& frame, const int (&commands)[N]) {
    for (const int command : commands) {
        if (command == 0)
            menu->addSeparator();
        else
            menu->addAction(frame.Action(command));
    }
}

// A lock-key pane: its text while the lock is on, blank while it is off, as wide as its text
// either way so that the panes beside it do not move.
class LockIndicator final : public QLabel {
public:
    // The object name is "c" followed by the pane number. The fixed horizontal policy makes
    // sizeHint, not the current text, decide the width.
    LockIndicator(const char* text, int pane, QWidget* parent)
        : QLabel(parent), m_text(QString::fromLatin1(text)) {
        setObjectName(QStringLiteral("c%1").arg(pane));
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    // Sets the text only when the shown state differs from the one asked for, so an unchanged lock
    // causes no text change and no relayout.
    void SetOn(bool on) {
        if (text().isEmpty() == on) setText(on ? m_text : QString());
    }

    // Measured from m_text, not from the shown text, so the blank pane is as wide as the lit one.
    // It takes the larger of the advance and the bounding width, and adds one average character
    // plus the margins on both sides.
    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        const QMargins margins = contentsMargins();
        const int textWidth = std::max(metrics.horizontalAdvance(m_text), metrics.boundingRect(m_text).width());
        return {textWidth + metrics.averageCharWidth() + margins.left() + margins.right() + 2 * margin(),
                metrics.height() + margins.top() + margins.bottom() + 2 * margin()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString m_text;
};

// Only presses and releases of the three lock keys count; all other events, keys included, give
// false.
bool IsLockKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

}  // namespace

// CreateActions must run first, because the menus and toolbar fetch their actions by number
// through Action(). The frame starts with the no-database menus until a database window is
// created.
CMainFrame::CMainFrame(DialogServices& services, const RecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_recentFiles(recentFiles), m_mdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ProgramIcon());
    setWindowTitle(LoadText(strings::kMainFrameTitle));
    resize(900, 640);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { OnSubWindowActivated(w); });

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    RestorePlacement();
    ShowMenu(kNoDatabaseMenu);
    UpdateCommandUi();

    // The splash image is optional. A missing file, or a failed existence check (the error_code
    // form does not throw), passes an empty path.
    const std::filesystem::path splash = std::filesystem::path(m_services.ProgramFolder()) / "korelix_splash.bmp";
    std::error_code ec;
    TlvSplashScreen::ShowSplashScreen(
        this, std::filesystem::exists(splash, ec) ? QString::fromLocal8Bit(splash.string().c_str()) : QString());
}

CMainFrame::~CMainFrame() {
    qGuiApp->removeEventFilter(this);  // the parts it looks at go before the frame
    TlvSplashScreen::HideSplashScreen();
    // The windows go before the frame's own parts: their views leave the document and the model.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) delete window;
}

// The title shows the program name alone when there is no document title or the database window is
// maximized; otherwise it is the name, " - " and the title, e.g. "Name - plant.tdb".
void CMainFrame::SetDocumentTitle(const QString& title) {
    const QString name = LoadText(strings::kMainFrameTitle);
    const bool childShowsIt = m_databaseWindow && m_databaseWindow->isMaximized();
    setWindowTitle(title.isEmpty() || childShowsIt ? name : name + QStringLiteral(" - ") + title);
}

// ---------------------------------------------------------------------------------------------
// Actions, menus, toolbar

void CMainFrame::CreateActions() {
    // Each action gets the object name "cmd" followed by its number, carries its number as data,
    // and splits its shortcuts at ';'. A tool tip is set only together with a status tip from the
    // prompt table.
    for (const CommandText& command : kCommands) {
        auto* action = new QAction(QString::fromLatin1(command.text), this);
        action->setObjectName(QStringLiteral("cmd%1").arg(command.id));
        action->setData(command.id);
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(command.shortcuts).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys << QKeySequence(key);
        action->setShortcuts(keys);
        if (const CommandPrompt prompt = LoadCommandPrompt(static_cast<unsigned>(command.id)); prompt.statusTip) {
            action->setStatusTip(QString::fromLatin1(prompt.statusTip));
            if (prompt.toolTip) action->setToolTip(QString::fromLatin1(prompt.toolTip));
        }
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(action);  // the accelerators work whichever menu is shown
        m_actions[id] = action;
    }
    // The two view toggles start checked because the toolbar and status bar start visible.
    m_actions[kViewToolbar]->setCheckable(true);
    m_actions[kViewToolbar]->setChecked(true);
    m_actions[kViewStatusBar]->setCheckable(true);
    m_actions[kViewStatusBar]->setChecked(true);
}

void CMainFrame::CreateMenus() {
    // Both menu sets are built once here and ShowMenu only swaps which one is on the bar. They
    // share the same QAction objects, so one enable update covers both.
    for (const int number : {kNoDatabaseMenu, kDatabaseMenu}) {
        const bool database = number == kDatabaseMenu;
        std::vector<QMenu*>& menus = m_menus[number];
        auto* file = new QMenu(QStringLiteral("&File"), this);
        // The File menu is rebuilt each time it opens, so the recent-file entries are current. It
        // is also filled now, so it has entries before it is first opened.
        connect(file, &QMenu::aboutToShow, this, [this, file, database] { FillFileMenu(file, database); });
        FillFileMenu(file, database);
        menus.push_back(file);
        if (database) {
            auto* edit = new QMenu(QStringLiteral("&Edit"), this);
            AddCommands(edit, *this, {kEditCut, kEditCopy, kEditPaste});
            menus.push_back(edit);
        }
        auto* tools = new QMenu(QStringLiteral("&Tools"), this);
        if (database)
            AddCommands(tools, *this, kTools129);
        else
            AddCommands(tools, *this, kTools128);
        menus.push_back(tools);
        auto* view = new QMenu(QStringLiteral("&View"), this);
        AddCommands(view, *this, {kViewToolbar, kViewStatusBar});
        menus.push_back(view);
        auto* help = new QMenu(QStringLiteral("&Help"), this);
        help->addAction(Action(32777));
        help->addSeparator();
        QMenu* manuals = help->addMenu(QStringLiteral("&Manuals"));
        manuals->addAction(Action(32834));
        manuals->addAction(Action(32835));
        // Readme appears only while no database is shown.
        if (!database) manuals->addAction(Action(32846));
        QMenu* web = help->addMenu(QStringLiteral("&Talvane on the Web"));
        AddCommands(web, *this, {32836, 32837, 0, 32839, 0, 32838});
        help->addSeparator();
        help->addAction(Action(kAppAbout));
        menus.push_back(help);
        // Every top menu refreshes the enabled states as it opens. The File menu's fill was
        // connected first, so it runs before this update.
        for (QMenu* menu : menus) connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUi(); });
    }
}

// The menu is cleared first because it is refilled on every opening. At most four recent files are
// listed, and a disabled "Recent File" placeholder stands in when the list is empty.
void CMainFrame::FillFileMenu(QMenu* menu, bool database) {
    menu->clear();
    AddCommands(menu, *this, {kFileNew, kFileOpen});
    if (database) AddCommands(menu, *this, {kFileClose, kFileSave, kFileSaveAs});
    menu->addSeparator();
    const std::vector<std::string>& files = m_recentFiles.Files();
    if (files.empty()) {
        QAction* none = menu->addAction(QStringLiteral("Recent File"));
        none->setEnabled(false);
    }
    for (std::size_t i = 0; i < files.size() && i < 4; ++i) {
        // A long path is shortened in its middle, as the menu would otherwise take the screen's
        // width; the whole path is the entry's tip.
        const QString path = FileNameText(files[i]);
        const QString shown = menu->fontMetrics().elidedText(path, Qt::ElideMiddle,
                                                             menu->fontMetrics().averageCharWidth() * kRecentFileChars);
        // The entry reads "&1 path" through "&4 path", so its number is the mnemonic.
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setToolTip(path);
        entry->setObjectName(QStringLiteral("cmd%1").arg(kFileMru1 + static_cast<int>(i)));
        entry->setStatusTip(i == 0 ? QStringLiteral("Open this tag database") : QStringLiteral("Open this document"));
        // The file name is copied into the lambda because the list may change before the entry is
        // chosen.
        const std::string file = files[i];
        connect(entry, &QAction::triggered, this, [this, file] { Q_EMIT recentFileRequested(file); });
    }
    menu->addSeparator();
    menu->addAction(Action(kAppExit));
}

// Each icon is the 16 by 16 cell at x = index × 16 of the strip; for example, index 3 starts at x
// 48. Magenta pixels become transparent through the mask.
void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("c59392"));
    m_toolBar->setIconSize(QSize(16, 16));
    const QImage strip = shell_images::Load(shell_images::kToolbar);
    for (const int command : kToolbarSlots) {
        if (command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const QImage image = strip.copy(ToolbarImageOf(command) * 16, 0, 16, 16);
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(0xFF, 0x00, 0xFF))));
        Action(command)->setIcon(QIcon(pixmap));
        m_toolBar->addAction(Action(command));
    }
    // Keeps the toggle's check in step when the toolbar is hidden or shown by other means than the
    // command.
    connect(m_toolBar, &QToolBar::visibilityChanged, this,
            [this](bool visible) { m_actions[kViewToolbar]->setChecked(visible); });
}

void CMainFrame::CreateStatusBar() {
    statusBar()->setObjectName(QStringLiteral("c59393"));
    statusBar()->showMessage(QStringLiteral("Ready"));
    // Permanent widgets: right of the message pane, and not hidden while it shows a message.
    for (const auto& [text, pane] : {std::pair{"CAP", kCapsLockPane}, std::pair{"NUM", kNumLockPane},
                                     std::pair{"SCRL", kScrollLockPane}}) {
        auto* indicator = new LockIndicator(text, pane, statusBar());
        statusBar()->addPermanentWidget(indicator);
        m_lockIndicators.push_back(indicator);
    }
    // The zero-interval single-shot timer defers the read to a later pass of the event loop, after
    // the key event has been delivered. Several lock-key events in a row restart it and lead to
    // one read.
    m_lockRefresh.setSingleShot(true);
    m_lockRefresh.setInterval(0);
    connect(&m_lockRefresh, &QTimer::timeout, this, [this] { UpdateLockIndicators(); });
    m_lockPoll.setInterval(kLockPollMs);
    connect(&m_lockPoll, &QTimer::timeout, this, [this] { UpdateLockIndicators(); });
    // Lock keys reach whichever of the program's windows has the focus, dialogs included; the
    // application's own events tell when the program becomes active.
    qGuiApp->installEventFilter(this);
    // This also starts or stops polling for the current application state and refreshes the panes
    // at once. A replacement source can be set later the same way.
    SetLockKeyState(LockKeyState::ForPlatform());
}

void CMainFrame::SetLockKeyState(std::unique_ptr<LockKeyState> source) {
    m_lockKeys = std::move(source);
    OnApplicationStateChanged(QGuiApplication::applicationState());
}

void CMainFrame::UpdateLockIndicators() {
    // A source that cannot tell, or no source at all, leaves a default LockKeys, and every pane is
    // shown blank.
    const std::optional<LockKeys> state = m_lockKeys ? m_lockKeys->Read() : std::nullopt;
    const LockKeys keys = state.value_or(LockKeys{});
    const bool on[] = {keys.capsLock, keys.numLock, keys.scrollLock};
    for (std::size_t i = 0; i < m_lockIndicators.size(); ++i)
        static_cast<LockIndicator*>(m_lockIndicators[i])->SetOn(on[i]);
    if (!state) m_lockPoll.stop();  // a platform that cannot tell will not tell later either
}

// Polls only while the program is active, and refreshes on every state change either way.
void CMainFrame::OnApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        m_lockPoll.start();
    else
        m_lockPoll.stop();
    UpdateLockIndicators();
}

// Null for a number not in kCommands.
QAction* CMainFrame::Action(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

// Null for an unknown menu set or an index outside it.
QMenu* CMainFrame::Menu(int menu, int index) const {
    const auto it = m_menus.find(menu);
    if (it == m_menus.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(index)];
}

// No change when that set is already shown. The menus have the frame as their parent, so they
// remain after the bar is cleared.
void CMainFrame::ShowMenu(int menu) {
    if (menu == m_currentMenu) return;
    m_currentMenu = menu;
    menuBar()->clear();
    for (QMenu* popup : m_menus[menu]) menuBar()->addMenu(popup);
}

// Replaces any earlier handler for the number. An empty function is skipped by OnCommand.
void CMainFrame::SetCommandHandler(int command, std::function<void()> handler) {
    m_handlers[command] = std::move(handler);
}

// ---------------------------------------------------------------------------------------------
// Windows

QMdiSubWindow* CMainFrame::CreateDocumentWindow(CTalvaneMorvDoc& document) {
    // The view is wrapped in a sub window that becomes the database window. Its close event is
    // filtered so that the close box acts as File Close. The window is activated, the menu
    // switches to the database set, and tree selection changes refresh Copy and Paste.
    auto* view = new CTalvaneMorvView(m_services, document);
    auto* window = m_mdiArea->addSubWindow(view);
    window->setObjectName(QStringLiteral("DatabaseWindow"));
    window->setWindowIcon(ProgramIcon());
    window->installEventFilter(this);
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this] { OnDocumentChanged(); });
    window->resize(320, 460);
    m_databaseWindow = window;
    document.SetWindow(window);
    document.SetTitle(document.GetTitle());
    window->show();
    m_mdiArea->setActiveSubWindow(window);
    view->setFocus();
    ShowMenu(kDatabaseMenu);
    connect(view->Tree(), &QTreeWidget::currentItemChanged, this, [this] { UpdateCommandUi(); });
    UpdateCommandUi();
    return window;
}

TlvTextReportWindow* CMainFrame::CreateHiddenReport() {
    // The report's folder is the open database's folder, or empty while no database is open or the
    // database has no path yet.
    auto* report = new TlvRichTextDocument(m_services, [this] {
        // The open tag database's folder; none while no database is open.
        if (!m_document || m_document->GetPathName().empty()) return std::string();
        return std::filesystem::path(m_document->GetPathName()).parent_path().string();
    });
    // The report's window is deleted when it is closed, and it is added hidden; it stays hidden
    // until something shows it.
    auto* window = new QMdiSubWindow;
    window->setWidget(report);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("ReportSubWindow"));
    window->setWindowIcon(ProgramIcon());
    report->SetSubWindow(window);
    m_mdiArea->addSubWindow(window);
    window->resize(560, 360);
    window->hide();
    return report;
}

// Every sub window whose widget is a report, hidden ones included, in the MDI area's order.
std::vector<TlvRichTextDocument*> CMainFrame::Reports() const {
    std::vector<TlvRichTextDocument*> reports;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* report = dynamic_cast<TlvRichTextDocument*>(window->widget())) reports.push_back(report);
    return reports;
}

TlvRichTextDocument* CMainFrame::ActiveReport() const {
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    return active ? dynamic_cast<TlvRichTextDocument*>(active->widget()) : nullptr;
}

bool CMainFrame::IsDatabaseWindowActive() const {
    return m_databaseWindow && m_mdiArea->activeSubWindow() == m_databaseWindow;
}

// Activating a report keeps whichever menu set is shown. The no-database set returns only when
// nothing is active and no document is set.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    if (window && window == m_databaseWindow)
        ShowMenu(kDatabaseMenu);
    else if (!window && !m_document)
        ShowMenu(kNoDatabaseMenu);
    UpdateCommandUi();
}

// Lock-key and application-state events are only observed: returning false lets them reach their
// targets.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (IsLockKey(event)) {
        m_lockRefresh.start();
        return false;
    }
    if (event->type() == QEvent::ApplicationStateChange && watched == qGuiApp) {
        OnApplicationStateChanged(static_cast<QApplicationStateChangeEvent*>(event)->applicationState());
        return false;
    }
    // The database window's close box closes the database the way File Close does, once the
    // close event has been handled.
    if (event->type() == QEvent::Close && watched == m_databaseWindow) {
        // Ignoring the event keeps the window open, and returning true stops its own close
        // handling. The queued call then goes through the same path as the menu command.
        event->ignore();
        QMetaObject::invokeMethod(this, [this] { OnCommand(kFileClose); }, Qt::QueuedConnection);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// When the document is gone, the database window is forgotten and the menu returns to the
// no-database set.
void CMainFrame::OnDocumentChanged() {
    const CTalvaneMorvDoc* document = m_document;
    SetDocumentTitle(document ? FileNameText(document->GetTitle()) : QString());
    if (!document) {
        m_databaseWindow = nullptr;
        ShowMenu(kNoDatabaseMenu);
    }
    UpdateCommandUi();
}

void CMainFrame::ShowStatusMessage(const QString& text) { statusBar()->showMessage(text); }

void CMainFrame::SetDocument(CTalvaneMorvDoc* document) {
    // The status message goes back to "Ready" only when the document actually changes.
    if (document != m_document) statusBar()->showMessage(QStringLiteral("Ready"));
    m_document = document;
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CMainFrame::IsCommandEnabled(int command) const {
    // An active report enables the edit commands by itself; otherwise Copy and Paste ask the
    // document's tree. Commands not listed are always enabled.
    CTalvaneMorvDoc* document = m_document;
    CTalvaneMorvTree* tree = document ? document->GetTree() : nullptr;
    const bool report = ActiveReport() != nullptr;
    switch (command) {
        case kFileClose:
        case kFileSave:
        case kFileSaveAs: return document != nullptr;
        case kSendConfiguration: return document && document->CanSendConfiguration();
        case kEditCut: return report;
        case kEditCopy: return report || (tree && tree->CanCopy());
        case kEditPaste: return report || (tree && tree->CanPaste());
        default: return true;
    }
}

void CMainFrame::UpdateCommandUi() {
    for (const auto& [command, action] : m_actions) action->setEnabled(IsCommandEnabled(command));
}

// The check also covers calls that do not come through an enabled action, such as the queued File
// Close from the close box.
void CMainFrame::OnCommand(int command) {
    if (!IsCommandEnabled(command)) return;
    CTalvaneMorvDoc* document = m_document;
    TlvRichTextDocument* report = ActiveReport();
    switch (command) {
        case kFileNew: Q_EMIT fileNewRequested(); break;
        case kFileOpen: Q_EMIT fileOpenRequested(); break;
        case kFileClose: Q_EMIT fileCloseRequested(); break;
        case kFileSave:
            if (document) document->OnFileSave();
            break;
        case kFileSaveAs:
            if (document) document->OnFileSaveAs();
            break;
        case kAppExit: close(); break;
        case kHelp: m_services.WinHelp(0, 3); break;
        case kSendConfiguration:
            if (document) document->OnSendConfiguration();
            break;
        case kEditCut:
            if (report) report->View()->cut();
            break;
        case kEditCopy:
            if (report)
                report->View()->copy();
            else if (document && document->GetTree())
                document->GetTree()->RunCommand(CTalvaneMorvTree::kCopy);
            break;
        case kEditPaste:
            if (report)
                report->View()->paste();
            else if (document && document->GetTree())
                document->GetTree()->RunCommand(CTalvaneMorvTree::kPaste);
            break;
        // The toolbar's check follows through visibilityChanged. The status bar has no such
        // signal, so its check is set here.
        case kViewToolbar: m_toolBar->setVisible(!m_toolBar->isVisible()); break;
        case kViewStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            m_actions[kViewStatusBar]->setChecked(statusBar()->isVisible());
            break;
        default:
            if (const auto it = m_handlers.find(command); it != m_handlers.end() && it->second) it->second();
            break;
    }
    // States may have changed with the command, so every action is refreshed afterwards.
    UpdateCommandUi();
}

// ---------------------------------------------------------------------------------------------
// Placement and closing

void CMainFrame::RestorePlacement() {
    // Nothing happens unless the stored text parses completely and UsablePlacement accepts it.
    const auto stored = m_services.GetSettings().ReadText(kPlacementGroup, kWindowPositionKey);
    if (!stored) return;
    bool complete = false;
    const StoredPlacement placement = ParsePlacement(*stored, &complete);
    if (!complete) return;
    if (const std::optional<QRect> rect = UsablePlacement(placement)) setGeometry(*rect);
}

void CMainFrame::SavePlacement() {
    // The normal geometry is stored while the window is maximized or minimized, as left, top,
    // right, bottom; for example, 10,20 with size 900 by 640 gives "10,20,910,660".
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const std::string text = std::to_string(normal.left()) + "," + std::to_string(normal.top()) + "," +
                             std::to_string(normal.left() + normal.width()) + "," +
                             std::to_string(normal.top() + normal.height());
    platform::Settings& settings = m_services.GetSettings();
    settings.WriteText(kPlacementGroup, kWindowPositionKey, text);
    settings.WriteNumber(kPlacementGroup, kWindowMaximizedKey, isMaximized() ? 1 : 0);
}

// Placement is saved first, even when the close is then cancelled. A false SaveModified keeps the
// window and the document open.
void CMainFrame::closeEvent(QCloseEvent* event) {
    SavePlacement();
    if (CTalvaneMorvDoc* document = m_document) {
        if (!document->SaveModified()) {
            event->ignore();
            return;
        }
        Q_EMIT documentCloseRequested();
    }
    event->accept();
}
