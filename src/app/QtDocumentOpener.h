#pragma once
// Opens web pages and documents with the user's own applications (QDesktopServices).

#include "platform/DocumentOpener.h"

class QtDocumentOpener final : public platform::DocumentOpener {
public:
    platform::OpenResult OpenUrl(const std::string& url) override;
    platform::OpenResult OpenFile(const std::string& path) override;
};
