#include "inspect/feature/FeatureFlows.h"

#include <algorithm>

#include "framework/util/CompletionText.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/ErrorCodeText.h"

namespace feature {

namespace {

// Passes every message on but the refusal warning of the newer controller family, which the
// window has shown for this device already.
class RefusalWarningFilter final : public platform::UiHooks {
public:
    RefusalWarningFilter(platform::UiHooks& inner, bool show) : m_inner(inner), m_show(show) {}
    platform::Answer Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                             platform::Buttons buttons) override {
        if (!m_show && text == ZantisWarningText()) return platform::Answer::Ok;
        return m_inner.Message(text, caption, icon, buttons);
    }
    void BeginBusy() override { m_inner.BeginBusy(); }
    void EndBusy() override { m_inner.EndBusy(); }

private:
    platform::UiHooks& m_inner;
    bool m_show;
};

bool WriteSucceeded(const FeatureFlowSetup& setup, int code) {
    return std::find(setup.writeSuccess.begin(), setup.writeSuccess.end(), code) != setup.writeSuccess.end();
}

std::string Completion(const FeatureDevice& device, const std::string& text) {
    return device.completionText ? device.completionText(text) : FormatCompletionText(text);
}

}  // namespace

bool FeatureFlowSetup::Succeeded(int code) const {
    return std::find(success.begin(), success.end(), code) != success.end();
}

std::string ErrorText(int code) { return DeviceErrorText(code); }

std::string DataRefusalText(const std::string& caption, const std::string& reason) {
    // Built piece by piece: the caption is never part of a format.
    return "Error with data in \"" + caption + "\": " + reason + ". Nothing written to brain.";
}

int OpenFeatureClient(const FeatureDevice& device, TlvFrellIoMemMap& client, const int* timeoutOverride,
                      bool skipRestartCheck) {
    platform::SilentUiHooks silent;
    RefusalWarningFilter ui(device.ui ? *device.ui : silent, device.showRefusalWarning);
    return OpenDeviceConnection(device.settings, ui, client, device.connection.get(), timeoutOverride, false,
                                skipRestartCheck);
}

FeatureFlowResult ReadFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup) {
    FeatureFlowResult result;
    TlvFrellIoMemMap client;
    int code = OpenFeatureClient(device, client);
    result.opened = code == kMemMapSuccess;
    if (result.opened) code = setup.read ? setup.read(client, area) : area.Read(&client);
    client.Close();
    result.code = code;
    if (setup.Succeeded(code)) {
        result.succeeded = true;
        result.enableSuccess = true;
        result.clearOnFailure = true;
        result.status = Completion(device, setup.areaName + " area last read at %c");
    } else {
        result.enableSuccess = false;
        result.clearOnFailure = true;
        result.status = kReadErrorPrefix + ErrorText(code);
    }
    return result;
}

FeatureFlowResult WriteFeatureArea(const FeatureDevice& device, CMM_Base& area, const FeatureFlowSetup& setup) {
    FeatureFlowResult result;
    TlvFrellIoMemMap client;
    int code = OpenFeatureClient(device, client);
    result.opened = code == kMemMapSuccess;
    if (code == kMemMapSuccess && setup.beforeWrite) code = setup.beforeWrite(client, area);
    platform::Clock& clock = device.clock ? *device.clock : platform::RealClock();
    if (code == kMemMapSuccess) code = setup.writeSteps ? setup.writeSteps(client, area, clock) : area.Write(&client);
    if (WriteSucceeded(setup, code) && setup.afterWrite) {
        const int after = setup.afterWrite(client, area);
        if (after != kMemMapSuccess) code = after;
    }
    if (!WriteSucceeded(setup, code)) {
        client.Close();
        result.code = code;
        result.enableSuccess = false;
        result.clearOnFailure = false;  // the edited values stay for another try
        result.status = kWriteErrorPrefix + ErrorText(code);
        return result;
    }
    result.wrote = true;
    clock.Sleep(setup.settleMs);
    code = setup.readBack ? setup.readBack(client, area) : area.Read(&client);
    client.Close();
    result.code = code;
    const bool readBackSucceeded = setup.readBackSuccess.empty()
                                       ? WriteSucceeded(setup, code)
                                       : std::find(setup.readBackSuccess.begin(), setup.readBackSuccess.end(), code) !=
                                             setup.readBackSuccess.end();
    if (readBackSucceeded) {
        result.succeeded = true;
        result.enableSuccess = true;
        result.clearOnFailure = false;
        result.status = Completion(device, (setup.writtenAreaName.empty() ? setup.areaName : setup.writtenAreaName) +
                                                   " area last written and read at %c");
    } else {
        result.enableSuccess = false;
        result.clearOnFailure = true;
        result.status = kReadBackFailed;
    }
    return result;
}

}  // namespace feature
