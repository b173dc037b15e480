#pragma once
// The DNS resolver pane (9502, Inspect only): the resolver's retries and time-out and the DNS
// servers the device uses, one row per server entry it answered. The settings take effect only
// after a restart, so Apply runs in two device jobs around a question:
//   1. open, write, store the configuration to flash (command 3), wait 250 ms;
//   2. the restart prompt, window-modal (no nested event loop); the page counts as busy meanwhile,
//      so the auto-refresh skips and Refresh and Apply wait;
//   3. "Restart" sends command 5; "Cancel" reads the area back.
// The results of both commands are checked: a failed store shows no prompt and keeps the edits
// for another try. An Apply that changed nothing sends nothing, and a server entry left as read
// puts back its slot's own value (the list shows the servers in use, not the interfaces' settings).

#include <QPointer>

#include "inspect/pages/TlvFeaturePage.h"

#include "app/TlvDlgRestartPrompt.h"

class TlvDlgConfigureDNSResolver : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 10401, kRefreshId = 10402, kApplyId = 10403 };
    static constexpr std::uint32_t kStoreWaitMs = 250;

    TlvDlgConfigureDNSResolver(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

    void ReadFromDevice() override;
    void OnApply() override;
    bool HasPendingEdits() const override;
    // The restart prompt while it is open.
    TlvDlgRestartPrompt* Prompt() const { return m_prompt; }

private:
    void OnPromptAnswered(std::shared_ptr<FeatureWork> written, bool restart);

    QPointer<TlvDlgRestartPrompt> m_prompt;
};
