/*
 * Builds large tag databases in memory for the benchmarks and returns each one as the text the
 * tag-database writer produces. The definition store is loaded once and shared by everything that
 * follows; without it the program exits. A Database joins the storage, the model context, the item
 * lists and the writer's model. Its Add* methods each add one unit in a given shape: Begin first
 * gives the unit its id, name, slots and address, then its points are placed in those slots. The
 * fuller shapes go on to add event/reactions, loops and per-unit object tables. ShapeText and
 * GeneratedText each build a fresh Database, add units 0..n-1 and return the written text.
 */
#pragma once
// The generated tag database of the benchmarks (see bench_tagdatabase.cpp for what it holds).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/ProgramFolders.h"
#include "model/CAssemblyInstance.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvClockObject.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"

namespace benchdb {

// These keys are used three ways: cast to 32 bits for the definition lookup, stored whole as the
// unit's type key, and placed in the third word of its type mask.
constexpr std::uint64_t kUnitType = 0x80000000;       // 512 positions on 16 modules
constexpr std::uint64_t kDigitalUnitType = 0x40000;   // 64 positions on 16 modules, 256 event/reactions
// Tag addresses step by 8 bytes, so the 1024 tags of a unit span 0x2000 bytes from 0xF0D80000.
constexpr int kMemMapTagsPerUnit = 1024;
// The shapes of many small units: a 16-position Ethernet unit, a 16-position serial board and
// the one-channel input both take.
constexpr std::uint64_t kSmallUnitType = 0x1;
constexpr std::uint64_t kSerialUnitType = 0x4;
constexpr int kSmallPointType = 600;

// Loads the definitions lazily, in a function-local static, on the first call. LoadAtStartUp must
// return 1, or the store is deleted and null is kept; later calls then return null without loading
// again. A store that loads is never freed.
inline const TlvDefinitionStore* Definitions() {
    static const TlvDefinitionStore* store = [] {
        auto* s = new TlvDefinitionStore;
        platform::SilentUiHooks ui;
        if (s->LoadAtStartUp(GetProgramFolder(), ui) != 1) {
            delete s;
            return static_cast<TlvDefinitionStore*>(nullptr);
        }
        return s;
    }();
    return store;
}

// The unit's assembly instances filled to the member limit (16 instances of 256 members), its
// six wireless LAN network blocks and its memory-map tags of every kind.
inline void AddAssembliesBlocksAndTags(CVNXStorage& s, int id) {
    // The instance ids run from 100 to 115. In each instance, member m gets 8 + m % 3 (cycling 8,
    // 9, 10) and m + 1 in its numeric fields.
    for (int n = 0; n < 16; ++n) {
        auto instance = std::make_unique<CAssemblyInstance>(100 + n, id, "Image " + std::to_string(n));
        for (int m = 0; m < 256; ++m)
            instance->AddMember(std::make_unique<CAssemblyMember>(
                m, static_cast<std::uint16_t>(8 + m % 3), "", static_cast<std::uint16_t>(m + 1), 3, "", 1,
                "Member_" + std::to_string(m)));
        s.AssemblyInstances().Add(std::move(instance));
    }
    // There is one block per CMM_WiFiConfig::kBlocks. Block b gets its own IP value (base + b) and
    // network name, and an encryption kind cycling by b % kKindCount.
    for (int b = 0; b < CMM_WiFiConfig::kBlocks; ++b) {
        auto block = std::make_unique<TlvWiFiConfigObject>(id, b, CMM_WiFiConfig::kBlocks);
        CMM_WiFiConfig& a = block->GetArea();
        a.wlanEnable.value = true;
        a.blockInUse.value = true;
        a.ipAddress.value = 0x0A020000u + static_cast<std::uint32_t>(b);
        a.subnetMask.value = 0xFFFF0000u;
        a.networkName.value = "Plant net " + std::to_string(b);
        a.SetEncryptionKind(b % CMM_WiFiConfig::kKindCount);
        a.wpaKey.value = "wpa passphrase";
        a.wepKeys[0].value = "0A0B0C0D0E";
        s.Objects<TlvWiFiConfigObject>().Add(std::move(block));
    }
    // The fields cycle per tag. Value type is 1..4, display format is 1..2, and the address is
    // 0xF0D80000 + 8t. For example, tag 3 has value type 4, format 2, address 0xF0D80018, float
    // 1.5 and int -3.
    for (int t = 0; t < kMemMapTagsPerUnit; ++t) {
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetValueType(1 + t % 4);
        tag->SetIoUnitId(id);
        tag->SetAddress(0xF0D80000u + 8u * static_cast<std::uint32_t>(t));
        tag->SetDisplayFormat(1 + t % 2);
        tag->SetFloatValue(static_cast<float>(t) * 0.5f);
        tag->SetIntValue(-t);
        tag->SetInt64Value(static_cast<std::uint32_t>(t), 1);
        tag->SetStringValue(TlvTalvaneString("Text " + std::to_string(t)));
        tag->SetDescription(TlvTalvaneString("Memory-map tag " + std::to_string(t)));
        s.MemMapTags().Add(std::move(tag));
    }
}

// Every table of feature objects of a unit filled, with values that change from entry to entry.
inline void AddFeatureTables(CVNXStorage& s, int id) {
    // mask(i) sets bit i % 64 and puts i + 1 into the upper 32 bits. For example, i = 3 gives
    // 0x0000000400000008, so each entry carries a different mask.
    const auto mask = [](int i) { return (std::uint64_t{1} << (i % 64)) | (std::uint64_t(i + 1) << 32); };
    // Creates 64 each of alarms, data logs and scratch texts. The watched and logged addresses
    // step 64 bytes from 0xF0600000, so i = 2 gives 0xF0600080. The log interval is 1000 * i.
    for (int i = 0; i < 64; ++i) {
        auto alarm = std::make_unique<TlvAlarmEvent>(id, i);
        alarm->GetArea().high.enabled.value = true;
        alarm->GetArea().high.level.value = 50.0f + static_cast<float>(i);
        alarm->GetArea().high.bitsOn.value = mask(i);
        alarm->GetArea().watchedAddress.value = static_cast<std::int32_t>(0xF0600000u + 64u * static_cast<unsigned>(i));
        s.Objects<TlvAlarmEvent>().Add(std::move(alarm));
        auto log = std::make_unique<TlvDataLogging>(id, i);
        log->GetArea().triggerOn.value = mask(i);
        log->GetArea().loggedAddress.value = 0xF0600000u + 64u * static_cast<unsigned>(i);
        log->GetArea().interval.value = 1000 * i;
        s.Objects<TlvDataLogging>().Add(std::move(log));
        auto text = std::make_unique<TlvScratchPadString>(id, i);
        text->text = "Scratch text " + std::to_string(i);
        s.Objects<TlvScratchPadString>().Add(std::move(text));
    }
    // The reaction mask uses the next entry's mask, mask(i + 1), so the event and reaction bits of
    // one entry differ.
    for (int i = 0; i < 128; ++i) {
        auto event = std::make_unique<TlvDigitalEvent>(id, i, 128);
        event->GetArea().eventDigitalOn.value = mask(i);
        event->GetArea().reactionScratchPadOn.value = mask(i + 1);
        s.Objects<TlvDigitalEvent>().Add(std::move(event));
    }
    // Creates 512 timers; each reaction mask is taken three entries ahead and the delay is 10 * i.
    for (int i = 0; i < 512; ++i) {
        auto timer = std::make_unique<TlvTimerEvent>(id, i, 512);
        timer->GetArea().trigger1OnMask.value = mask(i);
        timer->GetArea().reaction1OnMask.value = mask(i + 3);
        timer->GetArea().delay.value = 10 * i;
        s.Objects<TlvTimerEvent>().Add(std::move(timer));
    }
    // Creates 32 serial and 32 Wiegand events. Each one selects a single port bit cycling over 16
    // ports, so i = 17 gives portsMask 0x2.
    for (int i = 0; i < 32; ++i) {
        auto serial = std::make_unique<TlvSerialEvent>(id, i);
        serial->GetArea().portsMask.value = 1u << (i % 16);
        serial->GetArea().patternString.value = "PATTERN" + std::to_string(i) + "*";
        serial->GetArea().resultingString.value = "Result " + std::to_string(i);
        serial->GetArea().bitsOn.value = mask(i);
        s.Objects<TlvSerialEvent>().Add(std::move(serial));
        auto wiegand = std::make_unique<TlvWiegandEvent>(id, i);
        wiegand->GetArea().portsMask.value = 1u << (i % 16);
        wiegand->GetArea().patternString.value = std::to_string(1000 + i) + "??";
        wiegand->GetArea().bitsOff.value = mask(i);
        s.Objects<TlvWiegandEvent>().Add(std::move(wiegand));
    }
    // Creates one of each module object for modules 0..15. The profibus and motion port numbers
    // both step by 2 from 22500, so module 3 gets 22506 on both.
    for (int m = 0; m < 16; ++m) {
        auto pid = std::make_unique<TlvPIDModule>(id, m);
        pid->GetArea().setpoint.value = static_cast<std::uint32_t>(100 * m);
        s.Objects<TlvPIDModule>().Add(std::move(pid));
        auto wiegand = std::make_unique<TlvWiegandModule>(id, m);
        wiegand->GetArea().ports[0].portNumber.value = 22700 + m;
        s.Objects<TlvWiegandModule>().Add(std::move(wiegand));
        auto profibus = std::make_unique<TlvProfibusModule>(id, m);
        profibus->GetArea().portA.portNumber.value = 22500 + 2 * m;
        s.Objects<TlvProfibusModule>().Add(std::move(profibus));
        auto motion = std::make_unique<TlvMotionModule>(id, m);
        motion->GetArea().portA.portNumber.value = 22500 + 2 * m;
        s.Objects<TlvMotionModule>().Add(std::move(motion));
        auto ssi = std::make_unique<TlvSSIModule>(id, m);
        ssi->GetArea().ports[0].dataFrameLength.value = 25;
        s.Objects<TlvSSIModule>().Add(std::move(ssi));
        auto can = std::make_unique<TlvCANModule>(id, m);
        can->GetArea().filters[0].value = 0x100 + m;
        s.Objects<TlvCANModule>().Add(std::move(can));
        auto hart = std::make_unique<TlvHARTModule>(id, m);
        hart->GetArea().ports[0].retryLimit.value = m;
        s.Objects<TlvHARTModule>().Add(std::move(hart));
    }
    // Creates 10240 integer and 10240 float scratch-pad entries. Integers are i * 7 - 5000 (i = 0
    // gives -5000, i = 1000 gives 2000) and floats are i * 0.25.
    for (int i = 0; i < 10240; ++i) {
        auto integer = std::make_unique<TlvScratchPadInteger>(id, i);
        integer->value = i * 7 - 5000;
        s.Objects<TlvScratchPadInteger>().Add(std::move(integer));
        auto real = std::make_unique<TlvScratchPadFloat>(id, i);
        real->value = static_cast<float>(i) * 0.25f;
        s.Objects<TlvScratchPadFloat>().Add(std::move(real));
    }
    for (int i = 0; i < 1024; ++i) {
        auto wide = std::make_unique<TlvScratchPad64BitInteger>(id, i);
        // Odd entries are negated. For example, i = 1 gives -(0x0000000200000002).
        wide->value = static_cast<std::int64_t>(mask(i)) * (i % 2 ? -1 : 1);
        s.Objects<TlvScratchPad64BitInteger>().Add(std::move(wide));
    }
    // Five terminal connections are added, then one object of each single-instance kind per unit.
    for (int b = 0; b < 5; ++b) s.Objects<TlvNokiaTerminalConnection>().Add(std::make_unique<TlvNokiaTerminalConnection>(id, b));
    s.Objects<TlvScratchPadBitsObject>().Add(std::make_unique<TlvScratchPadBitsObject>(id));
    s.Objects<TlvIPSecurity>().Add(std::make_unique<TlvIPSecurity>(id));
    s.Objects<TlvClockObject>().Add(std::make_unique<TlvClockObject>(id));
    s.Objects<TlvModbusObject>().Add(std::make_unique<TlvModbusObject>(id));
    s.Objects<TlvWirelessConfigObject>().Add(std::make_unique<TlvWirelessConfigObject>(id));
    s.Objects<TlvStatusWriteObject>().Add(std::make_unique<TlvStatusWriteObject>(id));
    s.Objects<TlvBrevantConfig>().Add(std::make_unique<TlvBrevantConfig>(id));
    s.Objects<TlvCommPortControl>().Add(std::make_unique<TlvCommPortControl>(id));
    s.Objects<TlvNokiaTerminalComm>().Add(std::make_unique<TlvNokiaTerminalComm>(id));
}

// The definitions a generated database needs; a benchmark run without them (the program data is
// built beside the benchmarks) stops with a message instead of working on nothing.
inline const TlvDefinitionStore& RequiredDefinitions() {
    // The Database storage initializer calls this, so a failed load exits with status 2 before any
    // storage is built.
    if (const TlvDefinitionStore* store = Definitions()) return *store;
    std::fprintf(stderr, "The shipped definition files did not load from %s; build the program data first.\n",
                 GetProgramFolder().c_str());
    std::exit(2);
}

// Members are initialized in declaration order. ui must come before storage, whose initializer
// takes it, and data binds to storage's item data only after storage exists.
struct Database {
    platform::SilentUiHooks ui;
    CVNXStorage storage{RequiredDefinitions(), ui};
    TlvModelContext context;
    CIoUnitData& data = storage.GetIoUnitData();
    TagFileModel model;

