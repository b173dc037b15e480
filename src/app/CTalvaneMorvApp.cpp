/*
 * Builds the application over the given services and runs it from start-up to exit. The
 * constructor creates the definitions, model context, store, dialog registry and device list,
 * bundles them into one DialogServices, and routes that object's signals and checks to whichever
 * document is open. InitInstance loads settings, definitions and options, then makes the main
 * frame and connects its file requests to the methods here. Documents reach the frame through the
 * template's Slot (NewDocument, InstallDocument, CloseDocument); every use of m_document and
 * m_mainFrame is guarded because either may be null. ExitInstance releases waiting workers, closes
 * the windows, then writes settings back.
 */
#include "app/CTalvaneMorvApp.h"

#include <QApplication>
#include <cstring>
#include <filesystem>

#include "controls/InputHandover.h"
#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvDocTemplate.h"
#include "app/FileDialogs.h"
#include "app/ShellModelDialogs.h"
#include "app/TlvSelkinDialog.h"
#include "app/TlvSplashScreen.h"
#include "app/DialogRegistry.h"
#include "app/QtUiHooks.h"
#include "controls/StringTable.h"
#include "framework/util/ProgramFolders.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/SerialPortNames.h"
#include "storage/TagDatabasePath.h"
#include "storage/TagDatabaseReader.h"

namespace {

// Start-up messages of the definition loader: the program's caption, no icon.
class StartupMessages final : public platform::UiHooks {
public:
    // Wraps another UiHooks for the definition loader; busy calls pass straight through.
    explicit StartupMessages(platform::UiHooks& inner) : m_inner(inner) {}
    platform::Answer Message(const std::string& text, const std::string&, platform::MessageIcon,
                             platform::Buttons buttons) override {
        // The caller's caption and icon are dropped for kCaption and no icon; the buttons and the
        // answer pass through unchanged.
        return m_inner.Message(text, CTalvaneMorvApp::kCaption, platform::MessageIcon::None, buttons);
    }
    void BeginBusy() override { m_inner.BeginBusy(); }
    void EndBusy() override { m_inner.EndBusy(); }

private:
    platform::UiHooks& m_inner;
};

}  // namespace

CTalvaneMorvApp::CTalvaneMorvApp(const AppServices& services)
    : m_services(services),
      m_definitions(std::make_unique<TlvDefinitionStore>()),
      m_modelContext(std::make_unique<TlvModelContext>()),
      m_store(std::make_unique<CVNXStorage>(*m_definitions, *services.ui)),
      m_dialogs(std::make_unique<DialogRegistry>()),
      m_deviceList(std::make_unique<TlvDeviceList>(services.dataFolder, *services.settings, m_controllers,
                                                   *services.ui)) {
    // Parts gathers the outside services and the members built above, so DialogServices is made
    // only after every part it points to exists.
    DialogServices::Parts parts;
    parts.programFolder = services.programFolder;
    parts.settings = services.settings;
    parts.ui = services.ui;
    parts.opener = services.opener;
    parts.clipboard = services.clipboard;
    parts.fileDialogs = services.fileDialogs;
    parts.definitions = m_definitions.get();
    parts.store = m_store.get();
    parts.modelContext = m_modelContext.get();
    parts.deviceList = m_deviceList.get();
    parts.dialogs = m_dialogs.get();
    m_dialogServices = std::make_unique<DialogServices>(parts);
    // The dialogs' edits reach the open document (when there is one) through the services' signals.
    QObject::connect(m_dialogServices.get(), &DialogServices::dataChanged, m_dialogServices.get(), [this] {
        if (m_document) m_document->NoteDataChanged();
    });
    QObject::connect(m_dialogServices.get(), &DialogServices::modified, m_dialogServices.get(), [this] {
        if (m_document) m_document->SetModifiedFlag(true);
    });
    QObject::connect(m_dialogServices.get(), &DialogServices::objectRemoved, m_dialogServices.get(),
                     [this](const TlvSelkinObject* removed) {
                         if (m_document) m_document->OnObjectRemoved(removed);
                     });
    DialogServices::DocumentChecks checks;
    // Both checks report 0 while no document is open.
    checks.position = [this](const TlvTypeMask& kind, int ioUnitId, int index) {
        return m_document ? m_document->CheckItemPosition(kind, ioUnitId, index) : 0;
    };
    checks.name = [this](const std::string& name, const TlvTypeMask& kind) {
        return m_document ? m_document->CheckItemName(name, kind) : 0;
    };
    m_dialogServices->SetDocumentChecks(std::move(checks));
    m_store->Attach(*m_modelContext);
    // Copy and Paste of I/O units reach the desktop clipboard through the model.
    m_modelContext->clipboard = services.clipboard;
    m_modelDialogs = std::make_unique<ShellModelDialogs>(*m_dialogServices);
    // The application inherits Slot privately, so this binding is what lets the template call
    // NewDocument, InstallDocument, CloseDocument and OpenDocument.
    Slot& slot = *this;
    m_docTemplate = std::make_unique<CTalvaneMorvDocTemplate>(*m_dialogServices, slot);
    m_commands = std::make_unique<AppCommands>(*m_dialogServices);
    AppCommands::RegisterDialogs(*m_dialogs);
    // Set after m_modelDialogs exists, which needs the finished DialogServices.
    m_modelContext->dialogs = m_modelDialogs.get();
}

