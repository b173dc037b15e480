#pragma once
// The application object: made by main after the QApplication, handed to every window and
// dialog by whoever creates them (there is no global pointer). It holds the program-wide
// settings (option switches, device access, last folder, recent files), the definitions, the
// services windows use (settings, messages, document opener, clipboard, file dialogs, dialog
// registry), runs start-up in its fixed order and tears down at exit.
//
// Start-up (InitInstance): command line; settings; recent files; "Last Directory"; the
// definition files (a failure shows its message and ends start-up before any window shows);
// the assembly class list "FormatMembers.xml" (a failure is told and start-up goes on); the
// option switches; the main window titled "Korelix". No tag database is open afterwards.
// ExitInstance writes "Last Directory" back, also after a failed start.

#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CTalvaneMorvDocTemplate.h"
#include "app/DialogServices.h"
#include "app/RecentFileList.h"
#include "definitions/TlvDefinitionStore.h"
#include "framework/strategy/TlvSelkinDefaults.h"
#include "framework/util/OptionSwitches.h"
#include "memmap/client/DeviceAccessSettings.h"
#include "model/TlvDeviceList.h"
#include "platform/ControllerCatalogue.h"
#include "platform/Clipboard.h"
#include "platform/DocumentOpener.h"
#include "platform/Settings.h"
#include "platform/UiHooks.h"

class AppCommands;
class CIoUnitData;
class CMainFrame;
class CTalvaneMorvDoc;
class ShellModelDialogs;
class TlvTextReportFactory;
class CVNXStorage;
struct TlvModelContext;
class DialogRegistry;
class FileDialogs;
class QMainWindow;
class QWidget;

// What the application is built over. The program passes the real services; tests pass a
// temporary program folder, in-memory settings and recorders.
struct AppServices {
    std::string programFolder;            // where def/ and Options.def lie
    std::string configDirs;               // the system configuration folders (XDG list)
    platform::Settings* settings = nullptr;
    platform::UiHooks* ui = nullptr;
    platform::DocumentOpener* opener = nullptr;
    platform::Clipboard* clipboard = nullptr;
    FileDialogs* fileDialogs = nullptr;
    // The per-user data folder (TlvDeviceList::DefaultFolder in the program, the program's own
    // folder when the user has none): the device list and the demo's copy of the sample lie
    // there. Empty: neither is read or written, and the demo opens the sample itself (tests).
    std::string dataFolder;
};

struct CommandLineInfo {
    bool showSplash = true;          // "--nosplash" turns it off
    bool demo = false;               // "--demo": the simulator on 127.0.0.1 port 2001 is the demo unit
    static constexpr const char* kDemoHost = "127.0.0.1";
    static constexpr int kDemoPort = 2001;
    std::vector<std::string> files;  // named on the command line; not opened
};

class CTalvaneMorvApp final : private CTalvaneMorvDocTemplate::Slot {
public:
    static constexpr const char* kStartupGroup = "Startup Parameters";
    static constexpr const char* kLastDirectoryKey = "Last Directory";
    static constexpr const char* kGeneralGroup = "General";
    static constexpr unsigned kHelpContext = DialogServices::kHelpContext;  // WinHelp command: show one topic
    static constexpr const char* kCaption = DialogServices::kCaption;

    explicit CTalvaneMorvApp(const AppServices& services);
    ~CTalvaneMorvApp() override;
    CTalvaneMorvApp(const CTalvaneMorvApp&) = delete;
    CTalvaneMorvApp& operator=(const CTalvaneMorvApp&) = delete;

    // The arguments after the program's name.
    static CommandLineInfo ParseCommandLine(const QStringList& arguments);

    // Start-up; false on the first failure (no window was shown).
    bool InitInstance(const CommandLineInfo& commandLine);
    // Closes the windows (waiting for their device jobs), writes the settings back; 0.
    int ExitInstance();

    // --- settings of the whole program
    const TlvOptionSwitches& Options() const { return m_dialogServices->Options(); }
    TlvOptionSwitches& Options() { return m_dialogServices->Options(); }
    DeviceAccessSettings& DeviceAccess() { return m_dialogServices->DeviceAccess(); }
    const DeviceAccessSettings& DeviceAccess() const { return m_dialogServices->DeviceAccess(); }
    // The loader-mode guard value of the status write commands; empty while not configured.
    std::optional<std::uint32_t> LoaderModeGuardValue() const { return m_dialogServices->LoaderModeGuardValue(); }
    const std::string& LastDirectory() const { return m_dialogServices->LastDirectory(); }
    void SetLastDirectory(const std::string& folder) { m_dialogServices->SetLastDirectory(folder); }
    bool ShowSplash() const { return m_commandLine.showSplash; }
    bool IsDemo() const { return m_commandLine.demo; }
    int GetScratchPad64DisplayMode() const { return m_dialogServices->GetScratchPad64DisplayMode(); }
    void SetScratchPad64DisplayMode(int mode) { m_dialogServices->SetScratchPad64DisplayMode(mode); }
    TlvSelkinDefaults& DisplayDefaults() { return m_displayDefaults; }

