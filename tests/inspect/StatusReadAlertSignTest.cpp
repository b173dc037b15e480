// The Status Read pane's alert sign across refreshes: one image per colour for the pane's life,
// so that a watching window does not leave another scaled copy in the image cache at every
// refresh.

#include <QPushButton>

#include "inspect/InspectPaneFixture.h"
#include "inspect/TlvDlgGenericReadOnlyInspect.h"

namespace {

using namespace inspecttest;

class StatusReadAlertSignTest : public InspectPaneFixture {};

TEST_F(StatusReadAlertSignTest, RefreshesShowTheSameSignImage) {
    devsim::PresetStatusPage(device);
    device.SetQuadlet(0xF03A0004, 2002);  // a built-in warning: the yellow sign
    auto* pane = OpenPane<TlvDlgGenericReadOnlyInspect>(inspect_commands::kStatusRead);
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(TlvDlgGenericReadOnlyInspect::kYellowAlertIcon, pane->AlertIcon());
    const qint64 sign = pane->AlertButton()->icon().cacheKey();
    for (int k = 0; k < 3; ++k) {
        pane->ReadFromDevice();
        WaitForJob();
        pane->grab();  // drawn, as a window on show draws it
        EXPECT_TRUE(pane->AlertButton()->isVisibleTo(pane));
        EXPECT_EQ(sign, pane->AlertButton()->icon().cacheKey()) << k;
    }
}

}  // namespace