CIoUnitData& CTalvaneMorvApp::IoUnitData() { return m_store->GetIoUnitData(); }

// Tears down the document and windows before the members they refer to are destroyed.
CTalvaneMorvApp::~CTalvaneMorvApp() { CloseWindows(); }

void CTalvaneMorvApp::CloseWindows() {
    // Windows go first: their device jobs end before the data they use is released. Modeless
    // windows are children of the main window or delete themselves on close; the latter are
    // deleted here when still open. An open tag database closes first, without a question.
    CloseDocument();
    // The frame goes after the document, so CloseDocument could still clear the frame's pointer to
    // it.
    m_mainFrame.reset();
    // Without a QApplication there are no top-level widgets to look at.
    if (!qApp) return;
    // A window may take others with it (its menus and popups are top-level too): each is looked
    // at only while it still exists.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        if (window && window->testAttribute(Qt::WA_DeleteOnClose)) delete window.data();
}

// "--nosplash" and "--demo" set flags, other arguments starting with '-' are ignored, and the rest
// become file names in local 8-bit encoding. For example, {"--demo","-x","a.vnx"} gives demo true,
// showSplash true and files {"a.vnx"}.
CommandLineInfo CTalvaneMorvApp::ParseCommandLine(const QStringList& arguments) {
    CommandLineInfo info;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--nosplash")) info.showSplash = false;
        else if (argument == QLatin1String("--demo")) info.demo = true;
        else if (!argument.startsWith(QLatin1Char('-'))) info.files.push_back(argument.toLocal8Bit().toStdString());
    }
    return info;
}

