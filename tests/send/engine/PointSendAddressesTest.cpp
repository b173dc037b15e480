// The addresses the point sender names for each point are the point's own: its record in the
// device's layout, its timing words and its bit in its module's word, on units of four, sixteen
// and thirty-two points a module and at every position; the report names the module and channel
// the point dialogs show.

#include <gtest/gtest.h>

#include <set>

#include "send/engine/PointSenders.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;

constexpr std::uint64_t kFourAModule = 0x400000;  // 64 points on 16 module positions
constexpr std::uint64_t kManyAModule = 0x10;      // 512 points on 16 module positions
constexpr int kFourChannelOutput = 620;           // TPO and pulse train, timing words of the point
constexpr int kHighDensityOutput = 640;           // 32 channels, timing words in the module area
constexpr int kThermistorInput = 1078;
constexpr std::uint32_t kTpo = 0x10000;
constexpr std::uint32_t kPulses = 0x20000;

std::uint32_t RecordAddress(int devIdx, bool is4096) {
    return is4096 ? 0xF0100000u + 192u * static_cast<std::uint32_t>(devIdx)
                  : 0xF0C00000u + 64u * static_cast<std::uint32_t>(devIdx);
}
std::uint32_t Entry(int p) { return 0xF08C4000u + 48u * static_cast<std::uint32_t>(p); }

class PointSendAddressesTest : public SenderTest {
protected:
    void Use64PointLayout() { device.sim.SetReadRcode(0xF0100000, 0xF0100003, devsim::kRcodeUnsupportedArea); }

    // A unit of the type with its positions laid out anew: points on modules.
    std::unique_ptr<TlvDigitalAnalogIoUnit> UnitOf(const char* name, std::uint64_t type, int points, int modules) {
        auto u = db.AddUnit<TlvDigitalAnalogIoUnit>(name, type, 8, "127.0.0.1");
        u->SetPointCount(points);
        u->SetModuleCount(modules);
        u->AllocPointSlots(points, true);
        db.data.UpdateItem(u.get());
        return u;
    }
};

TEST_F(PointSendAddressesTest, EveryTimedOutputNamesItsOwnTimingAndEnableAddresses) {
    struct Case {
        const char* name;
        std::uint64_t type;
        int points;
        int modules;
        int definition;
        int channels;  // the channels of a module the definition uses
        bool is4096;
    };
    const std::vector<Case> cases{
        {"four a module, 4096", kFourAModule, 64, 16, kFourChannelOutput, 4, true},
        {"four a module, 64", kFourAModule, 64, 16, kFourChannelOutput, 4, false},
        {"sixteen a module, 4096", kManyAModule, 256, 16, kFourChannelOutput, 4, true},
        {"sixteen a module, 64", kManyAModule, 256, 16, kFourChannelOutput, 4, false},
        {"sixteen a module, high density", kManyAModule, 256, 16, kHighDensityOutput, 16, true},
        {"thirty-two a module, 4096", kManyAModule, 512, 16, kFourChannelOutput, 4, true},
        {"thirty-two a module, 64", kManyAModule, 512, 16, kFourChannelOutput, 4, false},
        {"thirty-two a module, high density", kManyAModule, 512, 16, kHighDensityOutput, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.sim.ClearRcodes();
        device.sim.ClearMemory();
        if (!c.is4096) Use64PointLayout();
        auto u = UnitOf(c.name, c.type, c.points, c.modules);
        const int k = c.points / c.modules;
        std::vector<int> positions;
        // Every module, its first two channels and its last.
        for (int m = 0; m < c.modules; ++m)
            for (const int ch : std::set<int>{0, 1, c.channels - 1}) positions.push_back(m * k + ch);
        for (const int p : positions) {
            const std::string name = "O" + std::to_string(p);
            auto point = db.AddDigital(*u, name.c_str(), p, c.definition, true, p % 2 == 0 ? kTpo : kPulses);
            point->SetPeriod(1.0f);
            db.data.UpdateItem(point.get());
        }

        EXPECT_EQ(Run(&SendPoints, u->GetId()), "  " + std::to_string(positions.size()) + " points successfully configured.\r\n");
        std::set<std::uint32_t> timing;
        std::set<std::pair<std::uint32_t, std::uint32_t>> bits;
        for (const int p : positions) {
            SCOPED_TRACE(p);
            const int m = p / k;
            const int ch = p % k;
            const auto um = static_cast<std::uint32_t>(m);
            const auto uch = static_cast<std::uint32_t>(ch);
            EXPECT_FALSE(WriteData(RecordAddress(m * (c.is4096 ? 64 : 4) + ch, c.is4096) + 4).empty());
            const std::uint32_t on = device.sim.GetQuadlet(Entry(p) + 0x1C);
            const std::uint32_t off = device.sim.GetQuadlet(Entry(p) + 0x24);
            if (c.definition == kHighDensityOutput) {
                EXPECT_EQ(on, 0xF180C004u + 64u * um);
                EXPECT_EQ(off, 0xF180C00Cu + 64u * um);
                EXPECT_EQ(device.sim.GetQuadlet(Entry(p) + 0x20), 1u << uch);
            } else {
                // The point's own words in the point write area: device point 4m + c.
                EXPECT_EQ(on, 0xF0900000u + 64u * (4u * um + uch));
                EXPECT_EQ(off, on + 4);
                EXPECT_TRUE(timing.insert(on).second) << "shared with another output";
            }
            const std::uint32_t word = (p % 2 == 0 ? 0xF08C0040u : 0xF08C0080u) + 4u * um;
            const auto written = WrittenQuadlets(device.sim, word);
            EXPECT_NE(std::find(written.begin(), written.end(), 1u << uch), written.end());
            EXPECT_TRUE(bits.insert({word, 1u << uch}).second) << "shared with another output";
        }
        // No write to a bit word names a channel no output of that module has.
        std::size_t bitWrites = 0;
        for (const auto& r : device.sim.Log())
            if (r.kind == devsim::RequestKind::Write && r.address >= 0xF08C0040 && r.address < 0xF08C00C0) ++bitWrites;
        EXPECT_EQ(bitWrites, positions.size());
    }
}

// A channel that the device's layout has no slot for is reported, not written into another
// point's record or timing words.
TEST_F(PointSendAddressesTest, AChannelTheLayoutCannotHoldIsReportedAndNotWritten) {
    Use64PointLayout();
    auto u = UnitOf("Many", kManyAModule, 512, 16);
    db.AddDigital(*u, "Wide", 32 + 5, kHighDensityOutput, true, kTpo);  // module 1, channel 5
    EXPECT_EQ(Run(&SendPoints, u->GetId()),
              Text({"    Could not configure Digital Output point at 1,5.", "  0 points successfully configured."}));
    EXPECT_TRUE(Writes().empty());

    // A point whose timing words a module does not have (channel 5 of four-channel timing).
    device.sim.ClearRcodes();
    auto wide = UnitOf("Wide timing", kManyAModule, 512, 16);
    db.AddDigital(*wide, "Fifth", 32 + 5, kFourChannelOutput, true, kPulses);
    EXPECT_EQ(Run(&SendPoints, wide->GetId()),
              Text({"    Could not configure Digital point at 1,5.", "  0 points successfully configured."}));
    EXPECT_TRUE(WriteData(Entry(37)).empty());
}

TEST_F(PointSendAddressesTest, FailureLinesNameTheModuleAndChannelTheUserSees) {
    auto u = UnitOf("Rack", kFourAModule, 64, 16);
    db.AddAnalog(*u, "Therm", 9 * 4, kThermistorInput, false);
    db.AddDigital(*u, "Out", 13 * 4 + 2, kFourChannelOutput, true, kTpo);
    device.sim.SetWriteRcode(0, 0xFFFFFFFF, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendPoints, u->GetId()), Text({"    Could not configure Analog Input point at 9,0.",
                                                  "    Could not configure Digital Output point at 13,2.",
                                                  "  0 points successfully configured."}));
}

