#pragma once
// The serial road: a COM port carrying 9-bit addressed frames with CRC-16 to one device on an
// RS-485 line (SerialFrame.h has the byte layouts).

#include <cstdint>
#include <memory>
#include <string>

#include "memmap/client/MemMapTransport.h"
#include "platform/SerialPort.h"

class MemMapSerialTransport : public MemMapTransport {
public:
    MemMapSerialTransport() = default;
    ~MemMapSerialTransport() override;
    MemMapSerialTransport(const MemMapSerialTransport&) = delete;
    MemMapSerialTransport& operator=(const MemMapSerialTransport&) = delete;

    // Takes the port device and sets the line up for frames to the device at `address`: 1, or
    // -9 when there is no device or it cannot carry the frames (PortError and PortProblem say
    // why).
    int Open(std::unique_ptr<platform::TermiosDevice> device, int address, int baud);
    // Why the port could not be used: an error number and a sentence for the user.
    void SetPortProblem(int error, const std::string& problem);
    int PortError() const { return m_portError; }
    const std::string& PortProblem() const { return m_portProblem; }
    int Descriptor() const { return m_port ? m_port->Descriptor() : -1; }

    int Kind() const override;
    std::uint16_t PieceBytes() const override;
    int TimeoutResult() const override;
    bool IsOpen() const override { return m_port != nullptr; }
    int Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) override;
    void Close() override;

private:
    // The request frame: its address byte with mark parity, the rest with space parity.
    int SendFrame(const std::uint8_t* packet, std::uint16_t length);

    std::unique_ptr<platform::SerialPort> m_port;
    std::uint8_t m_address = 0;
    std::uint32_t m_baud = 0;
    int m_portError = 0;
    std::string m_portProblem;
};
