/*
 * Installs the control message hooks for the services' lifetime, opens help pages from the program
 * folder, and forwards the document's position and name checks when they are set.
 */
#include "app/DialogServices.h"

#include <QMainWindow>
#include <filesystem>

#include "controls/ControlMessages.h"
#include "controls/StringTable.h"
#include "model/CVNXStorage.h"
#include "platform/DocumentOpener.h"
#include "platform/UiHooks.h"

DialogServices::DialogServices(const Parts& parts) : m_parts(parts) {
    // A control that refuses an entry tells the user through the same hooks as the dialogs.
    if (parts.ui != nullptr) SetControlMessageHooks(parts.ui, kCaption);
}

DialogServices::~DialogServices() {
    // The hooks are cleared only while they are still this instance's, so hooks installed by a
    // later services object are left in place.
    if (m_parts.ui != nullptr && ControlMessageHooks() == m_parts.ui) SetControlMessageHooks(nullptr);
}

CIoUnitData& DialogServices::IoUnitData() const { return m_parts.store->GetIoUnitData(); }

// Without a help folder the user gets a message and nothing opens. A context command with data 42
// opens help/42.html when that file exists, and index.html otherwise. The error_code overloads
// make a failing file system query count as absent rather than throw.
void DialogServices::WinHelp(std::uint32_t data, unsigned command) const {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ProgramFolder()) / "help";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Ui().Message(LoadResourceString(strings::kHelpNotInstalled), kCaption, platform::MessageIcon::Information,
                     platform::Buttons::Ok);
        return;
    }
    fs::path page = folder / "index.html";
    if (command == kHelpContext) {
        const fs::path topic = folder / (std::to_string(data) + ".html");
        if (fs::exists(topic, ec)) page = topic;
    }
    Opener().OpenFile(page.string());
}

// An unset check answers 0, which accepts the position or name.
int DialogServices::CheckItemPosition(const TlvTypeMask& kind, int ioUnitId, int index) const {
    return m_checks.position ? m_checks.position(kind, ioUnitId, index) : 0;
}

int DialogServices::CheckItemName(const std::string& name, const TlvTypeMask& kind) const {
    return m_checks.name ? m_checks.name(name, kind) : 0;
}
