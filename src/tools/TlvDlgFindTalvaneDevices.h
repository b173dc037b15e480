#pragma once
// "Find Talvane QXR Devices": a modeless window that searches the network for devices answering
// the memory-map protocol (TlvDeviceLocator) and lists each with its MAC address, IP address,
// firmware and unit type. Opened with Shift held, it also asks every device found at which module
// positions a chosen module type sits. The search and the module search run as one job on the
// window's worker: the rows arrive when the search ends, the module texts row by row; closing
// the window cancels the search. Double-click opens an Inspect window on the row's device, a right
// double-click the maintenance dialog on the selected devices; Copy puts the selected rows on the
// clipboard. The window deletes itself once closed (when made with deleteOnClose).

#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "tools/TlvDeviceToolDialog.h"
#include "tools/engine/FoundDeviceRow.h"
#include "tools/engine/TlvDeviceLocator.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TlvDataExchange;
class TlvListViewControl;

class TlvDlgFindTalvaneDevices : public TlvDeviceToolDialog {
public:
    enum : int {
        kPortId = 9301,
        kTimeoutId = 9302,
        kListId = 9303,
        kCountId = 9304,
        kCountLabelId = 9305,
        kCopyId = 9306,
        kModuleComboId = 9307,
        kFindId = 1,
    };
    static const DialogDefinition kSpec;
    static constexpr int kDefaultPort = 2001;
    static constexpr int kDefaultTimeoutMs = 5000;
    static constexpr int kFeedMs = 50;  // how often the window shows what the search found
    static constexpr const char* kCopiedText = "Selected items copied to the clipboard.";

    // How the window looks for devices; the program's searches the network interfaces.
    using LocatorFactory = std::function<std::unique_ptr<TlvDeviceLocator>()>;

    TlvDlgFindTalvaneDevices(DialogServices& app, bool moduleSearch, QWidget* parent = nullptr,
                             LocatorFactory locators = {});
    ~TlvDlgFindTalvaneDevices() override;

    void SetDeleteOnClose(bool on) { m_deleteOnClose = on; }

    // What the controls run.
    void OnFind();
    void OnCopy();
    void OnSort(int column);
    void OnOpenInspect(int row);
    void OnMaintainSelected();

    bool IsModuleSearch() const { return m_moduleSearch; }
    TlvListViewControl* List() const { return m_list; }
    // The rows in list order (the records behind the list).
    const std::vector<FoundDeviceRow>& Rows() const { return m_rows; }
    // Adds a row as a search does (tests, screens).
    void AddRow(const FoundDeviceRow& row);
    QPointer<QWidget> LastInspectWindow() const { return m_lastInspect; }

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void UpdateActions() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class SearchFeed;
    void DrainFeed();
    void ClearRows();
    void ShowCount();
    void FillRow(int row);
    void FillModuleCombo();

    bool m_moduleSearch;
    LocatorFactory m_locators;
    bool m_deleteOnClose = false;
    bool m_initialised = false;
    int m_sortDirection = 1;
    int m_port = kDefaultPort;
    int m_timeoutMs = kDefaultTimeoutMs;
    std::vector<FoundDeviceRow> m_rows;
    std::vector<std::string> m_modules;  // column 4 of each row, kept with it when sorting
    std::vector<ModuleSearchChoice> m_choices;
    QPointer<QWidget> m_lastInspect;
    std::unique_ptr<TlvDataExchange> m_exchange;
    std::shared_ptr<SearchFeed> m_feed;
    QTimer m_feedTimer;

    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_timeoutEdit = nullptr;
    QLineEdit* m_count = nullptr;
    TlvListViewControl* m_list = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_help = nullptr;
    QComboBox* m_combo = nullptr;
};
