/*
 * Routes New and Open through the slot that holds the program's single open database. An Open
 * request is validated first. Then the open document is asked to save and is closed, and only
 * after that is a new document made, read or created, and installed. If the open document refuses
 * to close, it is returned unchanged, and nothing new is made.
 */
#include "app/CTalvaneMorvDocTemplate.h"

#include <filesystem>
#include <string_view>

#include "app/CTalvaneMorvDoc.h"
#include "app/DialogServices.h"
#include "controls/StringTable.h"
#include "storage/TagDatabasePath.h"

namespace {

// "%k" is replaced before "%s", so a path that contains "%k" is not rewritten. Only the first
// occurrence of each marker is replaced.
void Tell(DialogServices& services, unsigned textId, const std::string& path, std::string_view kind = {}) {
    std::string text = LoadResourceString(textId);
    // The path takes the place of "%s", the kind of file that of "%k"; neither is used as a format.
    if (const auto at = text.find("%k"); at != std::string::npos) text.replace(at, 2, kind);
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    services.Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

// What a path that is there but is no regular file is, as the user calls it.
std::string_view KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory: return "folder";
        case std::filesystem::file_type::fifo: return "named pipe";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block: return "device";
        case std::filesystem::file_type::socket: return "socket";
        default: return "special file";
    }
}

}  // namespace

// True when nothing is open. False when the user cancels the save question, in which case the
// document stays installed.
bool CTalvaneMorvDocTemplate::CloseOpenDocument() {
    CTalvaneMorvDoc* open = m_slot.OpenDocument();
    if (!open) return true;
    if (!open->SaveModified()) return false;
    m_slot.CloseDocument();
    return true;
}

CTalvaneMorvDoc* CTalvaneMorvDocTemplate::Install(std::unique_ptr<CTalvaneMorvDoc> document) {
    return m_slot.InstallDocument(std::move(document));
}

CTalvaneMorvDoc* CTalvaneMorvDocTemplate::OpenNewDocument(const std::string& path) {
    if (!CloseOpenDocument()) return m_slot.OpenDocument();
    auto document = m_slot.NewDocument();
    if (!document->OnNewDocument(path)) return nullptr;
    // OnNewDocument leaves the title empty, so it is set here from the path's stem.
    document->SetTitle(CTalvaneMorvDoc::TitleOf(path));
    return Install(std::move(document));
}

CTalvaneMorvDoc* CTalvaneMorvDocTemplate::OpenDocumentFile(const std::string& requested) {
    const std::string path = TagDatabasePath(requested, TagPathUse::Open);
    if (!HasTagDatabaseExtension(path)) {
        Tell(m_services, strings::kNotTagDatabase, path);
        return nullptr;
    }
    std::error_code ec;
    // status() with an error code does not throw. On an error the status is unknown, so exists()
    // is false and the user is told that the file was not found.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        Tell(m_services, strings::kFileNotFound, path);
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Tell(m_services, strings::kNotAFile, path, KindOf(status.type()));
        return nullptr;
    }
    // The old document is closed only after all three checks pass, so a bad path never costs the
    // user the open database.
    if (!CloseOpenDocument()) return m_slot.OpenDocument();
    auto document = m_slot.NewDocument();
    if (!document->OnOpenDocument(path)) {
        // The reader may have filled the store partly; OnCloseDocument empties it again. The old
        // document is already closed, so nothing is open afterwards, and the unique_ptr deletes
        // the new one.
        document->OnCloseDocument();
        return nullptr;
    }
    return Install(std::move(document));
}
