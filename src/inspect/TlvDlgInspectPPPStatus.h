#pragma once
// The PPP status pane: the state of the device's PPP link as a fixed-width text report (state,
// connection type, timers, counters, the current local address), and the commands that start
// and stop PPP and the outgoing link. A pane only (template 8501), on the feature page frame
// without rows: each read reads a PPP status area of its own; the report is emptied when a read
// fails. The command group shows after a successful read of a unit that takes PPP commands and
// stays as it was when a read fails.

#include <cstdint>

#include "inspect/pages/TlvFeaturePage.h"
#include "memmap/areas/CMM_PPP.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TlvDlgInspectPPPStatus : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kRefreshId = 9401, kReportId = 9402, kSendId = 9403, kCommandListId = 9404, kGroupId = 9405 };
    static constexpr std::uint32_t kCommandWord = CMM_PPP::kCommandAddress;

    TlvDlgInspectPPPStatus(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

    // "Send Command": the chosen entry's code to the command word, in a job; the result in a box.
    // No entry or "None": a warning beep only.
    void OnSendCommand();

    QPlainTextEdit* Report() const { return m_report; }
    QListWidget* CommandList() const { return m_commands; }
    QGroupBox* CommandGroup() const { return m_group; }
    QPushButton* SendButton() const { return m_send; }

protected:
    void OnValuesShown() override;
    void OnControlsEnabled(bool enabled) override;

private:
    QPlainTextEdit* m_report = nullptr;
    QGroupBox* m_group = nullptr;
    QListWidget* m_commands = nullptr;
    QPushButton* m_send = nullptr;
};
