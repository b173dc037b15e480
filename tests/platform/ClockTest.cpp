#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, TickCountAdvancesAcrossASleep) {
    const std::uint32_t start = platform::TickCount();
    platform::SleepMs(5);
    // Unsigned difference: correct across the 32-bit wrap too.
    EXPECT_GE(static_cast<std::uint32_t>(platform::TickCount() - start), 5u);
}
