// Writing and reading tag database files. A generator builds N units through the model (not
// through text). Even units are the large mixed type: 512 positions on 16 modules, 8 modules of
// 32 digital inputs, 4 of 32 digital outputs and 4 of 8 analog inputs, and 8 PID loops of both
// kinds on those points. Odd units are a digital type with event/reactions: all 64 positions,
// all 256 event/reactions (each naming points or the event/reaction after it) and all 16 groups.
// Every unit has every communication feature in use (e-mail, 4 event messages, PPP, 2 serial
// module ports, the SNMP agent with 2 communities and 2 hosts, streaming); the full feature
// tables: 64 alarm events, 128 old and 512 expanded digital events, 32 serial and 32 Wiegand
// events, 64 log points, 16 of each module kind, 10,240 scratch-pad integers and floats, 1,024
// 64-bit integers, 64 strings and one of every single setting; 16 assembly instances with 4,096
// members (the limit), 6 wireless LAN network blocks and 1,024 memory-map tags.
//
// The counters give the file's lines and bytes; the byte rate is the file size over the time of
// one write or one read. BM_ReadPeakMemory reads the file in a child process that does nothing
// else and reports its maximum resident size, beside that of a child reading an empty file; it
// reads the file with its lines ended by CR LF, by LF and by CR alone.
//
// Goals, printed after the table beside their figures, each line marked "ok" or "OVER" (and a
// last line counting the goals missed, if any): reading peaks at no more than 4 bytes per
// byte of the file, and the read itself (its peak less that of reading an empty file) takes no
// more than 3, whatever the file's line ends; twice the lines (32 units against 16) take at
// most 2.2 times as long to read, to write as text and to save; 500,000 lines read and save in
// under a second each (scaled from the 32-unit runs).
//
// The shapes of many small units (BM_ReadShape, BM_SaveShape, BM_ShapePeakMemory): 2,500 and
// 5,000 Ethernet units of four inputs, each at an address of its own; 200 and 400 racks of 64
// points that all name their points alike (Input_1 ...); 5,000 and 10,000 serial units of one
// point. Twice the units take at most 2.2 times as long to read and to save, and reading the
// larger file takes no more than 4 bytes per byte of the file beyond the peak of reading an
// empty one.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/GeneratedTagDatabase.h"
#include "storage/TagDatabaseReader.h"

extern char** environ;

