#include "inspect/engine/TlvCustomInspectIo.h"

#include <optional>

#include "framework/util/CompletionText.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/client/DeviceConnectionOpen.h"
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

    // Every value is converted before anything changes.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> planned;
    bool badFound = false;
    for (const Edit& edit : edits) {
        if (edit.line >= lines.size() || !lines[edit.line].IsWritable()) continue;
        const TlvCustomDataLine& line = lines[edit.line];
        if (!edit.edited) {
            // Shown values are rounded or masked: an untouched line goes back as it was read.
            if (line.GetLastResult() == 1 && line.GetData())
                planned.emplace_back(edit.line, std::vector<std::uint8_t>(line.GetData(), line.GetData() + line.GetSize()));
            continue;
        }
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

std::string TlvCustomInspectIo::BadDataStatus(const std::string& label, const std::string& reason) {
    return "Error with data at \"" + label + "\": " + reason + ". Nothing written to brain.";
}
