// The senders of area features and of the scratch pad against the simulator: which objects are
// written, the report lines and what counts as configured.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "send/engine/ScratchPadSenders.h"
#include "send/engine/SendFeatureSteps.h"
#include "send/engine/SendText.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;
using testsupport::W;
using Strings = std::vector<std::string>;

// Runs single senders against the simulator, through the Run, Add, failures and device members it
// inherits from SenderTest.
class AreaSendersTest : public SenderTest {
protected:
    // Searches SendFeatureSteps in order for the exact feature name. If none matches, it records a
    // non-fatal failure and returns a sender that does nothing, so the test goes on.
    static Sender Step(std::string_view feature) {
        for (const SendFeatureStep& step : SendFeatureSteps())
            if (feature == step.feature) return step.send;
        ADD_FAILURE() << "no step " << feature;
        return [](TlvSendContext&) {};
    }
    // The device lacks the field of the next write only: an area of several fields is then
    // partly supported (-13).
    void NextWriteUnsupported() {
        // Clearing first means only this hook, with a fresh count, decides the next write. Each
        // call therefore fails exactly one more write.
        device.sim.ClearHooks();
        // The counter is shared so that the hook, once stored in the simulator, keeps it alive
        // after this method returns.
        auto seen = std::make_shared<int>(0);
        // The range 0 to 0xFFFFFFFF matches every address. The first write gets
        // kRcodeUnsupportedArea and every later one gets 0.
        device.sim.OnWrite(0, 0xFFFFFFFF, [seen](devsim::DeviceSimulator&, const devsim::HookCall&) {
            return (*seen)++ == 0 ? devsim::kRcodeUnsupportedArea : std::uint8_t{0};
        });
    }
};

// Senders count only the current unit's objects. The alarm line is printed even for 0 objects,
// while PID modules print nothing then. A partly supported area fails an alarm event but not a
// serial event.
TEST_F(AreaSendersTest, ListLinesFollowTheStoreAndPartSupportCountsOnlyForSerialEvents) {
    const int other = db.AddUnit<TlvDigitalAnalogIoUnit>("Other", kMixedType, 8, "127.0.0.2")->GetId();
    Add(std::make_unique<TlvAlarmEvent>(other, 0));
    Add(std::make_unique<TlvPIDModule>(other, 0));
    // Only another unit has them: the alarm line with 0 of 0, no PID module line.
    EXPECT_EQ(Run(Step("Alarm events")) + Run(Step("PID modules")),
              "  0 of 0 Alarm Events successfully configured.\r\n");
    // The other unit's objects caused no request at all.
    EXPECT_TRUE(device.sim.Log().empty());

    Add(std::make_unique<TlvAlarmEvent>(unitId, 3));
    Add(std::make_unique<TlvSerialEvent>(unitId, 1));
    Add(std::make_unique<TlvPIDModule>(unitId, 2));
    EXPECT_EQ(Run(Step("Alarm events")) + Run(Step("Serial events")) + Run(Step("PID modules")),
              Text({"  1 of 1 Alarm Events successfully configured.", "  1 of 1 Serial Events successfully configured.",
                    "  1 of 1 PID Modules successfully configured."}));
    NextWriteUnsupported();
    // The one alarm event's first write is refused, so it counts as 0 of 1 and as one failure.
    EXPECT_EQ(Run(Step("Alarm events")), "  0 of 1 Alarm Events successfully configured.\r\n");
    EXPECT_EQ(failures, 1);
    NextWriteUnsupported();
    // The same refused write still leaves the serial event configured, and the failure count goes
    // back to 0.
    EXPECT_EQ(Run(Step("Serial events")), "  1 of 1 Serial Events successfully configured.\r\n");
    EXPECT_EQ(failures, 0);
}

