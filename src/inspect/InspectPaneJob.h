#pragma once
// One device operation of an Inspect pane as a job on its window's worker: a client of its own
// opened on the window's current connection (no time-out override, no power-up clear), the
// pane's requests, the client closed by its destructor. The inputs are captured on the GUI
// thread; done runs there with the result and whether the open succeeded (a failed open
// returns its own code and the requests do not run), and not at all when the pane is gone.

#include <QObject>
#include <functional>
#include <memory>

#include "inspect/TlvInspectHost.h"
#include "memmap/client/DeviceConnectionOpen.h"

template <typename Client>
bool StartInspectPaneJob(TlvInspectHost& host, QObject* pane, bool skipRestartCheck,
                         std::function<int(Client& client, const JobContext& context)> requests,
                         std::function<void(int result, bool opened)> done) {
    auto opened = std::make_shared<bool>(false);
    const DeviceAccessSettings access = host.DeviceAccess();
    platform::UiHooks* ui = &host.JobUi();
    TlvInspectHost::Connection connection = host.GetDeviceConnection();
    return host.StartDeviceJob(
        pane,
        [=, requests = std::move(requests)](const JobContext& context) {
            Client client;
            const int result =
                OpenDeviceConnection(access, *ui, client, connection.get(), nullptr, false, skipRestartCheck);
            if (result != 1) return result;
            *opened = true;
            return requests(client, context);
        },
        [opened, done = std::move(done)](int result) { done(result, *opened); });
}
