// A device that stops answering while a digital point type is written over the rest of its
// module's block: the first write left unanswered ends the spread, nothing more is sent, and
// the points left are named in a red status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/PointPaneTestSupport.h"
#include "inspect/engine/TlvPointConfigOperations.h"
#include "memmap/client/ErrorCodeText.h"
#include "sim/PointBehaviour.h"
#include "sim/PointLayouts.h"
#include "support/SimulatorClient.h"

namespace {

using devsim::PointLayout;
using Outcome = TlvPointConfigOperations::Outcome;

class PointConfigLostDeviceTest : public testsupport::SimulatorClientTest<TlvFrellIoMemMap4096> {
protected:
    void SetUp() override {
        SimulatorClientTest::SetUp();
        client.SetTimeout(300);
        client.SetEndAfterLostRequest(true);
        devsim::SetPointLayout(device, PointLayout::Points4096);
        devsim::PresetUnitType(device, 60);
        devsim::PresetPointRecord(device, PointLayout::Points4096, 66, {0, 0x100, 0, 0, 1, 0, 0, 0, 0, 0, "In"});
    }
    // The point read, then set from input to output as gathered from the list.
    void ReadAndChooseOutput() {
        const int read = ops.Refresh(client, 1, 2, false, s);
        ASSERT_TRUE(DeviceAnswered(read)) << read;
        s.area->pointType.value = 0x180;
        device.ClearLog();
    }
    // Where the spread's first write lies among the requests of an Apply.
    std::size_t FirstSpreadRequest() const {
        const auto log = device.Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].kind == devsim::RequestKind::Write && log[i].address == 0xF0100004 + 192u * 64) return i;
        return log.size();
    }

    pointtest::RecordingClock clock{device};
    TlvPointConfigOperations ops{clock};
    PointConfigSnapshot s;
};

TEST_F(PointConfigLostDeviceTest, TheFirstTypeWriteLeftUnansweredEndsTheSpread) {
    ReadAndChooseOutput();
    const auto whole = ops.Apply(client, s);
    ASSERT_EQ(Outcome::Done, whole.outcome);
    const std::size_t first = FirstSpreadRequest();
    ASSERT_LT(first, device.Log().size());
    for (const std::size_t answered : {std::size_t{0}, std::size_t{10}, std::size_t{62}}) {
        SCOPED_TRACE(answered);
        device.ClearFaults();
        devsim::PresetPointRecord(device, PointLayout::Points4096, 66, {0, 0x100, 0, 0, 1, 0, 0, 0, 0, 0, "In"});
        ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device, TlvFrellIoMemMap::kSocketStream, 300));
        ReadAndChooseOutput();
        device.StopAnsweringAfter(first + answered);
        const auto result = ops.Apply(client, s);
        EXPECT_EQ(first + answered + 1, device.Log().size()) << "no request after the one left unanswered";
        EXPECT_EQ(Outcome::NotSpread, result.outcome);
        EXPECT_EQ(kMemMapTimeout, result.code);
        // The block is points 64 to 127 without point 66; the first `answered` of them got the type.
        std::vector<int> left;
        for (int p = 64; p < 128; ++p)
            if (p != 66) left.push_back(p);
        left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(answered));
        EXPECT_EQ(left, result.pointTypeNotWritten);
        std::string points;
        for (const int p : left) points += (points.empty() ? "" : ", ") + std::to_string(p);
        EXPECT_EQ("Error writing area: " + DeviceErrorText(kMemMapTimeout) + " - point type not written to points " + points,
                  TlvPointConfigOperations::ApplyStatus(result));
    }
}

TEST_F(PointConfigLostDeviceTest, ARefusedTypeWriteIsNamedAndTheSpreadGoesOn) {
    ReadAndChooseOutput();
    device.SetWriteRcode(0xF0100004 + 192 * 70, 0xF0100007 + 192 * 70, devsim::kRcodeUnsupportedArea);
    const auto result = ops.Apply(client, s);
    EXPECT_EQ(Outcome::Done, result.outcome);
    EXPECT_EQ(std::vector<int>{70}, result.pointTypeNotWritten);
    const std::string status = TlvPointConfigOperations::ApplyStatus(result);
    EXPECT_NE(std::string::npos, status.find(" - Error: point type not written to points 70")) << status;
}

}  // namespace
