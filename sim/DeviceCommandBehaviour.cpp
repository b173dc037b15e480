#include "sim/DeviceCommandBehaviour.h"

#include <mutex>

namespace devsim {

struct DeviceCommandBehaviour::State {
    mutable std::mutex mutex;
    std::vector<std::uint32_t> commands;
    std::map<std::uint32_t, std::int32_t> results;
};

DeviceCommandBehaviour::DeviceCommandBehaviour(DeviceSimulator& device, RebootBehaviour* reboot)
    : m_state(std::make_shared<State>()) {
    if (reboot) reboot->SetRestartCommands(false, false);
    device.OnWrite(kCommandWord, kCommandWord + 3,
                   [state = m_state, reboot](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
                       const std::uint32_t code = d.GetQuadlet(kCommandWord);
                       std::int32_t result = 0;
                       {
                           std::lock_guard lock(state->mutex);
                           state->commands.push_back(code);
                           if (const auto found = state->results.find(code); found != state->results.end())
                               result = found->second;
                       }
                       if (code == 1) d.SetQuadlet(kPowerUpFlag, 0);
                       d.SetQuadlet(kResultWord, static_cast<std::uint32_t>(result));
                       if (reboot && (code == 2 || code == 5)) reboot->Restart(code == 2);
                       return 0;
                   });
}

void DeviceCommandBehaviour::ApplyPreset(DeviceSimulator& device, const Preset& preset) {
    device.SetQuadlet(kUnitType, preset.unitType);
    device.SetQuadlet(kFirmwareVersion, preset.firmwareVersion);
    device.SetQuadlet(kDownloadMethod, static_cast<std::uint32_t>(preset.downloadMethod));
    if (preset.tcpWordsUnavailable)
        for (std::uint32_t i = 0; i < 4; ++i) device.SetQuadlet(kTcpWords + 4 * i, 0xFFFFFFFF);
    device.SetQuadlet(kPrimaryIp, preset.primaryIp);
    device.SetQuadlet(kPrimaryMask, preset.primaryMask);
}

void DeviceCommandBehaviour::SetResult(std::uint32_t code, std::int32_t result) {
    std::lock_guard lock(m_state->mutex);
    m_state->results[code] = result;
}

std::vector<std::uint32_t> DeviceCommandBehaviour::Commands() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->commands;
}

}  // namespace devsim
