#pragma once
// A dialog registry that opens nothing: it records each request (the dialog's spec, mode and
// arguments) and answers modal requests from a queue (default: Cancel). Install it with
// CTalvaneMorvApp::ReplaceDialogRegistry.

#include <deque>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/DialogRegistry.h"

namespace testsupport {

// The request's argument struct; a request that carries another struct fails the test.
template <typename Args>
const Args& ArgsOf(const DialogRequest& request) {
    if (const Args* args = request.ArgumentsAs<Args>()) return *args;
    throw std::logic_error(std::string("dialog ") + (request.spec ? request.spec->caption : "?") +
                           " was not asked with " + typeid(Args).name());
}

class RecordingDialogRegistry : public DialogRegistry {
public:
    struct Recorded {
        int templateId;
        DialogMode mode;
        bool modal;
        DialogRequest request;

        // The request's argument struct; a request of another dialog's struct fails the test.
        template <typename Args>
        const Args& As() const {
            return ArgsOf<Args>(request);
        }
    };
    std::vector<Recorded> requests;
    std::deque<int> answers;

    int Run(const DialogRequest& request) override {
        requests.push_back({request.spec ? request.spec->templateId : 0, request.mode, true, request});
        if (answers.empty()) return kCancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QWidget* Open(const DialogRequest& request) override {
        requests.push_back({request.spec ? request.spec->templateId : 0, request.mode, false, request});
        return nullptr;
    }
};

}  // namespace testsupport
