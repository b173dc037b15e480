#include "inspect/DeviceOperationStarter.h"

#include <memory>

DeviceTarget CaptureDeviceTarget(TlvInspectHost& host) {
    DeviceTarget target;
    target.settings = host.DeviceAccess();
    target.ui = &host.JobUi();
    target.connection = host.GetDeviceConnection();
    return target;
}

StopCheck StopOf(const JobContext& context) {
    return [&context] { return context.StopRequested(); };
}

bool StartDeviceOperation(TlvInspectHost& host, QObject* pane, DeviceOperation operation,
                          std::function<void(const DeviceOperationResult&)> done) {
    auto result = std::make_shared<DeviceOperationResult>();
    return host.StartDeviceJob(
        pane,
        [operation = std::move(operation), result](const JobContext& context) {
            *result = operation(StopOf(context));
            return result->code;
        },
        [result, done = std::move(done)](int) {
            if (done) done(*result);
        });
}