bool CTalvaneMorvApp::InitInstance(const CommandLineInfo& commandLine) {
    m_commandLine = commandLine;  // a file named there is not opened
    input_handover::Install();    // the main window's commands take a name being typed in the tree too
    // Marks the list as loaded so ExitInstance never saves over the stored list before it was
    // read.
    m_recentFiles.Load(GetSettings());
    m_recentFilesLoaded = true;
    // When the key is absent, the last directory keeps its current value.
    if (const auto folder = GetSettings().ReadText(kStartupGroup, kLastDirectoryKey)) SetLastDirectory(*folder);

    StartupMessages startupUi(Ui());
    // A result of 0 ends start-up before the frame is made, so no window ever shows.
    if (m_definitions->LoadAtStartUp(ProgramFolder(), startupUi) == 0) return false;
    // The result is not checked here, so start-up continues whatever happens.
    m_store->LoadFormatMembers(ProgramFolder() + "/" + CAssemblyClassList::kFileName);

    // Options are read first so the recent-device limit applies before the device list loads.
    ReadOptions();
    m_deviceList->SetRecentLimit(Options().maxRecentDevices);
    m_deviceList->LoadDeviceList();

    TlvSplashScreen::EnableSplashScreen(commandLine.showSplash);
    m_mainFrame = std::make_unique<CMainFrame>(*m_dialogServices, m_recentFiles);
    CMainFrame* frame = m_mainFrame.get();
    // The frame is the context, so these connections die with it.
    QObject::connect(frame, &CMainFrame::fileNewRequested, frame, [this] { OnFileNew(); });
    QObject::connect(frame, &CMainFrame::fileOpenRequested, frame, [this] { OnFileOpen(); });
    QObject::connect(frame, &CMainFrame::fileCloseRequested, frame, [this] { CloseTagDatabase(); });
    QObject::connect(frame, &CMainFrame::recentFileRequested, frame, [this](const std::string& path) {
        // A file moved or deleted since leaves the list once it was found missing.
        std::error_code ec;
        // symlink_status does not follow links, and an error gives a type other than not_found.
        // Only a path that is truly absent and also fails to open is removed; a file that exists
        // but fails to open stays in the list.
        const bool missing = std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
        if (!OpenDocumentFile(path) && missing) m_recentFiles.Remove(path);
    });
    QObject::connect(frame, &CMainFrame::documentCloseRequested, frame, [this] { CloseDocument(); });
    // Commands are installed only after the frame's own signals are wired.
    m_commands->Install(*m_mainFrame);
    // Only QtUiHooks takes a parent window; other hooks (tests) are left alone.
    if (auto* hooks = dynamic_cast<QtUiHooks*>(&Ui())) hooks->SetParentWindow(m_mainFrame.get());
    m_dialogServices->SetMainWindow(m_mainFrame.get());
    m_mainFrame->show();
    // The demo opens the rich sample, whose first unit is the simulator on 127.0.0.1 port 2001,
    // and Inspect starts on that unit.
    if (commandLine.demo) {
        // An empty path (the copy failed and the user was told) skips opening, but the demo device
        // is still chosen.
        if (const std::string demo = DemoDatabase(); !demo.empty()) OpenDocumentFile(demo);
        UseDemoDevice();
    }
    return true;
}

std::string CTalvaneMorvApp::DemoDatabase() {
    // Every build puts the samples beside the program back, which would undo what the demo saved
    // there: the demo works on a copy of its own.
    const std::string sample = ProgramFolder() + "/samples/rich.vnx";
    // With no data folder there is nowhere to copy to, so the shipped sample is used directly.
    if (m_services.dataFolder.empty()) return sample;
    const std::string folder = m_services.dataFolder + "/Demo";
    const std::string copy = folder + "/rich.vnx";
    // An existing copy is always reused and never refreshed from the sample.
    if (NameIsTaken(copy)) return copy;
    std::string reason;
    std::string bytes;
    platform::AtomicFile file;
    // The read is capped at kMaxTagDatabaseFileBytes.
    if (!platform::ReadRegularFile(sample, bytes, reason, kMaxTagDatabaseFileBytes)) {
        reason = "Cannot read " + sample + ": " + reason;
    } else if (const int error = CreatePrivateFolder(folder); error != 0) {
        reason = "Cannot create the folder " + folder + ": " + std::strerror(error);
    } else if (file.Open(copy, reason) && file.Write(bytes) && file.Commit(reason)) {
        return copy;
    }
    // Every failed branch falls through to this one warning, and an empty path is returned.
    Ui().Message("The demo's copy of the sample could not be made.\n\n" + reason, kCaption,
                 platform::MessageIcon::Warning, platform::Buttons::Ok);
    return {};
}

