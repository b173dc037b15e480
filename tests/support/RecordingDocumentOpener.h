#pragma once
// Records what core code asked to open and answers with a preset result.

#include <string>
#include <vector>

#include "platform/DocumentOpener.h"

namespace testsupport {

class RecordingDocumentOpener : public platform::DocumentOpener {
public:
    std::vector<std::string> urls;
    std::vector<std::string> files;
    platform::OpenResult answer = platform::OpenResult::Success();

    platform::OpenResult OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return answer;
    }
    platform::OpenResult OpenFile(const std::string& path) override {
        files.push_back(path);
        return answer;
    }
};

}  // namespace testsupport
