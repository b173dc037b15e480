/*
 * Serves a pseudo-terminal on its own thread. Serve collects bytes from the master side and cuts
 * them into request frames (address, marker, CRC, length, packet). HandleFrame checks each frame,
 * passes its packet to DeviceSimulator::HandleRequest and wraps the reply in a frame of marker,
 * CRC and length; WriteReply then sends it with the reply's delay and segmenting. StartPty must
 * succeed before anything is served, and Stop wakes the thread through a pipe, joins it and closes
 * every descriptor. The frame log, the ignored count and the fault queue are shared with callers
 * under m_mutex.
 */
#include "sim/SerialFrontEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "src/memmap/client/BigEndian.h"

namespace devsim {

namespace {

constexpr std::size_t kRequestFrameHeader = 6;
constexpr std::size_t kReplyFrameHeader = 5;
constexpr std::uint8_t kFrameMarker = 2;
// A partial frame that sees no further byte for this long is taken as the remains of an
// abandoned request: the front end drops a byte and looks for the next frame start. Long
// enough for a client on a busy machine to send the rest of its frame after the address byte
// (a pause, a drain and a change of parity lie between them).
constexpr int kInterByteTimeoutMs = 100;

// The CRC of a frame whose CRC sits at crcOffset, computed with those two bytes as 0.
std::uint16_t FrameCrc(std::span<const std::uint8_t> frame, std::size_t crcOffset) {
    // The CRC field counts as zero on both sides, matching MakeSerialRequestFrame, which computes
    // over a frame whose CRC bytes are still zero.
    std::vector<std::uint8_t> copy(frame.begin(), frame.end());
    copy[crcOffset] = copy[crcOffset + 1] = 0;
    return SerialCrc16(copy);
}

bool RequestFrameIntact(std::span<const std::uint8_t> frame) {
    // The size must equal 6 + length exactly, so trailing bytes also fail. The address is not
    // checked here.
    return frame.size() >= kRequestFrameHeader && frame[1] == kFrameMarker &&
           frame.size() == kRequestFrameHeader + LoadBigEndian16(&frame[4]) &&
           FrameCrc(frame, 2) == LoadBigEndian16(&frame[2]);
}

// Returns true only when every byte went out. On EAGAIN or EINTR it waits up to 50 ms for room and
// retries; a zero-byte write, any other error or a stop returns false.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < size && !stop) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return false;
        }
    }
    return done == size;
}

}  // namespace

// Uses the reflected polynomial 0xA001, starts from 0 and applies no final XOR; an empty span
// gives 0.
std::uint16_t SerialCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::vector<std::uint8_t> MakeSerialRequestFrame(std::uint8_t address,
                                                 std::span<const std::uint8_t> packet) {
    // Sized once and filled in place (growing a six-byte vector by insert trips a false
    // -Warray-bounds of GCC 12 at -O2).
    std::vector<std::uint8_t> frame(6 + packet.size());
    frame[0] = address;
    frame[1] = kFrameMarker;
    StoreBigEndian16(&frame[4], static_cast<std::uint16_t>(packet.size()));
    std::copy(packet.begin(), packet.end(), frame.begin() + 6);
    // The vector starts zeroed, so the CRC bytes are 0 while the CRC is computed, as FrameCrc
    // expects.
    StoreBigEndian16(&frame[2], SerialCrc16(frame));
    return frame;
}

SerialFrontEnd::SerialFrontEnd(DeviceSimulator& device, std::uint8_t address)
    : m_device(device), m_address(address) {}

SerialFrontEnd::~SerialFrontEnd() { Stop(); }

Reply SerialFrontEnd::HandleFrame(std::span<const std::uint8_t> frame) {
    Reply reply;
    // A broken frame or one for another address is counted as ignored and gets no reply at all.
    if (!RequestFrameIntact(frame) || frame[0] != m_address) {
        std::lock_guard lock(m_mutex);
        ++m_ignored;
        reply.noReply = true;
        return reply;
    }
    {
        std::lock_guard lock(m_mutex);
        m_frames.emplace_back(frame.begin(), frame.end());
    }
    reply = m_device.HandleRequest(frame.subspan(kRequestFrameHeader), Transport::Direct);
    if (reply.noReply) return reply;

    // Reply header: the marker, the CRC at bytes 1..2 (zero while it is computed), then the body
    // length at bytes 3..4.
    std::vector<std::uint8_t> out = {kFrameMarker, 0, 0, 0, 0};
    StoreBigEndian16(&out[3], static_cast<std::uint16_t>(reply.bytes.size()));
    out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
    StoreBigEndian16(&out[1], SerialCrc16(out));

    std::lock_guard lock(m_mutex);
    // Only the front fault acts, once per framed reply. It is applied after the CRC is stored, so
    // the client receives a frame that fails its check; AddSerialFault(CorruptReply, 2, 0) spoils
    // the next two replies.
    if (!m_faults.empty()) {
        PendingFault& f = m_faults.front();
        if (f.fault == SerialFault::CorruptReply) {
            // Flips the low bit of the last byte; when the body is empty, that byte is the marker
            // at index 0.
            out[out.size() > kReplyFrameHeader ? out.size() - 1 : 0] ^= 0x01;
        } else {
            // Any other fault adds extra to the length field, wrapping at 16 bits.
            StoreBigEndian16(&out[3], static_cast<std::uint16_t>(LoadBigEndian16(&out[3]) + f.extra));
        }
        if (--f.times == 0) m_faults.pop_front();
    }
    reply.bytes = std::move(out);
    return reply;
}