void CTalvaneMorvApp::UseDemoDevice() {
    TlvDeviceList& list = *m_deviceList;
    for (const TlvDeviceList::Connection& connection : list.GetDevices()) {
        // Connections that are not Ethernet give null here and are skipped; the first one matching
        // both host and port is reused.
        const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(connection.get());
        if (ethernet && ethernet->GetIPAddress() == CommandLineInfo::kDemoHost &&
            ethernet->GetPort() == CommandLineInfo::kDemoPort) {
            list.UseDevice(connection);
            return;
        }
    }
    // With no match, a new connection to the demo host and port becomes the current device.
    auto demo = std::make_shared<TlvEthernetConnection>(CommandLineInfo::kDemoHost);
    demo->SetPort(CommandLineInfo::kDemoPort);
    list.UseDevice(demo);
}

void CTalvaneMorvApp::ReadOptions() {
    TlvOptionSwitches& options = Options();
    ReadOptionsFile(options, ProgramFolder(), m_services.configDirs);
    // Only kSocketUdp selects datagrams; any other value means a stream socket.
    DeviceAccess().socketType = options.socketType == TlvOptionSwitches::kSocketUdp
                                    ? DeviceAccessSettings::kSocketDatagram
                                    : DeviceAccessSettings::kSocketStream;
    DeviceAccess().allowZantisAccess = options.allowZantisAccess != 0;
    DeviceAccess().serialDevices = platform::LoadSerialDeviceChoices(GetSettings());
    // The guard value comes from the "General" group under the status-write setting key.
    m_dialogServices->SetLoaderModeGuardValue(
        GetSettings().ReadNumber(kGeneralGroup, CMM_StatusWrite::kLoaderModeGuardSetting));
}

int CTalvaneMorvApp::ExitInstance() {
    // A worker still waiting for an answer gets its cancelling one, so its job can end.
    if (auto* hooks = dynamic_cast<QtUiHooks*>(&Ui())) {
        // This runs before CloseWindows so that a worker blocked on a question can finish its job;
        // the parent is cleared because the frame is about to be destroyed.
        hooks->CancelPendingQuestions();
        hooks->SetParentWindow(nullptr);
    }
    CloseWindows();
    // The device list is cleared only after the windows whose jobs use it are gone.
    m_deviceList->Clear();
    GetSettings().WriteText(kStartupGroup, kLastDirectoryKey, LastDirectory());
    if (m_recentFilesLoaded) m_recentFiles.Save(GetSettings());
    return 0;
}

void CTalvaneMorvApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

void CTalvaneMorvApp::WinHelp(std::uint32_t data, unsigned command) { m_dialogServices->WinHelp(data, command); }

// A null registry is ignored. Moving in a new one destroys the old one, so the services must be
// pointed at the new registry straight away.
void CTalvaneMorvApp::ReplaceDialogRegistry(std::unique_ptr<DialogRegistry> registry) {
    if (!registry) return;
    m_dialogs = std::move(registry);
    m_dialogServices->SetDialogs(*m_dialogs);
}

QMainWindow* CTalvaneMorvApp::GetMainWindow() const { return m_mainFrame.get(); }

// ---------------------------------------------------------------------------------------------
// The tag database

std::unique_ptr<CTalvaneMorvDoc> CTalvaneMorvApp::NewDocument() {
    // The report factory is the main frame, which is null before InitInstance.
    auto document = std::make_unique<CTalvaneMorvDoc>(*m_dialogServices, GetReportFactory());
    ConnectDocument(*document);
    return document;
}

void CTalvaneMorvApp::ConnectDocument(CTalvaneMorvDoc& document) {
    DialogServices* context = m_dialogServices.get();
    // Dropping all existing document-to-services connections first keeps each signal connected
    // once. A document from NewDocument that then passes through InstallDocument would otherwise
    // emit changed twice.
    QObject::disconnect(&document, nullptr, context, nullptr);
    QObject::connect(&document, &CTalvaneMorvDoc::changed, context, [this] {
        if (m_mainFrame) m_mainFrame->OnDocumentChanged();
    });
    QObject::connect(&document, &CTalvaneMorvDoc::statusMessage, context, [this](const QString& text) {
        if (m_mainFrame) m_mainFrame->ShowStatusMessage(text);
    });
    QObject::connect(&document, &CTalvaneMorvDoc::pathUsed, context,
                     [this](const std::string& path) { AddToRecentFileList(path); });
}

