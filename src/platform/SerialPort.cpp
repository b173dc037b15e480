#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/Clock.h"
#include "platform/SerialPortSpeed.h"

namespace platform {

namespace {

struct BaudSetting {
    std::uint32_t baud;
    speed_t speed;
};

constexpr BaudSetting kBaudSettings[] = {
    {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},
    {38400, B38400},     {57600, B57600},     {115200, B115200},   {230400, B230400},
    {460800, B460800},   {500000, B500000},   {576000, B576000},   {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
};

bool SpeedFor(std::uint32_t baud, speed_t& speed) {
    for (const auto& s : kBaudSettings) {
        if (s.baud == baud) {
            speed = s.speed;
            return true;
        }
    }
    return false;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

std::string SerialDevicePath(const std::string& prefix, int comPort) {
    if (comPort < 1) return {};
    return prefix + std::to_string(comPort - 1);
}

// --- FdTermiosDevice -------------------------------------------------------------------------

FdTermiosDevice::~FdTermiosDevice() {
    if (m_fd >= 0) {
        // Give up exclusive use with the handle: a terminal that outlives this close (the
        // slave of a pseudo-terminal whose master is open) would otherwise stay locked.
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
}

int FdTermiosDevice::GetAttributes(termios& settings) {
    return ::tcgetattr(m_fd, &settings) == 0 ? 0 : errno;
}

int FdTermiosDevice::SetAttributes(const termios& settings) {
    return ::tcsetattr(m_fd, TCSANOW, &settings) == 0 ? 0 : errno;
}

long FdTermiosDevice::Read(std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -errno;
    }
}

long FdTermiosDevice::Write(const std::uint8_t* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -errno;
    }
}

int FdTermiosDevice::Poll(short events, int timeoutMs) {
    pollfd p{m_fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n == 0) return 0;
        if (n > 0) return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? kPollHungUp : 1;
        if (errno != EINTR) return -errno;
    }
}

int FdTermiosDevice::OutputPending(std::size_t& bytes) {
    // Not tcdrain: it waits without limit while flow control holds the output.
    int queued = 0;
    if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0) return errno;
    bytes = queued > 0 ? static_cast<std::size_t>(queued) : 0;
    if (bytes > 0) return 0;
    // The driver's queue is empty; a UART may still be shifting out its last byte. Drivers
    // without the line status query (pseudo-terminals, most USB adapters) have nothing more
    // to tell.
    unsigned int status = 0;
    if (::ioctl(m_fd, TIOCSERGETLSR, &status) == 0 && (status & TIOCSER_TEMT) == 0) bytes = 1;
    return 0;
}

int FdTermiosDevice::FlushInput() { return ::tcflush(m_fd, TCIFLUSH) == 0 ? 0 : errno; }

int FdTermiosDevice::SetExactSpeed(std::uint32_t baud) { return SetExactSerialSpeed(m_fd, baud); }

// --- SerialPort ------------------------------------------------------------------------------

SerialPort::SerialPort(std::unique_ptr<TermiosDevice> device) : m_device(std::move(device)) {}

int SerialPort::Configure(std::uint32_t baud, std::string& errorText) {
    speed_t speed{};
    // A rate without a constant (14400, 28800, 76800, ...) starts from a standard one, replaced
    // by the exact rate once the other settings are in force.
    const bool standard = SpeedFor(baud, speed);
    if (!standard) speed = B38400;
    if (baud == 0) {
        errorText = "The serial port cannot be set to 0 baud.";
        return EINVAL;
    }
    termios t{};
    if (const int e = m_device->GetAttributes(t); e != 0) {
        errorText = "The settings of the serial port cannot be read: " + ErrnoText(e);
        return e;
    }
    // Binary bytes in and out: no parity checking or marking, no error-character replacement,
    // no stripping or translation; software flow control (IXON/IXOFF/IXANY) is left alone.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR |
                                        IGNCR | ICRNL | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // 8 data bits, one stop bit, space parity; hardware flow control (CRTSCTS) is left alone.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD);
    t.c_cflag |= CS8 | CREAD | CLOCAL | PARENB | CMSPAR;
    // A read returns at once with whatever has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (!standard) {
        const auto refused = [&](int e) {
            errorText = "The serial port cannot be set to " + std::to_string(baud) + " baud: " + ErrnoText(e);
            return e;
        };
        if (const int e = m_device->SetAttributes(t); e != 0) return refused(e);
        if (const int e = m_device->SetExactSpeed(baud); e != 0) return refused(e);
        // The speed bits now name the exact rate: later settings carry them on.
        termios back{};
        if (const int e = m_device->GetAttributes(back); e != 0) return refused(e);
        t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CBAUD)) | (back.c_cflag & CBAUD);
    }
    m_settings = t;

    // Both parities must take: a driver without mark/space parity drops CMSPAR (or the parity
    // sense) and would send every byte of a frame with the same ninth bit.
    for (const SerialParity p : {SerialParity::Mark, SerialParity::Space}) {
        const int e = ApplyParity(p, true);
        if (e == kSerialErrorNoMarkSpaceParity) {
            errorText =
                "The serial port does not support mark and space parity, which the 9-bit "
                "addressing of serial devices needs. Use a serial port or adapter that "
                "supports it.";
            return e;
        }
        if (e != 0) {
            errorText = "The serial port cannot be configured: " + ErrnoText(e);
            return e;
        }
    }
    return 0;
}

