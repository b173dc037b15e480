// A client whose stop request is asked for (the window that wanted the answers was closed)
// sends nothing more and leaves a wait under way at once, over TCP and UDP; without a stop
// request a slow answer is waited for as before.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "support/SimulatorClient.h"

namespace {

using devsim::FaultKind;
using devsim::FaultRule;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBase = 0xF0D81000;
constexpr std::uint32_t kSlowAnswerMs = 1500;

class ClientStopRequest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        client.SetStopRequest([this] { return stop.load(); });
        ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device, GetParam(), 20000));
        FaultRule slow;
        slow.kind = FaultKind::Delay;
        slow.times = 0;
        slow.delayMs = kSlowAnswerMs;
        device.AddFault(slow);
        device.ClearLog();
    }

    std::atomic<bool> stop{false};
    devsim::DeviceSimulator device;
    TlvFrellIoMemMap client;
};

TEST_P(ClientStopRequest, AStopEndsTheWaitAndSendsNothingMore) {
    std::thread closer([this] {
        ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(5)));
        stop = true;
    });
    const auto start = Clock::now();
    std::uint32_t value = 0;
    EXPECT_EQ(kMemMapTimeout, client.ReadQuadlet(kBase, &value));
    // Long before the answer would have come (let alone the 20 s time-out).
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kSlowAnswerMs));
    closer.join();

    std::vector<std::uint8_t> block(3000);
    EXPECT_EQ(kMemMapTimeout, client.ReadBlock(kBase, 3000, block.data()));
    EXPECT_EQ(kMemMapTimeout, client.WriteQuadlet(kBase, 7));
    EXPECT_EQ(1u, device.RequestCount());
}

TEST_P(ClientStopRequest, WithoutAStopASlowAnswerIsTaken) {
    device.SetQuadlet(kBase, 42);
    std::uint32_t value = 0;
    EXPECT_EQ(1, client.ReadQuadlet(kBase, &value));
    EXPECT_EQ(42u, value);
}

INSTANTIATE_TEST_SUITE_P(Sockets, ClientStopRequest,
                         ::testing::Values(TlvFrellIoMemMap::kSocketStream, TlvFrellIoMemMap::kSocketDatagram),
                         [](const auto& info) { return info.param == TlvFrellIoMemMap::kSocketStream ? "Tcp" : "Udp"; });

}  // namespace
