/*
 * Sends a firmware image to a device over a serial line, either directly or passed through a
 * controller, by writing into the device's firmware transfer block. Transfer reads the image, then
 * OpenRunClose opens the connection through OpenRoad and calls Run. Run checks the block's magic,
 * writes the size, CRC and begin command, writes the image piece by piece, compares the device's
 * CRC and starts the install; WaitForInstall then polls the state word. Abort sets an atomic flag
 * that the piece loop checks, and the progress text is shared under a mutex so GetProgress can be
 * read from another thread during a transfer.
 */
#include "tools/engine/TlvSerialFirmwareTransfer.h"

#include <algorithm>
#include <cstdio>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceOperation.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/SerialFrame.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "tools/engine/DescribeToolError.h"
#include "memmap/client/FirmwareTransferBlock.h"

namespace {

// A request that failed: an answer that never came or came garbled is worth another attempt;
// a device that refuses the request (a device error code) will refuse it again.
int FailureOf(int requestResult) {
    // No answer or a garbled answer, below kMemMapDeviceErrorBase, asks for a retry; a device
    // error code at or above it ends the transfer.
    return requestResult >= kMemMapDeviceErrorBase ? tool_errors::kTransferFailed
                                                   : tool_errors::kTransferRetry;
}

// The data one request of the client's road carries at most: each piece is one request.
std::uint32_t PieceBytes(const TlvFrellIoMemMap& client) {
    // Pass-through and direct connections each have their own limit on the bytes one piece
    // carries.
    return client.GetTransportKind() == TlvFrellIoMemMap::kTransportPassThrough
               ? kPassThroughMaxPieceBytes
               : static_cast<std::uint32_t>(TlvFrellIoMemMap::kMaxPieceBytes);
}

}  // namespace

bool ReadFirmwareImage(const std::string& path, std::vector<std::uint8_t>& image) {
    std::string bytes;
    std::string reason;
    // An image outside kMinImageBytes..kMaxImageBytes, or a path that is not a readable regular
    // file, is refused before any connection is opened.
    if (!platform::ReadRegularFile(path, bytes, reason, fwxfer::kMaxImageBytes)) return false;
    if (bytes.size() < fwxfer::kMinImageBytes) return false;
    image.assign(bytes.begin(), bytes.end());
    return true;
}

TlvSerialFirmwareTransfer::TlvSerialFirmwareTransfer(const DeviceAccessSettings& settings,
                                                     platform::UiHooks& ui)
    : m_settings(settings), m_ui(ui) {}

TlvSerialFirmwareTransfer::~TlvSerialFirmwareTransfer() = default;

int TlvSerialFirmwareTransfer::Open() {
    // Open and Close only set the flag Transfer checks; the connection itself is opened and closed
    // inside each Transfer.
    m_open = true;
    return 0;
}

int TlvSerialFirmwareTransfer::Close() {
    m_open = false;
    return 0;
}

int TlvSerialFirmwareTransfer::Abort() {
    m_abort.store(true);
    return 0;
}

void TlvSerialFirmwareTransfer::SetInstallPolling(std::uint32_t periodMs, std::uint32_t limitMs) {
    m_pollPeriodMs = periodMs;
    m_pollLimitMs = limitMs;
}

std::string TlvSerialFirmwareTransfer::GetProgress() const {
    std::lock_guard lock(m_progressMutex);
    return m_progress;
}

void TlvSerialFirmwareTransfer::SetProgress(std::string text) {
    std::lock_guard lock(m_progressMutex);
    m_progress = std::move(text);
}

int TlvSerialFirmwareTransfer::Transfer(const SerialFirmwareTransferRecord& record) {
    // The flag is cleared at the start of each transfer, so an Abort made before Transfer is
    // called has no effect.
    m_abort.store(false);
    SetProgress({});
    if (!m_open) return tool_errors::kTransferFailed;

    std::vector<std::uint8_t> image;
    if (!ReadFirmwareImage(record.firmwarePath, image)) return tool_errors::kTransferFailed;

    DeviceOperationResult trip;
    OpenRunClose<TlvFrellIoMemMap>([&](TlvFrellIoMemMap& client) { return OpenRoad(client, record); },
                                   [&](TlvFrellIoMemMap& client) { return Run(client, image); }, trip);
    return trip.code;
}

