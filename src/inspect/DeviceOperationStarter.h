#pragma once
// The one way a pane or page reaches the device: a device operation (inspect/engine) started as
// a job on its window's worker. The inputs are captured on the GUI thread before the start;
// done runs there with the operation's result, and not at all when the pane is gone by then.
// False (nothing started) while another job of the window runs.

#include <QObject>
#include <functional>

#include "inspect/TlvInspectHost.h"
#include "inspect/engine/DeviceOperation.h"

// The host's current device (no once-only refusal warning: a pane that wants one sets it).
DeviceTarget CaptureDeviceTarget(TlvInspectHost& host);

bool StartDeviceOperation(TlvInspectHost& host, QObject* pane, DeviceOperation operation,
                          std::function<void(const DeviceOperationResult& result)> done);

// A stop request of the window's job as the sequences take it.
StopCheck StopOf(const JobContext& context);
