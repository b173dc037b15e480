#pragma once
// The wireless LAN page: the WLAN switch, its logging level and re-association time-out, and one
// of the device's six network profiles (addresses, network name, encryption and network key).
// Configuration mode (9251, "Configure Wireless LAN") edits the unit's TlvWiFiConfigObject; the
// pane (9252) reads and writes the device, profile 0, and offers "View Status".
//
// Network keys are never shown. The page keeps one entered key per combination of encryption
// type and key input type for its lifetime; the key cell shows the mask for a combination that
// holds a typed key and a placeholder of stars (its count says which key is expected) for one
// that does not. A key must be typed again before every OK or Apply. Changing the encryption
// type or the key input type rebuilds the list, so the key row's editor follows the choice.
// Entered keys and the working object's key fields are wiped when the page goes.
//
// Pane Apply, without a nested event loop: gathering, the checks and, when the settings changed,
// the window-modal restart question run on the GUI thread first (the page counts as busy
// meanwhile, so the auto-refresh skips). Then one job on the window's worker opens the device
// (time-out at least 10 s) and writes; without a restart it reads back; with one it stores the
// configuration to flash (command 3), restarts the device (5) and waits for it to answer again:
// 3 s, then up to 60 tries a second apart, with the progress window's Cancel or the window's
// close ending the wait. Waits use the page's clock.

#include <QMessageBox>
#include <QPointer>
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "app/TlvDlgProgress.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureWiFi : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 10151, kRefreshId = 10152, kApplyId = 10153, kUsedId = 10154, kViewStatusId = 10155 };
    static constexpr int kProfiles = 6;
    static constexpr int kReconnectAttempts = 60;

    TlvDlgConfigureWiFi(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
    ~TlvDlgConfigureWiFi() override;

    // The stars a combination shows until a key is typed for it (0 for "None").
    static int PlaceholderLength(std::int32_t kind, bool ascii);
    // The key editor's length for a combination (0 for "None").
    static int KeyLength(std::int32_t kind, bool ascii);

    // Puts the entered key of the area's combination into its key field (the placeholder when
    // none was typed); nothing for "None".
    void RestoreEnteredKey(CMM_WiFiConfig& area) const;
    // The name, key and address checks before a write or a store: false once the refusal is
    // shown (the name as a refused row; the key and the address in a message box and, in a
    // pane, the status line).
    bool ValidateValues(const CMM_WiFiConfig& area);
    // "View Status": the Inspect window shows the status pane in place of this one.
    void OnViewStatus();
    void accept() override;
    void OnApply() override;
    void ReadFromDevice() override;
    bool HasPendingEdits() const override;
    // The restart question and the progress window while they are open (tests).
    QMessageBox* RestartQuestion() const { return m_question; }
    TlvDlgProgress* Progress() const { return m_progress; }

    CMM_WiFiConfig& WifiArea() { return static_cast<CMM_WiFiConfig&>(WorkingArea()); }
    // Whether a key was typed for a combination (tests).
    bool KeyEntered(std::int32_t kind, bool ascii) const;

protected:
    void OnInitDialog() override;
    void OnValuesShown() override;
    void OnWorkReplaced() override;
    void OnReadResult(const feature::FeatureFlowResult& result) override;
    bool CheckBeforeWrite(CMM_Base& gathered, std::string& text) override;
    bool CheckBeforeStore(CMM_Base& gathered, std::string& text) override;
    std::string UnusedQuestion() const override;

private:
    struct EnteredKey {
        std::string text;
        bool entered = false;
    };
    // The gathered object as it is written or stored: the entered key, the security words of its
    // encryption type and the profile-in-use flag.
    void Complete(CMM_WiFiConfig& area) const;
    // The refusal of the area's key, or empty.
    std::string KeyRefusal(const CMM_WiFiConfig& area, bool& retype) const;
    void Refuse(const std::string& boxText, const std::string& caption, const std::string& reason);
    void WipeKeys();
    // Forgets the keys typed (a read shows what the device has: a key typed before it is as
    // unapplied as any other typed row, and must never reach this or another device later).
    void DropEnteredKeys();
    // The write job of a pane Apply, with or without the restart.
    void StartWrite(std::shared_ptr<FeatureWork> written, bool restart);
    // On the GUI thread once the restart command went out: the status and the progress window.
    void OnRestarting(const std::string& deviceName, std::shared_ptr<std::atomic<bool>> cancelled);
    void CloseProgress();

    std::array<EnteredKey, 8> m_keys;
    QPointer<QMessageBox> m_question;
    QPointer<TlvDlgProgress> m_progress;
};
