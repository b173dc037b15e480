#pragma once
// Request sequences that several callers run on a device: a write that is stored to flash and
// followed by a restart, and the wait for a restarting device to answer again. Every caller
// (configuration pages, the sender, device tools) uses these, so the order of the requests and
// the waits between them are written and tested once.
//
// Waits run on the clock given, so tests pass them in milliseconds. A stop request is looked
// at before the store (nothing reaches flash after it) and between reconnect attempts.

#include <cstdint>
#include <functional>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"

// True once the caller wants the sequence to end (a window closing, a cancel button).
using StopCheck = std::function<bool()>;

enum class SequenceStep { Write, Store, Restart };

struct WriteStoreRestartSetup {
    bool store = true;
    bool restart = true;
    std::uint32_t settleAfterWriteMs = 0;  // after an accepted write
    std::uint32_t settleAfterStoreMs = 0;  // after a successful store
    // The write results that let the sequence go on; empty: kMemMapSuccess only.
    std::function<bool(int code)> writeAccepted;
};

struct WriteStoreRestartResult {
    int write = kMemMapSuccess;    // the write's code (1 without a write step)
    int store = kMemMapSuccess;    // 1 when no store was asked or reached
    int restart = kMemMapSuccess;  // 1 when no restart was asked or reached
    bool wrote = false;            // the write was accepted
    bool stored = false;           // the store was sent and succeeded
    bool restarted = false;        // the restart was sent and succeeded
    bool stopped = false;          // a stop request ended the sequence before the store
    // The first failing code of the steps that ran (-2, a communication error, when a stop
    // request ended the sequence); 1 when all succeeded.
    int Code() const;
};

// write: the requests that write (an area's Write); empty: the sequence starts with the store.
// progress: after each step that ran, with its code. A failing write or store ends the sequence.
WriteStoreRestartResult WriteStoreRestart(TlvFrellIoMemMap& client, const std::function<int(TlvFrellIoMemMap&)>& write,
                                          platform::Clock& clock, const StopCheck& stop,
                                          const std::function<void(SequenceStep step, int code)>& progress,
                                          const WriteStoreRestartSetup& setup = {});

enum class Reachability { Back, GaveUp, Stopped };

struct ReachableWait {
    int attempts = 60;
    std::uint32_t firstWaitMs = 0;    // before the first attempt (the restart itself)
    std::uint32_t attemptWaitMs = 0;  // before each attempt
};

// Tries open (a fresh client each time, closed again at once) up to wait.attempts times until
// it returns 1. progress runs before each attempt with its number (0 first). Stopped when the
// stop request ended the waiting, GaveUp when every attempt failed.
Reachability WaitUntilReachable(const std::function<int(TlvFrellIoMemMap&)>& open, const ReachableWait& wait,
                                platform::Clock& clock, const StopCheck& stop,
                                const std::function<void(int attempt)>& progress = {});
