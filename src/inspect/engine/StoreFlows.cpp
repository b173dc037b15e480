/*
 * Builds the Apply trips on top of WriteStoreRestart. WriteAndStore is the one trip the other two
 * call. ReadBackOrRestart sets it up without a write or store, and WriteStoreRestartAndWait forces
 * its restart and then waits for the device.
 */
#include "inspect/engine/StoreFlows.h"

StoreFlowResult WriteAndStore(const StoreFlow& flow, const StopCheck& stop) {
    StoreFlowResult result;
    platform::Clock& clock = flow.clock ? *flow.clock : platform::RealClock();
    OpenRunClose<TlvFrellIoMemMap>(
        flow.open,
        [&](TlvFrellIoMemMap& client) {
            const WriteStoreRestartResult steps = WriteStoreRestart(client, flow.write, clock, stop, {}, flow.steps);
            result.write = steps.write;
            result.store = steps.store;
            result.restart = steps.restart;
            result.wrote = steps.wrote;
            result.stopped = steps.stopped;
            const int code = steps.Code();
            // The read-back runs only when every step succeeded, a read-back is given, no restart
            // was asked and no stop came; its code becomes the trip's.
            if (code != kMemMapSuccess || !flow.readBack || flow.steps.restart || steps.stopped) return code;
            return result.readBack = flow.readBack(client);
        },
        result);
    // A failed open is reported in write, so the caller finds the first step's code in one place.
    if (!result.opened) result.write = result.code;
    return result;
}

StoreFlowResult ReadBackOrRestart(const DeviceOpener& open, bool restart, const DeviceRequests& readBack,
                                  platform::Clock* clock, const StopCheck& stop) {
    // The steps of WriteAndStore without a write and a store.
    StoreFlow flow;
    flow.open = open;
    flow.steps.store = false;
    flow.steps.restart = restart;
    if (!restart) flow.readBack = readBack;
    flow.clock = clock;
    return WriteAndStore(flow, stop);
}

StoreFlowResult WriteStoreRestartAndWait(const StoreFlow& flow, const ReconnectWait& wait, const StopCheck& stop) {
    StoreFlow restarting = flow;
    restarting.steps.restart = true;
    StoreFlowResult result = WriteAndStore(restarting, stop);
    if (result.code != kMemMapSuccess) return result;
    if (wait.restarting) wait.restarting();
    // The wait ends on either the job's stop or the window's cancel, whichever of the two is given
    // and reports true.
    const StopCheck stopWaiting = [&] { return (stop && stop()) || (wait.cancelled && wait.cancelled()); };
    result.back = WaitUntilReachable(wait.open, wait.wait, flow.clock ? *flow.clock : platform::RealClock(),
                                     stopWaiting, wait.progress);
    return result;
}
