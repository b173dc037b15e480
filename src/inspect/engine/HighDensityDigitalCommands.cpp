/*
 * Runs the high-density digital pane's device writes inside OpenRunClose, which opens a
 * TlvFrellIoMemMap client, runs one lambda on it and fills the trip's result record from the open
 * and the lambda's return code. WriteMask writes one quadlet, waits, then reads the whole area
 * back. ClearCounters clears point after point in the same trip and sorts each point into cleared
 * or not cleared. NotClearedText turns the not-cleared list into a message suffix.
 */
#include "inspect/engine/HighDensityDigitalCommands.h"

#include <cstddef>

namespace hdd {

MaskWriteResult WriteMask(const DeviceOpener& open, CMM_HighDensityDigital& area,
                          CMM_HighDensityDigital::MaskCommand command, std::uint32_t mask, platform::Clock& clock,
                          const StopCheck& stop) {
    MaskWriteResult result;
    // The address is taken from the area's own index, so area must already name the module whose
    // mask is written.
    const std::uint32_t address = CMM_HighDensityDigital::MaskCommandAddress(command, area.GetIndex());
    OpenRunClose<TlvFrellIoMemMap>(
        open,
        [&](TlvFrellIoMemMap& client) -> int {
            // A failed write ends the trip with the write's code; written stays false, so
            // ReadBackAccepted is false too.
            const int write = client.WriteQuadlet(address, mask);
            if (write != kMemMapSuccess) return write;
            result.written = true;
            clock.Sleep(kSettleMs);
            // The stop check comes after the wait, so a stop during the pause still costs the full
            // kSettleMs but skips the read-back; the trip then ends as a communication error with
            // written already true.
            if (stop()) return kMemMapCommunicationError;
            // readBack keeps the read's own code and is also the lambda's return, so it becomes
            // the trip's code.
            result.readBack = area.Read(&client);
            return result.readBack;
        },
        result);
    return result;
}

CounterClearResult ClearCounters(const DeviceOpener& open, int module, const std::vector<int>& points,
                                 const StopCheck& stop) {
    CounterClearResult all;
    // first holds the first failure only; later failures never overwrite it, and it stays at
    // success when every clear passed.
    int first = kMemMapSuccess;
    OpenRunClose<TlvFrellIoMemMap>(
        open,
        [&](TlvFrellIoMemMap& client) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (stop()) {
                    if (first == kMemMapSuccess) first = kMemMapCommunicationError;
                    // A stop marks point i and every later point not cleared; it counts as a
                    // failure only when no clear has failed before it.
                    all.notCleared.insert(all.notCleared.end(), points.begin() + static_cast<std::ptrdiff_t>(i), points.end());
                    break;
                }
                const std::uint32_t address = CMM_HighDensityDigital::CounterClearAddress(module, points[i]);
                std::uint32_t discarded = 0;
                // The clear is made by reading the point's counter-clear quadlet; the value read
                // has no use.
                const int one = client.ReadQuadlet(address, &discarded);
                if (one == kMemMapSuccess) {
                    all.cleared.push_back(points[i]);
                    continue;
                }
                if (first == kMemMapSuccess) first = one;
                all.notCleared.push_back(points[i]);
                // A refusal is the point's own; a clear left unanswered ends the clears (the
                // client tries no further request), and the points after it are not cleared.
                if (IsMemMapConnectionLoss(one)) {
                    all.lost = true;
                    // The failing point is already in notCleared, so only the points after it are
                    // added: for points {1, 3, 5} with the connection lost at 3, notCleared ends
                    // as {3, 5}.
                    all.notCleared.insert(all.notCleared.end(), points.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                          points.end());
                    break;
                }
            }
            return first;
        },
        all);
    // When the client never opened, the lambda never ran, so every point counts as not cleared and
    // lost follows the open's code.
    if (!all.opened) {
        all.notCleared = points;
        all.lost = IsMemMapConnectionLoss(all.code);
    }
    return all;
}

std::string NotClearedText(const CounterClearResult& result) {
    if (result.notCleared.empty()) return {};
    std::string points;
    // Points are joined by ", " with no leading separator: {1, 3} gives "1, 3".
    for (const int p : result.notCleared) points += (points.empty() ? "" : ", ") + std::to_string(p);
    return " - counters not cleared on points " + points;
}

}  // namespace hdd
