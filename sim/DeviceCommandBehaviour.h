#pragma once
// The device command word of a simulated unit (0xF0380000) and its command result word
// (0xF0300248). Every word written to the command word is recorded in order; 1 clears the
// power-up flag; the result word then takes the value the test set for that code (0 by
// default); with a reboot behaviour given, 2 (reset to defaults) and 5 (restart) start its
// restart (the behaviour's own command hook is switched off, so one restart happens). A code
// given Refuse is still recorded, but its write is answered with the error code and has no
// further effect.
//
// Preset() gives the unit the words the status write page and its commands look at: unit type,
// firmware version, strategy download method, the TCP words (0xFFFFFFFF: not available), and the
// primary interface's address and mask.
//
// The state lives as long as the hook, so the object may be destroyed before the simulator.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "sim/RebootBehaviour.h"

namespace devsim {

class DeviceCommandBehaviour {
public:
    static constexpr std::uint32_t kCommandWord = 0xF0380000;
    static constexpr std::uint32_t kResultWord = 0xF0300248;
    static constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
    static constexpr std::uint32_t kUnitType = 0xF0300020;
    static constexpr std::uint32_t kFirmwareVersion = 0xF030001C;
    static constexpr std::uint32_t kDownloadMethod = 0xF4080004;
    static constexpr std::uint32_t kTcpWords = 0xF0380014;  // four words
    static constexpr std::uint32_t kPrimaryIp = 0xF0300034;
    static constexpr std::uint32_t kPrimaryMask = 0xF0300038;

    struct Preset {
        std::uint32_t unitType = 102;
        std::uint32_t firmwareVersion = 0x09000000;  // major version 9
        std::int32_t downloadMethod = 0;
        bool tcpWordsUnavailable = false;
        std::uint32_t primaryIp = 0x0A000007;    // 10.0.0.7
        std::uint32_t primaryMask = 0xFFFFFF00;  // 255.255.255.0
    };

    explicit DeviceCommandBehaviour(DeviceSimulator& device, RebootBehaviour* reboot = nullptr);

    static void ApplyPreset(DeviceSimulator& device, const Preset& preset);
    // Plausible general settings for trying the status write page (the unit type stays).
    static void ApplyDemoValues(DeviceSimulator& device);
    // The value the result word takes after this command code.
    void SetResult(std::uint32_t code, std::int32_t result);
    // The write of this command code is answered with rcode (a device that cannot carry it out).
    void Refuse(std::uint32_t code, std::uint8_t rcode = kRcodeUndefinedError);
    std::vector<std::uint32_t> Commands() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace devsim
