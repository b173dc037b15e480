#pragma once
// What every step of one unit's send reports through: the open client, the log, the unit's
// failure count, the connection-loss latch and the stop request.
//
// Connection loss: a request that ends with a time-out, a communication or socket failure
// (-2, -9, -14, -16, -18, -25) or a system error number sets the latch and closes the client at
// once, so no later request of this unit reaches the device (over UDP the client would keep
// its socket after a time-out, and a dead unit would cost one time-out per request). Senders
// pass each result through Check and return as soon as ShouldStop is true, without further
// lines; the unit then ends with its FAILED line. The flash store and the restart run with the
// latch off: a restarting device may drop the connection.
//
// Failures: every failure line counts one; a "%d of %d" line whose sender writes no line per
// failed object adds its shortfall. Notes and warnings do not count.

#include <functional>
#include <string_view>

#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "send/engine/TlvSendLog.h"

struct TlvSendUnitSnapshot;
class TlvSendSnapshot;

struct TlvSendOptions {
    int timeoutMs = 10000;
    bool saveToFlash = true;
    bool restart = false;
    int pidLoopsAction = 0;  // option "PIDLOOPSACTION": 1 deactivate, 2 manual mode other loops
};

class TlvSendContext {
public:
    TlvSendContext(TlvFrellIoMemMap4096& client, TlvSendLog& log, const TlvSendOptions& options,
                   const TlvSendUnitSnapshot& unit, const TlvSendSnapshot& snapshot,
                   std::function<bool()> stopRequested = {});

    TlvFrellIoMemMap4096& PointClient() { return m_client; }
    TlvFrellIoMemMap& Client() { return m_client; }
    TlvSendLog& Log() { return m_log; }
    const TlvSendOptions& Options() const { return m_options; }
    const TlvSendUnitSnapshot& Unit() const { return m_unit; }
    const TlvSendSnapshot& Snapshot() const { return m_snapshot; }

    // Passes a request's result through; a connection-loss result sets the latch (while it is
    // armed) and closes the client.
    int Check(int result);
    static bool IsConnectionLoss(int result);
    bool Lost() const { return m_lostResult != 0; }
    int LostResult() const { return m_lostResult; }
    bool StopRequested() const { return m_stopRequested && m_stopRequested(); }
    // A sender ends here: the connection is lost or the user closed the dialog.
    bool ShouldStop() const { return Lost() || StopRequested(); }
    // The flash store and the restart are outside the latch.
    void DisarmLatch() { m_armed = false; }

    // Lines: a counted failure (plain or bold), a note or result line that counts nothing, and
    // the "%d of %d" line of a sender that reports failed objects only by its count.
    void Failure(std::string_view line);
    void BoldFailure(std::string_view line);
    void Note(std::string_view line);
    void CountLine(const char* format, int good, int total);
    void AddFailures(int count) { m_failures += count; }
    int Failures() const { return m_failures; }

private:
    TlvFrellIoMemMap4096& m_client;
    TlvSendLog& m_log;
    const TlvSendOptions& m_options;
    const TlvSendUnitSnapshot& m_unit;
    const TlvSendSnapshot& m_snapshot;
    std::function<bool()> m_stopRequested;
    int m_lostResult = 0;
    int m_failures = 0;
    bool m_armed = true;
};