bool SerialFrontEnd::StartPty(std::string* errorText) {
    // Only one serving thread runs at a time.
    if (m_thread.joinable()) {
        if (errorText) *errorText = "the pseudo-terminal is already served";
        return false;
    }
    char name[128] = {};
    if (::openpty(&m_master, &m_terminal, name, nullptr, nullptr) != 0 || ::pipe(m_wake) != 0) {
        if (errorText) *errorText = std::string("openpty: ") + std::strerror(errno);
        // Closes whatever was opened before the failure.
        Stop();
        return false;
    }
    // Raw mode on the terminal side lets the client's bytes pass with no echo or line editing. The
    // master is non-blocking so Serve never stalls on read or write, and WriteAll handles EAGAIN.
    termios raw{};
    ::tcgetattr(m_terminal, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_terminal, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_terminalPath = name;
    m_stopping = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void SerialFrontEnd::Stop() {
    m_stopping = true;
    // The byte ends a poll in Serve that may otherwise wait forever when no partial frame is
    // pending.
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    // Each descriptor is reset to -1, so a second Stop closes nothing.
    for (int* fd : {&m_master, &m_terminal, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::string SerialFrontEnd::TerminalPath() const { return m_terminalPath; }

int SerialFrontEnd::ComPortNumber() const {
    const std::string prefix = kPtyDevicePrefix;
    // A path without the prefix gives 0; otherwise the result is the number after the prefix plus
    // 1, so the prefix followed by 3 gives 4.
    if (m_terminalPath.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::stoi(m_terminalPath.substr(prefix.size())) + 1;
}

void SerialFrontEnd::AddSerialFault(SerialFault fault, std::size_t times, std::size_t extra) {
    std::lock_guard lock(m_mutex);
    // A count of 0 queues nothing, and faults are used in the order they were added.
    if (times > 0) m_faults.push_back({fault, times, extra});
}

void SerialFrontEnd::ClearSerialFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::size_t SerialFrontEnd::FramesHandled() const {
    std::lock_guard lock(m_mutex);
    return m_frames.size();
}

std::size_t SerialFrontEnd::FramesIgnored() const {
    std::lock_guard lock(m_mutex);
    return m_ignored;
}

std::vector<std::vector<std::uint8_t>> SerialFrontEnd::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void SerialFrontEnd::WriteReply(const Reply& reply) {
    if (reply.noReply || reply.bytes.empty()) return;
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    // Without segmentBytes the whole reply is one segment. A 10-byte reply with 4-byte segments
    // goes out as 4, 4 and 2 bytes, with the gap before each later segment.
    const std::size_t step = reply.segmentBytes > 0 ? reply.segmentBytes : reply.bytes.size();
    for (std::size_t at = 0; at < reply.bytes.size() && !m_stopping; at += step) {
        if (at > 0 && reply.segmentGapMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.segmentGapMs));
        const std::size_t n = std::min(step, reply.bytes.size() - at);
        if (!WriteAll(m_master, reply.bytes.data() + at, n, m_stopping)) return;
    }
}

void SerialFrontEnd::Serve() {
    std::vector<std::uint8_t> pending;
    std::uint8_t chunk[512];
    while (!m_stopping) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Waits without limit while nothing is pending. With a partial frame it waits only
        // kInterByteTimeoutMs before giving up on that frame's first byte.
        const int ready = ::poll(fds, 2, pending.empty() ? -1 : kInterByteTimeoutMs);
        if (m_stopping) break;
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            // The rest of a partial frame never came.
            pending.erase(pending.begin());
            std::lock_guard lock(m_mutex);
            ++m_ignored;
        } else if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n > 0) pending.insert(pending.end(), chunk, chunk + n);
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // No terminal side open for a moment: wait for the next client.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }

        // Take every whole frame; skip a byte wherever no plausible frame starts.
        while (pending.size() >= kRequestFrameHeader) {
            const std::size_t length = LoadBigEndian16(&pending[4]);
            // A plausible header needs the marker and a length between kRequestHeaderBytes and
            // kMaxPacketBytes; a longer length would never complete.
            if (pending[1] != kFrameMarker || length < kRequestHeaderBytes ||
                length > kMaxPacketBytes) {
                pending.erase(pending.begin());
                std::lock_guard lock(m_mutex);
                ++m_ignored;
                continue;
            }
            const std::size_t whole = kRequestFrameHeader + length;
            // Waits for the rest of a frame whose header looks plausible.
            if (pending.size() < whole) break;
            const std::span<const std::uint8_t> frame(pending.data(), whole);
            // A failed check drops only one byte, because a real frame may start inside the
            // rejected bytes.
            if (!RequestFrameIntact(frame)) {
                pending.erase(pending.begin());
                std::lock_guard lock(m_mutex);
                ++m_ignored;
                continue;
            }
            // An intact frame for another address is consumed whole here and counted by
            // HandleFrame. The reply is written on this thread before the next frame is taken.
            const Reply reply = HandleFrame(frame);
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(whole));
            WriteReply(reply);
        }
    }
}

}  // namespace devsim