// Single-object features send only the unit's first object. A failing send reports its code as
// unsigned 32-bit hex.
TEST_F(AreaSendersTest, SingleObjectsSendTheFirstOfTheUnitAndShowFailuresAsUnsignedCodes) {
    auto first = std::make_unique<TlvIPSecurity>(unitId);
    first->GetArea().memMapPort = {2001, true};
    Add(std::move(first));
    Add(std::make_unique<TlvIPSecurity>(unitId));
    EXPECT_EQ(Run(Step("Network security")), "  Network Security successfully configured.\r\n");
    // Only 2001 lands at the port address, so the second, default object was never written.
    EXPECT_EQ(WrittenQuadlets(device.sim, CMM_Security::kMemMapPortAddress), std::vector<std::uint32_t>{2001});

    Add(std::make_unique<TlvStatusWriteObject>(unitId));
    Add(std::make_unique<TlvBrevantConfig>(unitId));
    NextWriteUnsupported();
    EXPECT_EQ(Run(Step("Status write")), "  Status Write successfully configured.\r\n");
    NextWriteUnsupported();
    // The partly supported result -13 prints as 2^32 - 13 = 0xFFFFFFF3.
    EXPECT_EQ(Run(Step("Brevant")), "  An error occurred in Brevant configuration - 0xFFFFFFF3.\r\n");
    EXPECT_EQ(failures, 1);
    device.sim.ClearHooks();
    // Here every write is refused, not just the first, and the line shows the simulator's rcode
    // instead of -13.
    device.sim.SetWriteRcode(0, 0xFFFFFFFF, devsim::kRcodeUnsupportedArea);
    EXPECT_EQ(Run(Step("Brevant")), "  An error occurred in Brevant configuration - 0xE005.\r\n");
    device.sim.ClearRcodes();
    // A wrong label on write replies turns into kMemMapLabelMismatch, which is printed with the
    // same %X formatting.
    device.sim.AddFault({.kind = devsim::FaultKind::WrongLabel, .onlyKind = devsim::RequestKind::Write});
    EXPECT_EQ(Run(Step("Brevant")), "  An error occurred in Brevant configuration - 0x" +
                                        SendText("%X", static_cast<unsigned>(kMemMapLabelMismatch)) + ".\r\n");
    // None of these failures marks the connection lost.
    EXPECT_FALSE(lost);
}

TEST_F(AreaSendersTest, ScratchPadValuesGoToTheirBlockAndIndexesBeyondTheTableAreNamed) {
    // Indexes 0 to 1023 sit at 0xF0D81000 + 4 × index, and higher ones at 0xF0DA0000 + 4 × (index
    // - 1024). For example, 3072 gives 0xF0DA0000 + 4 × 2048 = 0xF0DA2000. Floats follow the same
    // split, with bases 0xF0D82000 and 0xF0DC0000.
    const std::vector<std::pair<int, std::uint32_t>> integers{
        {1023, 0xF0D81FFC}, {1024, 0xF0DA0000}, {3071, 0xF0DA1FFC}, {3072, 0xF0DA2000}, {10239, 0xF0DA8FFC}};
    const std::vector<std::pair<int, std::uint32_t>> floats{
        {0, 0xF0D82000}, {1024, 0xF0DC0000}, {10239, 0xF0DC8FFC}};
    for (const auto& [index, address] : integers) {
        auto v = std::make_unique<TlvScratchPadInteger>(unitId, index);
        // Each address gets its own value. For example, -1023 is written as 0xFFFFFC01.
        v->value = -index;
        Add(std::move(v));
    }
    // 10240 is one past the last accepted index, 10239.
    Add(std::make_unique<TlvScratchPadInteger>(unitId, 10240));
    for (const auto& [index, address] : floats) {
        auto v = std::make_unique<TlvScratchPadFloat>(unitId, index);
        v->value = 0.5f;
        Add(std::move(v));
    }
    Add(std::make_unique<TlvScratchPadFloat>(unitId, -1));

    // The out-of-range object gets its own line before the summary, and it counts toward the total
    // and as one failure.
    EXPECT_EQ(Run(&SendScratchPadIntegers), Text({"    Scratch Pad Integer 10240 not sent: index out of range.",
                                                  "  5 of 6 Scratch Pad Integers successfully configured."}));
    EXPECT_EQ(failures, 1);
    for (const auto& [index, address] : integers)
        EXPECT_EQ(WrittenQuadlets(device.sim, address), std::vector<std::uint32_t>{static_cast<std::uint32_t>(-index)});
    // There is one write per in-range integer and none for 10240.
    EXPECT_EQ(device.sim.Log().size(), integers.size());

    EXPECT_EQ(Run(&SendScratchPadFloats), Text({"    Scratch Pad Float -1 not sent: index out of range.",
                                                "  3 of 4 Scratch Pad Floats successfully configured."}));
    // Each in-range float goes out as one 4-byte write at its table address, and -1 is never
    // written.
    EXPECT_EQ(Writes(), (Strings{W(floats[0].second, 4), W(floats[1].second, 4), W(floats[2].second, 4)}));
}

