#pragma once
// The scratch-pad pages on a database with one unit and a simulated device: panes on a fake host,
// configuration dialogs on the unit, and the device's requests as "W F0D81014 4".

#include "dialogs/FeaturePageFixture.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "sim/ScratchPadBehaviour.h"

namespace scratchpadtest {

using devsim::ScratchPadBehaviour;

class ScratchPadFixture : public dialogtest::FeaturePageFixture {
protected:
    ScratchPadFixture() { paneSize = {620, 420}; }
    void RegisterPages() override { RegisterScratchPadDialogs(App()); }
};

}  // namespace scratchpadtest
