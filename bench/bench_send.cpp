// Sending one fully configured unit to the device simulator on loopback (all point positions,
// every PID loop of its type, 128 event messages, every scratch-pad kind, memory-map tags,
// assembly instances and every other feature), against the round trip of one quadlet write on
// an open client. After the table: wall time / (requests x round trip), which the send should
// keep at 1.2 or below (the senders add little beyond the requests themselves).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/GeneratedTagDatabase.h"
#include "send/engine/RecordingSendLog.h"
#include "send/engine/SendPlan.h"
#include "send/engine/TlvSendEngine.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator();
    return device;
}

// The generated unit with the rest of every table filled.
struct FullUnit {
    benchdb::Database db;
    int unitId = 0;

    FullUnit() {
        db.AddUnit(0);
        unitId = 1;
        std::unique_ptr<TlvSelkinItem> item;
        db.data.GetItemByName(item, TlvTalvaneString("Unit_0"), TlvModelMasks::kIoUnits);
        auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        unitId = unit->GetId();
        CVNXStorage& s = db.storage;
        for (int n = 4; n < 128; ++n) {
            auto message = std::make_unique<TlvEventMessage>(unitId, n);
            message->messageText = "Event message text";
            message->streamingEnabled = 1;
            message->memMapCopyEnabled = n % 2;
            message->memMapCopyAddress = "F0D81000";
            s.Objects<TlvEventMessage>().Add(std::move(message));
        }
        for (int i = 0; i < 64; ++i) {
            auto text = std::make_unique<TlvScratchPadString>(unitId, i);
            text->text = "Scratch pad string " + std::to_string(i);
            s.Objects<TlvScratchPadString>().Add(std::move(text));
        }
        for (int n = 8; n < unit->GetPidLoopCount(); ++n) {
            TlvPidLoop loop;
            loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
            loop.ioUnitId = unitId;
            loop.loopIndex = static_cast<std::uint8_t>(n);
            loop.inputSource = TlvPidLoop::kFromHost;
            loop.setpointSource = TlvPidLoop::kFromHost;
            loop.outputSource = TlvPidLoop::kFromHost;
            int id = 0;
            db.data.GetNextId(id, TlvPidLoop::kCurrentKindMask);
            loop.SetId(id);
            db.data.AddItem(&loop);
        }
        for (int t = 0; t < 16; ++t) {
            auto tag = std::make_unique<TlvMemMapTag>();
            tag->SetIoUnitId(unitId);
            tag->SetAddress(0xF0D81000u + 16u * static_cast<std::uint32_t>(t));
            tag->SetValueType(t % 4 + 1);
            tag->SetIntValue(t);
            tag->SetInt64Value(static_cast<std::uint32_t>(t), 1);
            tag->SetStringValue(TlvTalvaneString("Tag text"));
            s.MemMapTags().Add(std::move(tag));
        }
        // The generated unit already holds its assembly instances, filled to the member limit.
    }
};

double g_sendSeconds = std::numeric_limits<double>::max();
double g_requests = 0;

void SendFullUnit(benchmark::State& state) {
    static FullUnit unit;
    devsim::DeviceSimulator& device = Device();
    DeviceAccessSettings access;
    platform::SilentUiHooks ui;
    const std::vector<int> ids{unit.unitId};
    const auto plan = BuildSendPlan(unit.db.storage, ids, {});
    const TlvSendSnapshot snapshot = TakeSendSnapshot(unit.db.storage, access, plan);
    const TlvSendUnitSnapshot* snap = snapshot.Unit(unit.unitId);
    TlvSendOptions options;
    options.timeoutMs = 2000;
    options.saveToFlash = false;
    for (auto _ : state) {
        RecordingSendLog log;
        TlvSendEnvironment env{access, ui, log};
        const std::size_t before = device.RequestCount();
        const auto start = std::chrono::steady_clock::now();
        ConfigureUnit(snapshot, *snap, "127.0.0.1", device.TcpPort(), options, env);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_requests = static_cast<double>(device.RequestCount() - before);
        g_sendSeconds = std::min(g_sendSeconds, seconds);
        if (!log.BoldLines().empty()) state.SkipWithError(log.BoldLines().front().c_str());
    }
    state.counters["requests"] = g_requests;
}

[[maybe_unused]] const auto* const g_roundTrip =
    benchsupport::RegisterQuadletRoundTrip(Device, 0xF0D81000, benchsupport::QuadletAccess::Write)->UseRealTime();
BENCHMARK(SendFullUnit)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunBenchmarks(argc, argv, &reporter)) return rc;
    // The best single send, against the round trip of the fastest repetition.
    if (const auto* roundTrip = reporter.Find(benchsupport::kRoundTrip); roundTrip && g_requests > 0) {
        std::printf("\n");
        benchsupport::PrintRoundTripRatio("full unit", g_sendSeconds * 1e9, g_requests, roundTrip->ns);
    }
    return 0;
}
