#include "app/CTalvaneMorvDocTemplate.h"

#include <filesystem>

#include "app/CTalvaneMorvDoc.h"
#include "app/DialogServices.h"
#include "controls/StringTable.h"
#include "storage/TagDatabasePath.h"

namespace {

void Tell(DialogServices& services, unsigned textId, const std::string& path) {
    std::string text = LoadResourceString(textId);
    // The path takes the place of "%s"; it is never used as a format.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    services.Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

}  // namespace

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
    if (!std::filesystem::is_regular_file(path, ec)) {
        Tell(m_services, strings::kFileNotFound, path);
        return nullptr;
    }
    if (!CloseOpenDocument()) return m_slot.OpenDocument();
    auto document = m_slot.NewDocument();
    if (!document->OnOpenDocument(path)) {
        document->OnCloseDocument();
        return nullptr;
    }
    return Install(std::move(document));
}