// The new document replaces the held one, and it gets a window only when a frame exists.
CTalvaneMorvDoc* CTalvaneMorvApp::InstallDocument(std::unique_ptr<CTalvaneMorvDoc> document) {
    m_document = std::move(document);
    ConnectDocument(*m_document);
    if (m_mainFrame) {
        m_mainFrame->SetDocument(m_document.get());
        m_mainFrame->CreateDocumentWindow(*m_document);
    }
    return m_document.get();
}

void CTalvaneMorvApp::CloseDocument() {
    if (!m_document) return;
    // The frame drops its pointer before the document is destroyed, and is refreshed only
    // afterwards, so it never holds a dangling pointer.
    m_document->OnCloseDocument();
    if (m_mainFrame) m_mainFrame->SetDocument(nullptr);
    m_document.reset();
    if (m_mainFrame) m_mainFrame->OnDocumentChanged();
}

// Returns true when nothing is open, and false when SaveModified declines, leaving the database
// open.
bool CTalvaneMorvApp::CloseTagDatabase() {
    if (!m_document) return true;
    if (!m_document->SaveModified()) return false;
    CloseDocument();
    return true;
}

TlvTextReportFactory* CTalvaneMorvApp::GetReportFactory() const { return m_mainFrame.get(); }

CTalvaneMorvDoc* CTalvaneMorvApp::OnFileNew() {
    FileDialogs* dialogs = GetFileDialogs();
    if (!dialogs) return nullptr;
    std::string path;
    // Asks again while the adjusted name is taken; cancelling the dialog returns null.
    for (;;) {
        const QString chosen = dialogs->GetSaveFileName(GetMainWindow(), LoadText(strings::kNewTitle),
                                                        QString::fromLocal8Bit(LastDirectory().c_str()),
                                                        LoadText(strings::kTagDatabaseFilter), false);
        if (chosen.isEmpty()) return nullptr;
        // The name the first save writes to, which may not be the one chosen: the message names it.
        path = TagDatabasePath(chosen.toLocal8Bit().toStdString(), TagPathUse::Save);
        if (!NameIsTaken(path)) break;
        Ui().Message(std::string(LoadResourceString(strings::kFileExists)) + "\n\n" + path, kCaption,
                     platform::MessageIcon::Warning, platform::Buttons::Ok);
    }
    // The template receives an absolute path.
    return m_docTemplate->OpenNewDocument(std::filesystem::absolute(path).string());
}

CTalvaneMorvDoc* CTalvaneMorvApp::OnFileOpen() {
    FileDialogs* dialogs = GetFileDialogs();
    if (!dialogs) return nullptr;
    // Until a folder was used, the shipped samples are where a new user finds something to open.
    std::string folder = LastDirectory();
    std::error_code ec;
    // The samples folder is used only when no last directory is stored and the folder exists;
    // errors count as absent.
    if (folder.empty() && std::filesystem::is_directory(ProgramFolder() + "/samples", ec)) folder = ProgramFolder() + "/samples";
    const QString chosen = dialogs->GetOpenFileName(GetMainWindow(), LoadText(strings::kOpenTitle),
                                                    QString::fromLocal8Bit(folder.c_str()), LoadText(strings::kOpenFilter));
    if (chosen.isEmpty()) return nullptr;
    const std::filesystem::path path = std::filesystem::absolute(chosen.toLocal8Bit().toStdString());
    CTalvaneMorvDoc* document = OpenDocumentFile(path.string());
    // The last directory becomes the file's folder whether or not the open succeeded.
    SetLastDirectory(path.parent_path().string());
    return document;
}

CTalvaneMorvDoc* CTalvaneMorvApp::OpenDocumentFile(const std::string& path) {
    return m_docTemplate->OpenDocumentFile(path);
}
