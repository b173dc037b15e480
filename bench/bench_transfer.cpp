// Uploading a 16 MiB file to a simulated unit's FTP server on loopback: through the transfer
// engine's write-file operation (start to final status, the unit's login read over the memory-map
// protocol included) and through the curl command-line program with the same server, login and
// file. At the end the engine's throughput is printed as a share of curl's (the best repetition of
// each when run with --benchmark_repetitions). Goal: at least 90 %.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "sim/DeviceSimulator.h"
#include "sim/FtpPeer.h"
#include "tools/engine/CFileManager.h"

// Both benchmarks share one Unit, built lazily on first use by TheUnit and torn down at program
// exit, so the device, FTP peer and upload file are made once for all runs. Each benchmark skips
// when the Unit is not ready. Each then reports iterations times kFileBytes as bytes processed,
// and main reads the resulting bytes_per_second counters back from the reporter to print the
// ratio.
extern char** environ;

namespace {

// 16 MiB is 16,777,216 bytes; it sets the upload file's size and every throughput figure.
constexpr std::size_t kFileBytes = 16u * 1024 * 1024;
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

// ready turns true only once every set-up step has succeeded; any early return in the constructor
// leaves it false.
struct Unit {
    std::string folder;
    std::string file;
    devsim::DeviceSimulator device;
    devsim::FtpPeer peer;
    bool ready = false;

    Unit() {
        // mkdtemp rewrites the XXXXXX in place, hence the writable buffer; on failure folder stays
        // empty and the destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        folder = pattern;
        std::filesystem::create_directories(folder + "/ram");
        std::filesystem::create_directories(folder + "/flash");
        file = folder + "/upload.bin";
        std::string bytes(kFileBytes, '\0');
        // The byte at i is the low 8 bits of i*31 + (i>>12); for i = 4097 that is 127008, low byte
        // 32, so the file is not all zeros.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + (i >> 12));
        std::ofstream(file, std::ios::binary) << bytes;
        device.EnableLog(false);
        if (!device.Start()) return;
        // The simulated device holds the same user and password the FTP peer is given below, each
        // in a 64-byte field.
        device.SetText(0xF03D0000, kUser, 64);
        device.SetText(0xF03D0040, kPassword, 64);
        if (!peer.Start(folder + "/ram", folder + "/flash")) {
            std::fprintf(stderr, "ftp peer: %s\n", peer.ErrorText().c_str());
            return;
        }
        ready = peer.SetLogin(kUser, kPassword);
    }
    ~Unit() {
        peer.Stop();
        device.Stop();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

Unit& TheUnit() {
    static Unit unit;
    return unit;
}

void EngineWriteFile(benchmark::State& state) {
    Unit& unit = TheUnit();
    if (!unit.ready) return state.SkipWithError("unit not started");
    CFileManagerSettings settings;
    settings.ftpPort = unit.peer.Port();
    CFileManager engine(settings);
    for (auto _ : state) {
        if (engine.StartWriteFile("127.0.0.1", unit.file, "engine.bin", unit.device.TcpPort(), 1000, false, false) != 0) {
            return state.SkipWithError("start refused");
        }
        int status;
        // Polls every 200 µs until the status leaves kBusy; 0 is success, so each upload's time
        // can include up to one poll interval of lag.
        while ((status = engine.GetStatus()) == CFileManager::kBusy) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (status != 0) return state.SkipWithError("write failed");
    }
    // For example, 5 iterations give 83,886,080 bytes, from which the library derives
    // bytes_per_second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void CurlWriteFile(benchmark::State& state) {
    Unit& unit = TheUnit();
    if (!unit.ready) return state.SkipWithError("unit not started");
    const std::string url = "ftp://127.0.0.1:" + std::to_string(unit.peer.Port()) + "/curl.bin";
    const std::string login = std::string(kUser) + ":" + kPassword;
    // -T uploads the file; -s hides the progress output while -S still prints errors.
    const std::vector<std::string> argv{"curl", "-s", "-S", "-T", unit.file, "--user", login, url};
    std::vector<char*> args;
    // posix_spawnp needs non-const char pointers; they point into argv, which must outlive args.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, args.data(), environ) != 0) {
            return state.SkipWithError("curl did not start");
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A signal-killed curl or a nonzero exit code both count as failure.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

// Wall-clock time, because the upload runs outside the benchmark thread's CPU time.
BENCHMARK(EngineWriteFile)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CurlWriteFile)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunBenchmarks(argc, argv, &reporter)) return rc;
    const benchsupport::Figure* engine = reporter.Find("EngineWriteFile");
    const benchsupport::Figure* curl = reporter.Find("CurlWriteFile");
    const double engineRate = engine ? engine->Counter("bytes_per_second") : 0.0;
    const double curlRate = curl ? curl->Counter("bytes_per_second") : 0.0;
    // A figure not found counts as 0 and suppresses the line; engine 100 MiB/s against curl 110
    // MiB/s prints 90.9%.
    if (engineRate > 0 && curlRate > 0) {
        std::printf("\nupload MiB/s: engine %.1f, curl %.1f, engine/curl %.1f%%\n", engineRate / (1 << 20),
                    curlRate / (1 << 20), 100.0 * engineRate / curlRate);
    }
    return 0;
}
