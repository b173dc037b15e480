/*
 * Implements the per-unit reporting context. Request results pass through Check, which latches the
 * first connection loss and closes the client. Failure lines and count lines add to the unit's
 * failure count, which ConfigureOpenUnit reports when the unit ends.
 */
#include "send/engine/TlvSendContext.h"

#include "memmap/client/DeviceErrorText.h"
#include "send/engine/SendText.h"

TlvSendContext::TlvSendContext(TlvFrellIoMemMap4096& client, TlvSendLog& log, const TlvSendOptions& options,
                               const TlvSendUnitSnapshot& unit, const TlvSendSnapshot& snapshot,
                               std::function<bool()> stopRequested)
    : m_client(client),
      m_log(log),
      m_options(options),
      m_unit(unit),
      m_snapshot(snapshot),
      m_stopRequested(std::move(stopRequested)) {}

bool TlvSendContext::IsConnectionLoss(int result) { return IsMemMapConnectionLoss(result); }

int TlvSendContext::Check(int result) {
    // Only the first loss is kept: once Lost() is true, later results pass through unchanged, so
    // LostResult names the first loss. After DisarmLatch, no result latches.
    if (m_armed && !Lost() && IsConnectionLoss(result)) {
        m_lostResult = result;
        m_client.Close();
    }
    return result;
}

void TlvSendContext::Failure(std::string_view line) {
    m_log.Line(line);
    ++m_failures;
}

void TlvSendContext::BoldFailure(std::string_view line) {
    m_log.BoldLine(line);
    ++m_failures;
}

void TlvSendContext::Note(std::string_view line) { m_log.Line(line); }

void TlvSendContext::CountLine(const char* format, int good, int total) {
    // The format is one of the senders' own, taking good and total in that order.
    m_log.Line(SendText(format, good, total));
    // Example: good 7 of total 10 adds 3 failures; good equal to or above total adds none.
    if (total > good) m_failures += total - good;
}
