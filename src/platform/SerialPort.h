#pragma once
// A PC serial port as the serial device transport needs it: raw 8-bit bytes, a chosen baud
// rate, and 9-bit addressing by switching between mark parity (the address byte) and space
// parity (the rest of a frame).
//
// The termios calls go through TermiosDevice, so that tests can see every setting a port is
// given (a pseudo-terminal carries no parity bit on any wire) and can play an adapter whose
// driver lacks mark/space parity.

#include <termios.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Device-path families a COM port number maps to: number n opens <prefix><n-1>.
inline constexpr const char* kSerialDevicesStandard = "/dev/ttyS";
inline constexpr const char* kSerialDevicesUsb = "/dev/ttyUSB";
inline constexpr const char* kSerialDevicesAcm = "/dev/ttyACM";

// The device path of COM port number comPort (1-based); empty for a number below 1.
std::string SerialDevicePath(const std::string& prefix, int comPort);

// The termios calls of one open port. Counts and errors: a count >= 0, or -errno.
class TermiosDevice {
public:
    virtual ~TermiosDevice() = default;
    virtual int Descriptor() const = 0;
    virtual int GetAttributes(termios& settings) = 0;        // 0 or errno
    virtual int SetAttributes(const termios& settings) = 0;  // at once (TCSANOW); 0 or errno
    // Non-blocking: 0 when nothing is pending (read) or nothing could be taken (write).
    virtual long Read(std::uint8_t* buffer, std::size_t size) = 0;
    virtual long Write(const std::uint8_t* data, std::size_t size) = 0;
    // 1 when one of events is signalled, kPollHungUp when the line hung up or is in error (an
    // adapter pulled, the other end of a terminal closed), 0 after timeoutMs, or -errno.
    static constexpr int kPollHungUp = 2;
    virtual int Poll(short events, int timeoutMs) = 0;
    // Bytes written that have not left the port yet, without waiting: what the driver still
    // queues, plus one while the transmitter itself holds a byte where the driver tells. Flow
    // control (CTS low, XOFF received) holds them for as long as the other end likes.
    // 0 or errno.
    virtual int OutputPending(std::size_t& bytes) = 0;
    virtual int FlushInput() = 0;  // discards received, unread input; 0 or errno
    // Sets a baud rate that has no termios constant; later SetAttributes calls keep it as long
    // as they keep the speed bits GetAttributes gives after it. 0 or errno.
    virtual int SetExactSpeed(std::uint32_t /*baud*/) { return EINVAL; }
};

// A TermiosDevice on an open file descriptor, which it owns and closes.
class FdTermiosDevice final : public TermiosDevice {
public:
    explicit FdTermiosDevice(int fd) : m_fd(fd) {}
    ~FdTermiosDevice() override;
    FdTermiosDevice(const FdTermiosDevice&) = delete;
    FdTermiosDevice& operator=(const FdTermiosDevice&) = delete;

    int Descriptor() const override { return m_fd; }
    int GetAttributes(termios& settings) override;
    int SetAttributes(const termios& settings) override;
    long Read(std::uint8_t* buffer, std::size_t size) override;
    long Write(const std::uint8_t* data, std::size_t size) override;
    int Poll(short events, int timeoutMs) override;
    int OutputPending(std::size_t& bytes) override;
    int FlushInput() override;
    int SetExactSpeed(std::uint32_t baud) override;

private:
    int m_fd;
};

enum class SerialParity { Space, Mark };

// Error number Configure gives for an adapter whose driver drops mark/space parity.
inline constexpr int kSerialErrorNoMarkSpaceParity = EOPNOTSUPP;

class SerialPort {
public:
    explicit SerialPort(std::unique_ptr<TermiosDevice> device);

    // Raw 8-bit bytes at the baud rate, one stop bit, receiver on, modem lines ignored; parity
    // is neither checked nor marked on input; flow control stays as the port had it. Checks that
    // the driver keeps both mark and space parity, and leaves the port in space parity.
    // A rate without a termios constant is set exactly through the driver's own rate setting.
    // 0, or an error number with a sentence for the user in errorText (the driver's error for a
    // baud rate it refuses, kSerialErrorNoMarkSpaceParity for an adapter without mark/space
    // parity).
    int Configure(std::uint32_t baud, std::string& errorText);

    int SetParity(SerialParity parity);  // 0 or errno
    SerialParity Parity() const { return m_parity; }

    // Writes all bytes, waiting for room up to timeoutMs in all: the count written (short after
    // the time-out), or -errno.
    long Write(const std::uint8_t* data, std::size_t size, std::uint32_t timeoutMs);
    // Whatever has arrived, at most size bytes, without waiting: a count or -errno.
    long Read(std::uint8_t* buffer, std::size_t size);
    // 1 when input is there, TermiosDevice::kPollHungUp when the line hung up or is in error
    // (what input is left may still be read), 0 after timeoutMs, or -errno.
    int WaitReadable(std::uint32_t timeoutMs);
    // Waits until what was written has left the port, at most timeoutMs: 0, ETIMEDOUT when
    // output is still held at the time-out (flow control never released it), or errno.
    int WaitTransmitted(std::uint32_t timeoutMs);
    int DiscardInput();     // 0 or errno

    int Descriptor() const { return m_device->Descriptor(); }

private:
    int ApplyParity(SerialParity parity, bool verify);

    std::unique_ptr<TermiosDevice> m_device;
    termios m_settings{};
    SerialParity m_parity = SerialParity::Space;
};

// Opens a port device exclusively (TIOCEXCL), without making it the controlling terminal.
// 0 with device set, or an error number with a sentence for the user in errorText.
int OpenSerialDevice(const std::string& path, std::unique_ptr<TermiosDevice>& device,
                     std::string& errorText);

}  // namespace platform
