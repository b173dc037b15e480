#pragma once
// Presets of a simulated unit's GSM terminal communication area, of the terminal's five bearer
// connection records, of the Brevant strobe/beacon configuration area and of the communication
// port control area, with the variants a unit may answer (fields refused). The terminal's command words are handled and recorded by
// GsmTerminalBehaviour.

#include <cstdint>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "sim/GsmTerminalBehaviour.h"

namespace devsim {

struct SerialFeaturePresets {
    static constexpr std::uint32_t kCommBase = 0xF0334200;
    static constexpr std::uint32_t kCommUserName = 0xF0334208;
    static constexpr std::uint32_t kCommPassword = 0xF0334224;
    static constexpr std::uint32_t kCommDefaultConnection = 0xF0334234;
    static constexpr std::uint32_t kCommGprsAlwaysOnline = 0xF0334238;
    static constexpr std::uint32_t kBrevantBase = 0xF1570000;
    static constexpr std::uint32_t kBrevantStabilizeTime = 0xF1570020;
    static constexpr std::uint32_t kPortControlBase = 0xF0310400;  // control, logging: + 8 * port, + 4
    static constexpr std::uint32_t kPortModeBase = 0xF0311100;     // + 4 * port

    // CSD authentication on, CHAP off with user "m2m" and password "abc", default connection 2
    // (index 1), GPRS always online. onlyAuthentication: the device refuses every field after the
    // two authentication words.
    static void Communication(DeviceSimulator& device, bool onlyAuthentication = false);

    // The terminal's records: 1 CSD (number "0401234567", gateway "10.1.1.1", CHAP "csd"/"pw",
    // time-out 30, rate 2), 2 SMS to "+358401111111", 3 GPRS ("internet", "10.2.2.2", CHAP
    // "gprs"/"gp", time-out 60), 4 USSD with an MSISDN address (code "*100#", service number
    // "+358402222222"), 5 no bearer. Each with ET port 9200 + n and gateway port 9300 + n.
    static void Bearers(GsmTerminalBehaviour& terminal);
    // The same records as the memory map holds them (5 x 144 bytes at 0xF0334300).
    static std::vector<std::uint8_t> BearerRecords();

    // Enabled on serial port 2 with the timings 10..70; oneRefused: the stabilize time word is
    // refused (the device answers part of the area).
    static void Brevant(DeviceSimulator& device, bool oneRefused = false);

    // Communication port control: port 0 PPP, logged, RS232; port 1 GSM terminal, not logged,
    // mode 485 (a code without a text); port 2 none, logged, 2-wire RS485 with termination and
    // bias; port 3 PPP, not logged, 4-wire RS485 with termination. port2Refused: the device
    // refuses all three words of port 2; port3LoggingRefused: it refuses port 3's logging word.
    static void CommPortControl(DeviceSimulator& device, bool port2Refused = false, bool port3LoggingRefused = false);
};

}  // namespace devsim
