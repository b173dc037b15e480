#pragma once
// A host of feature panes without the Inspect window (its own worker, status line and device),
// and a clock that records its sleeps instead of sleeping.

#include <QPointer>
#include <QWidget>
#include <mutex>
#include <vector>

#include "app/CTalvaneMorvApp.h"
#include "app/DeviceJobRunner.h"
#include "inspect/TlvInspectHost.h"
#include "platform/Clock.h"

namespace inspecttest {

// A host without the Inspect window: its own worker, status line and device.
class FakeHost : public QWidget, public TlvInspectHost {
public:
    explicit FakeHost(CTalvaneMorvApp& app) : m_app(app) { resize(700, 500); }
    Connection GetDeviceConnection() const override { return connection; }
    void SetStatusText(const QString& text) override { status = text; }
    Connection FindDeviceConnection(const QString&) const override { return nullptr; }
    void ShowWirelessLanStatus() override {}
    void CloseWindow() override { ++closes; }
    bool StartDeviceJob(QObject* requester, DeviceJobRunner::Job job, DeviceJobRunner::Done done) override {
        QPointer<QObject> guard(requester);
        return m_jobs.Start(std::move(job), [guard, done = std::move(done)](int r) {
            if (guard && done) done(r);
        });
    }
    bool IsDeviceJobRunning() const override { return m_jobs.IsBusy(); }
    const DeviceAccessSettings& DeviceAccess() const override { return m_app.DeviceAccess(); }
    platform::UiHooks& JobUi() override { return m_app.Ui(); }

    Connection connection;
    QString status;
    int closes = 0;

private:
    CTalvaneMorvApp& m_app;
    DeviceJobRunner m_jobs{this};
};

// Sleeps recorded, not slept.
class RecordingClock : public platform::Clock {
public:
    void Sleep(std::uint32_t ms) override {
        std::lock_guard lock(mutex);
        sleeps.push_back(ms);
    }
    std::mutex mutex;
    std::vector<std::uint32_t> sleeps;
};

}  // namespace inspecttest
