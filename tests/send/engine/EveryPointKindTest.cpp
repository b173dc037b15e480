// Every point the definitions allow, on every unit kind: each module definition a unit kind
// accepts, with each feature the module and the unit offer, at the unit's first position and at
// the last position where that module's channel can stand. The saved line reads back to the
// same point, and every address the send writes for it lies in the point's own slot of the
// device's layout: its record, its feature entry, its channel bit in its module's words, and its
// timing words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "definitions/TlvDefinitionStore.h"
#include "send/engine/PointSenders.h"
#include "send/engine/SenderTestSupport.h"
#include "storage/TagDatabaseReader.h"

namespace {

using namespace sendtest;

constexpr std::uint32_t kInputBits = 0x40000000;
constexpr std::uint32_t kOutputBits = 0x10000000;
constexpr std::uint32_t kQuadrature = 0x2;


// One point of the table.
struct Combination {
    bool analog = false;
    bool output = false;
    int definition = -1;
    std::uint32_t feature = 0;  // digital feature bits
    int channels = 1;           // of the module
    std::uint32_t moduleCode = 0;
    bool evenChannels = false;  // a quadrature module: counters on even channels
    bool extended = false;      // an analog point type with extended parameters
};

std::uint64_t Key(const TlvTypeMask& mask) {
    return std::uint64_t{mask.GetWord(2)} | std::uint64_t{mask.GetWord(4)} << 32;
}

// The feature choices a module offers on the unit type: no feature, and each feature
// definition whose bits the module and the unit both have.
template <class Features>
std::vector<std::uint32_t> FeaturesOf(const Features& list, std::uint32_t offered, bool quadratureOnly) {
    std::vector<std::uint32_t> out;
    if (!quadratureOnly) out.push_back(0);
    for (const auto* feature : list) {
        const std::uint32_t bits = feature->GetTypeMask().GetWord(0);
        if (bits != 0 && (bits & offered) == bits) out.push_back(bits);
    }
    return out;
}

std::vector<Combination> CombinationsFor(const TlvDefinitionStore& defs, const TlvIoUnitAddressDefinition& type) {
    const std::uint64_t key = type.GetTypeMask64();
    std::vector<Combination> out;
    const auto digital = [&](const TlvDigitalModuleDefinitionList& list, bool output) {
        for (const TlvDigitalModuleDefinition* def : list) {
            if ((Key(def->GetTypeMask()) & key) == 0) continue;
            const std::uint32_t own = def->GetFeatureMask().GetWord(0);
            const std::uint32_t offered = own & type.GetDigitalFeatureMask();
            // A quadrature module's points are always counters (the point editor's rule).
            const bool quadratureOnly = !output && (own & 0x3FF) == kQuadrature && (offered & kQuadrature) != 0;
            for (const std::uint32_t feature : FeaturesOf(
                     output ? defs.DigitalOutputFeatures() : defs.DigitalInputFeatures(), offered, quadratureOnly))
                out.push_back({false, output, def->GetId(), feature, def->GetChannelCount(), def->GetModuleTypeCode(),
                               !output && (own & 0x3FF) == kQuadrature});
        }
    };
    digital(defs.DigitalInputModules(), false);
    digital(defs.DigitalOutputModules(), true);
    const auto analog = [&](const TlvAnalogModuleDefinitionList& list, bool output) {
        for (const TlvAnalogModuleDefinition* def : list)
            if ((Key(def->GetUnitTypeMask()) & key) != 0)
                out.push_back({true, output, def->GetId(), 0, def->GetChannelCount(), def->GetModuleTypeCode(), false,
                               def->GetPointTypeCode() == 0xBC});
    };
    analog(defs.AnalogInputModules(), false);
    analog(defs.AnalogOutputModules(), true);
    return out;
}

// Where a unit's point lies as its dialogs show it: module and channel, and the device point of
// the layout.
struct Slot {
    int module = 0;
    int channel = 0;
    int devIdx = -1;  // -1: no slot in the layout
};

Slot SlotOf(const TlvIoUnit& unit, int p, bool is4096) {
    const int perLayout = is4096 ? 64 : 4;
    const std::uint32_t word2 = unit.GetTypeMask().GetWord(2);
    if (word2 & 0x03000000u) return {p, 0, 4 * p};  // every fourth device point
    const int k = (word2 & 0x1u) ? 4 : unit.GetPointsPerModule();
    Slot s{p / k, p % k, -1};
    if (s.channel < perLayout) s.devIdx = s.module * perLayout + s.channel;
    return s;
}

std::uint32_t Quadlet(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
           data[at + 3];
}

class EveryPointKindTest : public ::testing::TestWithParam<std::uint64_t> {
protected:
    // A unit of the type's class; serial-line units at serial address 3 behind port 1.
    std::unique_ptr<TlvIoUnit> AddUnitOf(storagetest::OpenDatabase& db, const std::string& name, std::uint64_t key) {
        const bool serial = UnitFamily::kSerialLine.Has(key);
        const std::uint8_t port = serial ? 1 : 8;
        const char* address = serial ? "3" : "127.0.0.1";
        if (UnitFamily::kDigital.Has(key)) return db.AddUnit<TlvDigitalIoUnit>(name.c_str(), key, port, address);
        if (UnitFamily::kAnalog.Has(key)) return db.AddUnit<TlvAnalogIoUnit>(name.c_str(), key, port, address);
        return db.AddUnit<TlvDigitalAnalogIoUnit>(name.c_str(), key, port, address);
    }

