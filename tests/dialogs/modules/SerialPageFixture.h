#pragma once
// The serial-port feature pages against the device simulator: the network pages' fixture (the
// Inspect window, row helpers, the logged writes) with this group's dialogs registered and a
// GSM terminal behind the device.

#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "sim/GsmTerminalBehaviour.h"
#include "sim/SerialFeaturePresets.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace serialtest {

using devsim::SerialFeaturePresets;

class SerialPageFixture : public networktest::NetworkPageFixture {
protected:
    void SetUp() override {
        NetworkPageFixture::SetUp();
        if (HasFatalFailure()) return;
        RegisterSerialPortDialogs(App());
    }

    // The values of the rows on show, in list order.
    static std::vector<std::string> Values(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (std::size_t row = 0; row < page->ShownRows().size(); ++row)
            out.push_back(page->List()->GetItemText(static_cast<int>(row), 2).toStdString());
        return out;
    }

    devsim::GsmTerminalBehaviour terminal{device};
};

}  // namespace serialtest
