#pragma once
// The Inspect window's pane for one digital point: module and point pickers, the point's
// state, latches and counter beside their addresses, and the point's commands. The device work
// is TlvDigitalPointOperations', run as jobs of the host. Commands act on the point of the
// last successful refresh and stay disabled until one succeeded.

#include <functional>

#include "app/TlvSelkinDialog.h"
#include "inspect/TlvDigitalPointOperations.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "inspect/TlvInspectHost.h"
#include "platform/Clock.h"

class TlvHorizontalListControl;
class TlvModuleListControl;
class TlvPointListControl;

class TlvDlgInspectDigitalPoint : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListName = "Digital Point Settings List";

    TlvDlgInspectDigitalPoint(CTalvaneMorvApp& app, TlvInspectHost* host, QWidget* parent = nullptr);

    void ReadFromDevice() override;
    void SetClock(platform::Clock* clock) { m_clock = clock; }
    const DigitalPointSnapshot& Snapshot() const { return m_snapshot; }

protected:
    void OnInitDialog() override;

private:
    void Build();
    void Show(int result, const char* completion, bool writing);
    void Classify();
    void Run(TlvDigitalPointOperations::Command command);

    // A refresh asked for while a job ran (a picker's report): it runs when the job ends.
    void RunPendingRefresh();
    // A device operation as a job of the host; a pending refresh follows its result.
    bool StartJob(std::function<int(TlvFrellIoMemMap4096&)> operation, std::function<void(int)> done);

    TlvInspectHost* m_host;
    bool m_refreshPending = false;
    platform::Clock* m_clock = &platform::RealClock();
    DigitalPointSnapshot m_snapshot;
    TlvModuleListControl* m_modules = nullptr;
    TlvPointListControl* m_points = nullptr;
    TlvHorizontalListControl* m_list = nullptr;
};
