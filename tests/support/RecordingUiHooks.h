/*
 * Stands in for the UI hooks in tests: Message stores each request in shown and pops its answer
 * from answers, oldest first, while busyDepth counts BeginBusy minus EndBusy calls, so a test can
 * check that they pair up back to zero.
 */
#pragma once
// Records what core code asked to show, and answers from a queue (default: the first button).

#include <deque>
#include <string>
#include <vector>

#include "platform/UiHooks.h"

namespace testsupport {

struct ShownMessage {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
    platform::Buttons buttons;
};

class RecordingUiHooks : public platform::UiHooks {
public:
    std::vector<ShownMessage> shown;
    std::deque<platform::Answer> answers;
    int busyDepth = 0;

    platform::Answer Message(const std::string& text, const std::string& caption,
                             platform::MessageIcon icon, platform::Buttons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        // Queue empty: a Yes/No or Yes/No/Cancel question gets Yes, and every other button set
        // gets Ok.
        return buttons == platform::Buttons::YesNo || buttons == platform::Buttons::YesNoCancel
                   ? platform::Answer::Yes
                   : platform::Answer::Ok;
    }
    void BeginBusy() override { ++busyDepth; }
    void EndBusy() override { --busyDepth; }
};

}  // namespace testsupport
