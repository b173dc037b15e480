// The serial transport (kind 1: a COM port, 9-bit addressed frames with CRC-16) and the
// pass-through transport (kind 2: a serial device behind a controller's serial port, reached
// through the controller's port areas over the socket transport).

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "memmap/client/SerialFrame.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"

namespace {

// Room for the largest reply frame: a 1024-byte read plus its 5-byte frame header and 16-byte
// response header.
constexpr std::size_t kSerialReplyBufferBytes = 1048;
static_assert(kSerialReplyBufferBytes >= kSerialReplyHeaderBytes +
                                             TlvFrellIoMemMap::kReadResponseHeaderBytes +
                                             TlvFrellIoMemMap::kMaxPieceBytes);
// How long the port may take to accept a frame's bytes.
constexpr std::uint32_t kPortWriteTimeoutMs = 1000;

// Checks a response packet of `bytes` bytes against the request of `label`: the transaction
// code, the label and the device's response code, in that order. For a read the packet must
// carry exactly the piece asked for, which is then copied to data.
int CheckResponse(const std::uint8_t* packet, std::size_t bytes, std::uint8_t label, bool isRead,
                  std::uint16_t piece, std::uint8_t* data) {
    if (isRead) {
        if (bytes < TlvFrellIoMemMap::kReadResponseHeaderBytes) return kMemMapWrongLength;
        if (TlvFrellIoMemMap::TcodeOf(packet) != TlvFrellIoMemMap::kTcodeReadBlockResponse)
            return kMemMapWrongReadResponse;
    } else {
        if (bytes < TlvFrellIoMemMap::kWriteResponseBytes) return kMemMapWrongLength;
        if (TlvFrellIoMemMap::TcodeOf(packet) != TlvFrellIoMemMap::kTcodeWriteResponse)
            return kMemMapWrongWriteResponse;
    }
    if (TlvFrellIoMemMap::LabelOf(packet) != label) return kMemMapLabelMismatch;
    if (const std::uint8_t rcode = TlvFrellIoMemMap::RcodeOf(packet); rcode != 0)
        return MemMapDeviceError(rcode);
    if (!isRead) return kMemMapSuccess;
    // Never more data than the piece the caller has room for, and never less reported as done.
    if (bytes != std::size_t{TlvFrellIoMemMap::kReadResponseHeaderBytes} + piece ||
        LoadBigEndian16(packet + 12) != piece) {
        return kMemMapWrongLength;
    }
    if (piece > 0) std::memcpy(data, packet + TlvFrellIoMemMap::kReadResponseHeaderBytes, piece);
    return kMemMapSuccess;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Serial transport

int TlvFrellIoMemMap::OpenSerial(int comPort, int address, int baud, int timeoutMs,
                                 bool clearPowerUp, const std::string& devicePrefix) {
    if (comPort < 0 || comPort > 255) return kMemMapComPortOutOfRange;
    // The port is opened for exclusive use: let go of the one held now before asking for it.
    Close();
    std::unique_ptr<platform::TermiosDevice> device;
    std::string problem;
    const int error = platform::OpenSerialDevice(platform::SerialDevicePath(devicePrefix, comPort),
                                                 device, problem);
    const int result = OpenSerial(std::move(device), address, baud, timeoutMs, clearPowerUp);
    if (error != 0) {
        serialPortError_ = error;
        serialPortProblem_ = problem;
    }
    return result;
}

int TlvFrellIoMemMap::OpenSerial(std::unique_ptr<platform::TermiosDevice> device, int address,
                                 int baud, int timeoutMs, bool clearPowerUp) {
    Close();
    transportKind_ = kTransportSerial;
    serialDeviceAddress_ = static_cast<std::uint8_t>(address);
    baudRate_ = static_cast<std::uint32_t>(baud);
    clearPowerUp_ = clearPowerUp;
    connectTimeoutMs_ = static_cast<std::uint32_t>(timeoutMs);
    serialPortError_ = 0;
    serialPortProblem_.clear();
    if (!device) return kMemMapCommunicationError;

    auto port = std::make_unique<platform::SerialPort>(std::move(device));
    if (const int e = port->Configure(baudRate_, serialPortProblem_); e != 0) {
        serialPortError_ = e;
        return kMemMapCommunicationError;
    }
    serialHandle_ = port->Descriptor();
    serialPort_ = std::move(port);
    return kMemMapSuccess;
}

void TlvFrellIoMemMap::CloseSerialPort() {
    serialPort_.reset();
    serialHandle_ = -1;
}

int TlvFrellIoMemMap::PurgeSerialInput() {
    if (!serialPort_) return kMemMapCommunicationError;
    serialPort_->DiscardInput();
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SendSerialFrame(const std::uint8_t* packet, std::uint16_t length) {
    const std::vector<std::uint8_t> frame =
        BuildSerialRequestFrame(serialDeviceAddress_, packet, length);

    // The address byte alone with the ninth bit set ...
    if (const int e = serialPort_->SetParity(platform::SerialParity::Mark); e != 0) return e;
    const long first = serialPort_->Write(frame.data(), 1, kPortWriteTimeoutMs);
    if (first < 0) return static_cast<int>(-first);
    if (first == 0) return kMemMapSendIncomplete;
    // ... on the line before the parity changes for the rest of the frame.
    platform::SleepMs(GetAddressByteDelay(static_cast<int>(baudRate_)));
    if (const int e = serialPort_->WaitTransmitted(); e != 0) return e;
    if (const int e = serialPort_->SetParity(platform::SerialParity::Space); e != 0) return e;
    const std::size_t rest = frame.size() - 1;
    const long written = serialPort_->Write(frame.data() + 1, rest, kPortWriteTimeoutMs);
    if (written < 0) return static_cast<int>(-written);
    if (static_cast<std::size_t>(written) != rest) return kMemMapSendIncomplete;
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SerialExchange(const std::uint8_t* request, std::uint16_t requestBytes,
                                     std::uint8_t label, bool isRead, std::uint16_t piece,
                                     std::uint8_t* data, std::uint32_t start) {
    PurgeSerialInput();
    if (const int sent = SendSerialFrame(request, requestBytes); sent != kMemMapSuccess)
        return sent;

    const std::size_t expected =
        kSerialReplyHeaderBytes +
        (isRead ? kReadResponseHeaderBytes + std::size_t{piece} : std::size_t{kWriteResponseBytes});
    std::uint8_t reply[kSerialReplyBufferBytes];
    std::size_t received = 0;
    while (received < expected && !SerialReplyComplete(reply, received)) {
        std::uint32_t remaining;
        if (!RemainingMs(start, &remaining)) return kMemMapSerialTimeout;
        const int ready = serialPort_->WaitReadable(remaining);
        if (ready < 0) return -ready;
        if (ready == 0) return kMemMapSerialTimeout;
        const long n = serialPort_->Read(reply + received, expected - received);
        if (n < 0) return static_cast<int>(-n);
        // Readable yet nothing to read (a line that hung up): don't spin on it.
        if (n == 0) platform::SleepMs(1);
        received += static_cast<std::size_t>(n);
    }

    std::uint16_t lengthField = 0;
    if (const int checked = CheckSerialReply(reply, received, lengthField);
        checked != kMemMapSuccess)
        return checked;
    const std::uint8_t* packet = reply + kSerialReplyHeaderBytes;
    const std::size_t packetBytes = received - kSerialReplyHeaderBytes;
    if (isRead && packetBytes != lengthField) {
        // More arrived than the frame claims: at best an error response worth reporting.
        if (packetBytes <= kReadResponseHeaderBytes) return kMemMapWrongLength;
        const int result = CheckResponse(packet, kReadResponseHeaderBytes, label, true, 0, nullptr);
        return result == kMemMapSuccess ? kMemMapWrongLength : result;
    }
    return CheckResponse(packet, lengthField, label, isRead, piece, data);
}

int TlvFrellIoMemMap::SerialReadBlock(std::uint32_t address, std::uint16_t length, void* buffer) {
    if (!serialPort_) return kMemMapCommunicationError;
    return ReadInPieces(address, length, buffer, &TlvFrellIoMemMap::SerialExchange,
                        kMemMapSerialTimeout);
}

int TlvFrellIoMemMap::SerialWriteBlock(std::uint32_t address, std::uint16_t length,
                                       const void* data) {
    if (!serialPort_) return kMemMapCommunicationError;
    return WriteInPieces(address, length, data, &TlvFrellIoMemMap::SerialExchange,
                         kMemMapSerialTimeout);
}

// ---------------------------------------------------------------------------------------------
// Pass-through transport

int TlvFrellIoMemMap::OpenPassThrough(const char* host, int port, int controllerPort, int address,
                                      int baud, bool twoWire, int timeoutMs, bool clearPowerUp,
                                      int socketType) {
    Close();
    socketType_ = socketType;
    int result = OpenSocket(host, port, timeoutMs);
    if (result != kMemMapSuccess) {
        // A host that does not resolve or a connect refused at once is reported as what it is.
        CloseSocket();
        return result;
    }
    // Complete the connection to the controller, clearing its own power-up flag silently.
    clearPowerUp_ = true;
    for (;;) {
        result = PollConnect();
        if (result == kMemMapSuccess || result == kMemMapTimeout) break;
        // A failed connect closed the socket: its error is the answer.
        if (socket_ < 0) break;
        platform::SleepMs(100);
    }
    if (result != kMemMapSuccess) {
        CloseSocket();
        return result;
    }
    transportKind_ = kTransportPassThrough;
    serialDeviceAddress_ = static_cast<std::uint8_t>(address);
    baudRate_ = static_cast<std::uint32_t>(baud);
    controllerPort_ = static_cast<std::uint32_t>(controllerPort);
    twoWire_ = twoWire ? 1 : 0;
    clearPowerUp_ = clearPowerUp;
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::PassThroughExchange(std::uint32_t address, std::uint16_t piece,
                                          const std::uint8_t* writeData, std::uint8_t* readData) {
    const bool isRead = writeData == nullptr;
    const int controllerPort = static_cast<int>(controllerPort_);
    const std::uint32_t commandAddress = GetPassThroughCommandAddress(controllerPort);
    const std::uint32_t dataAddress = GetPassThroughDataAddress(controllerPort);

    // The serial request behind its data header. Its label is taken now: the socket requests
    // to the controller advance the label too.
    std::uint8_t
        block[kPassThroughDataHeaderBytes + kRequestHeaderBytes + kPassThroughMaxPieceBytes];
    const std::uint8_t label = NextTransactionLabel();
    std::uint16_t packetBytes = kRequestHeaderBytes;
    if (isRead) {
        BuildReadBlockRequest(block + kPassThroughDataHeaderBytes, label, address, piece);
    } else {
        BuildWriteBlockRequest(block + kPassThroughDataHeaderBytes, label, address, piece,
                               writeData);
        packetBytes = static_cast<std::uint16_t>(packetBytes + piece);
    }
    BuildPassThroughDataHeader(block, serialDeviceAddress_, packetBytes);

    const auto setUp =
        BuildPassThroughCommandBlock(true, baudRate_, twoWire_ != 0, requestTimeoutMs_);
    int result = SocketWriteBlock(commandAddress, kPassThroughCommandBlockBytes, setUp.data());
    if (result == kMemMapSuccess) {
        result = SocketWriteBlock(
            dataAddress, static_cast<std::uint16_t>(kPassThroughDataHeaderBytes + packetBytes),
            block);
    }
    if (result == kMemMapSuccess) {
        // What the controller left in the data area: 4 bytes, then the serial device's
        // response. A write's answer is read as long as the data it carried, as the controller
        // expects; only its first 12 bytes are looked at.
        std::uint8_t answer[kPassThroughReplySkipBytes + kReadResponseHeaderBytes +
                            kPassThroughMaxPieceBytes];
        const std::size_t responseBytes =
            (isRead ? kReadResponseHeaderBytes : kWriteResponseBytes) + std::size_t{piece};
        result = SocketReadBlock(
            dataAddress, static_cast<std::uint16_t>(kPassThroughReplySkipBytes + responseBytes),
            answer);
        if (result == kMemMapSuccess) {
            result = CheckResponse(answer + kPassThroughReplySkipBytes, responseBytes, label,
                                   isRead, piece, readData);
        }
    }
    // Always close the exchange on the controller's port, whatever happened.
    const auto closing =
        BuildPassThroughCommandBlock(false, baudRate_, twoWire_ != 0, requestTimeoutMs_);
    SocketWriteBlock(commandAddress, kPassThroughCommandBlockBytes, closing.data());
    return result;
}

int TlvFrellIoMemMap::PassThroughReadBlock(std::uint32_t address, std::uint16_t length,
                                           void* buffer) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::uint32_t done = 0; done < length;) {
        const auto piece = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(kPassThroughMaxPieceBytes, length - done));
        const int result = PassThroughExchange(address + done, piece, nullptr, bytes + done);
        if (result != kMemMapSuccess) return result;
        done += piece;
    }
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::PassThroughWriteBlock(std::uint32_t address, std::uint16_t length,
                                            const void* data) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t done = 0; done < length;) {
        const auto piece = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(kPassThroughMaxPieceBytes, length - done));
        const int result = PassThroughExchange(address + done, piece, bytes + done, nullptr);
        if (result != kMemMapSuccess) return result;
        done += piece;
    }
    return kMemMapSuccess;
}
