// The protocol client against the device simulator on loopback, beside a minimal raw-socket loop
// that sends the same request bytes and reads the same response bytes: the limit the client is
// measured against. At the end the client's request rate is printed as a share of the raw loop's
// (the best repetition of each when run with --benchmark_repetitions).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

// The start of the 1 MiB pattern in the simulator's memory. Every block read covers kBase to kBase
// + kMiB, and every quadlet read uses kBase itself.
constexpr std::uint32_t kBase = 0xF1000000;
constexpr std::uint32_t kMiB = 1 << 20;
// Each block request asks for 1,024 bytes, so one MiB takes kMiB / kPiece = 1,024 requests. The
// response buffers and the items counters are sized from this.
constexpr std::uint16_t kPiece = 1024;

// The function-local static starts the simulator once, on first use, and every benchmark shares
// it. The setup fills byte i with the low 8 bits of i * 13. For example, byte 20 holds 260 mod 256
// = 4.
devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        std::vector<std::uint8_t> pattern(kMiB);
        for (std::uint32_t i = 0; i < kMiB; ++i) pattern[i] = static_cast<std::uint8_t>(i * 13);
        d.SetBytes(kBase, pattern);
    });
    return device;
}

// A blocking socket connected to the simulator.
int OpenRaw(int socketType) {
    // The simulator is fetched first so that it is running before its port is read.
    auto& device = Device();
    const bool tcp = socketType == TlvFrellIoMemMap::kSocketStream;
    const int fd = ::socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(tcp ? device.TcpPort() : device.UdpPort());
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    // Nagle's algorithm would hold each small request while the previous one is unacknowledged.
    // TCP_NODELAY makes the stream send each request at once, as the exchange loop expects.
    if (tcp) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // On failure the socket is closed and -1 is returned. Callers test for fd < 0.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One raw exchange: send the read request, read the whole response. False on any failure.
bool RawRead(int fd, bool tcp, std::uint8_t label, std::uint32_t address, std::uint16_t length,
             std::uint8_t* response) {
    // A request is always 16 bytes. A response is a 16-byte header plus the data: 1,040 bytes for
    // a piece, 20 for a quadlet.
    std::uint8_t request[16];
    TlvFrellIoMemMap::BuildReadBlockRequest(request, label, address, length);
    if (::send(fd, request, sizeof request, MSG_NOSIGNAL) != 16) return false;
    const std::size_t want = 16u + length;
    // A UDP response comes as one datagram, so one recv must return exactly want bytes. A shorter
    // datagram counts as a failure.
    if (!tcp) return ::recv(fd, response, want, 0) == static_cast<ssize_t>(want);
    std::size_t have = 0;
    // A TCP stream may split the response across several recv calls, so this loop gathers until
    // want bytes have arrived. A return of 0 (peer closed) or less than 0 (error) fails the
    // exchange.
    while (have < want) {
        const ssize_t n = ::recv(fd, response + have, want - have, 0);
        if (n <= 0) return false;
        have += static_cast<std::size_t>(n);
    }
    return true;
}

// The client is opened once, before the timed loop, so connection set-up is not measured. Each
// iteration reads the whole MiB in 1,024 sequential ReadBlock calls.
void ClientReadMiB(benchmark::State& state, int socketType) {
    TlvFrellIoMemMap client;
    if (!benchsupport::OpenLoopback(client, Device(), socketType)) return state.SkipWithError("open failed");
    std::vector<std::uint8_t> buffer(kPiece);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kMiB; done += kPiece) {
            if (client.ReadBlock(kBase + done, kPiece, buffer.data()) != kMemMapSuccess) {
                return state.SkipWithError("read failed");
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Items are requests (1,024 per iteration), so items_per_second is the request rate that main
    // compares. The byte count gives throughput.
    state.SetItemsProcessed(state.iterations() * (kMiB / kPiece));
    state.SetBytesProcessed(state.iterations() * kMiB);
}

void RawReadMiB(benchmark::State& state, int socketType) {
    const bool tcp = socketType == TlvFrellIoMemMap::kSocketStream;
    const int fd = OpenRaw(socketType);
    if (fd < 0) return state.SkipWithError("connect failed");
    // The buffer holds the 16-byte header plus one piece.
    std::vector<std::uint8_t> response(16 + kPiece);
    std::uint8_t label = 0;
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < kMiB; done += kPiece) {
            // The label stays within 0..63 and wraps from 63 back to 0.
            label = static_cast<std::uint8_t>((label + 1) & 0x3F);
            if (!RawRead(fd, tcp, label, kBase + done, kPiece, response.data())) {
                ::close(fd);
                return state.SkipWithError("exchange failed");
            }
        }
        benchmark::DoNotOptimize(response.data());
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * (kMiB / kPiece));
    state.SetBytesProcessed(state.iterations() * kMiB);
}

