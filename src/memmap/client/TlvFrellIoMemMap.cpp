/*
 * Implements the memory-map client. The opens pick one of three transports by m_transportKind:
 * socket, serial, or pass-through carried over the same socket. PollConnect and PollUntilConnected
 * finish a socket connect and can clear the power-up flag. Every block call goes through
 * RunPieces, which splits it into label-tagged requests of the transport's piece size under one
 * deadline. The value and array helpers encode big-endian into a local or heap buffer and make a
 * single ReadBlock or WriteBlock. Time-outs, the connect start tick and the lost-result latch are
 * shared state: every open closes first, Close resets the latch and CloseSocket resets the connect
 * timing.
 */
#include "memmap/client/TlvFrellIoMemMap.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "memmap/client/MemMapDeadline.h"
#include "memmap/client/MemMapPassThroughTransport.h"
#include "memmap/client/MemMapSerialTransport.h"
#include "memmap/client/MemMapSocketTransport.h"
#include "platform/Clock.h"
#include "platform/HostResolver.h"

namespace {

// How long one PollConnect waits for a pending connect.
constexpr long long kConnectPollNanoseconds = 100000;  // 100 microseconds

// A heap buffer that reports failure instead of throwing.
std::unique_ptr<std::uint8_t[]> TryAllocate(std::size_t bytes) {
    // nothrow new yields null on failure, which callers turn into kMemMapOutOfMemory instead of an
    // exception.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]);
}

}  // namespace

// The pass-through transport is built over this client and the socket transport, so m_socket must
// already exist; its declaration before m_passThrough guarantees that.
TlvFrellIoMemMap::TlvFrellIoMemMap()
    : m_socket(std::make_unique<MemMapSocketTransport>()),
      m_serial(std::make_unique<MemMapSerialTransport>()),
      m_passThrough(std::make_unique<MemMapPassThroughTransport>(*this, *m_socket)) {}

// Releases the socket or serial port just as an explicit Close does.
TlvFrellIoMemMap::~TlvFrellIoMemMap() { Close(); }

void TlvFrellIoMemMap::SetResolver(platform::HostResolver* resolver) { m_resolver = resolver; }

int TlvFrellIoMemMap::GetSocket() const { return m_socket->Descriptor(); }
int TlvFrellIoMemMap::GetSocketType() const { return m_socket->SocketType(); }
int TlvFrellIoMemMap::GetSerialHandle() const { return m_serial->Descriptor(); }
int TlvFrellIoMemMap::GetSerialPortError() const { return m_serial->PortError(); }
const std::string& TlvFrellIoMemMap::GetSerialPortProblem() const { return m_serial->PortProblem(); }
// Only the serial road reports a problem; the socket roads give empty text even after a failed
// open.
std::string TlvFrellIoMemMap::OpenProblem() const {
    return m_transportKind == kTransportSerial ? m_serial->PortProblem() : std::string();
}

