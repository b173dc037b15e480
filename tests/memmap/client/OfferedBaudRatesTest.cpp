// Every baud rate a window offers for a PC serial port or a controller's serial port opens a real
// terminal at exactly that rate, standard constant or not.

#include <pty.h>
#include <unistd.h>

#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "memmap/client/SerialBaudRates.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortSpeed.h"

namespace {

TEST(SerialBaudRates, EveryOfferedRateOpensARealTerminalAtExactlyThatRate) {
    std::set<int> rates(std::begin(kPcSerialBauds), std::end(kPcSerialBauds));
    rates.insert(std::begin(kControllerSerialBauds), std::end(kControllerSerialBauds));
    for (const int rate : rates) {
        SCOPED_TRACE(rate);
        int master = -1, slave = -1;
        char name[128] = {};
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        std::unique_ptr<platform::TermiosDevice> device;
        std::string error;
        ASSERT_EQ(platform::OpenSerialDevice(name, device, error), 0) << error;
        platform::SerialPort port(std::move(device));
        ASSERT_EQ(port.Configure(static_cast<std::uint32_t>(rate), error), 0) << error;
        // Each frame switches the parity twice: the rate must outlast later settings.
        for (const auto parity : {platform::SerialParity::Mark, platform::SerialParity::Space}) {
            ASSERT_EQ(port.SetParity(parity), 0);
            std::uint32_t held = 0;
            ASSERT_EQ(platform::ExactSerialSpeed(port.Descriptor(), held), 0);
            EXPECT_EQ(held, static_cast<std::uint32_t>(rate));
        }
        ::close(master);
        ::close(slave);
    }
}

}  // namespace
