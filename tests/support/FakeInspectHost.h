#pragma once
// A host of Inspect panes without the Inspect window: its own worker, a status line, one device
// connection and a count of the closes the pane asked for.

#include <QPointer>
#include <QWidget>

#include "app/DeviceJobRunner.h"
#include "app/DialogServices.h"
#include "inspect/TlvInspectHost.h"

namespace testsupport {

class FakeInspectHost : public QWidget, public TlvInspectHost {
public:
    explicit FakeInspectHost(DialogServices& app) : m_app(app) { resize(700, 500); }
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
    std::function<bool()> DeviceJobStop() const override { return m_jobs.StopRequest(); }
    const DeviceAccessSettings& DeviceAccess() const override { return m_app.DeviceAccess(); }
    platform::UiHooks& JobUi() override { return m_app.Ui(); }

    Connection connection;
    QString status;
    int closes = 0;

private:
    DialogServices& m_app;
    DeviceJobRunner m_jobs{this};
};

}  // namespace testsupport