    // Attaches the context and creates the item lists before any GetNextId or AddItem call. It
    // then points the writer's model at this storage and context.
    Database() {
        storage.Attach(context);
        data.CreateItemLists();
        model.storage = &storage;
        model.context = &context;
    }

    // The point must already have its type mask and index set. The id comes from the id space of
    // the given list, the point is added, and the id is recorded in the unit's slot at the point's
    // index.
    void Place(TlvIoUnit& unit, TlvIoPoint& point, const TlvTypeMask& list, int typeId) {
        int id = 0;
        data.GetNextId(id, list);
        point.SetId(id);
        data.AddItem(&point);
        unit.AssignPointSlot(point.GetTypeMask(), id, point.GetPointIndex(), typeId);
    }

    // Even units: the large mixed type; odd units: a digital type with event/reactions, every
    // position, event/reaction and group in use.
    void AddUnit(int n) {
        // Odd n gives a digital unit and even n the mixed unit. For example, GeneratedText(3)
        // builds units 0 and 2 mixed and unit 1 digital.
        if (n % 2) return AddDigitalUnit(n);
        const auto* type = RequiredDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(kUnitType), 0);
        TlvDigitalAnalogIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
        // Begin must run before any point. AddDigitalPoint reads unit.GetId(), and Place fills the
        // slots Begin allocated.
        const int id = Begin(unit, *type, kUnitType, n);
        const std::string name = unit.GetName().str();
        const int perModule = unit.GetPointsPerModule();
        for (int module = 0; module < 16; ++module) {
            // Modules 0..11 fill 32 channels and 12..15 fill 8. With 32 points per module, module
            // 12 channel 3 is position 387.
            const int channels = module < 12 ? 32 : 8;
            for (int channel = 0; channel < channels; ++channel) {
                const int position = module * perModule + channel;
                const std::string pointName = name + "_P" + std::to_string(position);
                if (module < 12) {
                    // Modules 8..11 become outputs and 0..7 inputs; modules 12..15 take the analog
                    // branch below.
                    AddDigitalPoint(unit, pointName, position, 640, module >= 8);
                } else {
                    TlvAnalogPoint point(1, &context);
                    point.SetName(TlvTalvaneString(pointName));
                    point.SetIoUnitId(id);
                    point.SetPointIndex(position);
                    point.SetModuleDefinitionId(1003);
                    point.SetTypeMask(TlvTypeMask(0, 1, 0, 0, 0));
                    point.SetUnits("Degrees C");
                    point.SetFullScale(150.0f);
                    point.SetEnabled(true);
                    Place(unit, point, TlvModelMasks::kAnalogPoints, 1003);
                }
            }
        }
        // The unit is added after its points, and the loops follow because AddLoops finds points
        // by name.
        data.AddItem(&unit);
        AddLoops(id, name, perModule);
        AddCommunication(id);
        AddFeatureTables(storage, id);
        AddAssembliesBlocksAndTags(storage, id);
    }

