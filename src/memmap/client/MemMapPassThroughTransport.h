#pragma once
// The pass-through road: a serial device reached through one of a controller's serial ports.
// Each piece (at most 996 data bytes, so that the wrapped request is one 1024-byte socket
// request) is four block calls to the controller over the socket road: the port's command block
// set up, the serial request written to the port's data area, the device's answer read back
// from it, and the port closed again whatever happened. Each of the four has its own request
// time-out, so a block of many pieces takes as long as its pieces need.

#include <cstdint>

#include "memmap/client/MemMapTransport.h"

class MemMapSocketTransport;
class TlvFrellIoMemMap;

class MemMapPassThroughTransport : public MemMapTransport {
public:
    // The client runs the controller calls through its piece engine (their labels come from
    // the client too); the socket road is the connection to the controller.
    MemMapPassThroughTransport(TlvFrellIoMemMap& client, MemMapSocketTransport& controller)
        : m_client(client), m_controller(controller) {}

    void SetPort(int controllerPort, int address, int baud, bool twoWire);

    int Kind() const override;
    std::uint16_t PieceBytes() const override;
    int TimeoutResult() const override;
    bool PiecesShareTheDeadline() const override { return false; }
    bool IsOpen() const override;
    int Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) override;
    void Close() override;

private:
    TlvFrellIoMemMap& m_client;
    MemMapSocketTransport& m_controller;
    int m_controllerPort = 0;
    std::uint8_t m_address = 0;
    std::uint32_t m_baud = 0;
    bool m_twoWire = false;
};
