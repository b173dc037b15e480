#pragma once
// The expanded digital events page: numbered events that each watch two triggers (64-bit on/off
// masks against a chosen data source), wait a delay and apply two reactions (masks applied to a
// chosen data target), once or continuously. Units with more than 128 events have the expanded
// layout (data selections, enable and repetition rows, module and index rows that follow the
// selections); units with 64 or 128 events the fixed layout.
//
// Configuration mode (6501, "Configure Digital Events - Expanded") edits the unit's TlvTimerEvent
// objects; the unit's type decides the count. The pane (6502) learns the count from the device on
// every read (probes of events 511 and 64), reads and writes one event at a time, and shows the
// event's current status (state, time remaining, the values its triggers watch) in a second
// list with its own "Re&fresh"; F5 runs the whole read. Apply never sends the time remaining and
// sends the state only when the enable row was edited, so a running delay is not restarted.

#include <cstdint>
#include <memory>
#include <vector>

#include "inspect/pages/TlvIndexedEventPage.h"
#include "memmap/areas/CMM_Timer.h"

class CMM_Timer;
class QPushButton;

class TlvDlgConfigureTimers : public TlvIndexedEventPage {
public:
    static const DialogDefinition kSpec;
    static constexpr int kMaxCount = 512;
    static constexpr std::uint32_t kProbe512 = CMM_Timer::kTableAddress + 511 * CMM_Timer::kRecordBytes;
    static constexpr std::uint32_t kProbe128 = CMM_Timer::kTableAddress + 64 * CMM_Timer::kRecordBytes;
    enum : int {
        kNumberId = 6503,
        kListId = 6504,
        kUsedId = 6505,
        kRefreshId = 6506,
        kApplyId = 6507,
        kStatusListId = 6510,
        kStatusRefreshId = 6511,
    };

    TlvDlgConfigureTimers(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

    // The events of a unit of this 64-bit type.
    static int CountForUnitType(std::uint64_t typeKey);
    // The events of a device from the two probes' results.
    static int CountFromProbes(bool event511Answered, bool event64Answered);

    // The status read of the pane ("Re&fresh"); ReadFromDevice (F5, "&Refresh") reads the area
    // and, when that succeeded, the status.
    void ReadStatus();

    // --- state, for tests
    CMM_Timer& Event();
    int EventCount() const { return m_count; }
    TlvHorizontalListControl* StatusList() const { return m_statusList; }

protected:
    void OnInitDialog() override;
    NumberList Numbers() override;
    void OnWorkReplaced() override;
    void OnReadFinished(bool succeeded) override;
    void OnNotifiedEdit() override;
    bool CheckBeforeWrite(CMM_Base& gathered, std::string& text) override;
    void OnStored() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TlvDlgConfigureTimers(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId,
                          int count);
    void BuildStatusRows();
    void ShowStatus();
    void SyncStatusColumns();

    int m_count;
    bool m_areaReadOk = false;
    std::int32_t m_stateAsRead = 0;  // the event state of the last read or write-back
    std::shared_ptr<FeatureWork> m_status;  // the object of the last status read
    feature::FeatureRowTable m_statusTable;
    std::vector<feature::ShownRow> m_statusRows;
    TlvHorizontalListControl* m_statusList = nullptr;
    QPushButton* m_statusRefresh = nullptr;
    bool m_setUp = false;
};