    static void AddPoint(storagetest::OpenDatabase& db, const TlvIoUnit& unit, const std::string& name, int p,
                         const Combination& c) {
        if (c.analog) {
            auto point = db.AddAnalog(unit, name.c_str(), p, c.definition, c.output);
            point->SetWatchdogEnabled(c.output);
            db.data.UpdateItem(point.get());
            return;
        }
        auto point = db.AddDigital(unit, name.c_str(), p, c.definition, c.output, c.feature);
        point->SetPeriod(1.5f);
        point->SetPercent(40.0f);
        point->SetPulseCount(3);
        db.data.UpdateItem(point.get());
    }

    // The writes of the last send that do not lie in the point's own slots: its record, its
    // feature entry and its channel's bit in its module's words.
    std::vector<std::string> ForeignWrites(const TlvIoUnit& unit, const std::vector<int>& positions, bool is4096) {
        struct Range {
            std::uint32_t from, to;
        };
        std::vector<Range> own;
        std::set<std::pair<std::uint32_t, std::uint32_t>> bits;  // word, value
        for (const int p : positions) {
            const Slot s = SlotOf(unit, p, is4096);
            if (s.devIdx >= 0) {
                const std::uint32_t record = is4096 ? 0xF0100000u + 192u * static_cast<std::uint32_t>(s.devIdx)
                                                    : 0xF0C00000u + 64u * static_cast<std::uint32_t>(s.devIdx);
                own.push_back({record, record + (is4096 ? 192u : 64u)});
            }
            const std::uint32_t entry = 0xF08C4000u + 48u * static_cast<std::uint32_t>(p);
            own.push_back({entry, entry + 48});
            if (s.module < 16 && s.channel < 32)
                for (const std::uint32_t word : {0xF08C0040u, 0xF08C0080u})
                    bits.insert({word + 4u * static_cast<std::uint32_t>(s.module), 1u << s.channel});
        }
        std::vector<std::string> foreign;
        for (const auto& r : device.sim.Log()) {
            if (r.kind != devsim::RequestKind::Write) continue;
            const std::uint32_t end = r.address + static_cast<std::uint32_t>(r.data.size());
            const bool inOwn = std::any_of(own.begin(), own.end(),
                                           [&](const Range& o) { return r.address >= o.from && end <= o.to; });
            const bool ownBit = r.data.size() == 4 && bits.count({r.address, Quadlet(r.data, 0)}) != 0;
            if (!inOwn && !ownBit) foreign.push_back(testsupport::W(r.address, static_cast<unsigned>(r.data.size())));
        }
        return foreign;
    }

