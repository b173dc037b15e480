#pragma once
// Runs a window's device operations on one worker thread that the window owns, so the GUI
// thread never waits for a device. An operation is a synchronous core function (a "job"); its
// result comes back to the GUI thread, where the window's done-function runs. While a job runs
// the window shows busy and a second job is refused; timers of the window skip their ticks
// (IsBusy). Jobs check the stop flag between requests.
//
// Closing: a window whose job is still running is hidden at once and deleted when the job has
// ended; a job whose clients take the stop request (StopRequest) sends nothing more and stops
// waiting for an answer at once, so that neither a closed window nor the program's end waits
// for a device. Destroying the runner stops and waits for the job, so nothing a job uses is
// destroyed under it (the application destroys its windows before the data they use).

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class JobContext {
public:
    explicit JobContext(const std::atomic<bool>& stop) : m_stop(stop) {}
    // True once the window asked the job to end; checked between requests.
    bool StopRequested() const { return m_stop.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>& m_stop;
};

class DeviceJobRunner {
public:
    using Job = std::function<int(const JobContext&)>;  // runs on the worker
    using Done = std::function<void(int result)>;       // runs on the GUI thread

    // owner: the window the jobs belong to (shown busy, hidden and deleted by CloseOwner).
    explicit DeviceJobRunner(QWidget* owner);
    ~DeviceJobRunner();
    DeviceJobRunner(const DeviceJobRunner&) = delete;
    DeviceJobRunner& operator=(const DeviceJobRunner&) = delete;

    // Starts the job; false when one is still running.
    bool Start(Job job, Done done = {});
    bool IsBusy() const { return m_busy; }
    void RequestStop() { m_stop = true; }
    // The stop flag as the jobs' clients ask it between and during their requests
    // (TlvFrellIoMemMap::SetStopRequest); valid as long as the runner, whose worker ends first.
    std::function<bool()> StopRequest() const {
        return [this] { return m_stop.load(std::memory_order_relaxed); };
    }

    // For the owner's close: true when nothing runs and the close may go on; false when the
    // owner was hidden and will be deleted (deleteLater) once the running job has ended.
    bool CloseOwner();

private:
    void WorkerLoop();
    void Finish(int result);

    QPointer<QWidget> m_owner;
    std::unique_ptr<QObject> m_receiver;  // GUI-thread receiver of the results
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job m_pendingJob;
    bool m_quit = false;
    std::atomic<bool> m_stop{false};
    Done m_done;
    bool m_busy = false;
    bool m_deleteOwnerWhenDone = false;
};