// Each iteration is one 4-byte read at the same address, so this measures the time of a single
// round trip.
void ClientQuadlet(benchmark::State& state, int socketType) {
    TlvFrellIoMemMap client;
    if (!benchsupport::OpenLoopback(client, Device(), socketType)) return state.SkipWithError("open failed");
    std::uint32_t value = 0;
    for (auto _ : state) {
        if (client.ReadQuadlet(kBase, &value) != kMemMapSuccess) return state.SkipWithError("read failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

void RawQuadlet(benchmark::State& state, int socketType) {
    const bool tcp = socketType == TlvFrellIoMemMap::kSocketStream;
    const int fd = OpenRaw(socketType);
    if (fd < 0) return state.SkipWithError("connect failed");
    // 16 header bytes plus 4 data bytes.
    std::uint8_t response[20];
    std::uint8_t label = 0;
    for (auto _ : state) {
        label = static_cast<std::uint8_t>((label + 1) & 0x3F);
        if (!RawRead(fd, tcp, label, kBase, 4, response)) {
            ::close(fd);
            return state.SkipWithError("exchange failed");
        }
        benchmark::DoNotOptimize(response);
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}

constexpr int kTcp = TlvFrellIoMemMap::kSocketStream;
constexpr int kUdp = TlvFrellIoMemMap::kSocketDatagram;

// Real time is used because most of each request is spent waiting on the socket and the simulator,
// which the thread's CPU time would not show. The names come out as, for example,
// ClientReadMiB/tcp and RawReadMiB/tcp.
BENCHMARK_CAPTURE(ClientReadMiB, tcp, kTcp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawReadMiB, tcp, kTcp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClientReadMiB, udp, kUdp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawReadMiB, udp, kUdp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClientQuadlet, tcp, kTcp)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawQuadlet, tcp, kTcp)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClientQuadlet, udp, kUdp)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawQuadlet, udp, kUdp)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    // A nonzero code from the run is returned as it is, and no table is printed.
    if (const int rc = benchsupport::RunBenchmarks(argc, argv, &reporter)) return rc;
    // Each client benchmark's request rate beside its raw twin's.
    std::printf("\n%-26s %14s %14s %8s\n", "requests per second", "client", "raw loop", "ratio");
    for (const auto& [name, figure] : reporter.Figures()) {
        // Only client rows are taken. substr(6) drops "Client", so "ClientReadMiB/tcp" pairs with
        // "RawReadMiB/tcp".
        if (name.rfind("Client", 0) != 0) continue;
        const benchsupport::Figure* twin = reporter.Find("Raw" + name.substr(6));
        const double rate = figure.Counter("items_per_second");
        const double raw = twin ? twin->Counter("items_per_second") : 0.0;
        // A missing twin or a zero raw rate skips the row, which also keeps the division below
        // from dividing by zero.
        if (raw <= 0) continue;
        // For example, a client rate of 9,000 against a raw rate of 10,000 prints 90.0%.
        std::printf("%-26s %14.0f %14.0f %7.1f%%\n", name.substr(6).c_str(), rate, raw, 100.0 * rate / raw);
    }
    return 0;
}