    // The timing words the points' feature entries name that are not the point's own: the
    // module's words in the module area, or the point's words in the point write area.
    std::vector<std::string> ForeignTiming(const TlvIoUnit& unit, const std::vector<int>& positions, bool is4096) {
        std::vector<std::string> foreign;
        for (const int p : positions) {
            const std::uint32_t entry = 0xF08C4000u + 48u * static_cast<std::uint32_t>(p);
            for (const auto& r : device.sim.Log()) {
                if (r.kind != devsim::RequestKind::Write || r.address != entry || r.data.size() < 32) continue;
                const std::uint32_t on = Quadlet(r.data, 20);
                const std::uint32_t off = Quadlet(r.data, 28);
                if (on == 0 && off == 0) continue;  // no timing
                const Slot s = SlotOf(unit, p, is4096);
                const auto m = static_cast<std::uint32_t>(s.module);
                const auto ch = static_cast<std::uint32_t>(s.channel);
                const std::uint32_t moduleArea = 0xF180C000u + 64u * m;
                const std::uint32_t pointWords = 0xF0900000u + 64u * (4u * m + ch);
                const bool inModuleArea = on >= moduleArea && off < moduleArea + 64;
                const bool inPointWords = ch < 4 && on >= pointWords && off < pointWords + 64;
                if (!inModuleArea && !inPointWords) {
                    std::ostringstream text;
                    text << "point " << p << " timing " << std::hex << on << "/" << off;
                    foreign.push_back(text.str());
                }
            }
        }
        return foreign;
    }

