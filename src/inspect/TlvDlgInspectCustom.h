#pragma once
// The Inspect window pane of a custom inspect window: a three-column list (Address,
// Description, Value) of the window's titles, blank rows and data lines, with Refresh and
// Apply. Unlike the other panes it may talk to several devices in one operation: each data line
// names its device ("AUTO": the Inspect window's current device; a device box name; a dotted
// IPv4 address, reached through a connection the custom window keeps for itself). Refresh and
// Apply run as device jobs on the Inspect window's worker; values and results stay with the
// custom window, so they survive closing and reopening the pane.
//
// File problems (refused or ignored lines) are listed as title rows above the window's rows.
// Writable lines get the in-place editor of their display (hexadecimal, IP address, or text).

#include <QString>
#include <cstddef>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"
#include "platform/Clock.h"

class QPushButton;
class TlvCustomInspectWindow;
class TlvHorizontalListControl;
class TlvInspectHost;

class TlvDlgInspectCustom : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kList = 9551, kRefreshButton = 9552, kApplyButton = 9553 };
    static constexpr const char* kReadCompletion = "Custom window last read at %c";
    static constexpr const char* kWriteCompletion = "Custom window last written and read at %c";

    // host: the Inspect window; window: the custom window shown (owned by the Inspect window).
    TlvDlgInspectCustom(DialogServices& app, QWidget* parent, TlvInspectHost* host, TlvCustomInspectWindow* window);

    // Refresh: reads every line with an address from its device.
    void ReadFromDevice() override;
    // Apply: writes the writable lines, waits 250 ms on the clock and reads them back.
    void Apply();
    // The clock of the wait before the read-back (tests pass one that does not sleep).
    void SetClock(platform::Clock& clock) { m_clock = &clock; }

    TlvHorizontalListControl* List() const { return m_list; }
    QPushButton* ApplyButton() const { return m_apply; }
    // The list row of line i of the custom window; -1 for a group marker or out of range.
    int RowOfLine(std::size_t line) const;

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // Esc closes the whole Inspect window.
    void reject() override;

private:
    void BuildRows();
    void Fill();
    QString TitleText(const std::string& label) const;

    TlvInspectHost* m_host;
    TlvCustomInspectWindow* m_window;
    platform::Clock* m_clock;
    TlvHorizontalListControl* m_list = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_apply = nullptr;
    TlvUtilControlLayout m_layout;
    std::vector<int> m_rowLine;  // per row: index of its line, -1 for a problem row
    bool m_initialised = false;
};

// The pane's factory in the application's dialog registry (template 8651; arguments: scratch
// unit, TlvInspectHost*, TlvCustomInspectWindow*).
void RegisterCustomInspectPane(DialogServices& app);

// A custom window's menu text as shown: the file's own text as 8-bit text, a path as the
// system's file name encoding.
QString CustomWindowMenuText(const TlvCustomInspectWindow& window);
