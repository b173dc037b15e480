#include "sim/GsmTerminalBehaviour.h"

#include <algorithm>
#include <mutex>

namespace devsim {

struct GsmTerminalBehaviour::State {
    mutable std::mutex mutex;
    std::vector<std::uint8_t> bearers = std::vector<std::uint8_t>(kBearerBytes, 0);
    std::vector<std::uint32_t> commands;
    std::size_t restarts = 0;
};

GsmTerminalBehaviour::GsmTerminalBehaviour(DeviceSimulator& device)
    : m_state(std::make_shared<State>()) {
    device.OnWrite(kCommandWord, kCommandWord + 3,
                   [state = m_state](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
                       const std::uint32_t command = d.GetQuadlet(kCommandWord);
                       std::lock_guard lock(state->mutex);
                       state->commands.push_back(command);
                       if (command == 1) ++state->restarts;
                       if (command == 2) d.SetBytes(kBearerTable, state->bearers);
                       if (command == 3) state->bearers = d.GetBytes(kBearerTable, kBearerBytes);
                       return 0;
                   });
}

std::vector<std::uint8_t> GsmTerminalBehaviour::TerminalBearers() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->bearers;
}

void GsmTerminalBehaviour::SetTerminalBearers(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_state->mutex);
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
