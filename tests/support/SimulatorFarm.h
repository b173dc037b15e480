/*
 * Starts count device simulators, each bound to its own loopback address from 127.0.0.firstHost
 * upward, all sharing one port number for UDP and TCP. Port, Address, Unit and Targets rely on a
 * successful Start, whose first host and port they use.
 */
#pragma once
// Simulated units on loopback addresses 127.0.0.2, 127.0.0.3, ..., all on one UDP (and TCP) port,
// as devices on a network answer on the protocol's one port. A clash on any address tries
// another port number.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "support/UnusedLoopbackPort.h"

namespace testsupport {

class SimulatorFarm {
public:
    ::testing::AssertionResult Start(int count, int firstHost = 2) {
        // Up to eight tries, each with a fresh port; units.clear() drops the simulators a failed
        // try started.
        for (int attempt = 0; attempt < 8; ++attempt) {
            units.clear();
            const int port = UnusedLoopbackPort(SOCK_DGRAM);
            if (port <= 0) continue;
            bool clash = false;
            for (int i = 0; i < count && !clash; ++i) {
                auto unit = std::make_unique<devsim::DeviceSimulator>();
                devsim::SimulatorOptions options;
                options.bindAddress = "127.0.0." + std::to_string(firstHost + i);
                options.tcpPort = static_cast<std::uint16_t>(port);
                options.udpPort = static_cast<std::uint16_t>(port);
                // A single failed start marks a clash and ends this try.
                if (!unit->Start(options)) clash = true;
                else units.push_back(std::move(unit));
            }
            if (!clash) {
                first_ = firstHost;
                port_ = port;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no common port on the loopback addresses";
    }

    int Port() const { return port_; }
    std::string Address(int i) const { return "127.0.0." + std::to_string(first_ + i); }
    // Host-order value: with first host 2, unit 1 gives 0x7F000000 + 3, that is 127.0.0.3.
    std::uint32_t AddressValue(int i) const { return 0x7F000000u + static_cast<std::uint32_t>(first_ + i); }
    devsim::DeviceSimulator& Unit(int i) { return *units[static_cast<std::size_t>(i)]; }
    std::vector<std::uint32_t> Targets() const {
        std::vector<std::uint32_t> targets;
        for (std::size_t i = 0; i < units.size(); ++i) targets.push_back(AddressValue(static_cast<int>(i)));
        return targets;
    }

    std::vector<std::unique_ptr<devsim::DeviceSimulator>> units;

private:
    int first_ = 2;
    int port_ = 0;
};

}  // namespace testsupport
