// What a custom window's write sends: only the lines the user edited (an untouched line on the
// same bytes would undo the edit), no two edited lines on the same bytes, and nothing more to a
// device after a line it left unanswered, whose lines are named as not written.

#include <gtest/gtest.h>

#include <vector>

#include "inspect/engine/TlvCustomInspectIo.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/client/ErrorCodeText.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "support/RecordingClock.h"

namespace {

class CustomInspectWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        connections = {{"LIVE", std::make_shared<TlvEthernetConnection>("x", 300, "127.0.0.1", device.TcpPort())}};
    }

    // Each call builds a fresh Context from the fixture's access settings, silent UI hooks and
    // recording clock, with its last two members value-initialized, and writes the edits to the
    // fixture's window.
    TlvCustomInspectIo::Outcome Write(const std::vector<TlvCustomInspectIo::Edit>& edits) {
        TlvCustomInspectIo::Context context{access, ui, clock, {}, {}};
        return TlvCustomInspectIo::Write(window, edits, connections, context);
    }
    // Keeps only the simulator's write requests, so the reads an opening or a refresh makes are
    // left out of the counts below.
    std::vector<devsim::LoggedRequest> Writes() const {
        std::vector<devsim::LoggedRequest> writes;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) writes.push_back(r);
        return writes;
    }

    devsim::DeviceSimulator device;
    TlvCustomInspectIo::Connections connections;
    DeviceAccessSettings access;
    platform::SilentUiHooks ui;
    testsupport::RecordingClock clock;
    TlvCustomInspectWindow window{"w.ciw"};
};

TEST_F(CustomInspectWriteTest, OnlyEditedLinesAreWrittenAndEditedLinesMayNotShareBytes) {
    window.LoadText("live,F0D81000,INT,INT,RW,\"Word as INT\"\nlive,F0D81000,UINT,HEX,RW,\"Same word as HEX\"\n"
                    "live,F0D81002,UINT,UINT,RW,\"Overlapping word\"\nlive,F0D81004,UINT,UINT,RW,\"Next word\"\n");
    // These values are set before the refresh so that the lines hold the device's bytes when the
    // write runs.
    device.SetQuadlet(0xF0D81000, 0x11111111);
    device.SetQuadlet(0xF0D81004, 7);
    {
        TlvCustomInspectIo::Context context{access, ui, clock, {}, {}};
        // Refresh reads every line first, so the texts passed to the unedited lines match what the
        // window already holds.
        TlvCustomInspectIo::Refresh(window, connections, context);
    }
    // Clearing the log here means that only the write's own requests are counted.
    device.ClearLog();
    const auto written = Write({{0, "305419896", true}, {1, "0x 11111111", false}, {2, "286331153", false},
                                {3, "7", false}});
    EXPECT_TRUE(written.converted);
    ASSERT_EQ(1u, Writes().size());
    EXPECT_EQ(0xF0D81000u, Writes()[0].address);
    EXPECT_EQ((std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}), Writes()[0].data);
    EXPECT_EQ(0x12345678u, device.GetQuadlet(0xF0D81000));

    // Two edited lines on the same bytes: neither is written, both are named.
    struct Case {
        std::size_t other;
        std::string status;
    } cases[] = {
        {1, "Error with data at \"Word as INT\": shares bytes with \"Same word as HEX\", also edited. Nothing written "
            "to brain."},
        {2, "Error with data at \"Word as INT\": shares bytes with \"Overlapping word\", also edited. Nothing written "
            "to brain."},
    };
    for (const Case& c : cases) {
        device.ClearLog();
        const auto refused = Write({{0, "1", true}, {c.other, "2", true}});
        EXPECT_FALSE(refused.converted);
        EXPECT_EQ(c.status, TlvCustomInspectIo::BadDataStatus(refused.badLabel, refused.badReason));
        EXPECT_TRUE(device.Log().empty());
    }
    // Lines side by side share nothing.
    device.ClearLog();
    EXPECT_TRUE(Write({{0, "1", true}, {3, "2", true}}).converted);
    EXPECT_EQ(2u, Writes().size());
}

TEST_F(CustomInspectWriteTest, ADeviceThatStopsAnsweringGetsNoRequestAfterTheLostOne) {
    std::string file;
    for (int i = 0; i < 7; ++i) file += "live,F0D8" + std::to_string(1000 + i * 4) + ",INT,INT,RW,\"Line " + std::to_string(i) + "\"\n";
    window.LoadText(file);
    std::vector<TlvCustomInspectIo::Edit> edits;
    for (std::size_t i = 0; i < 7; ++i) edits.push_back({i, std::to_string(100 + i), true});
    Write(edits);  // the requests of an opening, counted
    // The first write's log is taken as the opening plus 14 requests for the seven lines. The
    // remainder is the opening's count, which the loop reuses.
    const std::size_t opening = device.Log().size() - 14;
    for (const std::size_t answered : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
        SCOPED_TRACE(answered);
        // This clears the previous iteration's stop, so the device answers the opening again.
        device.ClearFaults();
        device.ClearLog();
        device.StopAnsweringAfter(opening + answered);
        const auto outcome = Write(edits);
        EXPECT_EQ(opening + answered + 1, device.Log().size()) << "no request after the one left unanswered";
        std::vector<std::size_t> expected;
        std::string names;
        for (std::size_t i = answered; i < 7; ++i) {
            expected.push_back(i);
            names += (names.empty() ? "\"Line " : ", \"Line ") + std::to_string(i) + "\"";
        }
        EXPECT_EQ(expected, outcome.notWritten);
        // The success text "done" does not appear in the expected status. The timeout error and
        // the list of unwritten lines take its place.
        EXPECT_EQ("Error writing area: " + DeviceErrorText(kMemMapTimeout) + " - not written: " + names,
                  TlvCustomInspectIo::WriteStatus(window, "done", outcome));
    }
}

}  // namespace
