#pragma once
// One road of the protocol client to a device: a socket, a serial line, or a serial device
// behind a controller. The client's one piece engine cuts every block into requests of at most
// the road's piece size, builds each request with the next label and hands it to the road with
// the call's one deadline (unless the road times each of its requests itself); the road carries
// it, receives the response and checks it with the one response check. Roads are parts of the
// client and are used by one thread at a time.

#include <cstdint>

#include "memmap/client/MemMapDeadline.h"
#include "memmap/client/MemMapResponseCheck.h"

// One request of a block and where its answer goes.
struct MemMapPiece {
    std::uint32_t address;        // of the piece's first byte
    const std::uint8_t* request;  // the whole request packet: header, then any write data
    std::uint16_t requestBytes;
    MemMapResponseCheck check;
    std::uint8_t* data;           // a read's piece data (room for check.Piece() bytes)
};

class MemMapTransport {
public:
    virtual ~MemMapTransport() = default;

    // The transport kind the client reports (TlvFrellIoMemMap::kTransport...).
    virtual int Kind() const = 0;
    // The most data bytes one request carries.
    virtual std::uint16_t PieceBytes() const = 0;
    // The result of a call whose deadline passed before its next piece.
    virtual int TimeoutResult() const = 0;
    // Whether the pieces of a call share its one deadline; a road that gives each of its own
    // requests the request time-out answers false and is never cut short between pieces.
    virtual bool PiecesShareTheDeadline() const { return true; }
    virtual bool IsOpen() const = 0;
    // The request out and its checked response in, by the deadline.
    virtual int Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) = 0;
    virtual void Close() = 0;
};