int TlvSerialFirmwareTransfer::OpenRoad(TlvFrellIoMemMap& client,
                                        const SerialFirmwareTransferRecord& record) {
    if (record.mode == SerialFirmwareTransferRecord::kModePassThrough) {
        return OpenPassThroughConnection(m_settings, m_ui, client, record.controllerHost.c_str(),
                                         record.controllerPort, record.controllerSerialPort,
                                         record.serialAddress, record.baud, record.twoWire,
                                         record.timeoutMs, true);
    }
    return OpenSerialConnection(m_settings, m_ui, client, record.comPort, record.serialAddress,
                                record.baud, record.timeoutMs, true);
}

int TlvSerialFirmwareTransfer::Run(TlvFrellIoMemMap& client,
                                   const std::vector<std::uint8_t>& image) {
    // 1. Only a device that carries the block takes an image; nothing is written before.
    std::uint32_t magic = 0;
    std::uint32_t windowBytes = 0;
    int result = client.ReadTwoQuadlets(fwxfer::kIdentWord, &magic, &windowBytes);
    // A negative result means no usable answer came, so another attempt may succeed. A refusal or
    // a wrong magic means the device has no transfer block.
    if (result < 0) return tool_errors::kTransferRetry;
    if (result != kMemMapSuccess || magic != fwxfer::kMagic) return tool_errors::kTransferNotAccepted;

    // 2. Begin with the size and the CRC.
    const auto size = static_cast<std::uint32_t>(image.size());
    // The image must fit the window size the device reported in the second quadlet read.
    if (size > windowBytes) return tool_errors::kTransferFailed;
    const std::uint32_t crc = fwxfer::Crc32(image.data(), image.size());
    std::uint8_t begin[12];
    StoreBigEndian32(begin, size);
    StoreBigEndian32(begin + 4, crc);
    StoreBigEndian32(begin + 8, fwxfer::kCommandBegin);
    // One 12-byte request writes three big-endian words, the size, the CRC and the begin command,
    // at kImageSizeWord and the two words after it.
    result = client.WriteBlock(fwxfer::kImageSizeWord, sizeof begin, begin);
    if (result != kMemMapSuccess) return FailureOf(result);

    // 3. The image, one request per piece.
    const std::uint32_t piece = PieceBytes(client);
    char line[64];
    for (std::uint32_t sent = 0; sent < size;) {
        if (m_abort.load()) return tool_errors::kTransferAborted;
        // For example, a 1000-byte image with 256-byte pieces goes out as 256, 256, 256 and 232
        // bytes, each written at kWindowAddress plus the bytes already sent.
        const auto length = static_cast<std::uint16_t>(std::min(piece, size - sent));
        result = client.WriteBlock(fwxfer::kWindowAddress + sent, length, image.data() + sent);
        if (result != kMemMapSuccess) return FailureOf(result);
        sent += length;
        std::snprintf(line, sizeof line, "Sent %u of %u bytes", sent, size);
        SetProgress(line);
    }
    // Checked again so that an Abort during the last piece stops before the CRC check and the
    // install.
    if (m_abort.load()) return tool_errors::kTransferAborted;

    // 4. What arrived must be what was sent.
    std::uint32_t received = 0;
    result = client.ReadQuadlet(fwxfer::kReceivedCrcWord, &received);
    if (result != kMemMapSuccess) return FailureOf(result);
    // A CRC mismatch means data were lost or changed on the way, so the whole transfer is worth
    // repeating.
    if (received != crc) return tool_errors::kTransferRetry;

    // 5. Install and wait for the device to finish.
    result = client.WriteQuadlet(fwxfer::kCommandWord, fwxfer::kCommandInstall);
    if (result != kMemMapSuccess) return FailureOf(result);
    return WaitForInstall(client);
}

int TlvSerialFirmwareTransfer::WaitForInstall(TlvFrellIoMemMap& client) {
    const std::uint32_t start = platform::TickCount();
    for (;;) {
        std::uint32_t state = 0;
        const int result = client.ReadQuadlet(fwxfer::kStateWord, &state);
        if (result != kMemMapSuccess) return FailureOf(result);
        if (state == fwxfer::kStateReady) return 0;
        // Installing and Receiving keep the wait going; any other state is a device failure.
        if (state != fwxfer::kStateInstalling && state != fwxfer::kStateReceiving)
            return tool_errors::kTransferFailed;
        // The state is read before the limit is tested, so a zero limit still reads once. With a
        // 500 ms period and a 30000 ms limit this makes about 60 reads, and the unsigned
        // difference stays right when the tick counter wraps.
        if (platform::TickCount() - start >= m_pollLimitMs) return tool_errors::kTransferFailed;
        platform::SleepMs(m_pollPeriodMs);
    }
}
