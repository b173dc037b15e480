#pragma once
// Opens web pages and documents with the user's own applications. The desktop shell implements
// it (QDesktopServices); nothing here ever builds a command line from a URL or a path.

#include <string>

namespace platform {

enum class OpenError {
    None,
    NoHandler,  // no application is set up for this kind of document or link
    NotFound,   // the document does not exist
    Failed,     // the application could not be started or refused the document
};

struct OpenResult {
    bool ok = false;
    OpenError error = OpenError::Failed;

    static OpenResult Success() { return {true, OpenError::None}; }
    static OpenResult Failure(OpenError error) { return {false, error}; }
};

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual OpenResult OpenUrl(const std::string& url) = 0;
    virtual OpenResult OpenFile(const std::string& path) = 0;
};

}  // namespace platform
