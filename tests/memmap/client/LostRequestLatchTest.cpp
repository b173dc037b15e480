// The client's latch for a device that went away: with it on, the first request left
// unanswered closes the road and every later request ends at once with that result, until the
// next open; with it off, every request waits on its own.

#include <gtest/gtest.h>

#include "sim/DeviceSimulator.h"
#include "support/SimulatorClient.h"

namespace {

constexpr std::uint32_t kBase = 0xF0D81000;

class LostRequestLatch : public testsupport::SimulatorClientTest<TlvFrellIoMemMap>,
                         public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        Reopen();
    }
    void Reopen() {
        ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device, GetParam(), 200));
        device.ClearLog();
    }
};

TEST_P(LostRequestLatch, EndsEveryRequestAfterTheFirstUnansweredOneUntilTheNextOpen) {
    struct Case {
        bool latch;
        std::size_t requestsSeen;
        int later;
    };
    for (const Case c : {Case{true, 2, kMemMapTimeout}, Case{false, 4, kMemMapTimeout}}) {
        SCOPED_TRACE(c.latch);
        client.SetEndAfterLostRequest(c.latch);
        device.ClearFaults();
        Reopen();
        device.StopAnsweringAfter(1);
        std::uint32_t value = 0;
        EXPECT_EQ(1, client.ReadQuadlet(kBase, &value));
        EXPECT_EQ(kMemMapTimeout, client.ReadQuadlet(kBase, &value));
        EXPECT_EQ(c.later, client.WriteQuadlet(kBase, 5));
        EXPECT_EQ(c.later, client.ReadQuadlet(kBase + 4, &value));
        device.WaitForRequests(c.requestsSeen, std::chrono::milliseconds(500));
        EXPECT_EQ(c.requestsSeen, device.Log().size());
        EXPECT_EQ(c.latch ? kMemMapTimeout : 0, client.GetLostResult());
    }
    // A fresh open talks to the device again.
    client.SetEndAfterLostRequest(true);
    device.ClearFaults();
    Reopen();
    EXPECT_EQ(0, client.GetLostResult());
    EXPECT_EQ(1, client.WriteQuadlet(kBase, 9));
    EXPECT_EQ(9u, device.GetQuadlet(kBase));
}

// A device's refusal is an answer: the requests after it go on.
TEST_P(LostRequestLatch, ARefusalIsAnAnswer) {
    client.SetEndAfterLostRequest(true);
    device.SetReadRcode(kBase, kBase + 3, devsim::kRcodeUnsupportedArea);
    std::uint32_t value = 0;
    EXPECT_EQ(MemMapDeviceError(devsim::kRcodeUnsupportedArea), client.ReadQuadlet(kBase, &value));
    EXPECT_EQ(1, client.WriteQuadlet(kBase + 4, 3));
    EXPECT_EQ(0, client.GetLostResult());
}

INSTANTIATE_TEST_SUITE_P(Tcp, LostRequestLatch, ::testing::Values(TlvFrellIoMemMap::kSocketStream));
INSTANTIATE_TEST_SUITE_P(Udp, LostRequestLatch, ::testing::Values(TlvFrellIoMemMap::kSocketDatagram));

}  // namespace