namespace {

using benchdb::Database;
using benchdb::Definitions;
using benchdb::GeneratedText;

constexpr char kReadOnly[] = "--read-only";
constexpr char kWriteFile[] = "--write-file";
constexpr char kResave[] = "--resave";
constexpr char kWriteShape[] = "--write-shape";

void Report(benchmark::State& state, const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

std::string WriteTemporary(const std::string& text, const char* tag) {
    const std::string path = "/tmp/varnel-bench-" + std::string(tag) + "-" + std::to_string(::getpid()) + ".vnx";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_WriteTagDatabase(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    Database db;
    for (int n = 0; n < state.range(0); ++n) db.AddUnit(n);
    // One write before the clock runs: each timed write is one of a program that has written
    // before (as the repeated iterations are), whatever the number of iterations.
    std::string text, warm;
    WriteTagDatabaseText(db.model, text, &warm);
    for (auto _ : state) {
        std::string reason;
        if (WriteTagDatabaseText(db.model, text, &reason) != 1) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, text);
}
BENCHMARK(BM_WriteTagDatabase)->Arg(1)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Page faults of this process so far (first touches of memory the process had not used, or had
// given back to the system).
long PageFaults() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void BM_ReadTagDatabase(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    const std::string text = GeneratedText(static_cast<int>(state.range(0)));
    const std::string path = WriteTemporary(text, "read");
    // A read's time on a virtual machine is much about how many fresh pages it touches, which
    // depends on what the allocator kept of memory freed before: the count shows it.
    const long faultsBefore = PageFaults();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        state.ResumeTiming();
        std::string report;
        const int result = ReadTagDatabaseFile(db->model, path, &report, nullptr);
        if (result != 0) {
            state.SkipWithError(report.c_str());
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = static_cast<double>(PageFaults() - faultsBefore) / static_cast<double>(state.iterations());
    std::remove(path.c_str());
    Report(state, text);
}
BENCHMARK(BM_ReadTagDatabase)->Arg(1)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_SaveTagDatabase(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    Database db;
    for (int n = 0; n < state.range(0); ++n) db.AddUnit(n);
    const std::string path = "/tmp/varnel-bench-save-" + std::to_string(::getpid()) + ".vnx";
    for (auto _ : state) {
        std::string reason;
        if (WriteTagDatabaseFile(db.model, path, &reason) != 1) {
            state.SkipWithError(reason.c_str());
            break;
        }
    }
    std::string text, reason;
    WriteTagDatabaseText(db.model, text, &reason);
    std::remove(path.c_str());
    Report(state, text);
}
BENCHMARK(BM_SaveTagDatabase)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The peak resident size (bytes) of this program started to read only the file; -1 when it
// failed. The child reports its own high-water mark: the one the kernel keeps for a child would
// also count the pages of the parent it was spawned from.
long PeakOfReadingChild(const std::string& path) {
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string flag = kReadOnly;
    std::string file = path;
    char* argv[] = {self, flag.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atol(out.c_str());
}

// The line ends of the files BM_ReadPeakMemory reads: as the writer writes them, LF alone, CR
// alone (a file without any LF, which the reader can only tell once it has looked through it).
enum LineEnds : int { kCrLf, kLf, kCr };
constexpr const char* kLineEndNames[] = {"CR LF", "LF", "CR"};

std::string WithLineEnds(std::string text, int ends) {
    if (ends == kCrLf) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (!crLf) {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(ends == kLf ? '\n' : '\r');
        ++i;
    }
    return out;
}

// Measures the peak of a child reading the text against one reading an empty file, and puts
// the figures per file byte into the state's counters.
void MeasureReadingPeak(benchmark::State& state, const std::string& text, const std::string& tag) {
    const std::string path = WriteTemporary(text, tag.c_str());
    const std::string empty = WriteTemporary("", (tag + "-empty").c_str());
    long peak = 0, base = 0;
    for (auto _ : state) {
        peak = PeakOfReadingChild(path);
        base = PeakOfReadingChild(empty);
        if (peak < 0 || base < 0) {
            state.SkipWithError("the reading child failed");
            break;
        }
    }
    std::remove(path.c_str());
    std::remove(empty.c_str());
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["empty_read_peak_MB"] = static_cast<double>(base) / 1e6;
    state.counters["peak_per_file_byte"] = static_cast<double>(peak) / static_cast<double>(text.size());
    state.counters["read_share_per_file_byte"] = static_cast<double>(peak - base) / static_cast<double>(text.size());
}

void BM_ReadPeakMemory(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    MeasureReadingPeak(state, WithLineEnds(GeneratedText(static_cast<int>(state.range(0))), static_cast<int>(state.range(1))),
                       "peak");
}
BENCHMARK(BM_ReadPeakMemory)
    ->Args({16, kCrLf})
    ->Args({16, kLf})
    ->Args({16, kCr})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The shapes of many small units (see benchdb::Shape), each at two sizes, the second twice the
// first: units with distinct addresses, racks that repeat their point names, one-point serial
// units. The read, the save and the peak of a reading child, as for the generated database.
constexpr int kShapeUnits[][2] = {{2500, 5000}, {200, 400}, {5000, 10000}};

void ShapeSizes(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < 3; ++shape)
        for (const int units : kShapeUnits[shape]) b->Args({shape, units});
}

std::string ShapeOf(const benchmark::State& state) {
    return benchdb::ShapeText(static_cast<benchdb::Shape>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_ReadShape(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    const std::string text = ShapeOf(state);
    const std::string path = WriteTemporary(text, "shape");
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        state.ResumeTiming();
        // A shape's file may repeat point names: the reader keeps each repeated point under a
        // name of its own and reports it.
        std::string report;
        ReadTagDatabaseFile(db->model, path, &report, nullptr);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    Report(state, text);
}
BENCHMARK(BM_ReadShape)->Apply(ShapeSizes)->Unit(benchmark::kMillisecond);

void BM_SaveShape(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    // The database read from the shape's file, as a user saves one he opened.
    std::string text = ShapeOf(state);
    Database db;
    std::string report;
    ReadTagDatabaseText(db.model, text, &report, nullptr);
    const std::string path = "/tmp/varnel-bench-save-shape-" + std::to_string(::getpid()) + ".vnx";
    for (auto _ : state) {
        std::string reason;
        if (WriteTagDatabaseFile(db.model, path, &reason) != 1) {
            state.SkipWithError(reason.c_str());
            break;
        }
    }
    std::string saved, reason;
    WriteTagDatabaseText(db.model, saved, &reason);
    std::remove(path.c_str());
    Report(state, saved);
}
BENCHMARK(BM_SaveShape)->Apply(ShapeSizes)->Unit(benchmark::kMillisecond);

void BM_ShapePeakMemory(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    MeasureReadingPeak(state, ShapeOf(state), "shape-peak");
}
BENCHMARK(BM_ShapePeakMemory)
    ->Args({0, kShapeUnits[0][1]})
    ->Args({1, kShapeUnits[1][1]})
    ->Args({2, kShapeUnits[2][1]})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The child of BM_ReadPeakMemory and BM_ShapePeakMemory: reads the file into an empty database, prints its peak
// resident size in bytes and exits.
int ReadOnly(const char* path) {
    if (!Definitions()) return 2;
    {
        Database db;
        std::string report;
        // Whatever the report says: a file of the shapes may hold records the reader refuses.
        ReadTagDatabaseFile(db.model, path, &report, nullptr);
    }
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 3;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(status);
    std::printf("%ld\n", kb * 1024L);
    return kb < 0 ? 3 : 0;
}

constexpr double kPeakGoal = 4.0;
constexpr double kReadShareGoal = 3.0;
constexpr double kGrowthGoal = 2.2;
constexpr double kLinesGoal = 500000;
constexpr double kLinesGoalMs = 1000;

const char* Verdict(bool met) { return met ? "ok" : "OVER"; }

// Each goal beside its figure and its verdict ("ok" or "OVER"), for the benchmarks that ran.
// Returns how many goals were missed.
int PrintGoals(const benchsupport::FigureReporter& reporter) {
    int over = 0;
    const auto line = [&over](bool met) {
        over += met ? 0 : 1;
        return Verdict(met);
    };
    std::printf("Goals:\n");
    for (const char* name : {"BM_ReadTagDatabase", "BM_WriteTagDatabase", "BM_SaveTagDatabase"}) {
        const benchsupport::Figure* half = reporter.Find(std::string(name) + "/16");
        const benchsupport::Figure* full = reporter.Find(std::string(name) + "/32");
        if (!half || !full || half->ns <= 0) continue;
        const double ratio = full->ns / half->ns;
        std::printf("  %-4s %s: 32 units %.0f ms against 16 units %.0f ms: x%.2f (goal at most x%.1f)\n",
                    line(ratio <= kGrowthGoal), name, full->ns / 1e6, half->ns / 1e6, ratio, kGrowthGoal);
        const double lines = full->Counter("lines");
        if (lines > 0 && std::string(name) != "BM_WriteTagDatabase") {
            const double ms = full->ns / 1e6 * kLinesGoal / lines;
            std::printf("  %-4s %s: %.0f lines in %.0f ms (goal under %.0f ms)\n", line(ms < kLinesGoalMs), name,
                        kLinesGoal, ms, kLinesGoalMs);
        }
    }
    for (int ends = kCrLf; ends <= kCr; ++ends) {
        const benchsupport::Figure* peak = reporter.Find("BM_ReadPeakMemory/16/" + std::to_string(ends));
        if (!peak) continue;
        const double perByte = peak->Counter("peak_per_file_byte");
        std::printf("  %-4s BM_ReadPeakMemory: peak %.1f MB for a %.1f MB file of %s lines: %.2f bytes per file byte "
                    "(goal at most %.1f)\n",
                    line(perByte <= kPeakGoal), peak->Counter("peak_MB"), peak->Counter("bytes") / 1e6,
                    kLineEndNames[ends], perByte, kPeakGoal);
        const double share = peak->Counter("read_share_per_file_byte");
        std::printf("  %-4s BM_ReadPeakMemory: the read itself (peak less that of reading an empty file) takes %.2f "
                    "bytes per byte of the file of %s lines (goal at most %.1f)\n",
                    line(share <= kReadShareGoal), share, kLineEndNames[ends], kReadShareGoal);
    }
    for (int shape = 0; shape < 3; ++shape) {
        const std::string args = "/" + std::to_string(shape) + "/";
        const std::string small = args + std::to_string(kShapeUnits[shape][0]);
        const std::string large = args + std::to_string(kShapeUnits[shape][1]);
        for (const char* name : {"BM_ReadShape", "BM_SaveShape"}) {
            const benchsupport::Figure* half = reporter.Find(name + small);
            const benchsupport::Figure* full = reporter.Find(name + large);
            if (!half || !full || half->ns <= 0) continue;
            const double ratio = full->ns / half->ns;
            std::printf("  %-4s %s, %s: %d units %.0f ms against %d units %.0f ms: x%.2f (goal at most x%.1f)\n",
                        line(ratio <= kGrowthGoal), name, benchdb::kShapeNames[shape], kShapeUnits[shape][1],
                        full->ns / 1e6, kShapeUnits[shape][0], half->ns / 1e6, ratio, kGrowthGoal);
        }
        // The goal is on what the read adds: a file of these shapes is a few megabytes, and the
        // program's own image (code and libraries, about 5.5 MB resident before any file) would
        // otherwise decide the figure.
        if (const benchsupport::Figure* peak = reporter.Find("BM_ShapePeakMemory" + large)) {
            const double share = peak->Counter("read_share_per_file_byte");
            std::printf("  %-4s BM_ShapePeakMemory, %s: the read itself (peak less that of reading an empty file) "
                        "takes %.2f bytes per byte of the %.1f MB file (goal at most %.1f; the whole peak %.1f MB, "
                        "%.2f per file byte)\n",
                        line(share <= kPeakGoal), benchdb::kShapeNames[shape], share, peak->Counter("bytes") / 1e6,
                        kPeakGoal, peak->Counter("peak_MB"), peak->Counter("peak_per_file_byte"));
        }
    }
    return over;
}

}  // namespace
int main(int argc, char** argv) {
    // By hand: "--write-file <units> <path>" writes the generated database of that many units,
    // "--read-only <path>" reads a file and prints the peak resident size (for time(1) and the like);
    // "--write-shape <shape> <units> <path>" writes one of the small-unit shapes (0, 1 or 2);
    // "--resave <path> <copy>" reads a file and saves what was read as the copy (to compare the
    // saves of two builds).
    if (argc == 3 && std::strcmp(argv[1], kReadOnly) == 0) return ReadOnly(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], kResave) == 0) {
        if (!Definitions()) return 2;
        Database db;
        std::string report;
        ReadTagDatabaseFile(db.model, argv[2], &report, nullptr);
        return WriteTagDatabaseFile(db.model, argv[3], &report) == 1 ? 0 : 3;
    }
    const auto writeText = [](const std::string& text, const char* path) {
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return 3;
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && ok ? 0 : 3;
    };
    if (argc == 4 && std::strcmp(argv[1], kWriteFile) == 0) {
        if (!Definitions()) return 2;
        return writeText(GeneratedText(std::atoi(argv[2])), argv[3]);
    }
    if (argc == 5 && std::strcmp(argv[1], kWriteShape) == 0) {
        const int shape = std::atoi(argv[2]);
        if (!Definitions() || shape < 0 || shape > 2) return 2;
        return writeText(benchdb::ShapeText(static_cast<benchdb::Shape>(shape), std::atoi(argv[3])), argv[4]);
    }
    benchsupport::FigureReporter reporter;
    const int result = benchsupport::RunBenchmarks(argc, argv, &reporter);
    const int over = PrintGoals(reporter);
    if (over > 0) std::printf("%d goal%s OVER\n", over, over == 1 ? "" : "s");
    return result;
}
