/*
 * Connects writes into a simulated memory map to a serial line. The constructor hooks writes to
 * each port's data area. Forward runs on the simulator's thread: it checks the port's command
 * block and the exchange header, offers a serial frame to every attached SerialFrontEnd, and
 * writes the first answer back into the data area. Each exchange is recorded under m_mutex, so
 * Exchanges can copy the list from another thread.
 */
#include "sim/PassThroughController.h"

#include "src/memmap/client/BigEndian.h"

namespace devsim {

namespace {

constexpr std::size_t kCommandBlockBytes = 28;
constexpr std::size_t kDataHeaderBytes = 12;
constexpr std::size_t kAnswerPrefixBytes = 4;
constexpr std::size_t kReplyFrameHeader = 5;
// The data area runs up to the next port's command area.
constexpr std::uint32_t kDataAreaBytes = 0xF00;

}  // namespace

// Ports 1 to 5 get areas 0x1000 apart (port 3 at 0xF032C000); any other number, 0 included, falls
// back to port 0's area.
std::uint32_t PassThroughController::CommandAddress(int port) {
    return port >= 1 && port <= 5 ? 0xF032A000u + 0x1000u * static_cast<std::uint32_t>(port - 1)
                                  : 0xF0329000u;
}

PassThroughController::PassThroughController(SerialFrontEnd& serialDevice)
    : m_serialDevices{&serialDevice} {
    // Port 0 is hooked too; each hook spans the data area up to just below the next port's command
    // area.
    for (int port = 0; port <= 5; ++port) {
        const std::uint32_t data = DataAddress(port);
        m_controller.OnWrite(
            data, data + kDataAreaBytes - 1,
            [this, port](DeviceSimulator&, const HookCall& call) { return Forward(port, call); });
    }
}

// Stops serving first, because the hooks registered in the constructor call back into this object.
PassThroughController::~PassThroughController() { Stop(); }

void PassThroughController::AddSerialDevice(SerialFrontEnd& another) {
    m_serialDevices.push_back(&another);
}

bool PassThroughController::Start(const SimulatorOptions& options) {
    return m_controller.Start(options);
}

void PassThroughController::Stop() { m_controller.Stop(); }

std::vector<PassThroughController::Exchange> PassThroughController::Exchanges() const {
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

// Runs on the controller's server thread after a write into a data area stored its bytes.
std::uint8_t PassThroughController::Forward(int port, const HookCall& call) {
    const std::uint32_t data = DataAddress(port);
    // Only a write that starts at the area's first byte and carries the 12-byte header starts an
    // exchange; any other write stays as plain memory.
    if (call.address != data || call.data.size() < kDataHeaderBytes) return 0;
    const auto command = m_controller.GetBytes(CommandAddress(port), kCommandBlockBytes);
    if (LoadBigEndian32(command.data()) != 1) return 0;  // no exchange set up: plain memory

    const std::uint8_t* header = call.data.data();
    const std::uint32_t address = LoadBigEndian32(header);
    const std::uint32_t packetLength = LoadBigEndian32(header + 8);
    if (address > 0xFF || LoadBigEndian32(header + 4) != 2 ||
        packetLength > SerialFrontEnd::kMaxPacketBytes ||
        packetLength > call.data.size() - kDataHeaderBytes) {
        return 0;
    }
    const auto frame = MakeSerialRequestFrame(static_cast<std::uint8_t>(address),
                                              call.data.subspan(kDataHeaderBytes, packetLength));
    // A multidrop line: every device sees the frame, the one at its address answers.
    Reply reply;
    reply.noReply = true;
    for (SerialFrontEnd* device : m_serialDevices) {
        Reply answer = device->HandleFrame(frame);
        // Every device still sees the frame, but only the first answer is kept.
        if (!answer.noReply && reply.noReply) reply = std::move(answer);
    }

    Exchange exchange;
    exchange.port = port;
    exchange.baud = LoadBigEndian32(command.data() + 4);
    exchange.mode = LoadBigEndian32(command.data() + 20);
    exchange.timeoutMs = LoadBigEndian32(command.data() + 24);
    exchange.address = static_cast<std::uint8_t>(address);
    exchange.answered = !reply.noReply && reply.bytes.size() >= kReplyFrameHeader;

    std::vector<std::uint8_t> answer(kAnswerPrefixBytes + kRequestHeaderBytes, 0);
    if (exchange.answered) {
        // A 12-byte reply frame leaves a 7-byte packet, so the area gets the word 7 followed by
        // those 7 bytes.
        const std::size_t packet = reply.bytes.size() - kReplyFrameHeader;
        answer.assign(kAnswerPrefixBytes, 0);
        StoreBigEndian32(answer.data(), static_cast<std::uint32_t>(packet));
        answer.insert(answer.end(), reply.bytes.begin() + kReplyFrameHeader, reply.bytes.end());
    }
    // Written even without an answer, so the client never reads back its own request.
    m_controller.SetBytes(data, answer);
    std::lock_guard lock(m_mutex);
    m_exchanges.push_back(exchange);
    return 0;
}

}  // namespace devsim
