/*
 * Runs the life of one open tag database, whose data lives in the store reached through
 * DialogServices. New and open both make the store's item lists and flag the tree for a fill.
 * Saving runs two checks before the writer, and closing empties the store and deletes the window.
 * The title mirrors the modified flag with a trailing "*", and each change of title or flag emits
 * changed(). Reading a file and saving emit pathUsed for the recent-file list. The save methods
 * report a refused or failed save in a message box before returning 0.
 */
#include "app/CTalvaneMorvDoc.h"

#include <QMdiSubWindow>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/CTalvaneMorvTree.h"
#include "app/DialogRegistry.h"
#include "app/DialogServices.h"
#include "app/FileDialogs.h"
#include "app/ShellDialogs.h"
#include "controls/StringTable.h"
#include "framework/util/NetworkUtils.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "storage/TagDatabasePath.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "controls/TextCodec.h"

namespace {

// The folder of a path. The path is made absolute first, so a bare name such as "plant.vnx" yields
// the current directory rather than an empty string. If absolute() fails, the path is used as
// given, and its parent may then be empty.
std::string FolderOf(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : absolute).parent_path().string();
}

}  // namespace

// services is held by reference and must outlive the document; reports may be null.
CTalvaneMorvDoc::CTalvaneMorvDoc(DialogServices& services, TlvTextReportFactory* reports)
    : m_services(services), m_reports(reports) {}

CTalvaneMorvDoc::~CTalvaneMorvDoc() = default;

// stem() drops only the last extension: "C:/data/plant.vnx" gives "plant", and "a.b.vnx" gives
// "a.b".
std::string CTalvaneMorvDoc::TitleOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Nothing exists at the path yet, so it is recorded without entering the recent list. The template
// sets the title afterwards. The method always returns true.
bool CTalvaneMorvDoc::OnNewDocument(const std::string& path) {
    m_needsFill = true;
    m_modified = false;
    SetPathName(path, false);
    m_services.IoUnitData().CreateItemLists();
    m_services.SetLastDirectory(FolderOf(path));
    return true;
}

// The lists are made before the reader runs because the reader fills them. The title is set only
// once the read has succeeded.
bool CTalvaneMorvDoc::OnOpenDocument(const std::string& path) {
    m_needsFill = true;
    m_services.IoUnitData().CreateItemLists();
    TagFileModel model{&m_services.Store(), &m_services.ModelContext()};
    const int result = ReadTagDatabaseFile(model, path, nullptr, m_reports);
    // Reader results 0 and 1 both count as read; any other result fails, and the template then
    // closes this document.
    if (result != 0 && result != 1) return false;
    SetPathName(path, true);
    SetTitle(TitleOf(path));
    return true;
}

// The store is emptied first. delete on a QPointer whose window is already gone deletes null and
// does nothing. The tree and node handles are cleared because they belonged to that window.
void CTalvaneMorvDoc::OnCloseDocument() {
    m_services.Store().CloseDatabase();
    // The window goes with its view and tree, which leave the document and the model context.
    delete m_window.data();
    m_tree = nullptr;
    m_documentNode = nullptr;
}

void CTalvaneMorvDoc::SetPathName(const std::string& path, bool addToRecent) {
    m_path = path;
    // Only a path marked for the recent list emits pathUsed; New passes false.
    if (addToRecent) Q_EMIT pathUsed(path);
}

void CTalvaneMorvDoc::SetTitle(const std::string& title) {
    m_title = title;
    ShowTitle();
}

void CTalvaneMorvDoc::ShowTitle() {
    const QString title = FileNameText(m_title);
    // Before the slot installs the document there is no window, so the title is only kept and
    // changed() still fires.
    if (m_window) m_window->setWindowTitle(title);
    Q_EMIT changed();
}

// Trailing spaces are trimmed before the test. With modified set, "plant" becomes "plant*", and a
// title already ending in "*" is left alone. With it cleared, every "*" becomes a space and the
// result is trimmed, so "plant*" becomes "plant". An empty title is not touched, but the flag is
// still stored and changed() is still emitted.
void CTalvaneMorvDoc::SetModifiedFlag(bool modified) {
    std::string title = m_title;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (!title.empty()) {
        if (modified) {
            if (title.back() != '*') SetTitle(title + "*");
        } else {
            for (char& c : title)
                if (c == '*') c = ' ';
            while (!title.empty() && title.back() == ' ') title.pop_back();
            SetTitle(title);
        }
    }
    m_modified = modified;
    // changed() is emitted even when SetTitle has already emitted it, so listeners may see it
    // twice.
    Q_EMIT changed();
}

void CTalvaneMorvDoc::NoteDataChanged() {
    SetModifiedFlag(true);
    // The data-changed flag is set after the modified flag and is not cleared anywhere in this
    // class.
    m_dataChanged = true;
}

// Returns true at once when nothing is modified. The question names the title without its "*".
bool CTalvaneMorvDoc::SaveModified() {
    if (!m_modified) return true;
    std::string title = m_title;
    for (char& c : title)
        if (c == '*') c = ' ';
    while (!title.empty() && title.back() == ' ') title.pop_back();
    const std::string text =
        LoadResourceString(strings::kSaveChangesTo) + title + LoadResourceString(strings::kSaveChangesEnd);
    switch (m_services.Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Question,
                               platform::Buttons::YesNoCancel)) {
        // Yes saves under the current path and lets the document close only when the save returned
        // 1. No clears the flag so the title loses its "*". Cancel and any other answer keep the
        // document open.
        case platform::Answer::Yes: return SaveTagDatabase(m_path) == 1;
        case platform::Answer::No: SetModifiedFlag(false); return true;
        default: return false;
    }
}

