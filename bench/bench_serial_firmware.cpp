// A 1 MiB firmware image to a simulated unit, over a pseudo-terminal and through a simulated
// controller: the serial firmware transfer (begin, pieces, CRC read-back, install) against a
// plain loop of WriteBlock calls with the same pieces on the same road. After the table the
// transfer's rate is printed as a share of the loop's for each road (the best repetition of
// each). Goal: at least 90 %.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/SerialFrame.h"
#include "sim/DeviceSimulator.h"
#include "sim/FirmwareTransferBehaviour.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "memmap/client/FirmwareTransferBlock.h"
#include "tools/engine/TlvSerialFirmwareTransfer.h"

namespace {

// Times two ways of moving a 1 MiB image into a simulated unit, each over two roads: a
// pseudo-terminal straight to the unit's serial front end, or a TCP connection to a pass-through
// controller in front of a second simulated unit. Roads is built once, through TheRoads, before
// any benchmark runs; it writes the image to a temporary folder and starts both roads. Transfer
// runs the full firmware transfer and WriteLoop sends the same bytes with plain WriteBlock calls;
// both report bytes per second. main then prints each road's transfer rate as a share of its
// write-loop rate.
constexpr std::size_t kImageBytes = 1u << 20;

struct Roads {
    std::string folder;
    std::vector<std::uint8_t> image;
    devsim::DeviceSimulator unit;
    devsim::FirmwareTransferBehaviour block{unit};
    devsim::SerialFrontEnd front{unit, 1};
    devsim::DeviceSimulator controllerUnit;
    devsim::FirmwareTransferBehaviour controllerBlock{controllerUnit};
    devsim::SerialFrontEnd controllerLine{controllerUnit, 1};
    devsim::PassThroughController controller{controllerLine};
    DeviceAccessSettings settings;
    platform::SilentUiHooks ui;
    bool ready = false;

    Roads() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails, ready stays false and every benchmark
        // skips.
        if (!::mkdtemp(pattern.data())) return;
        folder = pattern;
        image.resize(kImageBytes);
        // Each byte depends on its offset and shifts again every 4096 bytes. For example, i = 4097
        // gives 4097 * 31 + 1 = 127008, which is 32 after truncation.
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        std::ofstream(folder + "/image.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        for (auto* device : {&unit, &controllerUnit}) device->EnableLog(false);
        block.Install();
        controllerBlock.Install();
        // ready is set only when both the pseudo-terminal and the controller have started.
        if (!front.StartPty() || !controller.Start()) return;
        // The link puts the terminal at folder/tty0, under the serialDevicePrefix set on the next
        // line.
        std::filesystem::create_symlink(front.TerminalPath(), folder + "/tty0");
        settings.serialDevicePrefix = folder + "/tty";
        ready = true;
    }
    // The destructor of the static Roads runs at program exit, after every benchmark has finished.
    ~Roads() {
        controller.Stop();
        front.Stop();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    void FillRecord(SerialFirmwareTransferRecord& record, bool passThrough) const {
        record.firmwarePath = folder + "/image.bin";
        record.serialAddress = 1;
        record.timeoutMs = 3000;
        record.baud = 230400;
        // Without the pass-through fields, the record keeps its default mode and goes over the
        // serial device.
        if (passThrough) {
            record.mode = SerialFirmwareTransferRecord::kModePassThrough;
            record.controllerHost = "127.0.0.1";
            record.controllerPort = controller.TcpPort();
        }
    }
};

Roads& TheRoads() {
    // A function-local static, so both roads start on the first call and are shared by every
    // benchmark and every argument.
    static Roads roads;
    return roads;
}

void Transfer(benchmark::State& state) {
    Roads& roads = TheRoads();
    if (!roads.ready) return state.SkipWithError("simulators not started");
    SerialFirmwareTransferRecord record;
    roads.FillRecord(record, state.range(0) == 1);
    TlvSerialFirmwareTransfer transfer(roads.settings, roads.ui);
    transfer.SetInstallPolling(1, 10000);
    // The transfer object is opened once, outside the timed loop, so each iteration times only the
    // transfer itself.
    transfer.Open();
    for (auto _ : state) {
        if (transfer.Transfer(record) != 0) return state.SkipWithError("transfer failed");
    }
    // This yields the bytes_per_second counter that main reads for the comparison.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageBytes));
}

void WriteLoop(benchmark::State& state) {
    Roads& roads = TheRoads();
    if (!roads.ready) return state.SkipWithError("simulators not started");
    SerialFirmwareTransferRecord record;
    roads.FillRecord(record, state.range(0) == 1);
    for (auto _ : state) {
        // A new client is opened inside each iteration, so the loop's time includes opening the
        // connection, just as each transfer does its own work end to end.
        TlvFrellIoMemMap client;
        const int opened =
            record.mode == SerialFirmwareTransferRecord::kModePassThrough
                ? OpenPassThroughConnection(roads.settings, roads.ui, client, record.controllerHost.c_str(),
                                            record.controllerPort, 0, 1, record.baud, true, record.timeoutMs, true)
                : OpenSerialConnection(roads.settings, roads.ui, client, 1, 1, record.baud, record.timeoutMs, true);
        if (opened != 1) return state.SkipWithError("open failed");
        const std::uint32_t piece = record.mode == SerialFirmwareTransferRecord::kModePassThrough
                                        ? kPassThroughMaxPieceBytes
                                        : static_cast<std::uint32_t>(TlvFrellIoMemMap::kMaxPieceBytes);
        for (std::uint32_t sent = 0; sent < kImageBytes;) {
            // Every piece is full size except the last, which carries only the bytes that are
            // left.
            const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(piece, kImageBytes - sent));
            // Piece n goes to kWindowAddress plus its offset in the image, and any failed write
            // ends the benchmark.
            if (client.WriteBlock(fwxfer::kWindowAddress + sent, length, roads.image.data() + sent) != 1) {
                return state.SkipWithError("write failed");
            }
            sent += length;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageBytes));
}

BENCHMARK(Transfer)->ArgName("controller")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLoop)->ArgName("controller")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TheRoads();
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunBenchmarks(argc, argv, &reporter)) return rc;
    // The suffixes match the names Google Benchmark builds from ArgName("controller") and each
    // Arg.
    for (const auto& [args, road] : {std::pair{"/controller:0", "pty"}, {"/controller:1", "controller"}}) {
        const benchsupport::Figure* transfer = reporter.Find(std::string("Transfer") + args);
        const benchsupport::Figure* loop = reporter.Find(std::string("WriteLoop") + args);
        const double transferRate = transfer ? transfer->Counter("bytes_per_second") : 0.0;
        const double loopRate = loop ? loop->Counter("bytes_per_second") : 0.0;
        // A road is printed only when both of its benchmarks ran and reported a rate.
        if (transferRate > 0 && loopRate > 0) {
            std::printf("%s KiB/s: transfer %.1f, write loop %.1f, transfer/loop %.1f%%\n", road, transferRate / 1024,
                        loopRate / 1024, 100.0 * transferRate / loopRate);
        }
    }
    return 0;
}