MemMapTransport* TlvFrellIoMemMap::ActiveTransport() const {
    // The roads by transport kind: one engine over a table of transports.
    MemMapTransport* const roads[] = {m_socket.get(), m_serial.get(), m_passThrough.get()};
    // The first transport whose Kind matches wins. An unknown kind matches none and yields null,
    // which the callers report as kMemMapCommunicationError.
    for (MemMapTransport* road : roads)
        if (road->Kind() == m_transportKind) return road;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

int TlvFrellIoMemMap::OpenEthernetTcp(const char* host, int port, int timeoutMs, bool clearPowerUp) {
    return OpenEthernet(host, port, timeoutMs, clearPowerUp, kSocketStream);
}

int TlvFrellIoMemMap::OpenEthernet(const char* host, int port, int timeoutMs, bool clearPowerUp,
                                   int socketType) {
    // A null host becomes an empty text rather than being dereferenced.
    return Open(EthernetRoute{host ? host : "", port, socketType}, timeoutMs, clearPowerUp);
}

int TlvFrellIoMemMap::OpenSerial(int comPort, int address, int baud, int timeoutMs,
                                 bool clearPowerUp, const std::string& devicePrefix) {
    // The trailing {} leaves the device path empty, so the route open builds it from the prefix
    // and COM port.
    return Open(SerialRoute{comPort, address, baud, devicePrefix, {}}, timeoutMs, clearPowerUp);
}

int TlvFrellIoMemMap::OpenPassThrough(const char* host, int port, int controllerPort, int address,
                                      int baud, bool twoWire, int timeoutMs, bool clearPowerUp,
                                      int socketType) {
    return Open(PassThroughRoute{EthernetRoute{host ? host : "", port, socketType},
                                 controllerPort, address, baud, twoWire},
                timeoutMs, clearPowerUp);
}

int TlvFrellIoMemMap::StartSocket(const EthernetRoute& route, int timeoutMs) {
    // Closing first releases any earlier socket or serial port and clears the lost-result latch
    // before the new connect starts.
    Close();
    m_connectTimeoutMs = static_cast<std::uint32_t>(timeoutMs);
    // Whatever happens now, PollConnect has a connect to complete: one that never started
    // finds no socket and reports the time-out.
    m_connectPending = true;
    platform::HostResolver& resolver = m_resolver ? *m_resolver : platform::SystemResolver();
    const int result = m_socket->Open(route.host.c_str(), route.port, route.socketType, resolver);
    // The start tick is taken only after the socket open returns, so time spent resolving the host
    // does not count against the connect time-out.
    m_connectStartTick = platform::TickCount();
    return result;
}

int TlvFrellIoMemMap::Open(const EthernetRoute& route, int timeoutMs, bool clearPowerUp) {
    const int result = StartSocket(route, timeoutMs);
    // The kind is set after StartSocket because its Close reads the previous kind to decide
    // whether the socket must be closed.
    m_transportKind = kTransportSocket;
    m_clearPowerUp = clearPowerUp;
    return result;
}

int TlvFrellIoMemMap::Open(const PassThroughRoute& route, int timeoutMs, bool clearPowerUp) {
    const int result = StartSocket(route.controller, timeoutMs);
    m_transportKind = kTransportPassThrough;
    // The controller-port settings are stored even when StartSocket failed; PollConnect then
    // reports the time-out.
    m_passThrough->SetPort(route.controllerPort, route.address, route.baud, route.twoWire);
    m_clearPowerUp = clearPowerUp;
    return result;
}

int TlvFrellIoMemMap::Open(const SerialRoute& route, int timeoutMs, bool clearPowerUp) {
    // This check runs before Close, so an out-of-range COM port leaves the current connection open
    // and untouched.
    if (route.comPort < 0 || route.comPort > 255) return kMemMapComPortOutOfRange;
    // The port is opened for exclusive use: let go of the one held now before asking for it.
    Close();
    std::unique_ptr<platform::TermiosDevice> device;
    std::string problem;
    const std::string path = route.devicePath.empty()
                                 ? platform::SerialDevicePath(route.devicePrefix, route.comPort)
                                 : route.devicePath;
    const int error = platform::OpenSerialDevice(path, device, problem);
    // OpenSerial runs even after a failed device open, so the kind, time-out and clear flag are
    // set either way; the transport's result is what gets returned.
    const int result = OpenSerial(std::move(device), route.address, route.baud, timeoutMs,
                                  clearPowerUp);
    // A device-open error replaces whatever problem the transport recorded. Otherwise a settings
    // failure gets the path in front, giving "<path>: <text>".
    if (error != 0)
        m_serial->SetPortProblem(error, problem);
    else if (result != kMemMapSuccess && !m_serial->PortProblem().empty())
        // The port opened but would not take its settings: say which port.
        m_serial->SetPortProblem(m_serial->PortError(), path + ": " + m_serial->PortProblem());
    return result;
}

int TlvFrellIoMemMap::OpenSerial(std::unique_ptr<platform::TermiosDevice> device, int address,
                                 int baud, int timeoutMs, bool clearPowerUp) {
    // Close runs before the kind changes to serial because Close uses the old kind to decide about
    // the socket.
    Close();
    m_transportKind = kTransportSerial;
    m_clearPowerUp = clearPowerUp;
    // On this road the connect time-out is only remembered: with no connect pending, PollConnect
    // goes straight to the power-up clear, which uses it as the request time-out.
    m_connectTimeoutMs = static_cast<std::uint32_t>(timeoutMs);
    return m_serial->Open(std::move(device), address, baud);
}

int TlvFrellIoMemMap::PollConnect() { return PollConnectFor(kConnectPollNanoseconds); }

int TlvFrellIoMemMap::PollUntilConnected() {
    int result;
    do {
        // The rest of the connect time-out (and a millisecond, so that the next round sees it
        // has passed): one wait instead of a round per 100 microseconds; under a stop request
        // rounds short enough to notice it.
        if (StopRequested()) {
            // A stop request ends the loop as a time-out and closes the socket, the same outcome
            // as an expired connect.
            CloseSocket();
            return kMemMapTimeout;
        }
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick counter.
        const std::uint32_t elapsed = platform::TickCount() - m_connectStartTick;
        // For example, with a 1000 ms time-out and 400 ms elapsed, 600 ms are left and the wait
        // becomes 601 ms, or 601,000,000 ns.
        std::uint32_t left = m_connectTimeoutMs > elapsed ? m_connectTimeoutMs - elapsed : 0;
        // With a stop request installed, the wait is cut to kStopLook so the check at the top of
        // the next round can notice it.
        if (m_stop) left = std::min<std::uint32_t>(left, MemMapDeadline::kStopLook.count());
        // The extra millisecond ensures the next PollConnectFor finds the time-out passed and
        // returns kMemMapTimeout, instead of looping with a zero wait.
        result = PollConnectFor((static_cast<long long>(left) + 1) * 1000000);
    } while (result == kMemMapNotConnected);
    return result;
}

int TlvFrellIoMemMap::PollConnectFor(long long waitNs) {
    const bool socketRoad = m_transportKind == kTransportSocket ||
                            m_transportKind == kTransportPassThrough;
    if (socketRoad && m_connectPending) {
        const std::uint32_t now = platform::TickCount();
        // After a wrap, the start is taken as 0, so the elapsed time becomes now itself.
        if (m_connectStartTick > now) m_connectStartTick = 0;  // the tick counter wrapped
        // A socket that never opened, because resolution or creation failed in StartSocket, ends
        // here as a time-out; that is why StartSocket marks the connect pending regardless.
        if (!m_socket->IsOpen() || now - m_connectStartTick > m_connectTimeoutMs) {
            CloseSocket();
            return kMemMapTimeout;
        }
        const int result = m_socket->PollConnect(std::chrono::nanoseconds(waitNs));
        // The transport may have dropped its socket during a failed connect; CloseSocket then
        // resets the connect timing too.
        if (!m_socket->IsOpen()) CloseSocket();
        if (result != kMemMapSuccess) return result;
        // Cleared only after success, so a -7 result leaves the connect pending for the next call.
        m_connectPending = false;
        if (m_transportKind == kTransportPassThrough) {
            // The controller itself may have just restarted: clear its flag without a word.
            SetTimeout(m_connectTimeoutMs);
            // Sent on the socket transport directly rather than through the pass-through road, so
            // the read and write reach the controller's own memory map.
            if (const int cleared = ClearPowerUpFlagOn(*m_socket, nullptr);
                cleared != kMemMapSuccess)
                return cleared;
        }
    }
    // Reached on every call once connected, and at once on the serial road; without the clear flag
    // the open is complete.
    if (!m_clearPowerUp) return kMemMapSuccess;
    SetTimeout(m_connectTimeoutMs);
    return ClearPowerUpFlag();
}

int TlvFrellIoMemMap::ClearPowerUpFlag(bool* wasSet) {
    // Reset first so the caller sees false on every failure path, including a missing or closed
    // road.
    if (wasSet) *wasSet = false;
    MemMapTransport* road = ActiveTransport();
    if (!road || !road->IsOpen()) return kMemMapCommunicationError;
    return ClearPowerUpFlagOn(*road, wasSet);
}

int TlvFrellIoMemMap::ClearPowerUpFlagOn(MemMapTransport& road, bool* wasSet) {
    std::uint8_t bytes[4];
    int result = ReadBlockOn(road, kPowerUpFlagAddress, sizeof bytes, bytes,
                             RequestDeadline(m_requestTimeoutMs));
    // A failed read returns its error. A flag of 0 returns success with wasSet still false, and
    // nothing is written.
    if (result != kMemMapSuccess || LoadBigEndian32(bytes) == 0) return result;
    if (wasSet) *wasSet = true;
    StoreBigEndian32(bytes, DeviceCommandCode(DeviceCommand::ClearPowerUp));
    return WriteBlockOn(road, kCommandWordAddress, sizeof bytes, bytes,
                        RequestDeadline(m_requestTimeoutMs));
}

int TlvFrellIoMemMap::Close() {
    // Clearing the latch here lets requests go out again after any open, since every open calls
    // Close.
    m_lostResult = 0;
    m_serial->Close();
    // The socket is closed for the socket and pass-through kinds, and under the serial kind only
    // if one is still open.
    if (m_transportKind != kTransportSerial || m_socket->IsOpen()) CloseSocket();
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::CloseSocket() {
    m_socket->Close();
    m_connectTimeoutMs = 0;
    m_connectStartTick = 0;
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SetTimeout(std::uint32_t ms) {
    m_requestTimeoutMs = ms;
    return kMemMapSuccess;
}

// ---------------------------------------------------------------------------------------------
// Blocks

int TlvFrellIoMemMap::ReadBlock(std::uint32_t address, std::uint16_t length, void* buffer) {
    // Once the latch has tripped, every call returns the stored loss result without touching the
    // road, until Close or a new open clears it.
    if (m_lostResult != 0) return m_lostResult;
    MemMapTransport* road = ActiveTransport();
    if (!road || !road->IsOpen()) return kMemMapCommunicationError;
    return NoteLoss(ReadBlockOn(*road, address, length, buffer, RequestDeadline(m_requestTimeoutMs)));
}

int TlvFrellIoMemMap::WriteBlock(std::uint32_t address, std::uint16_t length, const void* data) {
    if (m_lostResult != 0) return m_lostResult;
    MemMapTransport* road = ActiveTransport();
    if (!road || !road->IsOpen()) return kMemMapCommunicationError;
    return NoteLoss(WriteBlockOn(*road, address, length, data, RequestDeadline(m_requestTimeoutMs)));
}

int TlvFrellIoMemMap::NoteLoss(int result) {
    // Only connection-loss results trip the latch, and only while it is enabled. Close runs before
    // the result is stored because Close zeroes m_lostResult.
    if (m_endAfterLost && IsMemMapConnectionLoss(result)) {
        Close();
        m_lostResult = result;
    }
    return result;
}

int TlvFrellIoMemMap::ReadBlockOn(MemMapTransport& road, std::uint32_t address,
                                  std::uint16_t length, void* buffer,
                                  const MemMapDeadline& deadline) {
    return RunPieces(road, address, length, true, static_cast<std::uint8_t*>(buffer), nullptr,
                     deadline);
}

int TlvFrellIoMemMap::WriteBlockOn(MemMapTransport& road, std::uint32_t address,
                                   std::uint16_t length, const void* data,
                                   const MemMapDeadline& deadline) {
    return RunPieces(road, address, length, false, nullptr,
                     static_cast<const std::uint8_t*>(data), deadline);
}

int TlvFrellIoMemMap::RunPieces(MemMapTransport& road, std::uint32_t address,
                                std::uint16_t length, bool isRead, std::uint8_t* readBuffer,
                                const std::uint8_t* writeData, const MemMapDeadline& deadline) {
    // A read collects its pieces apart from the caller's buffer.
    std::uint8_t small[kMaxPieceBytes];
    std::unique_ptr<std::uint8_t[]> large;
    std::uint8_t* data = small;
    // Reads of up to kMaxPieceBytes collect in the stack buffer, and larger ones allocate their
    // whole length; either way the caller's buffer is untouched if a piece fails. Writes send from
    // the caller's data and never use this buffer.
    if (isRead && length > sizeof small) {
        large = TryAllocate(length);
        if (!large) return kMemMapOutOfMemory;
        data = large.get();
    }
    std::uint8_t request[kRequestHeaderBytes + kMaxPieceBytes];
    // The road's piece size is capped so a piece always fits in request. If the cap leaves 1024, a
    // 2500-byte read runs as pieces of 1024, 1024 and 452.
    const std::uint32_t pieceBytes = std::min<std::uint32_t>(road.PieceBytes(), kMaxPieceBytes);

    // A zero length runs no piece and returns success.
    for (std::uint32_t done = 0; done < length;) {
        // Checked before each piece: a stop request always ends the block, while a passed deadline
        // ends it only on roads whose pieces share it. The road chooses the result code.
        if ((road.PiecesShareTheDeadline() && deadline.Passed()) || deadline.Stopped()) return road.TimeoutResult();
        const auto piece = static_cast<std::uint16_t>(std::min(pieceBytes, length - done));
        // Each piece gets a fresh label so its response can be matched to this request.
        const std::uint8_t label = NextTransactionLabel();
        std::uint16_t requestBytes = kRequestHeaderBytes;
        if (isRead) {
            BuildReadBlockRequest(request, label, address + done, piece);
        } else {
            BuildWriteBlockRequest(request, label, address + done, piece, writeData + done);
            // A write request carries the piece's data after the header, so its size grows by the
            // piece.
            requestBytes = static_cast<std::uint16_t>(requestBytes + piece);
        }
        // The check holds the label, direction and length the response must match; a read's answer
        // lands at its own offset in the collecting buffer.
        const MemMapPiece exchange{address + done, request, requestBytes,
                                   MemMapResponseCheck(label, isRead, piece),
                                   isRead ? data + done : nullptr};
        const int result = road.Exchange(exchange, deadline);
        // The first failing piece ends the whole block, so a read copies nothing out.
        if (result != kMemMapSuccess) return result;
        done += piece;
    }
    if (isRead && length > 0) std::memcpy(readBuffer, data, length);
    return kMemMapSuccess;
}

// ---------------------------------------------------------------------------------------------
// Values

int TlvFrellIoMemMap::ReadQuadlet(std::uint32_t address, std::uint32_t* value) {
    std::uint8_t bytes[4];
    const int result = ReadBlock(address, 4, bytes);
    // The value is written only on success and keeps its old content on failure.
    if (result == kMemMapSuccess) *value = LoadBigEndian32(bytes);
    return result;
}

int TlvFrellIoMemMap::WriteQuadlet(std::uint32_t address, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreBigEndian32(bytes, value);
    return WriteBlock(address, 4, bytes);
}

int TlvFrellIoMemMap::ReadFloat(std::uint32_t address, float* value) {
    std::uint32_t bits;
    const int result = ReadQuadlet(address, &bits);
    // The device quadlet is the float's bit pattern; bit_cast reinterprets it without numeric
    // conversion.
    if (result == kMemMapSuccess) *value = std::bit_cast<float>(bits);
    return result;
}

int TlvFrellIoMemMap::WriteFloat(std::uint32_t address, float value) {
    return WriteQuadlet(address, std::bit_cast<std::uint32_t>(value));
}

int TlvFrellIoMemMap::ReadTwoQuadlets(std::uint32_t address, std::uint32_t* first,
                                      std::uint32_t* second) {
    std::uint8_t bytes[8];
    const int result = ReadBlock(address, 8, bytes);
    if (result == kMemMapSuccess) {
        *first = LoadBigEndian32(bytes);
        *second = LoadBigEndian32(bytes + 4);
    }
    return result;
}

int TlvFrellIoMemMap::WriteTwoQuadlets(std::uint32_t address, std::uint32_t first,
                                       std::uint32_t second) {
    std::uint8_t bytes[8];
    StoreBigEndian32(bytes, first);
    StoreBigEndian32(bytes + 4, second);
    return WriteBlock(address, 8, bytes);
}

namespace {

// The byte length of an array of count quadlets, or 0 when it cannot be one block.
std::uint16_t ArrayBytes(std::uint16_t count) {
    // 16383 × 4 = 65532 fits in 16 bits, while 16384 would need 65536, so 16383 is the largest
    // count; 0 is refused as an empty block.
    if (count == 0 || count > 0xFFFF / 4) return 0;
    return static_cast<std::uint16_t>(count * 4);
}

}  // namespace

int TlvFrellIoMemMap::ReadQuadletArray(std::uint32_t address, std::uint16_t count,
                                       std::int32_t* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    // The raw big-endian bytes go to a separate buffer so values is written only after the whole
    // read succeeded.
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    const int result = ReadBlock(address, bytes, block.get());
    if (result != kMemMapSuccess) return result;
    for (std::uint16_t i = 0; i < count; ++i) {
        values[i] = static_cast<std::int32_t>(LoadBigEndian32(block.get() + 4 * i));
    }
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteQuadletArray(std::uint32_t address, std::uint16_t count,
                                        const std::int32_t* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    for (std::uint16_t i = 0; i < count; ++i) {
        // Each signed value is encoded by its bit pattern, so -1 goes out as four 0xFF bytes.
        StoreBigEndian32(block.get() + 4 * i, static_cast<std::uint32_t>(values[i]));
    }
    return WriteBlock(address, bytes, block.get());
}

int TlvFrellIoMemMap::ReadFloatArray(std::uint32_t address, std::uint16_t count, float* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    const int result = ReadBlock(address, bytes, block.get());
    if (result != kMemMapSuccess) return result;
    for (std::uint16_t i = 0; i < count; ++i) values[i] = UnpackBigEndianFloat(block.get(), 4 * i);
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteFloatArray(std::uint32_t address, std::uint16_t count,
                                      const float* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    for (std::uint16_t i = 0; i < count; ++i) PackBigEndianFloat(block.get(), 4 * i, values[i]);
    return WriteBlock(address, bytes, block.get());
}

int TlvFrellIoMemMap::ReadBankFloats(std::uint32_t address, std::span<float, 64> values) {
    // 256 bytes fit on the stack, and the fixed span size makes a count check unnecessary.
    std::uint8_t bytes[64 * 4];
    const int result = ReadBlock(address, sizeof bytes, bytes);
    if (result != kMemMapSuccess) return result;
    for (int i = 0; i < 64; ++i) values[i] = UnpackBigEndianFloat(bytes, 4 * i);
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteBankFloats(std::uint32_t address, std::span<const float, 64> values) {
    std::uint8_t bytes[64 * 4];
    for (int i = 0; i < 64; ++i) PackBigEndianFloat(bytes, 4 * i, values[i]);
    return WriteBlock(address, sizeof bytes, bytes);
}

int TlvFrellIoMemMap::SendCommand(DeviceCommand command) {
    return WriteQuadlet(kCommandWordAddress, DeviceCommandCode(command));
}

int TlvFrellIoMemMap::ReadPowerUpClearFlag(std::uint32_t* flag) {
    return ReadQuadlet(kPowerUpFlagAddress, flag);
}

// ---------------------------------------------------------------------------------------------
// Packets

std::uint8_t TlvFrellIoMemMap::NextTransactionLabel() {
    ++m_transactionLabel;
    // Increment, then wrap at 64: after 63 comes 0. The first request after construction gets
    // label 1.
    if (m_transactionLabel >= 64) m_transactionLabel = 0;
    return m_transactionLabel;
}

