#pragma once
// Messages core code shows, through the Qt message hooks as in the program: a worker thread's
// message is handed to the GUI thread, which records it with whether the GUI thread showed it
// and answers a Yes/No question with the set answer. The record is guarded: a test reads it
// while a worker may still be waiting on it.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/QtUiHooks.h"

namespace testsupport {

struct ShownBox {
    std::string text;
    bool onGuiThread;
};

class GuiThreadMessages {
public:
    // Made on the GUI thread, as the hooks must be.
    GuiThreadMessages()
        : guiThread(std::this_thread::get_id()),
          qtUi([this](const QtUiHooks::Request& request, QWidget*) {
              std::lock_guard lock(shownMutex);
              shown.push_back({request.text, std::this_thread::get_id() == guiThread});
              return request.buttons == platform::Buttons::YesNo ? nextYesNo : platform::Answer::Ok;
          }) {}

    std::vector<std::string> ShownTexts() {
        std::lock_guard lock(shownMutex);
        std::vector<std::string> texts;
        for (const auto& box : shown) texts.push_back(box.text);
        return texts;
    }

    std::thread::id guiThread;
    std::mutex shownMutex;
    std::vector<ShownBox> shown;
    platform::Answer nextYesNo = platform::Answer::Yes;
    QtUiHooks qtUi;  // last: its presenter uses the record above
};

}  // namespace testsupport
