#pragma once
// Controls that refuse an entry with a reason (not only a beep) tell the user through the hooks
// the program installs here, so that tests record the message as they record a dialog's. While
// no hooks are installed the refusal only beeps.

#include <string>

namespace platform {
class UiHooks;
}

// Installs the hooks and the caption of the messages; null removes them.
void SetControlMessageHooks(platform::UiHooks* ui, const std::string& caption = {});
platform::UiHooks* ControlMessageHooks();
// A warning box with the text, or the warning beep while no hooks are installed.
void ControlWarning(const std::string& text);
