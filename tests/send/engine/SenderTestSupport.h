#pragma once
// One feature sender run on its own against the device simulator: a unit of the open database,
// its send snapshot, a client opened on the simulator and the send context the sender gets.
// The simulator's log holds the sender's requests only.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "send/SendTestSupport.h"
#include "send/engine/RecordingSendLog.h"
#include "send/engine/SendPlan.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendSnapshot.h"

namespace sendtest {

class SenderTest : public ::testing::Test {
protected:
    using Sender = void (*)(TlvSendContext&);

    void SetUp() override {
        unit = db.AddUnit<TlvDigitalAnalogIoUnit>("U", kMixedType, 8, "127.0.0.1");
        unitId = unit->GetId();
    }

    // Runs the sender for the unit; the report it wrote.
    std::string Run(Sender sender, int unitToSend = -1) {
        const int id = unitToSend < 0 ? unitId : unitToSend;
        const std::vector<int> ids{id};
        const auto plan = BuildSendPlan(db.storage, ids, {});
        const TlvSendSnapshot snapshot = TakeSendSnapshot(db.storage, access, plan);
        TlvFrellIoMemMap4096 client;
        EXPECT_EQ(1, testsupport::OpenSimulatorClient(client, device.sim, TlvFrellIoMemMap::kSocketStream,
                                                      static_cast<std::uint32_t>(options.timeoutMs)));
        device.sim.ClearLog();
        log.Clear();
        if (beforeSender) beforeSender();
        const TlvSendUnitSnapshot* unitSnapshot = snapshot.Unit(id);
        EXPECT_TRUE(unitSnapshot);
        if (!unitSnapshot) return {};
        TlvSendContext ctx(client, log, options, *unitSnapshot, snapshot);
        sender(ctx);
        failures = ctx.Failures();
        lost = ctx.Lost();
        return log.Text();
    }

    // Stores a feature object of the store's array; the stored object.
    template <class T>
    T& Add(std::unique_ptr<T> object) {
        auto& array = db.storage.Objects<T>();
        return *array.GetAt(array.Add(std::move(object)));
    }

    // The write requests as "W F03C0000 32".
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.sim.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(testsupport::W(r.address, r.length));
        return out;
    }
    // The bytes of the n-th write to the address (n from 0); empty when there is none.
    std::vector<std::uint8_t> WriteData(std::uint32_t address, std::size_t n = 0) const {
        for (const auto& r : device.sim.Log())
            if (r.kind == devsim::RequestKind::Write && r.address == address && n-- == 0) return r.data;
        return {};
    }
    std::uint32_t Word(std::uint32_t address) const {
        const auto data = WriteData(address);
        EXPECT_EQ(data.size(), 4u) << std::hex << address;
        if (data.size() < 4) return 0xDEADBEEF;
        return std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 | std::uint32_t(data[2]) << 8 | data[3];
    }

    storagetest::OpenDatabase db;
    DeviceAccessSettings access;
    TlvSendOptions options{.timeoutMs = 500};
    RecordingSendLog log;
    Device device;
    std::unique_ptr<TlvDigitalAnalogIoUnit> unit;
    int unitId = 0;
    std::function<void()> beforeSender;  // runs once the client is open
    int failures = 0;
    bool lost = false;
};

inline std::string Text(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += std::string(line) + "\r\n";
    return out;
}

}  // namespace sendtest
