/*
 * Runs a write, a store to flash and a restart on an open client as one sequence, and afterwards
 * waits for a device to answer again by opening it repeatedly. WriteStoreRestart records each
 * step's code and flag, stopping at the first failing step, and Code reduces that record to one
 * result code. Both functions report progress through optional callbacks, consult an optional stop
 * callback between steps, and sleep through the given platform::Clock.
 */
#include "memmap/client/DeviceSequences.h"

#include "memmap/client/DeviceOperation.h"

int WriteStoreRestartResult::Code() const {
    // The first thing that went wrong decides: a refused write, then a stop before storing, then a
    // failed store; otherwise the restart's code.
    if (!wrote) return write;
    // A stop carries no device code of its own, so it is given the communication error code.
    if (stopped) return kMemMapCommunicationError;
    if (store != kMemMapSuccess) return store;
    return restart;
}

WriteStoreRestartResult WriteStoreRestart(TlvFrellIoMemMap& client, const std::function<int(TlvFrellIoMemMap&)>& write,
                                          platform::Clock& clock, const StopCheck& stop,
                                          const std::function<void(SequenceStep, int)>& progress,
                                          const WriteStoreRestartSetup& setup) {
    WriteStoreRestartResult result;
    const auto report = [&](SequenceStep step, int code) {
        if (progress) progress(step, code);
    };
    if (write) {
        result.write = write(client);
        report(SequenceStep::Write, result.write);
        // Without a writeAccepted callback only kMemMapSuccess counts as a good write.
        result.wrote = setup.writeAccepted ? setup.writeAccepted(result.write) : result.write == kMemMapSuccess;
        if (!result.wrote) return result;
        if (setup.settleAfterWriteMs) clock.Sleep(setup.settleAfterWriteMs);
    } else {
        // With no write, the sequence goes straight on to storing and restarting.
        result.wrote = true;
    }
    // With nothing left to do, stop is not consulted; otherwise it is checked just once, between
    // write and store.
    if (!setup.store && !setup.restart) return result;
    if (stop && stop()) {
        result.stopped = true;
        return result;
    }
    if (setup.store) {
        result.store = client.SendCommand(DeviceCommand::StoreToFlash);
        report(SequenceStep::Store, result.store);
        // A failed store skips the restart, so this sequence never restarts a device whose store
        // was refused.
        if (result.store != kMemMapSuccess) return result;
        result.stored = true;
        if (setup.settleAfterStoreMs) clock.Sleep(setup.settleAfterStoreMs);
    }
    if (setup.restart) {
        result.restart = client.SendCommand(DeviceCommand::Restart);
        report(SequenceStep::Restart, result.restart);
        result.restarted = result.restart == kMemMapSuccess;
    }
    return result;
}

Reachability WaitUntilReachable(const std::function<int(TlvFrellIoMemMap&)>& open, const ReachableWait& wait,
                                platform::Clock& clock, const StopCheck& stop,
                                const std::function<void(int)>& progress) {
    const auto stopped = [&] { return stop && stop(); };
    // firstWaitMs is slept once before the loop; attemptWaitMs before every attempt, the first
    // included.
    if (wait.firstWaitMs) clock.Sleep(wait.firstWaitMs);
    for (int attempt = 0; attempt < wait.attempts && !stopped(); ++attempt) {
        if (progress) progress(attempt);
        if (wait.attemptWaitMs) clock.Sleep(wait.attemptWaitMs);
        // Checked again after the sleep so that a stop during a long wait costs no further open.
        if (stopped()) break;
        DeviceOperationResult probe;
        // The request does nothing: reaching the device is the only test.
        OpenRunClose<TlvFrellIoMemMap>(open, [](TlvFrellIoMemMap&) { return kMemMapSuccess; }, probe);
        if (probe.opened) return Reachability::Back;
    }
    // When the attempts run out and stop is also set by then, Stopped wins over GaveUp.
    return stopped() ? Reachability::Stopped : Reachability::GaveUp;
}