    void AddDigitalUnit(int n) {
        const auto* type = RequiredDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(kDigitalUnitType), 0);
        TlvDigitalIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
        const int id = Begin(unit, *type, kDigitalUnitType, n);
        const std::string name = unit.GetName().str();
        // The event/reaction count comes from the type definition. Groups are count / 16, each
        // spanning 16 indices; with 256, group 3 covers 48..63.
        const int count = type->GetEventReactionCount();
        unit.SetEventReactionCount(count);
        unit.SetHasEventReactionGroups(true);
        // The group ids are allocated here so that SetEventReactionGroupId below has slots to
        // fill.
        unit.AllocEventReactionGroupIds(count);
        // Modules 0..7 inputs, 8..15 outputs.
        for (int position = 0; position < unit.GetPointCount(); ++position)
            AddDigitalPoint(unit, name + "_P" + std::to_string(position), position, 621, position >= 32);
        for (int g = 0; g < count / 16; ++g) {
            TlvEventReactionGroup group(1, &context);
            group.SetName(TlvTalvaneString(name + "_G" + std::to_string(g)));
            group.SetDescription("Generated group");
            group.SetTypeMask(TlvEventReactionGroup::kKindMask);
            group.ioUnitId = id;
            group.firstIndex = static_cast<std::uint8_t>(16 * g);
            group.lastIndex = static_cast<std::uint8_t>(16 * g + 15);
            unit.SetEventReactionGroupId(g, Store(group));
        }
        data.AddItem(&unit);
        // Point on -> turn on an output; every fourth enables the event/reaction after it.
        int previous = -1;
        // Runs downward so previous holds the id stored for e + 1. For example, e = 4 reacts with
        // definition 9 on the id of event/reaction 5. e = 5 watches input P5 and drives output P37
        // (32 + 5 % 32).
        for (int e = count - 1; e >= 0; --e) {
            TlvEventReaction er(1, &context);
            er.SetName(TlvTalvaneString(name + "_E" + std::to_string(e)));
            er.SetDescription("Generated event/reaction");
            er.SetTypeMask(TlvTypeMask(0, 0x08, 0, 0, 0));
            er.ioUnitId = id;
            // The index is cast to 8 bits; counts up to 256 keep indices 0..255 distinct.
            er.index = static_cast<std::uint8_t>(e);
            er.enabled = 1;
            er.eventDefinitionId = 1;
            // PointId returns -1 when no digital point has the name.
            er.eventItemId = PointId(name + "_P" + std::to_string(e % 32));
            const bool chained = e % 4 == 0 && previous != -1;
            er.reactionDefinitionId = chained ? 9 : 1;
            er.reactionItemId = chained ? previous : PointId(name + "_P" + std::to_string(32 + e % 32));
            previous = Store(er);
        }
        AddCommunication(id);
        AddFeatureTables(storage, id);
        AddAssembliesBlocksAndTags(storage, id);
    }

    // A small Ethernet unit of four inputs at an address of its own.
    void AddAddressedUnit(int n) {
        // Only positions 0..3 get points; the other slots Begin allocated stay empty.
        const auto* type = RequiredDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(kSmallUnitType), 0);
        TlvDigitalIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
        Begin(unit, *type, kSmallUnitType, n);
        for (int position = 0; position < 4; ++position)
            AddDigitalPoint(unit, unit.GetName().str() + "_P" + std::to_string(position), position, kSmallPointType, false);
        data.AddItem(&unit);
    }

    // A rack built from one template: every rack names its 64 points alike (Input_1 to Input_32
    // on modules 0..7, Output_1 to Output_32 on modules 8..15).
    void AddTemplateRack(int n) {
        // Every rack reuses the same names: position 0 is Input_1, 31 is Input_32, 32 is Output_1
        // and 63 is Output_32.
        const auto* type = RequiredDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(kDigitalUnitType), 0);
        TlvDigitalIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
        Begin(unit, *type, kDigitalUnitType, n);
        for (int position = 0; position < unit.GetPointCount(); ++position) {
            const bool output = position >= 32;
            const std::string name = (output ? "Output_" : "Input_") + std::to_string(position % 32 + 1);
            AddDigitalPoint(unit, name, position, 621, output);
        }
        data.AddItem(&unit);
    }

    // A one-point unit on a serial line (controller port 1, serial addresses 1..255 over and
    // over on the ports' lines: the file does not check them).
    void AddSerialUnit(int n) {
        const auto* type = RequiredDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(kSerialUnitType), 0);
        // The serial address is n % 255 + 1: n = 0 gives 1, n = 254 gives 255, and n = 255 wraps
        // back to 1.
        TlvDigitalIoUnit unit(1, 1, static_cast<std::uint16_t>(n % 255 + 1), false, 0.5f, true, false, &context);
        // Passes an explicit empty address instead of the derived dotted one.
        Begin(unit, *type, kSerialUnitType, n, "");
        AddDigitalPoint(unit, unit.GetName().str() + "_P0", 0, kSmallPointType, false);
        data.AddItem(&unit);
    }

    // Names the unit, gives it its type's counts and its address; its id.
    int Begin(TlvIoUnit& unit, const TlvIoUnitAddressDefinition& type, std::uint64_t typeKey, int n) {
        // The third part is n / 250 and the fourth is n % 250 + 1. Each third part holds 250
        // units, so n = 251 gives third 1 and fourth 2.
        return Begin(unit, type, typeKey, n, "10.1." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1));
    }
    int Begin(TlvIoUnit& unit, const TlvIoUnitAddressDefinition& type, std::uint64_t typeKey, int n,
              const std::string& address) {
        int id = 0;
        // The id comes from the I/O-unit id space. Slots are allocated for the type's full point
        // count, and an IP address object keyed by the unit id joins the storage.
        data.GetNextId(id, TlvModelMasks::kIoUnits);
        unit.SetId(id);
        unit.SetName(TlvTalvaneString("Unit_" + std::to_string(n)));
        unit.SetDescription("Generated unit");
        unit.SetTypeKey(typeKey);
        unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(typeKey), 0, 0));
        unit.SetPointCount(type.GetPointCount());
        unit.SetModuleCount(type.GetModuleCount());
        unit.AllocPointSlots(type.GetPointCount(), true);
        unit.SetPrimaryAddress(TlvTalvaneString(address));
        storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(id, address));
        return id;
    }

    void AddDigitalPoint(TlvIoUnit& unit, const std::string& name, int position, int typeId, bool output) {
        TlvDigitalPoint point(1, &context);
        point.SetName(TlvTalvaneString(name));
        point.SetIoUnitId(unit.GetId());
        point.SetPointIndex(position);
        point.SetModuleDefinitionId(typeId);
        // The first word of the type mask differs for outputs and inputs; the rest of the mask is
        // zero.
        point.SetTypeMask(TlvTypeMask(output ? 0x10000000u : 0x40000000u, 0, 0, 0, 0));
        point.SetEnabled(true);
        Place(unit, point, TlvModelMasks::kDigitalPoints, typeId);
    }

    // Looks the name up among digital points only; returns -1 when absent.
    int PointId(const std::string& name) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kDigitalPoints);
        return item ? item->GetId() : -1;
    }

    // Shared by groups and event/reactions. The id is drawn from the item's own type-mask id space
    // before the item is added.
    int Store(TlvSelkinItem& item) {
        int id = 0;
        data.GetNextId(id, item.GetTypeMask());
        item.SetId(id);
        data.AddItem(&item);
        return id;
    }

    // Loops on the analog inputs of module 12, with the digital outputs of module 8 as outputs.
    void AddLoops(int unitId, const std::string& unitName, int perModule) {
        // Loop n reads analog point 12 * perModule + n and drives digital point 8 * perModule + n.
        // Loops 0..5 use the current kind mask and loops 6..7 another mask. Every loop's id comes
        // from the current kind's id space.
        for (int n = 0; n < 8; ++n) {
            const std::string inputName = unitName + "_P" + std::to_string(12 * perModule + n);
            const std::string outputName = unitName + "_P" + std::to_string(8 * perModule + n);
            std::unique_ptr<TlvSelkinItem> input, output;
            data.GetItemByName(input, TlvTalvaneString(inputName), TlvModelMasks::kAnalogPoints);
            data.GetItemByName(output, TlvTalvaneString(outputName), TlvModelMasks::kDigitalPoints);
            TlvPidLoop loop;
            loop.SetName(TlvTalvaneString(unitName + "_L" + std::to_string(n)));
            loop.SetTypeMask(n < 6 ? TlvPidLoop::kCurrentKindMask : TlvTypeMask(0, 0x200, 0, 0, 0));
            loop.ioUnitId = unitId;
            loop.loopIndex = static_cast<std::uint8_t>(n);
            loop.input = static_cast<std::uint32_t>(input->GetId());
            loop.setpointSource = TlvPidLoop::kFromHost;
            // The setpoint is stored as float bits: loop 0 holds 20.0 and loop 7 holds 27.0.
            loop.setpoint = TlvPidLoop::FloatBits(20.0f + static_cast<float>(n));
            loop.outputPointId = output->GetId();
            loop.outputTypeMask = output->GetTypeMask();
            loop.gain = 1.5f;
            loop.integral = 0.25f;
            loop.algorithm = 6;
            int id = 0;
            data.GetNextId(id, TlvPidLoop::kCurrentKindMask);
            loop.SetId(id);
            data.AddItem(&loop);
        }
    }

    // Per unit, adds an email object, four event messages, a PPP object, serial ports A and B, an
    // SNMP agent and a stream object.
    void AddCommunication(int unitId) {
        auto email = std::make_unique<TlvEmailObject>(unitId);
        email->used = 1;
        email->smtpServer = 0x0A000001;
        email->from = "unit@plant.example";
        email->to = "operators@plant.example";
        email->subject = "Unit event";
        storage.Objects<TlvEmailObject>().Add(std::move(email));
        for (int n = 0; n < 4; ++n) {
            auto message = std::make_unique<TlvEventMessage>(unitId, n);
            message->SetName(TlvTalvaneString("Message_" + std::to_string(n)));
            message->messageText = "Event message text";
            message->emailEnabled = 1;
            // Message n sets bit n, giving masks 1, 2, 4 and 8.
            message->scratchPadOnMaskLow = 1u << n;
            storage.Objects<TlvEventMessage>().Add(std::move(message));
        }
        auto ppp = std::make_unique<TlvPPPObject>(unitId);
        ppp->used = 1;
        ppp->phoneNumber = "9,,5550100";
        ppp->outgoingLogin = "dialer";
        ppp->outgoingPassword = "secret";
        storage.Objects<TlvPPPObject>().Add(std::move(ppp));
        for (const char* port : {"A", "B"})
            storage.Objects<TlvSerialModule>().Add(std::make_unique<TlvSerialModule>(unitId, 4, TlvTalvaneString(port), 1));
        auto agent = std::make_unique<TlvSNMPAgent>(unitId);
        agent->used = 1;
        agent->sysName = "unit";
        // Community 0 is "public" and community 1 "private"; both management hosts use "public".
        for (std::size_t i = 0; i < 2; ++i) {
            agent->communities[i] = std::make_unique<TlvCommunityGroup>();
            agent->communities[i]->community = i ? "private" : "public";
            agent->hosts[i] = std::make_unique<TlvManagementHost>();
            agent->hosts[i]->community = "public";
            agent->hosts[i]->address = 0x0A000010u + static_cast<std::uint32_t>(i);
        }
        storage.Objects<TlvSNMPAgent>().Add(std::move(agent));
        auto stream = std::make_unique<TlvStreamObject>(unitId);
        stream->used = 1;
        stream->streamingEnabled = 1;
        stream->targets[0] = 0x0A000020;
        storage.Objects<TlvStreamObject>().Add(std::move(stream));
    }
};

// The databases of many small units: each unit at an address of its own, racks that repeat
// their point names, one-point serial units.
enum class Shape : int { Addresses, TemplateRacks, SerialUnits };
// Indexed by Shape's underlying value, so this order must match the enum's.
constexpr const char* kShapeNames[] = {"distinct addresses", "repeated point names", "small serial units"};

// Builds a new Database on every call, so one call's units never share ids with another's. The
// writer's reason text is discarded.
inline std::string ShapeText(Shape shape, int units) {
    Database db;
    for (int n = 0; n < units; ++n) {
        if (shape == Shape::Addresses) db.AddAddressedUnit(n);
        if (shape == Shape::TemplateRacks) db.AddTemplateRack(n);
        if (shape == Shape::SerialUnits) db.AddSerialUnit(n);
    }
    std::string text, reason;
    WriteTagDatabaseText(db.model, text, &reason);
    return text;
}

// Alternates mixed and digital units through AddUnit, then writes the database the same way as
// ShapeText.
inline std::string GeneratedText(int units) {
    Database db;
    for (int n = 0; n < units; ++n) db.AddUnit(n);
    std::string text, reason;
    WriteTagDatabaseText(db.model, text, &reason);
    return text;
}

}  // namespace benchdb
