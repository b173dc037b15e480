#pragma once
// A Send of one unit of the open tag database to a simulator, as the send dialog runs it (no
// flash store), and the requests it made: "W F1300000 4 00000019" with the bytes written.

#include <string>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "model/CVNXStorage.h"
#include "send/engine/RecordingSendLog.h"
#include "send/engine/TlvSendEngine.h"
#include "sim/DeviceSimulator.h"
#include "support/RecordingUiHooks.h"
#include "support/SimulatorClient.h"

namespace dialogtest {

inline std::vector<std::string> SendUnitRequests(const CVNXStorage& store, int unitId, devsim::DeviceSimulator& device) {
    const std::vector<int> ids{unitId};
    DeviceAccessSettings access;
    const auto plan = BuildSendPlan(store, ids, {});
    const TlvSendSnapshot snapshot = TakeSendSnapshot(store, access, plan);
    const TlvSendUnitSnapshot* unit = snapshot.Unit(unitId);
    if (!unit) return {};
    device.ClearLog();
    testsupport::RecordingUiHooks ui;
    RecordingSendLog log;
    TlvSendEnvironment env{access, ui, log};
    const TlvSendOptions options{.timeoutMs = 2000, .saveToFlash = false};
    const bool udp = access.socketType == DeviceAccessSettings::kSocketDatagram;
    ConfigureUnit(snapshot, *unit, "127.0.0.1", udp ? device.UdpPort() : device.TcpPort(), options, env);
    std::vector<std::string> out;
    static const char digits[] = "0123456789ABCDEF";
    for (const auto& r : device.Log()) {
        std::string line = testsupport::Req(r.kind == devsim::RequestKind::Write ? 'W' : 'R', r.address, r.length);
        if (!r.data.empty()) line += ' ';
        for (const std::uint8_t byte : r.data) {
            line += digits[byte >> 4];
            line += digits[byte & 0xF];
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace dialogtest
