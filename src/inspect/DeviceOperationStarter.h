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

// A trip started by start(job, done), the start of a window's job runner: operation runs as the
// job on the worker and its record (DeviceOperationResult or one derived from it) reaches done
// on the GUI thread as the operation returned it.
template <class Result, class Start>
bool StartDeviceTrip(Start&& start, std::type_identity_t<std::function<Result(const StopCheck& stop)>> operation,
                     std::type_identity_t<std::function<void(const Result& result)>> done) {
    static_assert(std::is_base_of_v<DeviceOperationResult, Result>);
    auto result = std::make_shared<Result>();
    return start(
        [operation = std::move(operation), result](const JobContext& context) {
            *result = operation(StopOf(context));
            return result->code;
        },
        [result, done = std::move(done)](int) {
            if (done) done(*result);
        });
}

// A trip as a job of the Inspect window. Result: the operation's record, DeviceOperationResult or
// a flow's record derived from it, which reaches done as the operation returned it.
template <class Result = DeviceOperationResult>
bool StartDeviceOperation(TlvInspectHost& host, QObject* pane,
                          std::type_identity_t<std::function<Result(const StopCheck& stop)>> operation,
                          std::type_identity_t<std::function<void(const Result& result)>> done) {
    return StartDeviceTrip<Result>(
        [&host, pane](DeviceJobRunner::Job job, DeviceJobRunner::Done finished) {
            return host.StartDeviceJob(pane, std::move(job), std::move(finished));
        },
        std::move(operation), std::move(done));
}
