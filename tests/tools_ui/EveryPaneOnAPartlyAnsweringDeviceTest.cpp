// Every Inspect pane the program registers, against the demo device answering as a plant's
// devices do when a firmware lacks a word or an answer is lost. Each check is a rule every pane
// keeps, so the faults are found by class rather than case by case:
//   - each word a page's read takes, refused in turn (read and write): an Apply of the untouched
//     page writes nothing the read did not get, and every word it writes (those whose meaning
//     depends on the refused one included) goes back as read;
//   - a probe that tells a layout or a count, without an answer: the read fails and says so; it
//     never goes on with a layout or a count of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EveryFeaturePage.h"
#include "dialogs/events/TlvDlgConfigureTimers.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/engine/TlvPidLoopPaneArea.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "memmap/client/UnitTypes.h"
#include "sim/DeviceSimulator.h"

namespace {

using devsim::LoggedRequest;

bool Touches(const LoggedRequest& r, std::uint32_t first, std::uint32_t last) {
    const std::uint64_t end = std::uint64_t{r.address} + (r.length ? r.length : 1);
    return r.address <= last && end > first;
}

class EveryPaneOnAPartlyAnsweringDevice : public everywindow::EveryFeaturePage {
protected:
    // What the reads since the last ClearLog took, leaving out those the device refused (every
    // request touching [first, last]).
    Snapshot AnsweredBytes(std::uint32_t first, std::uint32_t last) const {
        Snapshot bytes;
        for (const LoggedRequest& r : device.Log()) {
            if (r.kind != devsim::RequestKind::Read || Touches(r, first, last)) continue;
            const std::vector<std::uint8_t> now = device.GetBytes(r.address, r.length);
            for (std::size_t i = 0; i < now.size(); ++i) bytes[r.address + static_cast<std::uint32_t>(i)] = now[i];
        }
        return bytes;
    }

    // The first word of every request the last read sent, once each.
    std::vector<std::uint32_t> WordsRead() const {
        std::vector<std::uint32_t> words;
        for (const LoggedRequest& r : device.Log())
            if (r.kind == devsim::RequestKind::Read && std::find(words.begin(), words.end(), r.address) == words.end())
                words.push_back(r.address);
        return words;
    }
};

TEST_F(EveryPaneOnAPartlyAnsweringDevice, AnApplyAfterAPartialReadWritesOnlyWhatTheReadGot) {
    ForEveryPage([&](TlvFeaturePage& page, const std::string& pane) {
        if (page.ApplyButton()->isHidden() || !Refresh(page)) return;
        // A block read fails whole whichever of its words is refused: its first word stands for
        // all of them.
        for (const std::uint32_t word : WordsRead()) {
            device.SetReadRcode(word, word + 3, devsim::kRcodeUnsupportedArea);
            device.SetWriteRcode(word, word + 3, devsim::kRcodeUnsupportedArea);
            if (Refresh(page)) {
                const Snapshot got = AnsweredBytes(word, word + 3);
                const std::vector<std::string> questions = Apply(page);
                char refused[16];
                std::snprintf(refused, sizeof refused, "0x%X", word);
                for (const std::string& question : questions)
                    ADD_FAILURE() << pane << ", " << refused << " refused, asks: " << question;
                for (const std::string& fault : WritesBeyond(got))
                    ADD_FAILURE() << pane << ", " << refused << " refused: " << fault << "; status " << Status();
            }
            device.ClearRcodes();
        }
        Refresh(page);
    });
}

// The probes whose answer decides the layout of the point records, the unit's type, or how many
// events or loops a device has, with the first of their reads a pane makes that is its own (the
// opening of a connection reads the unit type first: its loss is a connection that failed).
struct Probe {
    const char* name;
    std::uint32_t address;
    std::size_t firstOwnRead;
};
const std::vector<Probe>& Probes() {
    static const std::vector<Probe> probes = {
        {"the point layout probe", TlvFrellIoMemMap4096::kConfigurationProbe, 0},
        {"the analog layout probe", TlvFrellIoMemMap4096::kAnalogProbe, 0},
        {"the unit type", kUnitTypeAddress, 1},
        {"the 512-event probe", TlvDlgConfigureTimers::kProbe512, 0},
        {"the 128-event probe", TlvDlgConfigureTimers::kProbe128, 0},
        {"the PID loop count", TlvPidLoopPaneArea::kLoopCountAddress, 0},
    };
    return probes;
}

// A failed read says so in the status line, and shows nothing as read.
bool Failed(const std::string& status) {
    return (status.find("rror") != std::string::npos || status.find("Could not") != std::string::npos) &&
           status.find("last read") == std::string::npos;
}

TEST_F(EveryPaneOnAPartlyAnsweringDevice, AnUnansweredProbeIsAFailureNeverALayoutOrACount) {
    int probed = 0;
    for (const InspectAreaCommand& command : InspectAreaCommands()) {
        WaitIdle();
        device.ClearLog();
        window->OnCommand(command.command);
        WaitIdle();
        // A pane the demo device has no area for has nothing to probe.
        if (!window->CurrentPane() || Failed(Status())) continue;
        const std::vector<LoggedRequest> read = device.Log();
        for (const Probe& probe : Probes()) {
            const std::size_t reads = static_cast<std::size_t>(std::count_if(read.begin(), read.end(), [&](const LoggedRequest& r) {
                return r.kind == devsim::RequestKind::Read && Touches(r, probe.address, probe.address + 3);
            }));
            // Each of the pane's own reads of the probe in turn goes unanswered.
            for (std::size_t k = probe.firstOwnRead; k < reads; ++k) {
                ++probed;
                devsim::FaultRule lost;
                lost.kind = devsim::FaultKind::NoReply;
                lost.onlyKind = devsim::RequestKind::Read;
                lost.first = probe.address;
                lost.last = probe.address + 3;
                lost.skip = k;
                lost.times = 1;
                device.AddFault(lost);
                device.ClearLog();
                window->OnCommand(command.command);
                WaitIdle();
                const std::string what =
                    std::string(command.pane.caption) + ", " + probe.name + " read " + std::to_string(k + 1) + " unanswered";
                EXPECT_TRUE(Failed(Status())) << what << ": " << Status();
                EXPECT_TRUE(Writes().empty()) << what;
                device.ClearFaults();
            }
        }
    }
    EXPECT_GE(probed, 3);
}

}  // namespace
