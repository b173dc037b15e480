#pragma once
// The device operations of a custom inspect window: a refresh reads every line that has an
// address, a write sends the writable lines, waits and reads them back. They are synchronous
// (the pane runs them as jobs on its window's worker) and may talk to several devices: each
// named device is connected once per operation, in device-name order, and closed at its end.
//
// Failures are never reported as success: the result counts the lines whose read, write or
// read-back failed, and a write whose values do not all convert sends nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/Clock.h"
#include "platform/UiHooks.h"

class TlvCustomInspectWindow;
class TlvDeviceConnection;

class TlvCustomInspectIo {
public:
    static constexpr std::uint32_t kReadBackDelayMs = 250;

    // The connection of each device name (missing or null: the name reaches no device).
    using Connections = std::map<std::string, std::shared_ptr<TlvDeviceConnection>>;

    struct Context {
        const DeviceAccessSettings& access;
        platform::UiHooks& ui;
        platform::Clock& clock;
        std::function<bool()> stopRequested;           // checked between lines
        std::function<void(const std::string&)> status;  // "Cannot connect to %s" on a refresh
    };

    // The Value cell of a writable line as the user left it.
    struct Edit {
        std::size_t line;  // index into the window's lines
        std::string text;
        bool edited;       // changed since the cell was last filled
    };

    struct Outcome {
        int failedLines = 0;
        bool stopped = false;
        bool converted = true;  // a write: false when a value did not convert (nothing sent)
        std::string badLabel;   // then the label of the first such line
        std::string badReason;  // and why its value was refused
        // A write: the lines not written because their device did not answer or could not be
        // reached (indices into the window's lines, in the order sent), and the result of the
        // first of them.
        std::vector<std::size_t> notWritten;
        int writeCode = 1;
    };

    // Reads every line with an address; a line whose device has no client gets -9.
    static Outcome Refresh(TlvCustomInspectWindow& window, const Connections& connections, Context& context);

    // Writes the edited writable lines through the line's conversion; an unedited line is not
    // written. When a value does not convert, or two edited lines of one device share bytes,
    // nothing changes and nothing is sent. A device that leaves a write unanswered gets no
    // further request in this operation. After the writes, a pause of 250 ms on the context's
    // clock, then every writable line whose write did not fail is read back.
    static Outcome Write(TlvCustomInspectWindow& window, const std::vector<Edit>& edits,
                         const Connections& connections, Context& context);

    // The status text after an operation: the completion text ("%c" as the local date and
    // time), followed by " - Error on %d lines" when lines failed.
    static std::string CompletionStatus(std::string_view completion, int failedLines);
    // The status after a write: the completion text, or, when lines were not written for want of
    // an answer, "Error writing area: " with the first such failure's text and their labels.
    static std::string WriteStatus(const TlvCustomInspectWindow& window, std::string_view completion,
                                   const Outcome& outcome);
    // "Error with data at \"%s\": %s. Nothing written to brain.": the label and the reason.
    static std::string BadDataStatus(const std::string& label, const std::string& reason);
};