TEST_F(AreaSendersTest, ScratchPadStringsBitsAnd64BitIntegers) {
    auto text = std::make_unique<TlvScratchPadString>(unitId, 2);
    text->text = std::string(200, 'x');
    Add(std::move(text));
    Add(std::make_unique<TlvScratchPadString>(unitId, 64));
    EXPECT_EQ(Run(&SendScratchPadStrings), Text({"    Scratch Pad String 64 not sent: index out of range.",
                                                 "  1 of 2 Scratch Pad Strings successfully configured."}));
    // String slots are 130 bytes from 0xF0D83000, so index 2 starts at 0xF0D83000 + 260. Index 64
    // is refused.
    EXPECT_EQ(Writes(), Strings{W(0xF0D83000 + 2 * 130, 130)});
    // The 200 characters are cut to 128, after a two-byte big-endian length of 128, for 2 + 128 =
    // 130 bytes.
    std::vector<std::uint8_t> slot{0, 128};
    slot.insert(slot.end(), 128, 'x');
    EXPECT_EQ(WriteData(0xF0D83000 + 2 * 130), slot);

    auto wide = std::make_unique<TlvScratchPad64BitInteger>(unitId, 3);
    wide->value = 0x0102030405060708;
    Add(std::move(wide));
    Add(std::make_unique<TlvScratchPad64BitInteger>(unitId, 1024));
    EXPECT_EQ(Run(&SendScratchPad64BitIntegers), Text({"    Scratch Pad 64-Bit Integer 1024 not sent: index out of range.",
                                                       "  1 of 2 Scratch Pad 64-Bit Integers successfully configured."}));
    // Index 3 lands at 0xF0DE0000 + 8 × 3, with its bytes in big-endian order.
    EXPECT_EQ(WriteData(0xF0DE0018), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    auto bits = std::make_unique<TlvScratchPadBitsObject>(unitId);
    bits->bitsHigh = 1;
    bits->onMaskLow = 2;
    Add(std::move(bits));
    EXPECT_EQ(Run(&SendScratchPadBits), "  1 of 1 Scratch Pad Bits items successfully configured.\r\n");
    // The bits object goes out as two writes, 8 bytes at 0xF0D80000 and then 16 bytes at
    // 0xF0D80400.
    EXPECT_EQ(Writes(), (Strings{W(0xF0D80000, 8), W(0xF0D80400, 16)}));
    // If the first write fails, the item counts as not configured and the second write is never
    // attempted.
    device.sim.SetWriteRcode(0xF0D80000, 0xF0D80000, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendScratchPadBits), "  0 of 1 Scratch Pad Bits items successfully configured.\r\n");
    EXPECT_EQ(Writes(), Strings{W(0xF0D80000, 8)});
}

}  // namespace
