#pragma once
// "Update Firmware": the resizable host of one firmware page (mode 1 the serial page, mode 2 the
// pass-through page). Closing it while an update runs asks whether to abort; after Yes the host
// closes once the update has ended.

#include "app/TlvSelkinDialog.h"

class TlvFirmwarePage;

class TlvDlgInstallMaster : public TlvSelkinDialog {
public:
    static constexpr int kModeSerial = 1;
    static constexpr int kModePassThrough = 2;
    static constexpr int kPlaceholderId = 1009;
    static constexpr int kWidth = 414;
    static constexpr int kMinHeight = 450;

    TlvDlgInstallMaster(DialogServices& app, int mode, QWidget* parent = nullptr);
    ~TlvDlgInstallMaster() override;

    TlvFirmwarePage* Page() const { return m_page; }
    bool ClosePending() const { return m_closePending; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // False while an update runs (after the question; Yes makes the close pending).
    bool MayClose();

    TlvFirmwarePage* m_page = nullptr;  // owned as a child
    bool m_closePending = false;
};
