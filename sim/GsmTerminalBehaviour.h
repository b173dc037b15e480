#pragma once
// The GSM terminal behind a simulated device: the device keeps the five WAP bearer connection
// records for the terminal and moves them on the command word at 0xF033423C. A write of
//   2 copies the terminal's records into the memory map (0xF0334300, 5 x 144 bytes),
//   3 copies the memory map's records into the terminal,
//   1 restarts the terminal (counted),
//   0 does nothing.
// Every command word written is recorded in order.
//
// The SIM security mailboxes (0xF0334100, seven fields of 16 bytes, the last "old:new" of 32
// bytes): a code written to a field makes it read back "OK" when the command fits the terminal's
// PIN or PUK (a right "old:new" also changes the PIN), else "ERROR". Every code written is
// recorded with its field. Refusals (0xE005) come from the simulator's per-range answers.
//
// The behaviour installs a write hook on the simulator; its state lives as long as the hook, so
// the object may be destroyed before the simulator.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"

namespace devsim {

class GsmTerminalBehaviour {
public:
    static constexpr std::uint32_t kCommandWord = 0xF033423C;
    static constexpr std::uint32_t kBearerTable = 0xF0334300;
    static constexpr std::size_t kBearerBytes = 5 * 144;
    static constexpr std::uint32_t kSimMailboxes = 0xF0334100;
    static constexpr std::uint32_t kChangePinMailbox = 0xF0334160;
    static constexpr std::uint32_t kSimMailboxesEnd = 0xF033417F;

    struct WrittenCode {
        std::uint32_t address;
        std::string code;  // the text up to its first zero
    };

    explicit GsmTerminalBehaviour(DeviceSimulator& device);

    // The records the terminal holds (kBearerBytes; zero at the start).
    std::vector<std::uint8_t> TerminalBearers() const;
    // Replaces the terminal's records from the start (at most kBearerBytes are taken).
    void SetTerminalBearers(std::span<const std::uint8_t> bytes);
    // The command words written so far, in order.
    std::vector<std::uint32_t> Commands() const;
    std::size_t Restarts() const;

    // The terminal's SIM codes ("1234" and "12345678" at the start).
    void SetSimCodes(const std::string& pin, const std::string& puk);
    std::string Pin() const;
    std::vector<WrittenCode> WrittenCodes() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace devsim
