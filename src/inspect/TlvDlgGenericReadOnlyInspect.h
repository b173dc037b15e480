#pragma once
// The Inspect window's read-only report pane: one device area (or a few neighbouring ones)
// shown as a fixed-width text report, by a mode fixed at construction: 1 Status Read,
// 2 Digital Bank Read, 3 Analog Bank Read, 4 Data Logging Samples, 7 Brevant Status,
// 8 Nokia Terminal Status. A refresh runs the mode's reads and report builder as one device job
// and sets the text once, keeping the first visible line. After a Status Read, the Alert button
// (red for matched check rules, yellow for built-in warnings only) lists the diagnostics.

#include <QIcon>
#include <memory>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"

class CMM_StatusRead;
class QPlainTextEdit;
class QPushButton;
class TlvInspectHost;

class TlvDlgGenericReadOnlyInspect : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kRefresh = 7751, kReport = 7753, kAlert = 7754, kRedAlertIcon = 6853, kYellowAlertIcon = 6854 };
    static constexpr const char* kAlertTitle = "Status Read Diagnostic Messages";

    TlvDlgGenericReadOnlyInspect(DialogServices& app, QWidget* parent, TlvInspectHost* host, int mode);
    ~TlvDlgGenericReadOnlyInspect() override;

    void ReadFromDevice() override;
    int ReportMode() const { return m_mode; }
    QPlainTextEdit* ReportBox() const { return m_report; }
    QPushButton* AlertButton() const { return m_alert; }
    // The resource number of the Alert button's icon (0 while hidden).
    int AlertIcon() const { return m_alertIcon; }
    // What the Alert button lists after the last Status Read; empty without diagnostics.
    std::vector<std::string> AlertLines() const;
    // Shows the list in the message list dialog (modal, no owner); nothing without diagnostics.
    void OnAlert();

    // The report font: the program's fixed-pitch font at 9 pt.
    static QFont ReportFont();

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

public:
    void reject() override;

private:
    void ShowReport(const std::string& text);

    TlvInspectHost* m_host;
    int m_mode;
    std::shared_ptr<CMM_StatusRead> m_status;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_alert = nullptr;
    int m_alertIcon = 0;
    // The two alert signs, drawn once: a sign made anew at every read would leave one more
    // scaled copy in the application's image cache each time.
    QIcon m_redSign;
    QIcon m_yellowSign;
    bool m_initialised = false;
    TlvUtilControlLayout m_layout;
};
