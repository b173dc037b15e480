/*
 * Simulates a unit's command word. The constructor registers a write hook that reads each code
 * written, records it and answers it from the results and refusals kept in a shared State.
 * SetResult, Refuse and Commands reach that same State under its mutex, while ApplyPreset and
 * ApplyDemoValues are static and only write simulator memory.
 */
#include "sim/DeviceCommandBehaviour.h"

#include <mutex>

namespace devsim {

// Shared by the object and the hook's capture, so it lives as long as whichever goes last; the
// mutex guards all three containers.
struct DeviceCommandBehaviour::State {
    mutable std::mutex mutex;
    std::vector<std::uint32_t> commands;
    std::map<std::uint32_t, std::int32_t> results;
    std::map<std::uint32_t, std::uint8_t> refusals;
};

DeviceCommandBehaviour::DeviceCommandBehaviour(DeviceSimulator& device, RebootBehaviour* reboot)
    : m_state(std::make_shared<State>()) {
    // Turning off the reboot behaviour's own command handling leaves this hook as the only thing
    // that restarts on codes 2 and 5.
    if (reboot) reboot->SetRestartCommands(false, false);
    device.OnWrite(kCommandWord, kCommandWord + 3,
                   [state = m_state, reboot](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
                       // The simulator stores written bytes before it runs write hooks, so the
                       // word already holds the new code.
                       const std::uint32_t code = d.GetQuadlet(kCommandWord);
                       std::int32_t result = 0;
                       {
                           std::lock_guard lock(state->mutex);
                           // Recorded before the refusal check, so refused codes still appear in
                           // Commands.
                           state->commands.push_back(code);
                           if (const auto refused = state->refusals.find(code); refused != state->refusals.end())
                               return refused->second;
                           if (const auto found = state->results.find(code); found != state->results.end())
                               result = found->second;
                       }
                       if (code == 1) d.SetQuadlet(kPowerUpFlag, 0);
                       // Every accepted code rewrites the result word, with 0 for codes SetResult
                       // never named; after SetResult(3, -7), code 3 leaves 0xFFFFFFF9.
                       d.SetQuadlet(kResultWord, static_cast<std::uint32_t>(result));
                       // Restart gets true for code 2 and false for code 5.
                       if (reboot && (code == 2 || code == 5)) reboot->Restart(code == 2);
                       return 0;
                   });
}

void DeviceCommandBehaviour::ApplyPreset(DeviceSimulator& device, const Preset& preset) {
    device.SetQuadlet(kUnitType, preset.unitType);
    device.SetQuadlet(kFirmwareVersion, preset.firmwareVersion);
    // A negative method is stored as its two's complement, so -1 becomes 0xFFFFFFFF.
    device.SetQuadlet(kDownloadMethod, static_cast<std::uint32_t>(preset.downloadMethod));
    // Without the flag the four TCP words keep whatever memory already holds.
    if (preset.tcpWordsUnavailable)
        for (std::uint32_t i = 0; i < 4; ++i) device.SetQuadlet(kTcpWords + 4 * i, 0xFFFFFFFF);
    device.SetQuadlet(kPrimaryIp, preset.primaryIp);
    device.SetQuadlet(kPrimaryMask, preset.primaryMask);
}

void DeviceCommandBehaviour::ApplyDemoValues(DeviceSimulator& device) {
    // The offsets below are relative to the command word.
    constexpr std::uint32_t sw = kCommandWord;
    device.SetQuadlet(sw + 0x004, 1);       // BootP/DHCP at power-up
    device.SetQuadlet(sw + 0x008, 0);       // degrees C
    device.SetQuadlet(sw + 0x010, 0);       // watchdog off
    device.SetQuadlet(sw + 0x014, 250);
    device.SetQuadlet(sw + 0x018, 3000);
    device.SetQuadlet(sw + 0x01C, 5);
    device.SetQuadlet(sw + 0x020, 240000);
    device.SetQuadlet(sw + 0x04C, 1000);
    device.SetQuadlet(sw + 0x294, 100);
    device.SetQuadlet(sw + 0x050, 1000);
    device.SetFloat(sw + 0x298, -32768.0f);
    device.SetFloat(sw + 0x2B0, -2147483648.0f);
    device.SetQuadlet(sw + 0x054, 0x00000010);
    device.SetText(sw + 0x154, "demo-unit", 64);
    device.SetText(sw + 0x194, "plant.example", 256);
    for (std::uint32_t port = 0; port < 6; ++port) device.SetQuadlet(0xF7002000 + 4 * port, 40);
    device.SetQuadlet(0xF7002100, 1);
    device.SetQuadlet(kPrimaryIp, 0x0A000007);
    device.SetQuadlet(kPrimaryMask, 0xFFFFFF00);
    device.SetQuadlet(0xFFFFF050, 0xC0A80A07);  // ETHERNET 2: 192.168.10.7/24
    device.SetQuadlet(0xFFFFF058, 0xFFFFFF00);
    device.SetQuadlet(0xFFFFF068, 0xC0A80A01);
    device.SetQuadlet(0xFFFFF070, 0xC0A80A01);
    device.SetQuadlet(0xF0310000, 0);  // link: auto negotiate, running 100 Mbps full duplex
    device.SetQuadlet(0xF0310004, 4);
}

void DeviceCommandBehaviour::SetResult(std::uint32_t code, std::int32_t result) {
    std::lock_guard lock(m_state->mutex);
    // A later call for the same code replaces the earlier value; Refuse works the same way.
    m_state->results[code] = result;
}

void DeviceCommandBehaviour::Refuse(std::uint32_t code, std::uint8_t rcode) {
    std::lock_guard lock(m_state->mutex);
    m_state->refusals[code] = rcode;
}

std::vector<std::uint32_t> DeviceCommandBehaviour::Commands() const {
    std::lock_guard lock(m_state->mutex);
    // Returns a copy, so the caller can keep it while the hook goes on appending.
    return m_state->commands;
}

}  // namespace devsim