int SerialPort::ApplyParity(SerialParity parity, bool verify) {
    termios t = m_settings;
    t.c_cflag |= PARENB | CMSPAR;
    if (parity == SerialParity::Mark)
        t.c_cflag |= PARODD;
    else
        t.c_cflag &= ~static_cast<tcflag_t>(PARODD);
    if (const int e = m_device->SetAttributes(t); e != 0) return e;
    m_settings = t;
    m_parity = parity;
    if (!verify) return 0;
    // A pseudo-terminal clears PARENB (it carries no parity at all) but keeps the sense bits,
    // so the check looks at CMSPAR and PARODD, which select mark or space.
    termios back{};
    if (const int e = m_device->GetAttributes(back); e != 0) return e;
    const bool markBack = (back.c_cflag & PARODD) != 0;
    if ((back.c_cflag & CMSPAR) == 0 || markBack != (parity == SerialParity::Mark))
        return kSerialErrorNoMarkSpaceParity;
    return 0;
}

int SerialPort::SetParity(SerialParity parity) {
    if (parity == m_parity) return 0;
    return ApplyParity(parity, false);
}

long SerialPort::Write(const std::uint8_t* data, std::size_t size, std::uint32_t timeoutMs) {
    const std::uint32_t start = TickCount();
    std::size_t done = 0;
    while (done < size) {
        const long n = m_device->Write(data + done, size - done);
        if (n < 0) return n;
        done += static_cast<std::size_t>(n);
        if (done == size) break;
        if (n > 0) continue;
        const std::uint32_t elapsed = TickCount() - start;
        if (elapsed >= timeoutMs) break;
        const int w = m_device->Poll(POLLOUT, static_cast<int>(timeoutMs - elapsed));
        if (w < 0) return w;
    }
    return static_cast<long>(done);
}

long SerialPort::Read(std::uint8_t* buffer, std::size_t size) {
    return m_device->Read(buffer, size);
}

int SerialPort::WaitReadable(std::uint32_t timeoutMs) {
    return m_device->Poll(POLLIN,
                         static_cast<int>(timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : timeoutMs));
}

int SerialPort::WaitTransmitted(std::uint32_t timeoutMs) {
    const std::uint32_t start = TickCount();
    for (;;) {
        std::size_t pending = 0;
        if (const int e = m_device->OutputPending(pending); e != 0) return e;
        if (pending == 0) return 0;
        if (TickCount() - start >= timeoutMs) return ETIMEDOUT;
        SleepMs(1);
    }
}

int SerialPort::DiscardInput() { return m_device->FlushInput(); }

int OpenSerialDevice(const std::string& path, std::unique_ptr<TermiosDevice>& device,
                     std::string& errorText) {
    device.reset();
    if (path.empty()) {
        errorText = "No serial port device is named.";
        return ENOENT;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        errorText = "The serial port " + path + " cannot be opened: " + ErrnoText(e);
        return e;
    }
    auto opened = std::make_unique<FdTermiosDevice>(fd);
    // Exclusive use: a second program on the same line would garble every frame.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int e = errno;
        errorText = e == ENOTTY ? "The serial port " + path + " cannot be opened: it is not a serial port."
                                : "The serial port " + path + " cannot be opened exclusively: " + ErrnoText(e);
        return e;
    }
    device = std::move(opened);
    return 0;
}

}  // namespace platform
