#pragma once
// The Apply sequences of the pages and tools that store settings to flash or restart the device,
// each a function a device job runs, returning one record the window only shows:
//
//   WriteAndStore:             one trip: open, the write, the settle wait, the store to flash, the
//                              settle wait, the restart; each step as the flow asks. A write that
//                              no restart follows may be read back on the same client.
//   WriteStoreRestartAndWait:  WriteAndStore with the restart, then the wait until the device
//                              answers again (a fresh client per attempt); the window hears when
//                              the wait begins and before each attempt (its progress).
//   ReadBackOrRestart:         the second trip of a page that wrote and stored in a first one and
//                              then asked the user: the restart, or else the read-back of what
//                              the first trip wrote. Nothing is written or stored.
//
// The order of the steps and the stop check before the store are WriteStoreRestart's
// (memmap/client/DeviceSequences.h). No Qt here.

#include <functional>
#include <optional>

#include "memmap/client/DeviceOperation.h"
#include "memmap/client/DeviceSequences.h"
#include "platform/Clock.h"

using DeviceRequests = std::function<int(TlvFrellIoMemMap& client)>;

struct StoreFlow {
    DeviceOpener open;
    DeviceRequests write;     // an area's Write; empty: the flow starts with the store
    DeviceRequests readBack;  // after an accepted write that no restart follows; empty: none
    WriteStoreRestartSetup steps;
    platform::Clock* clock = nullptr;  // the waits; the real clock when null
};

// The wait after the restart.
struct ReconnectWait {
    DeviceOpener open;  // how each attempt opens
    ReachableWait wait;
    StopCheck cancelled;                         // the window's cancel, beside the job's stop
    std::function<void()> restarting;            // the restart was sent; the wait begins
    std::function<void(int attempt)> progress;   // before each attempt (0 first)
};

struct StoreFlowResult : DeviceOperationResult {
    int write = kMemMapSuccess;     // the open's code when it failed, else the write's
    int store = kMemMapSuccess;     // 1 when no store was asked or reached
    int restart = kMemMapSuccess;   // 1 when no restart was asked or reached
    int readBack = kMemMapSuccess;  // 1 when no read-back ran
    bool wrote = false;             // the write was accepted (true without a write step)
    bool stopped = false;           // a stop request ended the steps before the store
    std::optional<Reachability> back;  // how the wait ended; empty when none ran
};

// code: the open's, else the first failing step's (-2 after a stop request), else the read-back's.
StoreFlowResult WriteAndStore(const StoreFlow& flow, const StopCheck& stop);
// restart: send the restart (no read-back); else run readBack.
StoreFlowResult ReadBackOrRestart(const DeviceOpener& open, bool restart, const DeviceRequests& readBack,
                                  platform::Clock* clock, const StopCheck& stop);
// The wait runs only after a store and restart that both succeeded.
StoreFlowResult WriteStoreRestartAndWait(const StoreFlow& flow, const ReconnectWait& wait, const StopCheck& stop);