    Device device;
};

TEST_P(EveryPointKindTest, SavedLinesReadBackAndSendsWriteOnlyThePointsOwnSlots) {
    const std::uint64_t key = GetParam();
    const TlvIoUnitAddressDefinition* type = testsupport::ShippedDefinitions().IoUnitTypes().FindByMask64(
        static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32));
    ASSERT_TRUE(type);
    {
        // One database a unit kind: a unit a combination, with its points at the first and the
        // last position.
        storagetest::OpenDatabase db;
        struct Sent {
            int unitId;
            std::vector<int> positions;
            std::string what;
        };
        std::vector<Sent> sends;
        std::set<std::tuple<bool, int, bool>> analogSent;
        std::map<std::string, std::tuple<std::string, int, int, TlvTypeMask>> expected;  // unit, p, definition, mask
        int n = 0;
        for (const Combination& c : CombinationsFor(db.storage.Definitions(), *type)) {
            const std::string unitName = "U" + std::to_string(n++);
            auto unit = AddUnitOf(db, unitName, key);
            const int count = unit->GetPointCount();
            const int k = (key & 0x1u) ? 4 : unit->GetPointsPerModule();
            int last = count - 1;
            if (k > 1) last = (count / k - 1) * k + std::min(c.channels, k) - 1;
            if (k > 1 && c.evenChannels && c.channels > 1) last &= ~1;
            if (c.channels == 2 && !unit->IsModular() && !c.analog) last = (count - 2) & ~1;  // a channel pair
            std::vector<int> positions{0};
            if (last > 0) positions.push_back(last);
            for (const int p : positions) {
                const std::string name = unitName + "_" + std::to_string(p);
                AddPoint(db, *unit, name, p, c);
                const TlvTypeMask mask = c.analog ? TlvTypeMask(0, c.output ? 2u : 1u, 0, 0, 0)
                                                  : TlvTypeMask((c.output ? kOutputBits : kInputBits) | c.feature, 0, 0, 0, 0);
                expected[name] = {unitName, p, c.definition, mask};
            }
            std::ostringstream what;
            what << (c.analog ? "analog " : "digital ") << (c.output ? "output " : "input ") << c.definition
                 << " feature " << std::hex << c.feature;
            // The addresses of an analog point follow from its place and whether its type has
            // extended parameters, not from the rest of its definition: one send for each such
            // kind of analog point stands for all (every definition is read back above).
            if (!c.analog || analogSent.insert({c.output, last, c.extended}).second)
                sends.push_back({unit->GetId(), positions, what.str()});
        }
        EXPECT_GT(n, 0);

        // The saved lines read back to the same points in the same places.
        std::string text = db.Saved();
        storagetest::OpenDatabase back;
        std::string error;
        EXPECT_NE(ReadTagDatabaseText(back.model, text, &error, nullptr), kTagReadFailed) << error;
        std::map<int, std::unique_ptr<TlvIoUnit>> units;
        for (auto& u : back.All<TlvIoUnit>(TlvModelMasks::kIoUnits)) units[u->GetId()] = std::move(u);
        std::size_t found = 0;
        std::set<std::string> seen;
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints}) {
            for (const auto& point : back.All<TlvIoPoint>(list)) {
                const auto at = expected.find(point->GetName().str());
                if (at == expected.end()) continue;
                ++found;
                seen.insert(at->first);
                const auto& [unitName, p, definition, mask] = at->second;
                SCOPED_TRACE(at->first);
                const auto unit = units.find(point->GetIoUnitId());
                ASSERT_NE(unit, units.end());
                EXPECT_EQ(unit->second->GetName().str(), unitName);
                EXPECT_EQ(point->GetPointIndex(), p);
                EXPECT_EQ(point->GetModuleDefinitionId(), definition);
                EXPECT_EQ(point->GetTypeMask(), mask);
                EXPECT_EQ(unit->second->GetPointSlot(p).value, point->GetId());
            }
        }
        EXPECT_EQ(found, expected.size());
        for (const auto& [name, where] : expected)
            if (!seen.count(name)) ADD_FAILURE() << name << " did not read back";

        // Each unit's send writes only into its points' own slots, in both layouts.
        std::vector<int> ids;
        for (const Sent& s : sends) ids.push_back(s.unitId);
        const auto plan = BuildSendPlan(db.storage, ids, {});
        const TlvSendSnapshot snapshot = TakeSendSnapshot(db.storage, DeviceAccessSettings{}, plan);
        const TlvSendOptions options{.timeoutMs = 2000};
        for (const bool is4096 : {true, false}) {
            device.sim.ClearRcodes();
            if (!is4096) device.sim.SetReadRcode(0xF0100000, 0xF0100003, devsim::kRcodeUnsupportedArea);
            TlvFrellIoMemMap4096 client;
            ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device.sim, TlvFrellIoMemMap::kSocketStream, 2000));
            RecordingSendLog log;
            for (const Sent& s : sends) {
                SCOPED_TRACE(s.what + (is4096 ? ", 4096" : ", 64"));
                device.sim.ClearLog();
                const TlvSendUnitSnapshot* unitSnapshot = snapshot.Unit(s.unitId);
                ASSERT_TRUE(unitSnapshot);
                TlvSendContext ctx(client, log, options, *unitSnapshot, snapshot);
                SendPoints(ctx);
                EXPECT_FALSE(ctx.Lost());
                const TlvIoUnit& unit = *unitSnapshot->unit;
                EXPECT_EQ(ForeignWrites(unit, s.positions, is4096), std::vector<std::string>{});
                EXPECT_EQ(ForeignTiming(unit, s.positions, is4096), std::vector<std::string>{});
            }
        }
    }
}

// Every unit kind the definitions list with point positions, by its type key.
std::vector<std::uint64_t> UnitKindsWithPoints() {
    std::vector<std::uint64_t> keys;
    for (const TlvIoUnitAddressDefinition* type : testsupport::ShippedDefinitions().IoUnitTypes())
        if (type->GetPointCount() > 0 && type->GetModuleCount() > 0) keys.push_back(type->GetTypeMask64());
    return keys;
}

INSTANTIATE_TEST_SUITE_P(UnitKinds, EveryPointKindTest, ::testing::ValuesIn(UnitKindsWithPoints()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Type%llX", static_cast<unsigned long long>(info.param));
                             return std::string(name);
                         });

}  // namespace
