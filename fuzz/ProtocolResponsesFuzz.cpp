// Device answers on every road of the protocol client: TCP and UDP (a scripted peer on
// loopback), serial (a port device in memory) and pass-through to a serial device behind a
// controller (over TCP or UDP). Only the client's public interface is used.
//
// Input: [road][operation][two parameter bytes], then the answers, each
//   [fix-ups][length hi][length lo][bytes]
// handed out one per request in order; once they run out, TCP closes and the other roads stay
// silent. The fix-ups let an answer follow its request where a fuzzer cannot guess: the
// request's transaction label, the transaction code that answers it, the data length a read
// asked for, and a serial reply frame (header and CRC) around the packet.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/ScriptedPeer.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "support/RecordingTermiosDevice.h"

namespace {

enum Road : std::uint8_t { kTcp, kUdp, kSerial, kPassThroughTcp, kPassThroughUdp, kRoadCount };
constexpr int kOperationCount = 9;
constexpr std::uint8_t kSerialAddress = 1;
constexpr std::uint32_t kRequestTimeoutMs = 20;

enum FixUp : std::uint8_t { kFixLabel = 1, kFixTcode = 2, kFixLength = 4, kWrapSerial = 8 };

constexpr std::size_t kSerialRequestHeader = 6;  // [address][2][CRC][CRC][length][length]
constexpr std::size_t kSerialReplyHeader = 5;    // [2][CRC][CRC][length][length]

std::span<const std::uint8_t> PacketOf(std::span<const std::uint8_t> request, bool serialFrame) {
    if (!serialFrame) return request;
    return request.size() > kSerialRequestHeader ? request.subspan(kSerialRequestHeader) : std::span<const std::uint8_t>{};
}

std::vector<std::uint8_t> SerialReplyFrame(std::span<const std::uint8_t> packet) {
    std::vector<std::uint8_t> frame(kSerialReplyHeader + packet.size());
    frame[0] = 2;
    StoreBigEndian16(&frame[3], static_cast<std::uint16_t>(packet.size()));
    std::copy(packet.begin(), packet.end(), frame.begin() + kSerialReplyHeader);
    StoreBigEndian16(&frame[1], devsim::SerialCrc16(frame));
    return frame;
}

// The answers of one input, handed out in order.
class Script {
public:
    explicit Script(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::vector<std::uint8_t>> Next(std::span<const std::uint8_t> request, bool serialFrame) {
        if (m_bytes.size() < 3) return std::nullopt;
        const std::uint8_t fixUps = m_bytes[0];
        const std::size_t length = std::min<std::size_t>(LoadBigEndian16(&m_bytes[1]), m_bytes.size() - 3);
        std::vector<std::uint8_t> answer(m_bytes.begin() + 3, m_bytes.begin() + 3 + static_cast<std::ptrdiff_t>(length));
        m_bytes = m_bytes.subspan(3 + length);

        const auto packet = PacketOf(request, serialFrame);
        if (packet.size() >= TlvFrellIoMemMap::kRequestHeaderBytes) {
            const bool read = TlvFrellIoMemMap::TcodeOf(packet.data()) == TlvFrellIoMemMap::kTcodeReadBlockRequest;
            if ((fixUps & kFixLength) && read) {
                const std::uint16_t asked = LoadBigEndian16(&packet[12]);
                answer.resize(TlvFrellIoMemMap::kReadResponseHeaderBytes + asked);
                StoreBigEndian16(&answer[12], asked);
            }
            if ((fixUps & kFixLabel) && answer.size() >= 3)
                answer[2] = static_cast<std::uint8_t>((packet[2] & 0xFC) | (answer[2] & 0x03));
            if ((fixUps & kFixTcode) && answer.size() >= 4) {
                const std::uint8_t tcode = read ? TlvFrellIoMemMap::kTcodeReadBlockResponse : TlvFrellIoMemMap::kTcodeWriteResponse;
                answer[3] = static_cast<std::uint8_t>((tcode << 4) | (answer[3] & 0x0F));
            }
        }
        if (fixUps & kWrapSerial) return SerialReplyFrame(answer);
        return answer;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// Answers the requests of one road; serialFrame: the request is a whole serial frame.
using Answer = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> request, bool serialFrame)>;

fuzzsupport::ScriptedPeer& Peer() {
    static fuzzsupport::ScriptedPeer peer;
    return peer;
}

// A port device in memory that answers each whole request frame it is given.
std::unique_ptr<platform::TermiosDevice> SerialDevice(const Answer& answer) {
    auto record = std::make_shared<testsupport::RecordingTermiosDevice::Record>();
    auto frame = std::make_shared<std::vector<std::uint8_t>>();
    record->onWrite = [answer, frame](testsupport::RecordingTermiosDevice::Record& r, std::span<const std::uint8_t> bytes) {
        frame->insert(frame->end(), bytes.begin(), bytes.end());
        if (frame->size() < kSerialRequestHeader) return;
        const std::size_t need = kSerialRequestHeader + LoadBigEndian16(&(*frame)[4]);
        if (frame->size() < need) return;
        const std::vector<std::uint8_t> request(frame->begin(), frame->begin() + static_cast<std::ptrdiff_t>(need));
        frame->erase(frame->begin(), frame->begin() + static_cast<std::ptrdiff_t>(need));
        if (auto reply = answer(request, true)) r.input.insert(r.input.end(), reply->begin(), reply->end());
    };
    return std::make_unique<testsupport::RecordingTermiosDevice>(record);
}

// One operation that reads or writes through every layer of the client's answer handling.
void RunOperation(TlvFrellIoMemMap& client, int operation, std::uint16_t parameter) {
    switch (operation) {
    case 0: {
        std::vector<std::uint8_t> buffer(1 + parameter % 2100);
        (void)client.ReadBlock(0xF0300000, static_cast<std::uint16_t>(buffer.size()), buffer.data());
        break;
    }
    case 1: {
        std::vector<std::uint8_t> data(1 + parameter % 1100, 0x5A);
        (void)client.WriteBlock(0xF0D81000, static_cast<std::uint16_t>(data.size()), data.data());
        break;
    }
    case 2: {
        TlvUnitInfo info{};
        std::string description;
        (void)client.ReadUnitInfoAndDescription(&info, &description);
        break;
    }
    case 3: {
        std::string text;
        (void)client.ReadDateTimeText(&text);
        break;
    }
    case 4: {
        std::array<TlvScratchPadStringSlot, 8> strings{};
        (void)client.ReadScratchPadStrings(0, 8, strings);
        break;
    }
    case 5: {
        std::vector<TlvDataLogSample> samples(60);
        (void)client.ReadDataLogSamples(0, 60, samples);
        break;
    }
    case 6: {
        TlvNetworkStatus status{};
        (void)client.ReadNetworkStatus(&status);
        break;
    }
    case 7: {
        TlvPointConfigRecord record{};
        (void)client.ReadPointConfigAt(parameter % 64, parameter / 64 % 64, &record);
        break;
    }
    default: (void)client.SendCommand(DeviceCommand::StoreToFlash); break;
    }
}

// Opens the client on the road, runs the operation and closes; answer serves the socket roads
// through the peer and the serial road through a port device in memory.
void RunSession(Road road, int operation, std::uint16_t parameter, const Answer& answer) {
    fuzzsupport::ScriptedPeer& peer = Peer();
    peer.SetResponder([&answer](std::span<const std::uint8_t> request) { return answer(request, false); });
    {
        TlvFrellIoMemMap client;
        const int socketType = road == kUdp || road == kPassThroughUdp ? TlvFrellIoMemMap::kSocketDatagram
                                                                       : TlvFrellIoMemMap::kSocketStream;
        const int port = socketType == TlvFrellIoMemMap::kSocketDatagram ? peer.UdpPort() : peer.TcpPort();
        int opened = kMemMapCommunicationError;
        switch (road) {
        case kTcp:
        case kUdp:
            client.OpenEthernet("127.0.0.1", port, 1000, false, socketType);
            do {
                opened = client.PollConnect();
            } while (opened == kMemMapNotConnected);
            break;
        case kSerial:
            opened = client.OpenSerial(SerialDevice(answer), kSerialAddress, 115200, 1000, false);
            break;
        default:
            opened = client.OpenPassThrough("127.0.0.1", port, 1, kSerialAddress, 115200, parameter & 1,
                                            static_cast<int>(kRequestTimeoutMs), false, socketType);
            break;
        }
        if (opened == kMemMapSuccess) {
            client.SetTimeout(kRequestTimeoutMs);
            RunOperation(client, operation, parameter);
        }
    }
    peer.Quiesce();
    peer.SetResponder(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(Peer().IsRunning());
    if (size < 4) return 0;
    const auto road = static_cast<Road>(data[0] % kRoadCount);
    const int operation = data[1] % kOperationCount;
    const std::uint16_t parameter = LoadBigEndian16(&data[2]);
    Script script(std::span<const std::uint8_t>(data + 4, size - 4));
    RunSession(road, operation, parameter,
               [&script](std::span<const std::uint8_t> request, bool serialFrame) { return script.Next(request, serialFrame); });
    return 0;
}

// Every road and operation answered by the device simulator (behind its serial face and the
// simulated pass-through controller where the road needs them), recorded as a script.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    devsim::DeviceSimulator device;
    devsim::SerialFrontEnd serialDevice(device, kSerialAddress);
    devsim::PassThroughController controller(serialDevice);
    for (int r = 0; r < kRoadCount; ++r) {
        for (int operation = 0; operation < kOperationCount; ++operation) {
            const auto road = static_cast<Road>(r);
            const std::uint16_t parameter = operation == 0 ? 1200 : 100;
            fuzzsupport::Seed seed = {static_cast<std::uint8_t>(road), static_cast<std::uint8_t>(operation),
                                      static_cast<std::uint8_t>(parameter >> 8), static_cast<std::uint8_t>(parameter)};
            RunSession(road, operation, parameter, [&](std::span<const std::uint8_t> request, bool serialFrame) {
                devsim::Reply reply;
                std::uint8_t fixUps = kFixLabel | kFixTcode;
                if (serialFrame) {
                    reply = serialDevice.HandleFrame(request);
                    fixUps |= kWrapSerial;
                    if (!reply.noReply) reply.bytes.erase(reply.bytes.begin(), reply.bytes.begin() + kSerialReplyHeader);
                } else if (road == kPassThroughTcp || road == kPassThroughUdp) {
                    reply = controller.Controller().HandleRequest(request, devsim::Transport::Tcp);
                } else {
                    reply = device.HandleRequest(request, road == kUdp ? devsim::Transport::Udp : devsim::Transport::Tcp);
                }
                if (reply.noReply) return std::optional<std::vector<std::uint8_t>>{};
                seed.push_back(fixUps);
                seed.push_back(static_cast<std::uint8_t>(reply.bytes.size() >> 8));
                seed.push_back(static_cast<std::uint8_t>(reply.bytes.size()));
                seed.insert(seed.end(), reply.bytes.begin(), reply.bytes.end());
                std::optional<std::vector<std::uint8_t>> answer = reply.bytes;
                if (serialFrame) answer = SerialReplyFrame(reply.bytes);
                return answer;
            });
            seeds.push_back(std::move(seed));
        }
    }
}
