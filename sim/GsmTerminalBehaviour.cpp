/*
 * Simulates the GSM terminal behind a device with two write hooks on the simulator. One hook, on
 * the command word, records each command and moves the bearer records between the terminal and the
 * memory map. The other, on the SIM mailboxes, checks the written code and answers in the field
 * itself. All terminal data sits in a State owned jointly by this object and both hooks, so the
 * hooks keep working after the object is gone. Every access to State takes its mutex, and the
 * accessors return copies.
 */
#include "sim/GsmTerminalBehaviour.h"

#include <algorithm>
#include <mutex>

namespace devsim {

// bearers starts with kBearerBytes bytes and is only overwritten in place or replaced by a
// kBearerBytes read, so it keeps that length.
struct GsmTerminalBehaviour::State {
    mutable std::mutex mutex;
    std::vector<std::uint8_t> bearers = std::vector<std::uint8_t>(kBearerBytes, 0);
    std::vector<std::uint32_t> commands;
    std::size_t restarts = 0;
    std::string pin = "1234";
    std::string puk = "12345678";
    std::vector<WrittenCode> codes;
};

GsmTerminalBehaviour::GsmTerminalBehaviour(DeviceSimulator& device)
    : m_state(std::make_shared<State>()) {
    device.OnWrite(kCommandWord, kCommandWord + 3,
                   [state = m_state](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
                       const std::uint32_t command = d.GetQuadlet(kCommandWord);
                       std::lock_guard lock(state->mutex);
                       state->commands.push_back(command);
                       // Values other than 1, 2 and 3 are still recorded but change nothing.
                       if (command == 1) ++state->restarts;
                       if (command == 2) d.SetBytes(kBearerTable, state->bearers);
                       if (command == 3) state->bearers = d.GetBytes(kBearerTable, kBearerBytes);
                       return 0;
                   });
    device.OnWrite(kSimMailboxes, kSimMailboxesEnd,
                   [state = m_state](DeviceSimulator& d, const HookCall& call) -> std::uint8_t {
                       // A write anywhere in a 16-byte field is mapped to that field's start, so
                       // 0xF0334125 gives 0xF0334120; any address from the change-PIN mailbox on
                       // maps to that mailbox, whose field is 32 bytes.
                       const std::uint32_t field = call.address < kChangePinMailbox
                                                       ? kSimMailboxes + (call.address - kSimMailboxes) / 16 * 16
                                                       : kChangePinMailbox;
                       const std::size_t width = field == kChangePinMailbox ? 32 : 16;
                       // The whole field is read after each write, so a code written in several
                       // pieces is checked as it stands after each piece.
                       const std::string code = d.GetText(field, width);
                       std::lock_guard lock(state->mutex);
                       state->codes.push_back({field, code});
                       bool ok = false;
                       if (field == kChangePinMailbox) {
                           const std::size_t colon = code.find(':');
                           // Change-PIN needs the part before the first colon to equal the current
                           // PIN and a non-empty part after it, so "1234:9999" at the start sets
                           // the PIN to 9999.
                           ok = colon != std::string::npos && code.substr(0, colon) == state->pin && colon + 1 < code.size();
                           if (ok) state->pin = code.substr(colon + 1);
                       } else {
                           // The second field is checked against the PUK, every other field
                           // against the PIN.
                           ok = code == (field == kSimMailboxes + 16 ? state->puk : state->pin);
                       }
                       // The answer overwrites the code in the field, so a read back gives OK or
                       // ERROR rather than the code.
                       d.SetText(field, ok ? "OK" : "ERROR", width);
                       return 0;
                   });
}

std::vector<std::uint8_t> GsmTerminalBehaviour::TerminalBearers() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->bearers;
}

void GsmTerminalBehaviour::SetTerminalBearers(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_state->mutex);
    // Shorter input replaces only the leading bytes and leaves the rest as it was; longer input is
    // cut at kBearerBytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kBearerBytes), m_state->bearers.begin());
}

std::vector<std::uint32_t> GsmTerminalBehaviour::Commands() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->commands;
}

std::size_t GsmTerminalBehaviour::Restarts() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->restarts;
}

}  // namespace devsim

namespace devsim {

void GsmTerminalBehaviour::SetSimCodes(const std::string& pin, const std::string& puk) {
    std::lock_guard lock(m_state->mutex);
    m_state->pin = pin;
    m_state->puk = puk;
}

std::string GsmTerminalBehaviour::Pin() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->pin;
}

std::vector<GsmTerminalBehaviour::WrittenCode> GsmTerminalBehaviour::WrittenCodes() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->codes;
}

}  // namespace devsim
