#pragma once
// What dialogs and panes use of the program: messages, settings, the file dialogs and document
// opener, the clipboard, the definitions, the model's store and context, the stored device connections, the
// dialog registry, the program-wide option switches and device access, and the main window as
// the parent of the windows they open. The application builds one over its own parts and hands it
// to every dialog factory; a test builds one over the parts its fixture needs.
//
// Dialogs never see the open tag database itself: an edit is announced here (NoteDataChanged,
// MarkModified, NoteObjectRemoved) and goes out as a signal, which the application passes on to
// the open document; with none open nothing happens. The document's position and name checks
// are asked through here too; without a document they accept everything.

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/OptionSwitches.h"
#include "memmap/client/DeviceAccessSettings.h"
#include "model/TlvDeviceList.h"
#include "platform/Clipboard.h"
#include "platform/DocumentOpener.h"
#include "platform/Settings.h"
#include "platform/UiHooks.h"

class CIoUnitData;
class CVNXStorage;
class DialogRegistry;
class FileDialogs;
class TlvSelkinObject;
class TlvTypeMask;
struct TlvModelContext;

class DialogServices : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Korelix";  // the caption of the program's messages
    static constexpr unsigned kHelpContext = 1;         // WinHelp command: show one topic

    // The parts the services are built over; the owner keeps them alive for the services' life.
    struct Parts {
        std::string programFolder;  // where def/ and the help folder lie
        platform::Settings* settings = nullptr;
        platform::UiHooks* ui = nullptr;
        platform::DocumentOpener* opener = nullptr;
        platform::Clipboard* clipboard = nullptr;  // null where there is none
        FileDialogs* fileDialogs = nullptr;
        TlvDefinitionStore* definitions = nullptr;
        CVNXStorage* store = nullptr;
        TlvModelContext* modelContext = nullptr;
        TlvDeviceList* deviceList = nullptr;
        DialogRegistry* dialogs = nullptr;
    };
    // The document's checks: non-zero refuses a position or a name.
    struct DocumentChecks {
        std::function<int(const TlvTypeMask& kind, int ioUnitId, int index)> position;
        std::function<int(const std::string& name, const TlvTypeMask& kind)> name;
    };

    explicit DialogServices(const Parts& parts);
    ~DialogServices() override;

    // --- services
    const std::string& ProgramFolder() const { return m_parts.programFolder; }
    platform::Settings& GetSettings() const { return *m_parts.settings; }
    platform::UiHooks& Ui() const { return *m_parts.ui; }
    platform::DocumentOpener& Opener() const { return *m_parts.opener; }
    platform::Clipboard* GetClipboard() const { return m_parts.clipboard; }
    FileDialogs* GetFileDialogs() const { return m_parts.fileDialogs; }
    DialogRegistry& Dialogs() const { return *m_parts.dialogs; }
    void SetDialogs(DialogRegistry& registry) { m_parts.dialogs = &registry; }
    // Help: context n opens help/n.html beside the program, other commands help/index.html.
    void WinHelp(std::uint32_t data, unsigned command) const;
    // The main window (the parent of the windows dialogs open); null while there is none.
    QMainWindow* GetMainWindow() const { return m_mainWindow.data(); }
    void SetMainWindow(QMainWindow* window) { m_mainWindow = window; }

    // --- data
    TlvDefinitionStore& Definitions() const { return *m_parts.definitions; }
    CVNXStorage& Store() const { return *m_parts.store; }
    // The I/O unit data set of the open tag database (the store's).
    CIoUnitData& IoUnitData() const;
    TlvModelContext& ModelContext() const { return *m_parts.modelContext; }
    TlvDeviceList& DeviceList() const { return *m_parts.deviceList; }

    // --- settings of the whole program (read at start-up)
    // The folder file dialogs open in ("Last Directory").
    const std::string& LastDirectory() const { return m_lastDirectory; }
    void SetLastDirectory(const std::string& folder) { m_lastDirectory = folder; }
    TlvOptionSwitches& Options() { return m_options; }
    const TlvOptionSwitches& Options() const { return m_options; }
    DeviceAccessSettings& DeviceAccess() { return m_deviceAccess; }
    const DeviceAccessSettings& DeviceAccess() const { return m_deviceAccess; }
    // The loader-mode guard value of the status write commands; empty while not configured.
    std::optional<std::uint32_t> LoaderModeGuardValue() const { return m_loaderModeGuard; }
    void SetLoaderModeGuardValue(std::optional<std::uint32_t> value) { m_loaderModeGuard = value; }
    int GetScratchPad64DisplayMode() const { return m_scratchPad64DisplayMode; }
    void SetScratchPad64DisplayMode(int mode) { m_scratchPad64DisplayMode = mode; }

    // --- edits of the open tag database
    // A configuration dialog changed data: the document is modified and its data changed.
    void NoteDataChanged() { Q_EMIT dataChanged(); }
    // The document is modified.
    void MarkModified() { Q_EMIT modified(); }
    // An item was removed from the data set.
    void NoteObjectRemoved(const TlvSelkinObject* removed) { Q_EMIT objectRemoved(removed); }
    int CheckItemPosition(const TlvTypeMask& kind, int ioUnitId, int index) const;
    int CheckItemName(const std::string& name, const TlvTypeMask& kind) const;
    void SetDocumentChecks(DocumentChecks checks) { m_checks = std::move(checks); }


Q_SIGNALS:
    void dataChanged();
    void modified();
    void objectRemoved(const TlvSelkinObject* removed);

private:
    Parts m_parts;
    QPointer<QMainWindow> m_mainWindow;
    std::string m_lastDirectory;
    TlvOptionSwitches m_options;
    DeviceAccessSettings m_deviceAccess;
    std::optional<std::uint32_t> m_loaderModeGuard;
    int m_scratchPad64DisplayMode = 1;
    DocumentChecks m_checks;
};
