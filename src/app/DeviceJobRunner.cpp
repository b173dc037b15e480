/*
 * Runs one job at a time on a worker thread that starts with the first job and is then reused.
 * Each result is posted as a queued call to m_receiver, so Finish runs on the thread that created
 * the runner.
 */
#include "app/DeviceJobRunner.h"

#include <QMetaObject>

DeviceJobRunner::DeviceJobRunner(QWidget* owner) : m_owner(owner), m_receiver(std::make_unique<QObject>()) {}

DeviceJobRunner::~DeviceJobRunner() {
    // Stop is raised before quit so that a running job can end early; join then waits for it.
    m_stop = true;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool DeviceJobRunner::Start(Job job, Done done) {
    if (m_busy || !job) return false;
    if (!m_thread.joinable()) m_thread = std::thread([this] { WorkerLoop(); });
    m_busy = true;
    m_stop = false;
    m_done = std::move(done);
    if (m_owner) m_owner->setCursor(Qt::BusyCursor);
    {
        std::lock_guard lock(m_mutex);
        m_pendingJob = std::move(job);
    }
    m_wake.notify_all();
    return true;
}

void DeviceJobRunner::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_pendingJob; });
            // A job posted before quit still runs; only an empty slot ends the loop.
            if (!m_pendingJob) return;  // quit with nothing left to run
            job = std::move(m_pendingJob);
            m_pendingJob = nullptr;
        }
        const int result = job(JobContext(m_stop));
        job = nullptr;  // whatever the job captured is released on the worker, before the result
        QMetaObject::invokeMethod(m_receiver.get(), [this, result] { Finish(result); }, Qt::QueuedConnection);
        std::lock_guard lock(m_mutex);
        // Quit is read under the mutex after the result has been posted.
        if (m_quit) return;
    }
}

void DeviceJobRunner::Finish(int result) {
    m_busy = false;
    // Done is moved out before it is called, so done may Start the next job.
    Done done = std::move(m_done);
    m_done = nullptr;
    // A deferred close skips done and the cursor reset, and only deletes the owner.
    if (m_deleteOwnerWhenDone) {
        // The window was closed while the job ran: its result has no one to show it to.
        if (m_owner) m_owner->deleteLater();
        return;
    }
    if (m_owner) m_owner->unsetCursor();
    if (done) done(result);
}

bool DeviceJobRunner::CloseOwner() {
    if (!m_busy) return true;
    m_stop = true;
    m_deleteOwnerWhenDone = true;
    if (m_owner) m_owner->hide();
    return false;
}
