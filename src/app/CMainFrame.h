#pragma once
// The program's main window: an MDI area whose sub-windows are the tag database window and the
// report windows, the menus (128 while no tag database is open, 129 while the database window
// is active; a report window keeps the menu in place), the toolbar, the status bar with its
// message pane and the Caps Lock, Num Lock and Scroll Lock indicators, and the caption (the
// program's name, then the open database's title).
//
// An indicator shows its text while its lock is on and is blank, at the same width, while it is
// off or unknown. The state is read again after a lock key in any of the program's windows, when
// the program becomes active again, and every kLockPollMs while it is active (a lock can change
// without a key event reaching the program).
//
// Its placement survives between runs in settings group "General": "Window Position" as the
// text "left,top,right,bottom" and "Window Maximized" as 1 or 0. Closing writes the placement
// first, then asks the open database whether it may close (Cancel keeps the window).
//
// Every command reaches OnCommand by its number, from the menus, the toolbar and the
// accelerators alike. The File, Edit and View commands and the document's commands are handled
// here; other commands run the handler set for them (SetCommandHandler), none doing nothing.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include "app/LockKeyState.h"
#include "storage/TlvTextReportWindow.h"

class CTalvaneMorvDoc;
class DialogServices;
class RecentFileList;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TlvRichTextDocument;

class CMainFrame : public QMainWindow, public TlvTextReportFactory {
    Q_OBJECT
public:
    static constexpr int kNoDatabaseMenu = 128;
    static constexpr int kDatabaseMenu = 129;
    static constexpr const char* kWindowPositionKey = "Window Position";
    static constexpr const char* kWindowMaximizedKey = "Window Maximized";
    static constexpr const char* kPlacementGroup = "General";
    // The status bar's lock-key indicators, after the message pane.
    static constexpr int kCapsLockPane = 59137;
    static constexpr int kNumLockPane = 59138;
    static constexpr int kScrollLockPane = 59139;
    static constexpr int kLockPollMs = 500;

    // Command numbers of the File, Edit, View and document commands.
    enum Command {
        kFileNew = 57600,
        kFileOpen = 57601,
        kFileClose = 57602,
        kFileSave = 57603,
        kFileSaveAs = 57604,
        kFileMru1 = 57616,
        kFileMru4 = 57619,
        kAppAbout = 57664,
        kAppExit = 57665,
        kHelp = 57670,
        kEditCopy = 57634,
        kEditCut = 57635,
        kEditPaste = 57637,
        kViewToolbar = 59392,
        kViewStatusBar = 59393,
        kSendConfiguration = 32778,
    };

    // recentFiles: the list the File menu shows.
    CMainFrame(DialogServices& services, const RecentFileList& recentFiles, QWidget* parent = nullptr);
    ~CMainFrame() override;

    DialogServices& Services() const { return m_services; }
    // The open tag database, which the window shows and its commands work on; null: none.
    // The frame's document; a message left by the one before (a path Save As wrote) goes with it.
    void SetDocument(CTalvaneMorvDoc* document);
    CTalvaneMorvDoc* Document() const { return m_document; }
    // The document title shown after the program's name; empty: none. While the database window
    // is maximised its own title stands in the frame's ("Korelix - [rich]"), so the name shows once.
    void SetDocumentTitle(const QString& title);

    // --- windows
    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The tag database window of the document, with its view (which builds the tree).
    QMdiSubWindow* CreateDocumentWindow(CTalvaneMorvDoc& document);
    // A hidden report window (TlvTextReportFactory).
    TlvTextReportWindow* CreateHiddenReport() override;
    // The report windows that exist, shown or not.
    std::vector<TlvRichTextDocument*> Reports() const;
    // The report window that is active; null when another window is.
    TlvRichTextDocument* ActiveReport() const;
    bool IsDatabaseWindowActive() const;

    // --- commands
    void OnCommand(int command);
    bool IsCommandEnabled(int command) const;
    QAction* Action(int command) const;
    void SetCommandHandler(int command, std::function<void()> handler);
    // Brings menus, toolbar and caption up to date (after any change of the document, the
    // selection or the active window).
    void UpdateCommandUi();
    void OnDocumentChanged();
    int CurrentMenu() const { return m_currentMenu; }
    QMenu* Menu(int menu, int index) const;
    void ShowStatusMessage(const QString& text);
    QToolBar* ToolBar() const { return m_toolBar; }
    // Where the lock-key indicators take their state from (the platform's at first); shown at once.
    void SetLockKeyState(std::unique_ptr<LockKeyState> source);
    void UpdateLockIndicators();


Q_SIGNALS:
    // File New, File Open and File Close, for whoever keeps the open database.
    void fileNewRequested();
    void fileOpenRequested();
    void fileCloseRequested();
    // A file of the recent-file list was chosen.
    void recentFileRequested(const std::string& path);
    // Closing the window: the open database was asked to save and may now close.
    void documentCloseRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void OnApplicationStateChanged(Qt::ApplicationState state);
    void FillFileMenu(QMenu* menu, bool database);
    void ShowMenu(int menu);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void RestorePlacement();
    void SavePlacement();

    DialogServices& m_services;
    const RecentFileList& m_recentFiles;
    CTalvaneMorvDoc* m_document = nullptr;
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, std::vector<QMenu*>> m_menus;  // menu number -> its popups in order
    int m_currentMenu = 0;
    QPointer<QMdiSubWindow> m_databaseWindow;
    std::unique_ptr<LockKeyState> m_lockKeys;
    std::vector<QLabel*> m_lockIndicators;  // Caps, Num, Scroll
    QTimer m_lockPoll;
    QTimer m_lockRefresh;  // one read for a burst of lock-key events
};
