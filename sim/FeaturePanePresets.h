#pragma once
// Simulated units for the feature panes of the Inspect window: PID loops with a loop count and
// mixed algorithms, event messages with texts and a GSM copy record, and the e-mail, SNMP and
// streaming areas. Presets only: the memory map and per-range answers do the rest.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct FeaturePanePresets {
    static constexpr std::uint32_t kPidLoopCount = 0xF030011C;
    static constexpr std::uint32_t kPidConfigs = 0xF2100000;  // + 128 * loop
    static constexpr std::uint32_t kPidStatus = 0xF2000000;   // + 80 * loop
    static constexpr std::uint32_t kEventMessages = 0xF1200000;  // + 192 * message
    static constexpr std::uint32_t kSnmpCommunities = 0xF03C0068;  // + 32 * group
    static constexpr std::uint32_t kModuleTypes = 0xF0C00000;      // + 256 * module
    static constexpr std::uint32_t kModuleInfo = 0xF03A7F00;       // + 16 * module
    static constexpr std::uint32_t kSerialPorts = 0xF03A8000;      // + 32 * module, port B + 0x10
    static constexpr std::uint32_t kSerialEom = 0xF03A8200;        // + 32 * module, port B + 0x10
    static constexpr std::uint32_t kSerialModes = 0xF03A8400;      // + module
    static constexpr std::uint32_t kPppIncomingLoginShort = 0xF03E6050;
    static constexpr std::uint32_t kPppCommand = 0xF03E00A4;
    static constexpr std::uint32_t kPppStatus = 0xF03EB800;
    static constexpr std::uint32_t kUnitType = 0xF0300020;

    // Modules of the serial module pane, with information records and port settings:
    //   0: type 240, subtype 1 (hardware flow control)   1: 240/0, hardware date and loader 0
    //   2: 241/0                                          3: 241/2 (2-wire / 4-wire, set to 4)
    //   4: 243/0, port A's parity byte 0                  5: a CAN module (0xFC)
    //   6: 240/0 that refuses to read its end-of-message blocks
    static void SerialModules(DeviceSimulator& device);
    // Modules of the module-slot pages on the positions first + 0 .. first + 5, with information
    // records (subtype, date, loader and firmware versions) and settings off their defaults:
    //   +0: CAN (252, subtype 1), transmit flag set   +1: HART (type 42)
    //   +2: motion (248/1), port A 9600 'N' 8 1, end-of-message list 0D 0B 0C 0E
    //   +3: type 246 with subtype 0 (no Profibus module), port A as +2   +4: PID (208)   +5: empty
    static constexpr std::uint32_t kCanRecords = 0xF03A9000;       // + 44 * module
    static constexpr std::uint32_t kCanTransmit = 0xF03A92C0;      // + 20 * module
    static constexpr std::uint32_t kHartRecords = 0xF03A9400;      // + 96 * module
    static constexpr std::uint32_t kPidModules = 0xF4000000;       // + 256 * module
    static void ModuleSlots(DeviceSimulator& device, std::uint32_t first = 0);
    // An SSI module (type 250) on the position: port 0 with clock divider 100, data delay 4, error
    // bit level 2 (a level of no list), Gray coded and scanning; port 1 with divider 0.
    static constexpr std::uint32_t kSsiRecords = 0xF03A1000;  // + 256 * module, port 1 + 0x40
    static void SsiModule(DeviceSimulator& device, std::uint32_t position);
    // A Wiegand module (type 249, subtype 0, its information at 0xF03A8500 + 16 * N) on the
    // position: port A in format 26 with that format's settings, port B in the custom format 67
    // with its own; the next position holds a module of another type (a CAN module).
    static constexpr std::uint32_t kWiegandInfo = 0xF03A8500;     // + 16 * module
    static constexpr std::uint32_t kWiegandRecords = 0xF03A8600;  // + 128 * module, port B + 0x40
    static void WiegandModule(DeviceSimulator& device, std::uint32_t position);
    // The PPP settings. Long logins: the device has the 64-byte login and password fields only
    // (the 16-byte ones read empty); ShortLogins: it refuses to read the 64-byte fields, so the
    // 16-byte ones answer; BothLogins: both forms hold texts. Parity code 1, flow control 2.
    enum class PppLogins { Long, Short, Both };
    static void Ppp(DeviceSimulator& device, PppLogins logins = PppLogins::Long);
    // The PPP link state of a unit of that type (151 numbers its states with the short list, 78
    // with the long one; 0 keeps the unit type); without the current local address word when
    // withAddress is false.
    static void PppStatus(DeviceSimulator& device, std::uint32_t unitType, bool withAddress = true);

    // The words written to the PPP command word, in order.
    class PppCommands {
    public:
        explicit PppCommands(DeviceSimulator& device);
        std::vector<std::uint32_t> Words() const;

    private:
        struct State {
            mutable std::mutex mutex;
            std::vector<std::uint32_t> words;
        };
        std::shared_ptr<State> m_state = std::make_shared<State>();
    };

    // The count word and every loop below it: algorithm codes cycling through 0, 5, 6, 7, 8, 1,
    // 2, 3 and 4 (loop 0 runs 5), with tuning, scaling and addresses that look like a plant's.
    static void PidLoops(DeviceSimulator& device, std::uint32_t countWord);
    // Messages 3 and 70 with texts (3 active, with a trigger mask and a GSM copy record).
    static void EventMessages(DeviceSimulator& device);
    static void Email(DeviceSimulator& device);
    // Every field; with refuseOneFlag the write flag of community 2 answers 0xE005.
    static void Snmp(DeviceSimulator& device, bool refuseOneFlag = false);
    static void Streaming(DeviceSimulator& device);
    // All of the above for the demo unit (the module-slot modules from position 8 on, the SSI
    // module on 7, the Wiegand module on 14) (its PPP status for the unit type it has) (24 PID loops), and the event areas (EventAreaPresets).
    static void ApplyDemoValues(DeviceSimulator& device);
};

}  // namespace devsim
