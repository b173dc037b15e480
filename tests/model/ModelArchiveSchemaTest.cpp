/*
 * Tests writing and reading model objects through the archive, including the layouts that older
 * schemas wrote. WriteOld writes an object under a hand-made class record through OldForm, whose
 * callback writes the body in that schema's layout. WriteUnitPart lays out the I/O unit part for
 * schemas 0 to 6. The ArchiveSchemas fixture reads bytes back through the model bundle class
 * registry and returns null on any failure. The tests check golden bytes, constructor defaults
 * kept by older schemas, slot entries made consistent on loading, counts beyond a unit's type, and
 * cut or damaged bundles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

#include "ModelTestSupport.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "model/TlvModelClasses.h"

using modeltest::ModelTest;

namespace {

// The class record of a class as an older program wrote it.
TlvRuntimeClass OldRecord(const char* name, std::uint16_t schema) { return {name, schema, true, nullptr, nullptr}; }

using modeltest::OldForm;

// Writes cls as the object's class record and lets body write the fields. The writer must report
// no error before the bytes are taken.
std::vector<std::uint8_t> WriteOld(const TlvRuntimeClass& cls, std::function<void(TlvArchiveWriter&)> body) {
    TlvArchiveWriter w;
    OldForm form(cls, std::move(body));
    w.WriteObject(&form);
    EXPECT_TRUE(w.IsOk());
    return w.TakeBytes();
}

// A float is stored as its raw 32-bit pattern, written as a dword.
void WriteFloat(TlvArchiveWriter& w, float v) { w.WriteDword(std::bit_cast<std::uint32_t>(v)); }

// A slot entry is its type mask, stored with its class, followed by the 32-bit value.
void WriteEntry(TlvArchiveWriter& w, const TypeMaskWithValue& e) {
    TlvTypeMask mask = e.mask;
    mask.StoreWithClass(w);
    w.WriteInt32(e.value);
}

// The unit part as each schema lays it out, from the unit's fields.
void WriteUnitPart(TlvArchiveWriter& w, TlvIoUnit& u, std::uint16_t schema, std::int32_t pointCount,
                   std::int32_t moduleCount, std::int32_t eventReactionCount) {
    // schema indexes this array, so it must be 0 to 6.
    static TlvRuntimeClass records[7] = {OldRecord("TlvIoUnit", 0), OldRecord("TlvIoUnit", 1), OldRecord("TlvIoUnit", 2),
                                         OldRecord("TlvIoUnit", 3), OldRecord("TlvIoUnit", 4), OldRecord("TlvIoUnit", 5),
                                         OldRecord("TlvIoUnit", 6)};
    w.WriteClass(records[schema]);
    // Schemas 0 to 2 write no unit fields, only the item part at the end.
    if (schema >= 3) {
        w.WriteByte(u.GetControllerPort());
        w.WriteWord(u.GetSerialAddress());
        w.WriteInt32(u.GetWatchdogEnabled());
        w.WriteInt32(u.GetHasEventReactionGroups());
        WriteFloat(w, u.GetWatchdogSeconds());
        w.WriteInt32(u.GetEnabled());
        w.WriteQword(u.GetTypeKey());
        w.WriteInt32(eventReactionCount);
        w.WriteInt32(u.GetCachedPidLoopCount());
        // The counts written are the given arguments, not the unit's own, so a test can claim
        // counts that the slots do not back.
        w.WriteInt32(pointCount);
        // A reader must refuse a count before it reads entries; a few thousand stand for the rest.
        for (int p = 0; p < std::min(pointCount, 5000); ++p) WriteEntry(w, u.GetPointSlot(p));
        // Group ids follow only when the unit has groups, one id per 16 event/reactions: 16 give
        // one id, and 0 give none.
        if (u.GetHasEventReactionGroups())
            for (int g = 0; g < std::min(eventReactionCount, 5000) / 16; ++g) w.WriteInt32(u.GetEventReactionGroupId(g));
    }
    // Schema 4 adds the address value and the module slots.
    if (schema >= 4) {
        w.WriteDword(u.GetAddressValue());
        w.WriteInt32(moduleCount);
        for (int m = 0; m < std::min(moduleCount, 5000); ++m) WriteEntry(w, u.GetModuleSlot(m));
    }
    if (schema >= 5) w.WriteWord(u.GetIpPort());
    // Schema 6 adds the reserved value and the two address strings.
    if (schema >= 6) {
        w.WriteDword(u.GetReservedValue());
        w.WriteString(u.GetPrimaryAddress());
        w.WriteString(u.GetSecondaryAddress());
    }
    // Every schema ends with the item part, written by the unit itself.
    u.SerializeItemPart(w);
}

class ArchiveSchemas : public ModelTest {
protected:
    template <typename T>
    std::unique_ptr<T> Read(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
        const TlvClassRegistry registry = ModelBundleClasses();
        TlvArchiveReader r(bytes, registry, &context);
        std::unique_ptr<T> out;
        const bool ok = r.TakeObject(out);
        // The reader's error text is handed back even on success, for use in failure messages.
        if (error != nullptr) *error = r.GetError();
        // Null unless TakeObject succeeded and the reader ended in a good state, so a partial read
        // counts as a failure.
        return ok && r.IsOk() ? std::move(out) : nullptr;
    }

    // A mixed unit whose fields differ from the constructor defaults (Fahrenheit off, port 2005
    // rather than 2001), so each schema test can tell a value that was read from a default.
    std::unique_ptr<TlvDigitalAnalogIoUnit> SampleMixed() {
        auto unit = MakeUnit<TlvDigitalAnalogIoUnit>("Mixer", 3, modeltest::kMixed512);
        unit->SetFahrenheit(false);
        unit->SetIpPort(2005);
        unit->SetAddressValue(0x0A000002);
        unit->SetPrimaryAddress("10.0.0.2");
        unit->SetSecondaryAddress("spare");
        // As the reads check, this puts 7 into point slot 64 and 620 into module slot 2.
        unit->AssignPointSlot(TlvModelMasks::kDigitalInputPoint, 7, 64, 620);
        return unit;
    }

    std::vector<std::uint8_t> OldMixed(TlvIoUnit& unit, std::uint16_t unitSchema, std::int32_t pointCount,
                                       std::int32_t moduleCount, std::int32_t eventReactionCount) {
        // The mixed kind's own record stays at schema 2, which has no Fahrenheit flag; only the
        // unit part's schema varies.
        static TlvRuntimeClass kind = OldRecord("TlvDigitalAnalogIoUnit", 2);
        return WriteOld(kind, [&](TlvArchiveWriter& w) {
            WriteUnitPart(w, unit, unitSchema, pointCount, moduleCount, eventReactionCount);
        });
    }
};

// Writes an object with its current class records and returns the bytes.
std::vector<std::uint8_t> Store(TlvPersistent& object) {
    TlvArchiveWriter w;
    w.WriteObject(&object);
    EXPECT_TRUE(w.IsOk());
    return w.TakeBytes();
}

// Parses pairs of hex digits, skipping blanks and newlines between pairs. The i + 1 bound drops a
// lone last character.
std::vector<std::uint8_t> FromHex(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ' || text[i] == '\n') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

}  // namespace

// The byte layout of a unit with its tables: kind record, unit record and part, item record
// and part, object record and part.
TEST_F(ArchiveSchemas, GoldenBytesOfAUnitWithItsTables) {
    // Every constructor value is given, so each field in the expected bytes is known.
    TlvDigitalIoUnit unit(1, 8, 0x1234, true, 0.5f, true, true);
    unit.SetName("U1");
    unit.SetId(4);
    unit.SetTypeMask(modeltest::UnitMask(0x1));
    unit.SetTypeKey(0x1);
    unit.SetPointCount(2);
    unit.SetModuleCount(1);
    unit.SetEventReactionCount(16);
    unit.AllocPointSlots(2, true);
    // 16 event/reactions make one group id, set to 7 next; the golden bytes hold exactly one group
    // id.
    unit.AllocEventReactionGroupIds(16);
    unit.SetEventReactionGroupId(0, 7);
    unit.SetPointSlot(0, {TlvModelMasks::kDigitalInputPoint, 5});
    unit.SetModuleSlot(0, {TlvModelMasks::kDigitalInputPoint, 600});
    unit.SetPrimaryAddress("a");
    const std::string expected =
        "FFFF 0200 1000 546C764469676974616C496F556E6974"   // TlvDigitalIoUnit, schema 2
        "FFFF 0600 0900 546C76496F556E6974"                 // TlvIoUnit, schema 6
        "08 3412 01000000 01000000 0000003F 01000000"       // port, serial address, watchdog, groups, seconds, enabled
        "0100000000000000 10000000 FFFFFFFF 02000000"       // type key, event/reactions, PID loops, points
        "FFFF 0300 0B00 546C76547970654D61736B"             // TlvTypeMask, schema 3
        "000000C0 00000000 00000000 00000000 00000000 05000000"
        "0480 00000000 00000000 00000000 00000000 00000000 FFFFFFFF"
        "07000000"                                          // group id
        "00000000 01000000"                                 // address value, modules
        "0480 000000C0 00000000 00000000 00000000 00000000 58020000"
        "D107 00000000 0161 00"                             // port, reserved, addresses
        "FFFF 0400 0D00 546C7653656C6B696E4974656D"         // TlvSelkinItem, schema 4
        "00 00 01000000 0480 00000000 00000000 01000000 00000000 00000000 FFFFFFFF"
        "FFFF 0200 0F00 546C7653656C6B696E4F626A656374"     // TlvSelkinObject, schema 2
        "025531 04000000 00000000";
    // Compares the whole byte stream, so any change to field order, field width or a class record
    // shows up here.
    EXPECT_EQ(Store(unit), FromHex(expected));
}

TEST_F(ArchiveSchemas, OlderUnitSchemasKeepTheConstructorDefaults) {
    auto unit = SampleMixed();
    // From schema 2 upward, each field appears only from the schema that added it, and an older
    // schema leaves it at the constructor default.
    for (std::uint16_t schema : {2, 3, 4, 5, 6}) {
        auto read = Read<TlvDigitalAnalogIoUnit>(OldMixed(*unit, schema, 512, 16, 0));
        ASSERT_NE(read, nullptr) << schema;
        EXPECT_EQ(read->GetName(), "Mixer") << schema;
        EXPECT_TRUE(read->GetFahrenheit()) << schema;  // the kind's schema 2 has no flag
        // Trace: schema 2 writes no unit fields, so the counts stay 0 and slot 64 stays -1. Schema
        // 3 brings the points, 4 the modules and the address value, 5 the port, and 6 the address
        // strings.
        EXPECT_EQ(read->GetPointCount(), schema >= 3 ? 512 : 0) << schema;
        EXPECT_EQ(read->GetPointSlot(64).value, schema >= 3 ? 7 : -1) << schema;
        EXPECT_EQ(read->GetModuleCount(), schema >= 4 ? 16 : 0) << schema;
        EXPECT_EQ(read->HasModuleSlots(), schema >= 4) << schema;
        EXPECT_EQ(read->GetModuleSlot(2).value, schema >= 4 ? 620 : -1) << schema;
        EXPECT_EQ(read->GetAddressValue(), schema >= 4 ? 0x0A000002u : 0u) << schema;
        EXPECT_EQ(read->GetIpPort(), schema >= 5 ? 2005 : 2001) << schema;
        EXPECT_EQ(read->GetPrimaryAddress(), schema >= 6 ? "10.0.0.2" : "") << schema;
        EXPECT_EQ(read->GetSecondaryAddress(), schema >= 6 ? "spare" : "") << schema;
    }
    // The current schema carries the flag.
    auto current = Read<TlvDigitalAnalogIoUnit>(Store(*unit));
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->GetFahrenheit());
    // The analog kind writes the flag too: true in, true out.
    TlvAnalogIoUnit analog;
    analog.SetFahrenheit(true);
    auto analogRead = Read<TlvAnalogIoUnit>(Store(analog));
    ASSERT_NE(analogRead, nullptr);
    EXPECT_TRUE(analogRead->GetFahrenheit());
}

TEST_F(ArchiveSchemas, EntriesAreMadeConsistentOnLoading) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
    // Written as an older program could: a mask without an id and an id without a mask.
    static TlvRuntimeClass kind = OldRecord("TlvDigitalIoUnit", 2);
    const auto bytes = WriteOld(kind, [&](TlvArchiveWriter& w) {
    static TlvRuntimeClass unitRecord = OldRecord("TlvIoUnit", 4);
    w.WriteClass(unitRecord);
    w.WriteByte(0);
    w.WriteWord(0);
    w.WriteInt32(0);
    w.WriteInt32(0);  // no groups
    WriteFloat(w, 0.5f);
    w.WriteInt32(1);
    w.WriteQword(modeltest::kDigital16);
    // 256 event/reactions, but the groups flag above is 0, so no group ids follow.
    w.WriteInt32(256);
    w.WriteInt32(-1);
    w.WriteInt32(2);
    WriteEntry(w, {TlvModelMasks::kDigitalInputPoint, -1});
    WriteEntry(w, {TlvTypeMask(), 9});
    w.WriteDword(0);
    w.WriteInt32(1);
    WriteEntry(w, {TlvModelMasks::kDigitalInputPoint, 600});
    unit->SerializeItemPart(w);
    });
    auto read = Read<TlvDigitalIoUnit>(bytes);
    ASSERT_NE(read, nullptr);
    // Loading clears the mask whose id is -1 and sets the id to -1 for the slot without a mask, so
    // each slot has both a mask and an id or neither.
    EXPECT_TRUE(read->GetPointSlot(0).mask.IsEmpty());
    EXPECT_EQ(read->GetPointSlot(1).value, -1);
    EXPECT_EQ(read->GetModuleSlot(0).value, 600);
    // With the groups flag off, no group ids are held, even though the count was 256.
    EXPECT_FALSE(read->HasEventReactionGroupIds());
}

TEST_F(ArchiveSchemas, CountsBeyondTheUnitTypeFailTheRead) {
    auto unit = SampleMixed();
    struct Case {
        const char* what;
        std::uint64_t typeKey;
        std::int32_t points, modules, eventReactions;
        bool ok;
    };
    // A known type key limits each count to that type's numbers (512 points, 16 modules and no
    // event/reactions here). An unknown key allows up to 4096 of each. Negative counts fail.
    const Case cases[] = {
        {"as the type", modeltest::kMixed512, 512, 16, 0, true},
        {"points above the type", modeltest::kMixed512, 513, 16, 0, false},
        {"modules above the type", modeltest::kMixed512, 512, 17, 0, false},
        {"event/reactions above the type", modeltest::kMixed512, 512, 16, 16, false},
        {"negative points", modeltest::kMixed512, -1, 16, 0, false},
        {"negative modules", modeltest::kMixed512, 512, -5, 0, false},
        {"unknown type, at the limit", 0x8000000000000000ull, 4096, 4096, 4096, true},
        {"unknown type, above the limit", 0x8000000000000000ull, 4097, 0, 0, false},
        {"unknown type, huge", 0x8000000000000000ull, 0x7FFFFFFF, 0, 0, false},
    };
    for (const Case& c : cases) {
        unit->SetTypeKey(c.typeKey);
        // The groups flag follows the case, so group ids are written for a non-zero event/reaction
        // count.
        unit->SetHasEventReactionGroups(c.eventReactions != 0);
        std::string error;
        auto read = Read<TlvDigitalAnalogIoUnit>(OldMixed(*unit, 6, c.points, c.modules, c.eventReactions), &error);
        EXPECT_EQ(read != nullptr, c.ok) << c.what << ": " << error;
        if (read) {
            // An accepted read keeps the written counts, with count / 16 group ids.
            EXPECT_EQ(read->GetPointSlotCount(), c.points) << c.what;
            EXPECT_EQ(read->GetModuleSlotCount(), c.modules) << c.what;
            EXPECT_EQ(read->GetEventReactionGroupIdCount(), c.eventReactions / 16) << c.what;
        }
    }
}

TEST_F(ArchiveSchemas, OlderPointSchemas) {
    TlvAnalogPoint analog;
    analog.SetName("T");
    analog.SetUnits("bar");
    analog.SetZeroScale(-1);
    analog.SetFullScale(9);
    analog.SetReservedInt(3);
    analog.SetReservedFloats({1.5f, 2.5f});
    analog.SetCoefficients({1, 2, 3, 4});
    analog.SetOptionAEnabled(true);
    analog.SetOptionAValue2(8);
    analog.SetOptionCValue(11);
    analog.SetPointIndex(6);
    analog.SetRecordFlag(false);
    // Schemas 2 to 6 of the analog point, each adding fields; the body is written by hand in that
    // schema's layout.
    for (std::uint16_t schema = 2; schema <= 6; ++schema) {
        static TlvRuntimeClass records[7] = {OldRecord("TlvAnalogPoint", 0), OldRecord("TlvAnalogPoint", 1),
                                             OldRecord("TlvAnalogPoint", 2), OldRecord("TlvAnalogPoint", 3),
                                             OldRecord("TlvAnalogPoint", 4), OldRecord("TlvAnalogPoint", 5),
                                             OldRecord("TlvAnalogPoint", 6)};
        const auto bytes = WriteOld(records[schema], [&](TlvArchiveWriter& w) {
        // The leading fields are written as zeros; the read below checks none of them.
        w.WriteInt32(0);
        WriteFloat(w, 0);
        WriteFloat(w, 0);
        w.WriteInt32(0);
        w.WriteString(analog.GetUnits());
        for (float v : analog.GetCustomScalingValues()) WriteFloat(w, v);
        WriteFloat(w, analog.GetZeroScale());
        WriteFloat(w, analog.GetFullScale());
        if (schema >= 3) {
            w.WriteInt32(analog.GetReservedInt());
            // The reserved floats are written second first, and the read must still give [0] as
            // 1.5.
            WriteFloat(w, analog.GetReservedFloats()[1]);
            WriteFloat(w, analog.GetReservedFloats()[0]);
        }
        if (schema >= 4)
            for (float v : analog.GetCoefficients()) WriteFloat(w, v);
        if (schema >= 5) {
            // Schema 5 block: 1 enables option A, and 8 is its second value, as the read expects.
            w.WriteInt32(1);
            WriteFloat(w, 0);
            WriteFloat(w, 8);
            w.WriteInt32(0);
            WriteFloat(w, 0);
        }
        if (schema >= 6) {
            w.WriteInt32(0);
            // 11 is read as option C's value.
            w.WriteInt32(11);
        }
        // The I/O point part follows under its own schema 2 record, which lacks the record flag.
        static TlvRuntimeClass pointRecord = OldRecord("TlvIoPoint", 2);
        w.WriteClass(pointRecord);
        // The third of these values is read back as the point index, 6.
        for (std::int32_t v : {-1, -1, 6, 0, 0}) w.WriteInt32(v);
        analog.SerializeItemPart(w);
        });
        auto read = Read<TlvAnalogPoint>(bytes);
        ASSERT_NE(read, nullptr) << schema;
        EXPECT_EQ(read->GetUnits(), "bar") << schema;
        EXPECT_FLOAT_EQ(read->GetFullScale(), 9) << schema;
        EXPECT_EQ(read->GetPointIndex(), 6) << schema;
        EXPECT_TRUE(read->GetRecordFlag()) << schema;  // not in the point's schema 2
        EXPECT_EQ(read->GetReservedInt(), schema >= 3 ? 3 : 0) << schema;
        EXPECT_FLOAT_EQ(read->GetReservedFloats()[0], schema >= 3 ? 1.5f : 0) << schema;
        EXPECT_FLOAT_EQ(read->GetCoefficients()[3], schema >= 4 ? 4 : 0) << schema;
        EXPECT_EQ(read->GetOptionAEnabled(), schema >= 5) << schema;
        // Below schema 5, option A's second value keeps its default of 1.
        EXPECT_FLOAT_EQ(read->GetOptionAValue2(), schema >= 5 ? 8 : 1.0f) << schema;
        EXPECT_EQ(read->GetOptionCValue(), schema >= 6 ? 11 : 0) << schema;
    }

    // A schema 2 digital point: its three ints read back as reserved word 4, default state 1 and
    // watchdog state 2.
    TlvDigitalPoint digital;
    static TlvRuntimeClass digitalRecord = OldRecord("TlvDigitalPoint", 2);
    const auto bytes = WriteOld(digitalRecord, [&](TlvArchiveWriter& w) {
    for (std::int32_t v : {4, 1, 2}) w.WriteInt32(v);
    static TlvRuntimeClass pointRecord = OldRecord("TlvIoPoint", 2);
    w.WriteClass(pointRecord);
    // 620 reads back as the module definition id, and the watchdog reads as enabled.
    for (std::int32_t v : {3, 620, 9, 1, 1}) w.WriteInt32(v);
    digital.SerializeItemPart(w);
    });
    auto read = Read<TlvDigitalPoint>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetReservedWord(), 4);
    EXPECT_EQ(read->GetDefaultState(), 1);
    EXPECT_EQ(read->GetWatchdogState(), 2);
    EXPECT_EQ(read->GetModuleDefinitionId(), 620);
    EXPECT_TRUE(read->GetWatchdogEnabled());
    // The pulse fields are absent from this layout and read as zero or false.
    EXPECT_FLOAT_EQ(read->GetPeriod(), 0);
    EXPECT_FLOAT_EQ(read->GetPercent(), 0);
    EXPECT_FLOAT_EQ(read->GetInitialDelay(), 0);
    EXPECT_EQ(read->GetPulseCount(), 0);
    EXPECT_FALSE(read->GetInvertPulse());
}

// Clipboard bytes cut short or changed anywhere: the read fails or succeeds, never more.
TEST_F(ArchiveSchemas, TruncatedAndDamagedBundlesAreRefusedWhole) {
    TlvCopyPasteItems bundle;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    auto unit = MakeUnit<TlvAnalogIoUnit>("Rack", 3, modeltest::kAnalogRack64);
    unit->AssignPointSlot(TlvModelMasks::kAnalogInputPoint, 1, 2, 5);
    // Group 3 gets id 8, so the bundle carries group ids.
    unit->SetEventReactionGroupId(3, 8);
    bundle.GetLists()->GetListForMask(TlvModelMasks::kIoUnits)->Add(std::move(unit));
    bundle.GetLists()->GetListForMask(TlvModelMasks::kAnalogPoints)
        ->Add(MakePoint<TlvAnalogPoint>("a", 1, 3, 2, TlvModelMasks::kAnalogInputPoint));
    bundle.GetLists()->GetListForMask(TlvModelMasks::kDigitalPoints)
        ->Add(MakePoint<TlvDigitalPoint>("d", 7, 3, 64, TlvModelMasks::kDigitalInputPoint));
    const auto bytes = bundle.WriteClipboardBytes();
    ASSERT_FALSE(bytes.empty());
    const TlvClassRegistry registry = ModelBundleClasses();

    // Every proper prefix must return 0 and leave every list empty, so a failed read adds nothing.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TlvCopyPasteItems pasted;
        pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(pasted.ReadClipboardBytes(cut, registry, &context), 0) << n;
        for (int i = 0; i < pasted.GetLists()->GetCount(); ++i) ASSERT_TRUE(pasted.GetLists()->GetAt(i)->IsEmpty());
    }
    // Every fifth byte is set in turn to 0x00, 0xFF and 0x7F.
    for (std::size_t i = 0; i < bytes.size(); i += 5) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            auto damaged = bytes;
            damaged[i] = value;
            TlvCopyPasteItems pasted;
            pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
            // A damaged bundle that still reads (returns 1) must not hold a unit with more than
            // 4096 point slots, the limit for unknown types.
            if (pasted.ReadClipboardBytes(damaged, registry, &context) == 1) {
                const TlvSelkinItemList* units = pasted.GetLists()->GetListForMask(TlvModelMasks::kIoUnits);
                for (const TlvSelkinItem* item : *units) {
                    if (const auto* u = dynamic_cast<const TlvIoUnit*>(item)) {
                        ASSERT_LE(u->GetPointSlotCount(), 4096);
                    }
                }
            }
        }
    }
}
