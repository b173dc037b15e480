#pragma once
// The read and write flows of every feature page, as functions a device job runs; each is one
// trip (OpenRunClose of memmap/client/DeviceOperation.h) on the connection the job captured. They return a result record: the code, the status text
// and how the page's controls are to be enabled, so the page only applies it on the GUI thread.
//
//   read:   open (restart check on), the area's Read; success codes per page ({1} or {1, -13})
//   write:  open, beforeWrite hook, the area's Write, afterWrite hook, the settle wait on the
//           injected clock, the area's Read; success codes per page ({1, -13} or {1})
//
// Enabling (EnableControls(success, clearOnFailure)) after: a read (1, 1) or its failure (0, 1);
// a write and read-back (1, 0); a write whose read-back failed (0, 1); a failed write (0, 0),
// which keeps the edited values and the enabled list so the user can try again.
//
// No Qt here.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "memmap/client/DeviceOperation.h"
#include "memmap/areas/CMM_Base.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"

namespace feature {

inline constexpr const char* kAttemptingRead = "Attempting to read information...";
inline constexpr const char* kAttemptingWrite = "Attempting to write information...";
inline constexpr const char* kReadErrorPrefix = "Error reading area: ";
inline constexpr const char* kWriteErrorPrefix = "Error writing area: ";
inline constexpr const char* kReadBackFailed = "Write succeeded but read did not";
// A refused gather: the caption without its blanks and the reason.
inline constexpr const char* kDataRefusal = "Error with data in \"%s\": %s. Nothing written to brain.";

struct FeatureFlowSetup {
    std::string areaName;            // "Status Write": "Status Write area last read at %c"
    std::string writtenAreaName;     // "... area last written and read at %c"; empty: areaName
    std::string attemptingText = kAttemptingRead;  // the status while a read runs
    std::vector<int> success{1};     // the read results that count as success
    std::vector<int> writeSuccess{1, -13};  // the write and read-back results that count as success
    std::uint32_t settleMs = 250;    // between the write and the read-back
    // Run around the area's Write on the open client (flash store, restart); a result other
    // than 1 ends the write with that code.
    std::function<int(TlvFrellIoMemMap&, CMM_Base&)> beforeWrite;
    std::function<int(TlvFrellIoMemMap&, CMM_Base&)> afterWrite;
    // A page whose write is more than one Write of its area (two records with a wait between
    // them) gives the steps here, with the flow's clock; empty: the area's Write.
    std::function<int(TlvFrellIoMemMap&, CMM_Base&, platform::Clock&)> writeSteps;
    // The read after the settle wait; empty: the area's Read.
    std::function<int(TlvFrellIoMemMap&, CMM_Base&)> readBack;
    // The read of the read flow on the open client (probes that shape the area first); empty:
    // the area's Read.
    std::function<int(TlvFrellIoMemMap&, CMM_Base&)> read;
    // The read-back results that count as success; empty: those of writeSuccess.
    std::vector<int> readBackSuccess;

    bool Succeeded(int code) const;
};

// What a job needs to reach the device, with the page's clock and completion texts; captured
// on the GUI thread.
struct FeatureDevice : DeviceTarget {
    platform::Clock* clock = nullptr;
    // "%c" pieces of a completion text; the shell's completion-text function by default.
    std::function<std::string(std::string_view)> completionText;
};

// The trip's record (code, opened, and the status text the page shows) with what the page does.
struct FeatureFlowResult : DeviceOperationResult {
    bool succeeded = false;      // the read (or the read-back) counts as success
    bool wrote = false;          // the write reached the device and succeeded
    bool enableSuccess = false;  // EnableControls arguments
    bool clearOnFailure = true;
};

// The error text of a code as the status line shows it.
std::string ErrorText(int code);
// The refusal text of a gather ("Error with data in ...").
std::string DataRefusalText(const std::string& caption, const std::string& reason);

// The flows over what a job reads and writes on the open client. The read and write of one area
// below give these their requests; a page over something other than an area (a scratch-pad table)
// gives its own. The setup's area hooks (read, beforeWrite, writeSteps, afterWrite, readBack) are
// not used here: only its names, success codes and settle wait.
using FlowRead = std::function<int(TlvFrellIoMemMap& client)>;
using FlowWrite = std::function<int(TlvFrellIoMemMap& client, platform::Clock& clock)>;
FeatureFlowResult ReadFlow(const FeatureDevice& device, const FeatureFlowSetup& setup, const FlowRead& read);
// write's result counts against setup.writeSuccess; readBack runs after the settle wait.
FeatureFlowResult WriteFlow(const FeatureDevice& device, const FeatureFlowSetup& setup, const FlowWrite& write,
                            const FlowRead& readBack);

// " - not written: A, B" for the fields of an area a lost request left unwritten
// (CMM_Base::NotWritten); empty when there are none. A failed area write's status ends with it.
std::string NotWrittenText(const std::vector<std::string>& labels);

FeatureFlowResult ReadFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup);
FeatureFlowResult WriteFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup);

}  // namespace feature