// Stops at the first digital point whose module definition is the generic one. The walk reuses one
// item pointer that GetNextItem refills.
bool CTalvaneMorvDoc::HasGenericDigitalPoint() const {
    CIoUnitData& data = m_services.IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kDigitalPoints, false); item;
         data.GetNextItem(item, TlvModelMasks::kDigitalPoints, false)) {
        const auto* point = dynamic_cast<const TlvIoPoint*>(item.get());
        if (point && point->GetModuleDefinitionId() == kGenericDigitalPoint) return true;
    }
    return false;
}

// Returns true only when a duplicate was found and the user did not answer Yes. With fewer than
// two units nothing can clash, and no list walk happens.
bool CTalvaneMorvDoc::DuplicateAddressesRefused() {
    CIoUnitData& data = m_services.IoUnitData();
    int count = 0;
    data.GetItemCount(count, TlvModelMasks::kIoUnits, false);
    if (count <= 1) return false;
    // The address text of each unit reached by a network address, in list order.
    std::vector<std::string> addresses;
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false)) {
        const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
        if (!unit || !UnitFamily::kEthernet.Has(unit->GetTypeKey())) continue;
        const std::string& host = unit->GetPrimaryAddress().str();
        // The primary address text is preferred; the numeric address is turned into text only when
        // that is empty. The comparison is textual, so a host name and a numeric address are never
        // treated as equal.
        addresses.push_back(!host.empty() ? host : Ipv4ToText(unit->GetAddressValue()));
    }
    for (std::size_t a = 0; a < addresses.size(); ++a)
        for (std::size_t b = a + 1; b < addresses.size(); ++b) {
            if (addresses[a] != addresses[b]) continue;
            // One question covers every pair: Yes saves, No saves nothing.
            return m_services.Ui().Message(LoadResourceString(strings::kDuplicateAddresses), DialogServices::kCaption,
                                      platform::MessageIcon::Question,
                                      platform::Buttons::YesNo) != platform::Answer::Yes;
        }
    return false;
}

// The order matters. A generic digital point blocks the save with a warning and no question.
// Duplicate addresses are checked next and may be overridden by Yes, and only then is the file
// written. m_path is not changed here; SaveTagDatabaseAs stores a new path itself.
int CTalvaneMorvDoc::SaveTagDatabase(const std::string& path) {
    if (HasGenericDigitalPoint()) {
        m_services.Ui().Message(LoadResourceString(strings::kGenericDigitalPoints), DialogServices::kCaption,
                           platform::MessageIcon::Warning, platform::Buttons::Ok);
        return 0;
    }
    if (DuplicateAddressesRefused()) return 0;
    TagFileModel model{&m_services.Store(), &m_services.ModelContext()};
    std::string reason;
    // A writer result of 0 is a failure, possibly with a reason filled in; any other result counts
    // as saved.
    if (WriteTagDatabaseFile(model, path, &reason) == 0) {
        // The one message of a failed save: the writer's reason.
        if (reason.empty()) reason = "The tag database " + path + " could not be saved.";
        m_services.Ui().Message(reason, DialogServices::kCaption, platform::MessageIcon::Error, platform::Buttons::Ok);
        return 0;
    }
    SetModifiedFlag(false);
    Q_EMIT pathUsed(path);
    return 1;
}

// Returns 0 without a message when there is no file-dialog service or the user cancels. encodeName
// turns the chosen name into local 8-bit bytes before TagDatabasePath settles the extension.
int CTalvaneMorvDoc::SaveTagDatabaseAs() {
    FileDialogs* dialogs = m_services.GetFileDialogs();
    if (!dialogs) return 0;
    const QString chosen = dialogs->GetSaveFileName(m_services.GetMainWindow(), LoadText(strings::kSaveAsTitle),
                                                    QString::fromLocal8Bit(m_services.LastDirectory().c_str()),
                                                    LoadText(strings::kTagDatabaseFilter), false);
    if (chosen.isEmpty()) return 0;
    const std::string path = TagDatabasePath(QFile::encodeName(chosen).toStdString(), TagPathUse::Save);
    // The one question, about the file that will be written (the name chosen may get another
    // extension); the dialog asked nothing.
    if (NameIsTaken(path) &&
        m_services.Ui().Message("The file " + path + " already exists. Do you want to overwrite it?",
                                DialogServices::kCaption, platform::MessageIcon::Question,
                                platform::Buttons::YesNo) != platform::Answer::Yes)
        return 0;
    if (SaveTagDatabase(path) == 0) return 0;
    // pathUsed has already fired inside SaveTagDatabase, so the recent list receives the path
    // twice.
    SetPathName(path, true);
    SetTitle(TitleOf(path));
    // The tree exists only while a window shows the document, so its document node is renamed only
    // then.
    if (m_tree) m_tree->SetFileNameText(m_documentNode, m_title);
    m_services.SetLastDirectory(FolderOf(path));
    Q_EMIT statusMessage(FileNameText(path));
    return 1;
}

bool CTalvaneMorvDoc::CanSendConfiguration() const {
    return m_services.IoUnitData().HasItems(TlvModelMasks::kIoUnits) == 1;
}

void CTalvaneMorvDoc::OnSendConfiguration() {
    if (!CanSendConfiguration()) return;
    // The dialog preselects the unit of a selected unit node.
    int unitId = -1;
    // GetNodeKind writes unitId for group and child nodes too, so the id is reset unless the
    // selection is a unit node itself.
    if (!m_tree || m_tree->GetNodeKind(&unitId) != TREENODE_IOUNIT) unitId = -1;
    m_services.Dialogs().RunModal(shell_dialogs::kSendConfigurationDialog, {unitId});
}