// A quadrature point takes its channel and the one after it; it is configured once.
TEST_F(PointSendAddressesTest, ATwoChannelPointIsSentAndCountedOnce) {
    auto u = db.AddUnit<TlvDigitalAnalogIoUnit>("Flat", 0x1000000, 8, "127.0.0.1");
    db.AddDigital(*u, "Quad", 2, 606, false, 0x2);
    db.AddDigital(*u, "Plain", 5, 600, false);
    auto stored = db.Unit("Flat");
    ASSERT_EQ(stored->GetPointSlot(3).value, stored->GetPointSlot(2).value);  // the pair

    EXPECT_EQ(Run(&SendPoints, u->GetId()), "  2 points successfully configured.\r\n");
    std::size_t typeWrites = 0;
    for (int p = 0; p < 16; ++p)
        if (!WriteData(RecordAddress(4 * p, true) + 4).empty()) ++typeWrites;  // every fourth device point
    EXPECT_EQ(typeWrites, 2u);
    EXPECT_TRUE(WriteData(RecordAddress(4 * 3, true) + 4).empty());
}

// A PID loop reads and drives the very slot its point was configured in, also on units that
// keep a point at every fourth device point.
TEST_F(PointSendAddressesTest, APidLoopNamesTheSlotItsPointWasSentTo) {
    auto u = db.AddUnit<TlvDigitalAnalogIoUnit>("Brain", kAnalogType, 8, "127.0.0.1");
    auto input = db.AddAnalog(*u, "In", 3, 1004, false);
    auto output = db.AddAnalog(*u, "Out", 5, 301, true);
    TlvPidLoop loop;
    loop.inputSource = TlvPidLoop::kFromPoint;
    loop.input = static_cast<std::uint32_t>(input->GetId());
    loop.outputTypeMask = output->GetTypeMask();
    loop.outputPointId = output->GetId();
    db.AddPidLoop(loop, *u, "Loop", 0);

    Run(&SendPoints, u->GetId());
    EXPECT_FALSE(WriteData(0xF0100000u + 192u * 12 + 4).empty());  // the input's record: device point 12
    Run(&SendPidLoops, u->GetId());
    EXPECT_EQ(Word(0xF2100000u + 0x44), 0xF0260000u + 64u * 12);
    EXPECT_EQ(Word(0xF2100000u + 0x4C), 0xF02A0000u + 64u * 20);
}

}  // namespace
