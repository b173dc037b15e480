/*
 * Lays out a PPP status area as a fixed-width table: a header, a rule of 69 dashes, then one row
 * per value with its memory-map address, description and value, each ended by CR LF. Rows follow
 * the listed order rather than address order, and the local IP row appears only when that word is
 * valid.
 */
#include "inspect/engine/PppStatusReport.h"

#include <cstdio>

#include "framework/util/NetworkUtils.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Each label is already padded to the value column, so the value is appended straight after it.
std::string Line(const char* label, const std::string& value) { return std::string(label) + value + kLineEnd; }

std::string Number(std::uint32_t value) {
    char text[16];
    // The word is printed as a signed int, so 0xFFFFFFFF shows as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

}  // namespace

std::string PppStatusReport(const CMM_PPPStatus& s) {
    std::string report;
    report += Line("  ADDRESS            DESCRIPTION                   VALUE", "");
    report += std::string(69, '-') + kLineEnd;
    report += Line("  0xFFFF F03E B800   Status                        ", s.stateText.value);
    report += Line("  0xFFFF F03E B804   Connection Type               ", s.connectionTypeText.value);
    report += Line("  0xFFFF F03E B80C   Idle Timer                    ", Number(s.idleTimer.value));
    report += Line("  0xFFFF F03E B810   Retry Timer                   ", Number(s.retryTimer.value));
    report += Line("  0xFFFF F03E B808   Number Of Retries             ", Number(s.retries.value));
    report += Line("  0xFFFF F03E B814   Disable Timer                 ", Number(s.disableTimer.value));
    report += Line("  0xFFFF F03E B818   Outgoing Connect Timer        ", Number(s.outgoingConnectTimer.value));
    report += Line("  0xFFFF F03E B81C   Buffered Outgoing Frames      ", Number(s.bufferedOutgoingFrames.value));
    report += Line("  0xFFFF F03E B820   Uart TX Buffer Overruns       ", Number(s.uartTxBufferOverruns.value));
    if (s.currentLocalIp.valid) {
        report += Line("  0xFFFF F03E B824   Current Local IP Address      ",
                       Ipv4ToText(static_cast<std::uint32_t>(s.currentLocalIp.value)));
    }
    return report;
}