    // --- data
    TlvDefinitionStore& Definitions() { return *m_definitions; }
    const TlvDefinitionStore& Definitions() const { return *m_definitions; }
    // The data store of the tag database model (over the definitions above).
    CVNXStorage& Store() { return *m_store; }
    const CVNXStorage& Store() const { return *m_store; }
    // The I/O unit data set of the open tag database (the store's; no lists while none is open).
    CIoUnitData& IoUnitData();
    // What model objects reach: the data set, the definitions, the tree seam, the messages.
    TlvModelContext& ModelContext() { return *m_modelContext; }

    // The stored device connections of the Inspect windows, with the recently-used list and the
    // current device; loaded at start-up, saved when an Inspect window closes.
    TlvDeviceList& DeviceList() { return *m_deviceList; }
    const TlvDeviceList& DeviceList() const { return *m_deviceList; }

    // --- recent tag databases: only ".vnx" paths (any case) are added
    void AddToRecentFileList(const std::string& path);
    const RecentFileList& RecentFiles() const { return m_recentFiles; }

    // --- help: context n opens help/n.html beside the program, other commands help/index.html
    void WinHelp(std::uint32_t data, unsigned command);

    // --- services
    const std::string& ProgramFolder() const { return m_services.programFolder; }
    platform::Settings& GetSettings() { return *m_services.settings; }
    platform::UiHooks& Ui() { return *m_services.ui; }
    platform::DocumentOpener& Opener() { return *m_services.opener; }
    platform::Clipboard* GetClipboard() { return m_services.clipboard; }
    FileDialogs* GetFileDialogs() { return m_services.fileDialogs; }
    DialogRegistry& Dialogs() { return *m_dialogs; }
    // What dialogs and panes are given instead of the application.
    DialogServices& Services() { return *m_dialogServices; }
    // Code that holds the application hands the services on where a dialog takes them.
    operator DialogServices&() { return *m_dialogServices; }
    // Tests put a recorder in the registry's place.
    void ReplaceDialogRegistry(std::unique_ptr<DialogRegistry> registry);

    // --- the tag database (at most one is open)
    CTalvaneMorvDoc* GetTagDatabaseDocument() const { return m_document.get(); }
    CTalvaneMorvDocTemplate& DocTemplate() { return *m_docTemplate; }
    // New: asks for the new database's name first (again while a file of that name exists);
    // only then is the open database asked to save and closed.
    CTalvaneMorvDoc* OnFileNew();
    // Open: the file dialog in the last directory, then the file (the last directory becomes
    // its folder whether or not it opens).
    CTalvaneMorvDoc* OnFileOpen();
    // Opens that file as the tag database (recent files, the demo).
    CTalvaneMorvDoc* OpenDocumentFile(const std::string& path);
    // Close: the open database is asked to save, then closed; false when it stays open.
    bool CloseTagDatabase();
    // Closes the open database without asking (its data and window go).
    void CloseDocument() override;
    // A new, empty document whose changes reach the main window and the recent-file list.
    std::unique_ptr<CTalvaneMorvDoc> NewDocument() override;
    // Makes the document the open one and gives it its window; returns it.
    CTalvaneMorvDoc* InstallDocument(std::unique_ptr<CTalvaneMorvDoc> document) override;
    // Where report windows come from (the main window); null without one.
    TlvTextReportFactory* GetReportFactory() const;

    // The Help and Tools commands of the main window's menus.
    AppCommands& Commands() { return *m_commands; }

    // The main window; null before start-up has made it and after exit.
    QMainWindow* GetMainWindow() const;
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

private:
    CTalvaneMorvDoc* OpenDocument() const override { return m_document.get(); }
    // The document's signals to the main window and the recent-file list (once).
    void ConnectDocument(CTalvaneMorvDoc& document);
    void ReadOptions();
    // The demo unit becomes the current device of the Inspect window (a listed connection to
    // it is reused).
    void UseDemoDevice();
    // The demo's own copy of the rich sample, made from the sample beside the program when it is
    // missing and then kept; empty (the user told why) when it cannot be made.
    std::string DemoDatabase();
    void CloseWindows();

    AppServices m_services;
    CommandLineInfo m_commandLine;
    TlvSelkinDefaults m_displayDefaults{2};
    RecentFileList m_recentFiles;
    bool m_recentFilesLoaded = false;
    std::unique_ptr<TlvDefinitionStore> m_definitions;
    // The store's items refer to the context and the store to the definitions: the store goes
    // first.
    std::unique_ptr<TlvModelContext> m_modelContext;
    std::unique_ptr<CVNXStorage> m_store;
    std::unique_ptr<DialogRegistry> m_dialogs;
    std::unique_ptr<ShellModelDialogs> m_modelDialogs;
    std::unique_ptr<CTalvaneMorvDocTemplate> m_docTemplate;
    platform::EmptyControllerCatalogue m_controllers;
    std::unique_ptr<TlvDeviceList> m_deviceList;
    // Dialogs and panes refer to the services: they go after the windows.
    std::unique_ptr<DialogServices> m_dialogServices;
    std::unique_ptr<AppCommands> m_commands;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CTalvaneMorvDoc> m_document;
};
