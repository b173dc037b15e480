#pragma once
// What the Inspect window's point panes (digital point, analog point, point configuration)
// share: the module and point pickers with their step headings and description boxes, the
// pickers' reports moving the host's selection, and device operations run as jobs of the host
// with a point client, a refresh asked for during a job following when it ends.

#include <functional>
#include <string>

#include "app/TlvSelkinDialog.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/TlvInspectHost.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "platform/Clock.h"

class QGridLayout;
class TlvModuleListControl;
class TlvPointListControl;

// A point pane's refresh or command as its trip returns it: the point as the trip left it and,
// for a command, how it ended (the operations' Outcome: Done, NotReadBack or Failed).
template <class Snapshot, class Outcome>
struct PointPaneTrip : DeviceOperationResult {
    PointPaneTrip() = default;
    explicit PointPaneTrip(Snapshot start) : snapshot(std::move(start)) {}
    Snapshot snapshot;
    Outcome outcome = Outcome::Failed;
};

class TlvPointPane : public TlvSelkinDialog {
public:
    // For tests: the clock of the waits before read-backs, and the Shift key's state.
    void SetClock(platform::Clock* clock) { m_clock = clock; }
    void SetShiftQuery(std::function<bool()> query) { m_shiftHeld = std::move(query); }

protected:
    // The control ids of the picker block.
    struct PickerIds {
        int moduleHeading, modules, moduleBox;
        int pointHeading, points, pointBox;
    };

    TlvPointPane(DialogServices& app, const DialogDefinition& spec, TlvInspectHost* host, QWidget* parent);

    // "Step 1" heading (with extra beside it, if any), module picker and its one-line box; "Step 2"
    // heading, point picker and its three-line box; as a grid for the pane's layout.
    QGridLayout* BuildPickers(QWidget* parent, const PickerIds& ids, QWidget* extra = nullptr);
    // The pickers' columns at the host's selection.
    void InitPickers();
    // A unit with one point per module: no point picker, the module box three lines high.
    void ApplyOneCellLayout(bool oneCell);
    // A description box's text; the device's CR LF line ends shown as lines.
    void SetBoxText(int id, const std::string& text);

    // The pickers' reports: the host's selection follows and the pane reads.
    virtual void ModuleChosen(int module);
    virtual void PointChosen(int point);

    // True when a job runs: the refresh is remembered and runs when that job ends.
    bool DeferWhileBusy();
    // A device operation as a job of the host on a point client; a pending refresh follows its
    // result. False when the host runs another job.
    bool StartJob(std::function<int(TlvFrellIoMemMap4096&)> operation, std::function<void(int)> done);
    // The same for a trip whose requests fill its own record (Result, derived from
    // DeviceOperationResult, as start before the trip); done gets the record.
    template <class Result>
    bool StartTrip(Result start, std::function<int(TlvFrellIoMemMap4096& client, Result& result)> requests,
                   std::function<void(const Result& result)> done) {
        return StartDeviceOperation<Result>(
            *m_host, this,
            MakeDeviceTrip<Result, TlvFrellIoMemMap4096>(
                OpenerFor(CaptureDeviceTarget(*m_host)),
                [requests = std::move(requests)](TlvFrellIoMemMap4096& client, const StopCheck&, Result& result) {
                    return requests(client, result);
                },
                std::move(start)),
            [this, done = std::move(done)](const Result& result) {
                done(result);
                RunPendingRefresh();
            });
    }
    // The Shift key held (the pane reads more fields then).
    bool ShiftHeld() const;

    TlvInspectHost* m_host;
    platform::Clock* m_clock = &platform::RealClock();
    TlvModuleListControl* m_modules = nullptr;
    TlvPointListControl* m_points = nullptr;

private:
    void RunPendingRefresh();

    PickerIds m_ids{};
    bool m_refreshPending = false;
    std::function<bool()> m_shiftHeld;
};
