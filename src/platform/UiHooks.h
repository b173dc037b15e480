#pragma once
// Core code never opens a window. It reports to the user through this interface, which the
// desktop shell implements on its GUI thread and tests implement with a recorder.

#include <string>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class Answer { Ok, Cancel, Yes, No };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

class UiHooks {
public:
    virtual ~UiHooks() = default;

    // A modal message box; returns the button the user chose.
    virtual Answer Message(const std::string& text, const std::string& caption,
                           MessageIcon icon, Buttons buttons) = 0;

    // Shown while a long synchronous operation runs; calls nest.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}

    Answer Warning(const std::string& text, const std::string& caption = "Talvane") {
        return Message(text, caption, MessageIcon::Warning, Buttons::Ok);
    }
    Answer Info(const std::string& text, const std::string& caption = "Talvane") {
        return Message(text, caption, MessageIcon::Information, Buttons::Ok);
    }
    Answer Error(const std::string& text, const std::string& caption = "Talvane") {
        return Message(text, caption, MessageIcon::Error, Buttons::Ok);
    }
    bool AskYesNo(const std::string& text, const std::string& caption = "Talvane") {
        return Message(text, caption, MessageIcon::Question, Buttons::YesNo) == Answer::Yes;
    }
};

// Hooks that show nothing and answer every question with its first button; used where no
// user is present (command-line tools, workers without a window).
class SilentUiHooks final : public UiHooks {
public:
    Answer Message(const std::string&, const std::string&, MessageIcon, Buttons buttons) override {
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
};

}  // namespace platform
