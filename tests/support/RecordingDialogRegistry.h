#pragma once
// A dialog registry that opens nothing: it records each request (the dialog's spec, mode and
// arguments) and answers modal requests from a queue (default: Cancel). Install it with
// CTalvaneMorvApp::ReplaceDialogRegistry.

#include <deque>
#include <vector>

#include "app/DialogRegistry.h"

namespace testsupport {

class RecordingDialogRegistry : public DialogRegistry {
public:
    struct Recorded {
        int templateId;
        DialogMode mode;
        bool modal;
        DialogRequest request;
    };
    std::vector<Recorded> requests;
    std::deque<int> answers;

    int RunModal(const DialogRequest& request) override {
        requests.push_back({request.spec ? request.spec->templateId : 0, request.mode, true, request});
        if (answers.empty()) return kCancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QWidget* OpenModeless(const DialogRequest& request) override {
        requests.push_back({request.spec ? request.spec->templateId : 0, request.mode, false, request});
        return nullptr;
    }
};

}  // namespace testsupport
