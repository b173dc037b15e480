/*
 * Runs the feature pages' read and write flows as single device trips and turns each trip's code
 * into a status text and the EnableControls flags the page applies. ReadFlow and WriteFlow take
 * the requests as functions; ReadFeatureArea and WriteFeatureArea feed them an area's Read and
 * Write, or the setup's hooks when those are set. Success is judged against the setup's code
 * lists: success for reads, writeSuccess for writes, and readBackSuccess (or writeSuccess) for
 * read-backs.
 */
#include "inspect/engine/FeatureFlows.h"

#include <algorithm>

#include "framework/util/CompletionText.h"
#include "memmap/client/ErrorCodeText.h"

namespace feature {

namespace {

// With the default list {1, -13}, a write returning -13 still counts as written.
bool WriteSucceeded(const FeatureFlowSetup& setup, int code) {
    return std::find(setup.writeSuccess.begin(), setup.writeSuccess.end(), code) != setup.writeSuccess.end();
}

// The text keeps its "%c" until this call; the page's own function is used in place of the default
// when it is set.
std::string Completion(const FeatureDevice& device, const std::string& text) {
    return device.completionText ? device.completionText(text) : FormatCompletionText(text);
}

}  // namespace

bool FeatureFlowSetup::Succeeded(int code) const {
    return std::find(success.begin(), success.end(), code) != success.end();
}

std::string ErrorText(int code) { return DeviceErrorText(code); }

// Caption "Scan Rate" with reason "out of range" gives: Error with data in "Scan Rate": out of
// range. Nothing written to brain.
std::string DataRefusalText(const std::string& caption, const std::string& reason) {
    // Built piece by piece: the caption is never part of a format.
    return "Error with data in \"" + caption + "\": " + reason + ". Nothing written to brain.";
}

FeatureFlowResult ReadFlow(const FeatureDevice& device, const FeatureFlowSetup& setup, const FlowRead& read) {
    FeatureFlowResult result;
    OpenRunClose(OpenerFor(device), read, result);
    if (setup.Succeeded(result.code)) {
        result.succeeded = true;
        result.enableSuccess = true;
        result.clearOnFailure = true;
        // For areaName "Status Write": "Status Write area last read at %c" before completion.
        result.status = Completion(device, setup.areaName + " area last read at %c");
    } else {
        result.enableSuccess = false;
        result.clearOnFailure = true;
        result.status = kReadErrorPrefix + ErrorText(result.code);
    }
    return result;
}

FeatureFlowResult WriteFlow(const FeatureDevice& device, const FeatureFlowSetup& setup, const FlowWrite& write,
                            const FlowRead& readBack) {
    FeatureFlowResult result;
    // The same clock drives both the write steps and the settle wait, so tests can skip the real
    // sleep.
    platform::Clock& clock = device.clock ? *device.clock : platform::RealClock();
    OpenRunClose<TlvFrellIoMemMap>(
        OpenerFor(device),
        [&](TlvFrellIoMemMap& client) {
            const int code = write(client, clock);
            // A failed write skips both the settle wait and the read-back, and wrote stays false.
            if (!WriteSucceeded(setup, code)) return code;
            result.wrote = true;
            clock.Sleep(setup.settleMs);
            return readBack(client);
        },
        result);
    if (!result.wrote) {
        result.enableSuccess = false;
        result.clearOnFailure = false;  // the edited values stay for another try
        result.status = kWriteErrorPrefix + ErrorText(result.code);
        return result;
    }
    // With readBackSuccess empty and the default setup, a read-back of -13 succeeds; a page that
    // sets {1} refuses it.
    const bool readBackSucceeded = setup.readBackSuccess.empty()
                                       ? WriteSucceeded(setup, result.code)
                                       : std::find(setup.readBackSuccess.begin(), setup.readBackSuccess.end(),
                                                   result.code) != setup.readBackSuccess.end();
    if (readBackSucceeded) {
        result.succeeded = true;
        result.enableSuccess = true;
        result.clearOnFailure = false;
        result.status = Completion(device, (setup.writtenAreaName.empty() ? setup.areaName : setup.writtenAreaName) +
                                                   " area last written and read at %c");
    } else {
        result.enableSuccess = false;
        result.clearOnFailure = true;
        // Here enableSuccess is 0 and clearOnFailure is 1, so the page clears the edited values
        // even though the write itself went through.
        result.status = kReadBackFailed;
    }
    return result;
}

FeatureFlowResult ReadFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup) {
    return ReadFlow(device, setup,
                    [&](TlvFrellIoMemMap& client) { return setup.read ? setup.read(client, area) : area.Read(&client); });
}

FeatureFlowResult WriteFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup) {
    const auto write = [&](TlvFrellIoMemMap& client, platform::Clock& clock) {
        // A failing beforeWrite skips the Write, and its code becomes the result.
        int code = setup.beforeWrite ? setup.beforeWrite(client, area) : kMemMapSuccess;
        if (code == kMemMapSuccess) code = setup.writeSteps ? setup.writeSteps(client, area, clock) : area.Write(&client);
        if (WriteSucceeded(setup, code) && setup.afterWrite) {
            const int after = setup.afterWrite(client, area);
            // A successful afterWrite keeps the write's own code, so -13 stays -13; a failing one
            // replaces it.
            if (after != kMemMapSuccess) code = after;
        }
        return code;
    };
    FeatureFlowResult result = WriteFlow(device, setup, write, [&](TlvFrellIoMemMap& client) {
        return setup.readBack ? setup.readBack(client, area) : area.Read(&client);
    });
    if (!result.wrote) result.status += NotWrittenText(area.NotWritten());
    return result;
}

std::string NotWrittenText(const std::vector<std::string>& labels) {
    std::string text;
    // Labels {"A", "B"} give " - not written: A, B"; only the first label gets the prefix, because
    // the text is still empty then.
    for (const std::string& label : labels) text += (text.empty() ? " - not written: " : ", ") + label;
    return text;
}

}  // namespace feature
