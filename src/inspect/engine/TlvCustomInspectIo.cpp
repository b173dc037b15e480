#include "inspect/engine/TlvCustomInspectIo.h"

#include <optional>

#include "framework/util/CompletionText.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/ErrorCodeText.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

bool Stopped(const TlvCustomInspectIo::Context& context) {
    return context.stopRequested && context.stopRequested();
}

// Opens one client per device name that has a connection; the refresh clears a set power-up
// flag silently, the write lets the opener report a restarted device.
void ConnectDevices(TlvCustomInspectWindow& window, const TlvCustomInspectIo::Connections& connections,
                    TlvCustomInspectIo::Context& context, bool refresh) {
    for (auto& [name, client] : window.Devices()) {
        client.reset();
        if (Stopped(context)) return;
        const auto found = connections.find(name);
        if (found == connections.end() || !found->second) continue;
        auto opened = std::make_unique<TlvFrellIoMemMap>();
        opened->SetStopRequest(context.stopRequested);  // a wait under way ends with the window too
        // A device that stops answering costs one time-out, not one per line left.
        opened->SetEndAfterLostRequest(true);
        const int result = OpenDeviceConnection(context.access, context.ui, *opened, found->second.get(), nullptr,
                                                refresh, false);
        if (result == 1) client = std::move(opened);
        else if (refresh && context.status) context.status("Cannot connect to " + name);
    }
}

TlvFrellIoMemMap* ClientOf(TlvCustomInspectWindow& window, const TlvCustomDataLine& line) {
    const auto found = window.Devices().find(line.GetDeviceName());
    return found == window.Devices().end() ? nullptr : found->second.get();
}

void ReadLine(TlvCustomInspectWindow& window, TlvCustomDataLine& line) {
    TlvFrellIoMemMap* client = ClientOf(window, line);
    if (!client) {
        line.SetLastResult(TlvCustomDataLine::kNotConnected);
        return;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(line.GetSize()) + 1, 0);
    const int result = client->ReadBlock(line.GetAddress(), static_cast<std::uint16_t>(line.GetSize() & 0xFFFF),
                                         buffer.data());
    line.SetLastResult(result);
    if (result == 1) line.SetData(buffer.data());
}

// Closes every client when the operation ends, whichever way.
struct ClientsClosed {
    TlvCustomInspectWindow& window;
    ~ClientsClosed() { window.DetachClients(); }
};

}  // namespace

TlvCustomInspectIo::Outcome TlvCustomInspectIo::Refresh(TlvCustomInspectWindow& window,
                                                        const Connections& connections, Context& context) {
    Outcome outcome;
    ClientsClosed closed{window};
    ConnectDevices(window, connections, context, true);
    for (TlvCustomDataLine& line : window.Lines()) {
        if (!line.HasAddress()) continue;
        if (Stopped(context)) {
            outcome.stopped = true;
            break;
        }
        ReadLine(window, line);
        if (line.GetLastResult() != 1) ++outcome.failedLines;
    }
    return outcome;
}

TlvCustomInspectIo::Outcome TlvCustomInspectIo::Write(TlvCustomInspectWindow& window, const std::vector<Edit>& edits,
                                                      const Connections& connections, Context& context) {
    Outcome outcome;
    auto& lines = window.Lines();

    // Every value is converted before anything changes. Lines nobody edited are not written:
    // they hold what the device holds, and sent back they would undo an edit of another line
    // on the same bytes.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> planned;
    bool badFound = false;
    for (const Edit& edit : edits) {
        if (edit.line >= lines.size() || !lines[edit.line].IsWritable() || !edit.edited) continue;
        const TlvCustomDataLine& line = lines[edit.line];
        std::string reason;
        std::optional<std::vector<std::uint8_t>> bytes = line.ConvertValue(edit.text, &reason);
        if (!bytes) {
            if (!badFound) {
                outcome.badLabel = line.GetLabel();
                outcome.badReason = reason;
            }
            badFound = true;
            continue;
        }
        if (!bytes->empty()) planned.emplace_back(edit.line, std::move(*bytes));
    }
    // Two edited lines on the same bytes of one device: which one the device keeps would depend
    // on the order of the lines, so neither is written.
    for (std::size_t a = 0; a < planned.size() && !badFound; ++a) {
        for (std::size_t b = a + 1; b < planned.size() && !badFound; ++b) {
            const TlvCustomDataLine& first = lines[planned[a].first];
            const TlvCustomDataLine& second = lines[planned[b].first];
            if (first.GetDeviceName() != second.GetDeviceName()) continue;
            const std::uint64_t firstStart = first.GetAddress(), secondStart = second.GetAddress();
            const std::uint64_t firstEnd = firstStart + planned[a].second.size();
            const std::uint64_t secondEnd = secondStart + planned[b].second.size();
            if (firstStart < secondEnd && secondStart < firstEnd) {
                outcome.badLabel = first.GetLabel();
                outcome.badReason = "shares bytes with \"" + second.GetLabel() + "\", also edited";
                badFound = true;
            }
        }
    }
    if (badFound) {
        outcome.converted = false;
        return outcome;
    }
    for (auto& [index, bytes] : planned) lines[index].SetData(bytes.data());

    ClientsClosed closed{window};
    ConnectDevices(window, connections, context, false);
    std::vector<bool> writeFailed(lines.size(), false);
    for (const auto& [index, bytes] : planned) {
        if (Stopped(context)) {
            outcome.stopped = true;
            return outcome;
        }
        TlvCustomDataLine& line = lines[index];
        TlvFrellIoMemMap* client = ClientOf(window, line);
        const int result = client ? client->WriteBlock(line.GetAddress(), static_cast<std::uint16_t>(line.GetSize() & 0xFFFF),
                                                       line.GetData())
                                  : TlvCustomDataLine::kNotConnected;
        line.SetLastResult(result);
        writeFailed[index] = result != 1;
        // A refusal shows on its line; a line whose device did not answer (or could not be
        // reached) is named in the status and keeps the typed text.
        if (IsMemMapConnectionLoss(result)) {
            outcome.notWritten.push_back(index);
            if (outcome.writeCode == 1) outcome.writeCode = result;
        }
    }
    context.clock.Sleep(kReadBackDelayMs);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TlvCustomDataLine& line = lines[i];
        if (!line.IsWritable() || !line.HasAddress()) continue;
        if (Stopped(context)) {
            outcome.stopped = true;
            break;
        }
        if (!writeFailed[i]) ReadLine(window, line);
        if (line.GetLastResult() != 1) ++outcome.failedLines;
    }
    return outcome;
}

std::string TlvCustomInspectIo::CompletionStatus(std::string_view completion, int failedLines) {
    std::string text = FormatCompletionText(completion);
    if (failedLines > 0) text += " - Error on " + std::to_string(failedLines) + " lines";
    return text;
}

std::string TlvCustomInspectIo::WriteStatus(const TlvCustomInspectWindow& window, std::string_view completion,
                                            const Outcome& outcome) {
    if (outcome.notWritten.empty()) return CompletionStatus(completion, outcome.failedLines);
    std::string names;
    for (const std::size_t index : outcome.notWritten)
        names += (names.empty() ? "\"" : ", \"") + window.Lines()[index].GetLabel() + "\"";
    return "Error writing area: " + DeviceErrorText(outcome.writeCode) + " - not written: " + names;
}

std::string TlvCustomInspectIo::BadDataStatus(const std::string& label, const std::string& reason) {
    return "Error with data at \"" + label + "\": " + reason + ". Nothing written to brain.";
}
