/*
 * Fills a DeviceTarget from the host's current device and turns a job context's stop request into
 * a StopCheck.
 */
#include "inspect/DeviceOperationStarter.h"

DeviceTarget CaptureDeviceTarget(TlvInspectHost& host) {
    DeviceTarget target;
    target.settings = host.DeviceAccess();
    target.ui = &host.JobUi();
    target.connection = host.GetDeviceConnection();
    target.stop = host.DeviceJobStop();
    return target;
}

StopCheck StopOf(const JobContext& context) {
    // The check holds a reference to the context, so it must not outlive the job.
    return [&context] { return context.StopRequested(); };
}
