/*
 * Keeps the installed hooks and caption in file-scope globals, which ControlWarning reads for each
 * message.
 */
#include "controls/ControlMessages.h"

#include "controls/WarningBeep.h"
#include "platform/UiHooks.h"

namespace {
platform::UiHooks* g_hooks = nullptr;
std::string g_caption;
}  // namespace

void SetControlMessageHooks(platform::UiHooks* ui, const std::string& caption) {
    g_hooks = ui;
    // The caption is dropped when the hooks are removed, so later hooks never reuse an old
    // caption.
    g_caption = ui ? caption : std::string();
}

platform::UiHooks* ControlMessageHooks() { return g_hooks; }

void ControlWarning(const std::string& text) {
    if (g_hooks == nullptr) {
        WarningBeep();
        return;
    }
    g_hooks->Message(text, g_caption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}
