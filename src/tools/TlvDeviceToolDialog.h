#pragma once
// The base of the device-tool dialogs (maintenance of many units, IP assignment, discovery...):
// a TlvSelkinDialog that owns one device-job worker and a busy state, and the channel through
// which worker code asks the user. See README.md beside it.

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/DeviceJobRunner.h"
#include "app/TlvSelkinDialog.h"
#include "inspect/DeviceOperationStarter.h"
#include "tools/TlvWorkerQuestions.h"

class TlvDeviceToolDialog : public TlvSelkinDialog {
public:
    TlvDeviceToolDialog(DialogServices& app, const DialogDefinition& spec, QWidget* parent = nullptr);
    ~TlvDeviceToolDialog() override;

    // Runs the job on the dialog's worker: the dialog shows busy (wait cursor, action controls
    // disabled) until done has run on the GUI thread with the job's result. False, running
    // nothing, while another job runs or once the dialog is closing.
    bool RunDeviceJob(DeviceJobRunner::Job job, DeviceJobRunner::Done done = {});
    // The same for a trip of an engine: done gets the record the trip returned.
    template <class Result>
    bool RunDeviceTrip(std::type_identity_t<std::function<Result(const StopCheck& stop)>> trip,
                       std::type_identity_t<std::function<void(const Result& result)>> done) {
        return StartDeviceTrip<Result>(
            [this](DeviceJobRunner::Job job, DeviceJobRunner::Done finished) {
                return RunDeviceJob(std::move(job), std::move(finished));
            },
            std::move(trip), std::move(done));
    }
    bool IsBusy() const;
    // A device job runs (timer work of the dialog waits for its end).
    bool IsJobRunning() const { return m_runner->IsBusy(); }

    // Controls disabled while a job runs (and while the dialog says it is busy for its own
    // reasons, SetHeldBusy); their own enabling rule is asked again afterwards (UpdateActions).
    void AddActionControl(QWidget* control);
    // Busy without a job (engines of the dialog's own running, a close under way).
    void SetHeldBusy(bool held);
    bool IsHeldBusy() const { return m_held; }

    // Hooks for core code running on a worker: shown on the GUI thread one at a time.
    platform::UiHooks& WorkerUi() { return m_questions.Hooks(); }
    TlvWorkerQuestions& WorkerQuestions() { return m_questions; }

    // Finishing while a job runs asks it to stop and finishes once it has ended; questions still
    // waiting are answered with their cancelling button.
    void done(int result) override;

protected:
    // Called after the busy state changed, and whenever action controls should be re-enabled by
    // their own rules (the dialog enables what its state allows).
    virtual void UpdateActions() {}
    // Enter presses nothing while busy.
    void keyPressEvent(QKeyEvent* event) override;
    void ApplyBusy();

private:
    TlvWorkerQuestions m_questions;
    std::vector<QPointer<QWidget>> m_actions;
    bool m_held = false;
    bool m_closing = false;
    int m_closeResult = 0;
    std::unique_ptr<DeviceJobRunner> m_runner;  // last: its worker is joined before the rest goes
};
