// Every sender of the step table on a unit that has something for each of them.

#include <gtest/gtest.h>

#include "send/engine/EveryFeature.h"
#include "send/engine/SendFeatureSteps.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;

class SendStepsTest : public SenderTest {};

TEST_F(SendStepsTest, EverySenderEndsAtTheFirstTimeOutWithoutAFurtherRequestOrLine) {
    AddEveryFeature(db, *unit);
    options.timeoutMs = 100;
    // The hook runs after the client is open, so the first request of each sender is the one left
    // unanswered.
    beforeSender = [this] { device.sim.StopAnsweringAfter(0); };
    for (const SendFeatureStep& step : SendFeatureSteps()) {
        SCOPED_TRACE(step.feature);
        ASSERT_TRUE(step.send);
        EXPECT_EQ(Run(step.send), "");
        // One request, no report line, and the context marks the connection lost.
        EXPECT_EQ(device.sim.Log().size(), 1u);
        EXPECT_TRUE(lost);
        // Faults are cleared so the next step starts with an answering device.
        device.sim.ClearFaults();
    }
}

TEST_F(SendStepsTest, EverySenderReportsItsFeatureOnAnAnsweringDevice) {
    AddEveryFeature(db, *unit);
    for (const SendFeatureStep& step : SendFeatureSteps()) {
        SCOPED_TRACE(step.feature);
        const std::string report = Run(step.send);
        EXPECT_FALSE(report.empty());
        EXPECT_EQ(failures, 0) << report;
        EXPECT_FALSE(device.sim.Log().empty());
    }
}

}  // namespace
