/*
 * Tests the serial port layer two ways. The first uses a recording termios device whose Record
 * captures every settings call, write and output query; the second uses a real pseudo-terminal
 * from openpty. RecordedPort shares one Record between the test and the device handed to
 * SerialPort. That lets a test preset the initial flags and failure modes before Open, then
 * inspect what Configure, SetParity, Write and WaitTransmitted did. The pty tests read back what
 * the terminal actually holds after configuration, and a last test checks the error text of failed
 * opens.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/SerialPortSpeed.h"
#include "support/RecordingTermiosDevice.h"
#include "support/ScratchFolder.h"

namespace {

using testsupport::RecordingTermiosDevice;

struct RecordedPort {
    // Shared with each device built by Open, so the settings preset here reach the device and what
    // it records stays readable through p.record.
    std::shared_ptr<RecordingTermiosDevice::Record> record =
        std::make_shared<RecordingTermiosDevice::Record>();
    std::unique_ptr<platform::SerialPort> port;

    // These initial flags give a port in a cooked, flow-controlled state, so the tests can see
    // which flags Configure clears and which it keeps.
    RecordedPort() {
        // What a port may bring along: hardware and software flow control, line editing.
        record->initial.c_cflag = CRTSCTS | CS7 | CSTOPB | HUPCL;
        record->initial.c_iflag = IXON | IXOFF | ICRNL | INPCK | ISTRIP;
        record->initial.c_lflag = ICANON | ECHO | ISIG;
        record->initial.c_oflag = OPOST | ONLCR;
    }
    // Each call builds a new SerialPort over a new device on the same Record and replaces any
    // earlier port.
    platform::SerialPort& Open() {
        port = std::make_unique<platform::SerialPort>(
            std::make_unique<RecordingTermiosDevice>(record));
        return *port;
    }
};

TEST(SerialPort, ConfigureGivesRawEightBitsInSpaceParityKeepingFlowControl) {
    RecordedPort p;
    std::string error;
    // The expected result is 8 data bits, parity on with CMSPAR (space while PARODD is clear), one
    // stop bit and the receiver on. CRTSCTS, IXON and IXOFF survive from the initial flags, while
    // input translation, line editing and output processing are cleared. VMIN and VTIME are 0, so
    // reads return at once.
    ASSERT_EQ(p.Open().Configure(19200, error), 0) << error;
    ASSERT_FALSE(p.record->settings.empty());
    const termios& t = p.record->settings.back();
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CMSPAR | PARODD), static_cast<tcflag_t>(PARENB | CMSPAR));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u) << "hardware flow control is the port's own setting";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(t.c_iflag & (ICRNL | INPCK | ISTRIP | PARMRK), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(p.port->Parity(), platform::SerialParity::Space);
}

TEST(SerialPort, ParitySwitchesOnlyTheSenseBit) {
    RecordedPort p;
    std::string error;
    auto& port = p.Open();
    ASSERT_EQ(port.Configure(9600, error), 0);
    // Counts the settings recorded by Configure, so only SetParity's writes are counted after this
    // point.
    const std::size_t before = p.record->settings.size();
    ASSERT_EQ(port.SetParity(platform::SerialParity::Mark), 0);
    ASSERT_EQ(port.SetParity(platform::SerialParity::Mark), 0);  // already there: nothing set
    ASSERT_EQ(port.SetParity(platform::SerialParity::Space), 0);
    // Three calls give two writes, because the repeated Mark finds the parity already Mark and
    // sets nothing.
    ASSERT_EQ(p.record->settings.size(), before + 2);
    const termios& mark = p.record->settings[before];
    const termios& space = p.record->settings[before + 1];
    EXPECT_EQ(mark.c_cflag & (PARENB | CMSPAR | PARODD),
              static_cast<tcflag_t>(PARENB | CMSPAR | PARODD));
    EXPECT_EQ(space.c_cflag & (PARENB | CMSPAR | PARODD), static_cast<tcflag_t>(PARENB | CMSPAR));
    // Clearing PARODD from the mark settings must give the space settings exactly, so the switch
    // changed no other bit.
    EXPECT_EQ(mark.c_cflag & ~static_cast<tcflag_t>(PARODD), space.c_cflag);
}

TEST(SerialPort, RefusesAnAdapterWithoutMarkSpaceParityAndOddBaudRates) {
    RecordedPort p;
    // With dropMarkSpace set, Configure is expected to fail with kSerialErrorNoMarkSpaceParity and
    // a text that names mark and space parity.
    p.record->dropMarkSpace = true;
    std::string error;
    EXPECT_EQ(p.Open().Configure(9600, error), platform::kSerialErrorNoMarkSpaceParity);
    EXPECT_NE(error.find("mark and space parity"), std::string::npos) << error;

    RecordedPort q;
    error.clear();
    // 12345 is refused with EINVAL, and the message names the rate so the refused value can be
    // seen.
    EXPECT_EQ(q.Open().Configure(12345, error), EINVAL);
    EXPECT_NE(error.find("12345"), std::string::npos) << error;
}

TEST(SerialPort, WriteContinuesAfterShortWritesAndReportsErrors) {
    RecordedPort p;
    // writeLimit 3 caps each device write at 3 bytes. Write must therefore loop over 3 + 3 + 2
    // bytes and still return 8, with the bytes recorded in order.
    p.record->writeLimit = 3;
    auto& port = p.Open();
    const std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(port.Write(data, 8, 100), 8);
    EXPECT_EQ(p.record->Written(), std::vector<std::uint8_t>(data, data + 8));
    p.record->writeError = EIO;
    // A device error comes back negated, as -EIO, rather than as a short count.
    EXPECT_EQ(port.Write(data, 8, 100), -EIO);
}

// Waiting for the output to leave: flow control (CTS low, XOFF) may hold it for as long as the
// other end likes, so the wait ends at its time-out with ETIMEDOUT instead of blocking.
TEST(SerialPort, WaitTransmittedEndsAtItsTimeOutWhileOutputIsHeld) {
    // One scenario for WaitTransmitted: how long output stays held, an error for the query, the
    // time-out and the expected return.
    struct Case {
        const char* what;
        long heldFor;  // queries that report output held; negative: for ever
        int queryError;
        std::uint32_t timeoutMs;
        int expected;
    };
    const Case cases[] = {
        {"nothing held", 0, 0, 1000, 0},
        {"held for a while, then gone", 5, 0, 1000, 0},
        {"held for ever", -1, 0, 30, ETIMEDOUT},
        {"no time at all while held", -1, 0, 0, ETIMEDOUT},
        {"the query fails", 0, EIO, 1000, EIO},
    };
    for (const Case& c : cases) {
        RecordedPort p;
        // The device reports output held for outputHeldFor queries, and a negative value holds it
        // on every query.
        p.record->outputHeldFor = c.heldFor;
        p.record->outputPendingError = c.queryError;
        auto& port = p.Open();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(port.WaitTransmitted(c.timeoutMs), c.expected) << c.what;
        // It waited the time-out out, give or take the millisecond clock's rounding.
        if (c.expected == ETIMEDOUT)
            EXPECT_GE(std::chrono::steady_clock::now() - start + std::chrono::milliseconds(1),
                      std::chrono::milliseconds(c.timeoutMs))
                << c.what;
        // A finite hold must be queried until it is used up (5 becomes 0), which shows the wait
        // polled through it; a negative hold is left as it was.
        EXPECT_EQ(p.record->outputHeldFor, c.heldFor < 0 ? c.heldFor : 0) << c.what;
    }
}

// COM numbers start at 1: COM1 is ttyS0, COM3 is ttyUSB2 and COM256 is ACM255. COM0 has no device
// and gives an empty path.
TEST(SerialPort, DevicePathOfAComPortNumber) {
    EXPECT_EQ(platform::SerialDevicePath(platform::kSerialDevicesStandard, 1), "/dev/ttyS0");
    EXPECT_EQ(platform::SerialDevicePath(platform::kSerialDevicesUsb, 3), "/dev/ttyUSB2");
    EXPECT_EQ(platform::SerialDevicePath(platform::kSerialDevicesAcm, 256), "/dev/ttyACM255");
    EXPECT_EQ(platform::SerialDevicePath(platform::kSerialDevicesStandard, 0), "");
}

// Opens a pseudo-terminal pair whose slave name is the path the port opens. path_ stays empty if
// openpty fails, which each test asserts before use; descriptors start at -1, so the destructor
// closes only what was opened.
class PtyPair {
public:
    PtyPair() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
    }
    ~PtyPair() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    int master() const { return master_; }
    const std::string& path() const { return path_; }

private:
    int master_ = -1, slave_ = -1;
    std::string path_;
};

TEST(SerialPort, OpensARealTerminalExclusivelyAndMovesBytes) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    std::unique_ptr<platform::TermiosDevice> device;
    std::string error;
    // The slave is opened by name, like a real port, while the test keeps the master as the far
    // end of the line.
    ASSERT_EQ(platform::OpenSerialDevice(pty.path(), device, error), 0) << error;
    auto port = std::make_unique<platform::SerialPort>(std::move(device));
    ASSERT_EQ(port->Configure(115200, error), 0) << error;

    int exclusive = 0;
    // TIOCGEXCL reports whether the terminal is in exclusive mode (TIOCEXCL), where further opens
    // are refused.
    ASSERT_EQ(::ioctl(port->Descriptor(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    termios t{};
    ASSERT_EQ(::tcgetattr(port->Descriptor(), &t), 0);
    EXPECT_NE(t.c_cflag & CMSPAR, 0u);
    EXPECT_EQ(t.c_lflag & ICANON, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));

    // Nothing there yet: the wait times out; then bytes from the other end arrive untouched.
    EXPECT_EQ(port->WaitReadable(20), 0);
    // CR and 0xFF would be altered by ICRNL or ISTRIP if those flags were still set, so their
    // arrival untouched shows the raw input settings took effect.
    const std::uint8_t in[4] = {0x0D, 0x0A, 0x00, 0xFF};
    ASSERT_EQ(::write(pty.master(), in, 4), 4);
    ASSERT_EQ(port->WaitReadable(1000), 1);
    std::uint8_t got[8] = {};
    std::size_t n = 0;
    // The bytes may arrive over more than one read, so the loop reads until all four are in or a
    // wait times out.
    while (n < 4 && port->WaitReadable(1000) == 1) {
        const long r = port->Read(got + n, sizeof got - n);
        ASSERT_GE(r, 0);
        n += static_cast<std::size_t>(r);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(got, got + n), std::vector<std::uint8_t>(in, in + 4));

    // 0x0A would turn into CR LF under OPOST with ONLCR, and 0x11 is the XON character, so both
    // must pass as plain data.
    const std::uint8_t out[3] = {0x05, 0x0A, 0x11};
    EXPECT_EQ(port->Write(out, 3, 1000), 3);
    EXPECT_EQ(port->WaitTransmitted(1000), 0);
    std::uint8_t back[3] = {};
    EXPECT_EQ(::read(pty.master(), back, 3), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), std::vector<std::uint8_t>(out, out + 3));
}

TEST(SerialPort, ARateWithoutATermiosConstantIsSetExactlyAndOutlastsParitySwitches) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    std::unique_ptr<platform::TermiosDevice> device;
    std::string error;
    ASSERT_EQ(platform::OpenSerialDevice(pty.path(), device, error), 0) << error;
    platform::SerialPort port(std::move(device));
    // 76800 has no Bxxx constant. ExactSerialSpeed reads the rate the descriptor holds, and after
    // each parity switch it must still be exactly 76800, so SetParity's settings write keeps the
    // custom rate.
    ASSERT_EQ(port.Configure(76800, error), 0) << error;
    for (const auto parity : {platform::SerialParity::Mark, platform::SerialParity::Space}) {
        ASSERT_EQ(port.SetParity(parity), 0);
        std::uint32_t held = 0;
        ASSERT_EQ(platform::ExactSerialSpeed(port.Descriptor(), held), 0);
        EXPECT_EQ(held, 76800u);
    }
}

TEST(SerialPort, AFailedOpenNamesTheDeviceAndTheSystemsReason) {
    testsupport::ScratchFolder folder;
    const std::string fifo = (folder.Path() / "line").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO and /dev/null both open but are no terminal, so both are expected to give ENOTTY with
    // "it is not a serial port". A missing path and a folder keep the system's own message.
    const struct {
        std::string path;
        int error;
        const char* reason;
    } cases[] = {
        {"/dev/ttyNoSuchPort7", ENOENT, "No such file or directory"},
        {folder.Path().string(), EISDIR, "Is a directory"},
        {fifo, ENOTTY, "it is not a serial port"},
        {"/dev/null", ENOTTY, "it is not a serial port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<platform::TermiosDevice> device;
        std::string error;
        EXPECT_EQ(platform::OpenSerialDevice(c.path, device, error), c.error);
        // On every failure the device pointer stays null, and the text names both the path and the
        // reason.
        EXPECT_EQ(device, nullptr);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
