#pragma once
// The one way a pane or page reaches the device: a device operation (inspect/engine) started as
// a job on its window's worker. The inputs are captured on the GUI thread before the start;
// done runs there with the operation's result, and not at all when the pane is gone by then.
// False (nothing started) while another job of the window runs.

#include <QObject>
#include <functional>
#include <memory>
#include <type_traits>

#include "inspect/TlvInspectHost.h"
#include "memmap/client/DeviceOperation.h"

// The host's current device (no once-only refusal warning: a pane that wants one sets it).
DeviceTarget CaptureDeviceTarget(TlvInspectHost& host);

// A stop request of the window's job as the sequences take it.
StopCheck StopOf(const JobContext& context);

// Result: the operation's record, DeviceOperationResult or a flow's record derived from it, which
// reaches done as the operation returned it.
template <class Result = DeviceOperationResult>
bool StartDeviceOperation(TlvInspectHost& host, QObject* pane,
                          std::type_identity_t<std::function<Result(const StopCheck& stop)>> operation,
                          std::type_identity_t<std::function<void(const Result& result)>> done) {
    static_assert(std::is_base_of_v<DeviceOperationResult, Result>);
    auto result = std::make_shared<Result>();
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
