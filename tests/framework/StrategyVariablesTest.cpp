/*
 * Tests the variable and table items of the strategy: how kind, init mode and item mode limit each
 * other, value texts, report lines, the download text each pass writes, packed records and the
 * archive. Most tests are driven by tables: a Case array lists inputs and expected results, and a
 * loop checks each case on a fresh object, adding the inputs to the failure message. Archive tests
 * store with Store and read back with Load, which resolves classes through the clipboard bundle's
 * registry. Record writes records by hand to reach older schemas and field values that the setters
 * would not produce. RecordingReport collects report text so that whole lines can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "FrameworkFixtures.h"
#include "StrategyTestSupport.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"

using strategytest::Load;
using strategytest::Record;
using strategytest::WithSchema;
using strategytest::RecordingReport;
using strategytest::RoundTrip;
using strategytest::Store;
using fwtest::PavexBytes;

namespace {

// The value holds the text's bytes without the terminating zero, with its length taken by strlen.
TlvPavexString Bytes(const char* text) { return TlvPavexString(text, static_cast<std::uint16_t>(std::strlen(text))); }

// The output starts as "unchanged", so a FormatValue that writes nothing shows up in the result
// instead of passing as an empty text.
std::string Formatted(const TlvSelkinVariable& v) {
    TlvTalvaneString out("unchanged");
    v.FormatValue(out);
    return out.str();
}

// WriteDownload returns 1 when the stream took the text and 0 when it did not (see the bad stream
// below); a pass that has nothing to write gives an empty string.
std::string Download(TlvSelkinItem& item, int pass) {
    std::ostringstream out;
    EXPECT_EQ(item.WriteDownload(out, pass), 1);
    return out.str();
}

}  // namespace

// ---------------------------------------------------------------- kind and init mode rules

TEST(TlvSelkinVariable, SetKindAdjustsInitModeAndItemMode) {
    // One case: the kind passed to SetKind, the init mode given to the constructor, whether
    // SetKind accepts the kind, and the init mode and item mode left afterwards.
    struct Case {
        unsigned kind;
        int initModeBefore;
        bool accepted;
        int initModeAfter;
        int itemModeAfter;
    };
    // Kinds 0 to 3 are accepted, and an init mode the new kind does not allow is replaced: kind 0
    // keeps 1 but turns 2 and 4 into 0, kind 1 always gets 4, kind 2 keeps 1 and 2 but turns 3
    // into 0, and kind 3 always gets 3. Kinds 0 and 1 set item mode 1, kinds 2 and 3 set item mode
    // 0. Kinds 4 and 5 are refused and leave kind 3, the init mode and item mode 7 as the
    // constructor set them.
    const Case cases[] = {
        {0, 1, true, 1, 1}, {0, 2, true, 0, 1}, {0, 4, true, 0, 1},
        {1, 1, true, 4, 1}, {1, 0, true, 4, 1},
        {2, 2, true, 2, 0}, {2, 1, true, 1, 0}, {2, 3, true, 0, 0},
        {3, 0, true, 3, 0}, {3, 4, true, 3, 0},
        {4, 1, false, 1, 7}, {5, 2, false, 2, 7},
    };
    for (const Case& c : cases) {
        TlvSelkinVariable v(7, 3, c.initModeBefore);
        EXPECT_EQ(v.SetKind(c.kind), c.accepted) << c.kind << "/" << c.initModeBefore;
        EXPECT_EQ(v.GetKind(), c.accepted ? static_cast<int>(c.kind) : 3);
        EXPECT_EQ(v.GetInitMode(), c.initModeAfter) << c.kind << "/" << c.initModeBefore;
        EXPECT_EQ(v.GetMode(), c.itemModeAfter) << c.kind << "/" << c.initModeBefore;
    }
}

// The init modes SetInitMode accepts match the ones SetKind keeps in the test above.
TEST(TlvSelkinVariable, SetInitModeAcceptsOnlyThePairsOfItsKind) {
    // accepted[kind][mode] for modes 0..5
    const bool accepted[4][6] = {
        {true, true, false, false, false, false},
        {false, false, false, false, true, false},
        {true, true, true, false, false, false},
        {false, false, false, true, false, false},
    };
    for (int kind = 0; kind < 4; ++kind) {
        for (unsigned mode = 0; mode < 6; ++mode) {
            // The constructor stores init mode 9, which no kind accepts, so a refused call shows
            // up as 9 left in place.
            TlvSelkinVariable v(1, kind, 9);
            EXPECT_EQ(v.SetInitMode(mode), accepted[kind][mode]) << kind << "/" << mode;
            EXPECT_EQ(v.GetInitMode(), accepted[kind][mode] ? static_cast<int>(mode) : 9);
        }
    }
    // The check uses the current kind: after SetKind(1) the init mode is 4, and 0, which kind 0
    // allowed, is now refused.
    TlvSelkinVariable v(1, 0, 1);
    ASSERT_TRUE(v.SetKind(1));
    EXPECT_EQ(v.GetInitMode(), 4);
    EXPECT_FALSE(v.SetInitMode(0));
}

// ---------------------------------------------------------------- values and their texts

TEST(TlvVariables, FormatValueOfEachKind) {
    // Floats are written without trailing zeros, in plain digits up to seven of them, and with an
    // exponent for the very small value.
    EXPECT_EQ(Formatted(TlvFloatVariable(0.1f)), "0.1");
    EXPECT_EQ(Formatted(TlvFloatVariable(1234567.0f)), "1234567");
    EXPECT_EQ(Formatted(TlvFloatVariable(-2.5e-12f)), "-2.5e-12");
    EXPECT_EQ(Formatted(TlvIntegerVariable(-5)), "-5");
    // With integersInHex set in the context, integers are written as 0x and eight lowercase hex
    // digits of their 32-bit pattern: -5 gives 0xfffffffb and 26 gives 0x0000001a.
    TlvAppContext hex;
    hex.integersInHex = true;
    EXPECT_EQ(Formatted(TlvIntegerVariable(-5, 1, 0, 0, -1, &hex)), "0xfffffffb");
    EXPECT_EQ(Formatted(TlvIntegerVariable(26, 1, 0, 0, -1, &hex)), "0x0000001a");
    // The text of a string value stops at its first zero byte, so four bytes give "ab".
    const char withZero[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(Formatted(TlvStringVariable(TlvPavexString(withZero, 4), 10)), "ab");
    EXPECT_EQ(Formatted(TlvSelkinVariable(1, 0, 0)), "");
}

TEST(TlvVariables, NewVariablesCarryTheirTypeNameAndMask) {
    // Each class's constructor sets its own type name and type mask; the base table class has an
    // empty type name.
    EXPECT_EQ(TlvFloatVariable().GetTypeName(), "Float");
    EXPECT_EQ(TlvFloatVariable().GetTypeMask(), TlvTypeMask(0, 0, 0, 0x10, 0));
    EXPECT_EQ(TlvIntegerVariable().GetTypeName(), "Integer");
    EXPECT_EQ(TlvIntegerVariable().GetTypeMask(), TlvTypeMask(0, 0, 0, 0x8, 0));
    EXPECT_EQ(TlvStringVariable().GetTypeName(), "String");
    EXPECT_EQ(TlvStringVariable().GetTypeMask(), TlvTypeMask(0, 0, 0, 0x40, 0));
    EXPECT_EQ(TlvPointerVariable().GetTypeName(), "Pointer");
    EXPECT_EQ(TlvStringTable().GetTypeName(), "String Table");
    EXPECT_EQ(TlvStringTable().GetTypeMask(), TlvTypeMask(0, 0, 0, 0x800, 0));
    EXPECT_EQ(TlvSelkinTable().GetTypeName(), "");
    // The parameter is set last: an item of mode 0 keeps -1, others take the value.
    EXPECT_EQ(TlvFloatVariable(0, 1, 0, 0, 7).GetParameter(), 7);
    EXPECT_EQ(TlvIntegerVariable(0, 0, 2, 0, -1).GetParameter(), -1);
}

TEST(TlvVariables, WatchAttributeIsTheValueWithEachClassOwnText) {
    TlvFloatVariable number;
    TlvStringTable table;
    TlvPointerVariable pointer;
    // The float variable and the string table share one text id and the pointer has another; each
    // class reports exactly one attribute, with mask 1.
    const std::pair<TlvSelkinItem*, int> cases[] = {{&number, 61284}, {&table, 61284}, {&pointer, 61537}};
    for (const auto& [item, textId] : cases) {
        std::vector<TlvWatchAttribute> attributes;
        EXPECT_EQ(item->GetWatchAttributes(attributes), 1);
        ASSERT_EQ(attributes.size(), 1u);
        EXPECT_EQ(attributes[0].mask, 1u);
        EXPECT_EQ(attributes[0].textId, textId);
    }
}

TEST(TlvStringVariable, ValueIsCutToTheWidthAndAnEmptyResultEmptiesIt) {
    // SetValue cuts the value to the width: width 3 turns "abcdef" into "abc". A smaller width
    // also cuts the stored value, and a larger width does not bring the cut bytes back.
    TlvStringVariable v(TlvPavexString(), 3);
    v.SetValue(Bytes("abcdef"));
    EXPECT_EQ(PavexBytes(v.GetValue()), "abc");
    v.SetWidth(2);
    EXPECT_EQ(PavexBytes(v.GetValue()), "ab");
    v.SetWidth(10);
    EXPECT_EQ(PavexBytes(v.GetValue()), "ab");
    v.SetValue(TlvPavexString());
    EXPECT_EQ(v.GetValue().GetLength(), 0);

    // Width 0 empties the value into the same state as a new empty value, and later SetValue calls
    // are cut to nothing.
    v.SetValue(Bytes("xyz"));
    v.SetWidth(0);
    EXPECT_EQ(v.GetWidth(), 0);
    EXPECT_EQ(v.GetValue().GetLength(), 0);
    EXPECT_EQ(v.GetValue(), TlvPavexString());  // no block, like a new empty value
    v.SetValue(Bytes("q"));
    EXPECT_EQ(v.GetValue().GetLength(), 0);

    // The constructor applies the same cut, so "hello" at width 4 becomes "hell"; FormatWidth
    // writes the width in decimal.
    TlvStringVariable constructed(Bytes("hello"), 4);
    EXPECT_EQ(PavexBytes(constructed.GetValue()), "hell");
    TlvTalvaneString width;
    constructed.FormatWidth(width);
    EXPECT_EQ(width, "4");
}

TEST(TlvPointerVariable, FormatsTargetNameNullOrAnErrorWithoutChangingTheText) {
    fwtest::FakeIoUnitStore store;
    // The float list gets the id 4 so that a pointer whose target id is 4 finds "Speed" through
    // the context's store.
    store.AddNamed("Speed", TlvTypeMask(0, 0, 0, 0x10, 0));  // id -1 in the store's list
    TlvSelkinItemList* floats = store.lists.GetListForMask(TlvTypeMask(0, 0, 0, 0x10, 0));
    floats->GetFirstObject()->SetId(4);
    TlvAppContext context;
    context.ioUnitData = &store;
    // The pointer's own mask is the target mask with kPointerFlag added; GetTargetTypeMask removes
    // the flag again.
    const TlvTypeMask pointsAtFloats(0, 0, 0, 0x10 | TlvPointerVariable::kPointerFlag, 0);

    TlvPointerVariable toSpeed(4, 0, -1, pointsAtFloats, 1, 0, 0, -1, &context);
    EXPECT_EQ(toSpeed.GetTargetTypeMask(), TlvTypeMask(0, 0, 0, 0x10, 0));
    EXPECT_EQ(Formatted(toSpeed), "Speed");

    // A target id of -1 formats as NULL, and so does a pointer with no context to look in.
    TlvPointerVariable none(-1, 0, -1, pointsAtFloats, 1, 0, 0, -1, &context);
    EXPECT_EQ(Formatted(none), "NULL");
    EXPECT_EQ(Formatted(TlvPointerVariable()), "NULL");  // no open database

    // Id 9 is in no list: FormatValue returns false, leaves the output text as it was, and puts an
    // error naming the pointer in the second text. The target stays null.
    TlvPointerVariable dangling(9, 0, -1, pointsAtFloats, 1, 0, 0, -1, &context);
    dangling.SetName("P1");
    TlvTalvaneString out("kept");
    TlvTalvaneString error;
    EXPECT_FALSE(dangling.FormatValue(out, &error));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(error, "Invalid initializer for pointer P1.");
    EXPECT_EQ(dangling.GetTarget(), nullptr);
}

// ---------------------------------------------------------------- report lines

TEST(TlvVariables, ReportLines) {
    fwtest::FakeIoUnitStore store;
    TlvAppContext context;
    context.ioUnitData = &store;

    TlvFloatVariable f(1.5f, 1, 0, 0);
    f.SetName("Flow");
    f.SetSecurity(2);
    f.AddReference(7);
    TlvIntegerVariable i(-5, 1, 2, 2);
    i.SetName("Count");
    TlvPointerVariable p(-1, 0, -1, TlvTypeMask(0, 0, 0, 0x80000008u, 0), 1, 0, 0, -1, &context);
    p.SetName("Ptr");
    TlvPointerVariable dangling(3, 0, -1, TlvTypeMask(0, 0, 0, 0x80000008u, 0), 1, 0, 0, -1, &context);
    dangling.SetName("Bad");
    TlvStringVariable s(Bytes("x"), 12, 1, 0, 1);
    s.SetName("Label");
    s.SetSecurity(1);

    // Each name is padded to 50 columns, for example "Flow" and 46 spaces.
    const std::string pad50(46, ' ');
    struct Case {
        std::function<void(RecordingReport&)> write;
        std::string expected;
    };
    // A line holds the padded name, a type word, DWNLD or RUN, the value right-aligned, the
    // security and the number of references. Flow has security 2 and one reference from
    // AddReference(7). A string line has no type word and shows its width (12) instead of its
    // value. A pointer that does not resolve leaves a blank value column instead of NULL.
    const Case cases[] = {
        {[&](RecordingReport& r) { f.WriteReportLine(r, false); },
         "Flow" + pad50 + " FLOAT    DWNLD        1.5     2         1\r\n"},
        {[&](RecordingReport& r) { i.WriteReportLine(r, false); },
         "Count" + std::string(45, ' ') + " INT   RUN           -5     0         0\r\n"},
        {[&](RecordingReport& r) { p.WriteReportLine(r, false); },
         "Ptr" + std::string(47, ' ') + " PTR   DWNLD       NULL     0         0\r\n"},
        {[&](RecordingReport& r) { dangling.WriteReportLine(r, false); },
         "Bad" + std::string(47, ' ') + " PTR   DWNLD " + std::string(10, ' ') + "     0         0\r\n"},
        {[&](RecordingReport& r) { s.WriteReportLine(r, false); },
         "Label" + std::string(45, ' ') + " RUN     12      1          0\r\n"},
    };
    for (const Case& c : cases) {
        RecordingReport report;
        c.write(report);
        EXPECT_EQ(report.text, c.expected);
    }
}

// The description follows only when asked for and when it is not blank. A tab, the text and an
// extra blank line follow it; a blank or empty description adds only one line break.
TEST(TlvVariables, ReportLineDescriptionFollowsOnlyWhenItSaysSomething) {
    TlvStringVariable s(Bytes("x"), 3);
    s.SetName("S");
    const std::string line = std::string("S").append(49, ' ') + " DWNLD    3      0          0\r\n";
    struct Case {
        const char* description;
        bool withDescription;
        std::string tail;
    };
    const Case cases[] = {
        {"Tank level", true, "\tTank level\r\n\r\n"},
        {" ", true, "\r\n"},
        {"", true, "\r\n"},
        {"Tank level", false, ""},
    };
    for (const Case& c : cases) {
        s.SetDescription(c.description);
        RecordingReport report;
        s.WriteReportLine(report, c.withDescription);
        EXPECT_EQ(report.text, line + c.tail) << c.description;
    }
}

// ---------------------------------------------------------------- archive

TEST(TlvVariables, ArchiveRoundTripKeepsEveryFieldAndTheClass) {
    // The context given to Load becomes the loaded object's context, and so is the same pointer.
    const TlvAppContext context;
    TlvFloatVariable f(-0.25f, 1, 2, 2, 11);
    f.SetName("F");
    f.SetId(3);
    f.SetDescription("float");
    f.SetSecurity(2);
    auto f2 = RoundTrip(f, &context);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->GetValue(), -0.25f);
    EXPECT_EQ(f2->GetKind(), 2);
    EXPECT_EQ(f2->GetInitMode(), 2);
    EXPECT_EQ(f2->GetParameter(), 11);
    EXPECT_EQ(f2->GetName(), "F");
    EXPECT_EQ(f2->GetId(), 3);
    EXPECT_EQ(f2->GetDescription(), "float");
    EXPECT_EQ(f2->GetSecurity(), 2);
    EXPECT_EQ(f2->GetTypeName(), "Float");
    EXPECT_EQ(f2->GetContext(), &context);

    TlvIntegerVariable i(-123456, 0, 3, 3);
    auto i2 = RoundTrip(i);
    ASSERT_NE(i2, nullptr);
    EXPECT_EQ(i2->GetValue(), -123456);
    EXPECT_EQ(i2->GetMode(), 0);
    EXPECT_EQ(i2->GetKind(), 3);

    // The archive keeps all three bytes, including those after the zero byte that FormatValue
    // would stop at.
    const char bytes[] = {'a', 0, 'b'};
    TlvStringVariable s(TlvPavexString(bytes, 3), 5, 1, 1, 4);
    auto s2 = RoundTrip(s);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->GetWidth(), 5);
    EXPECT_EQ(PavexBytes(s2->GetValue()), std::string(bytes, 3));

    TlvPointerVariable p(17, 5, 6, TlvTypeMask(0, 0, 0, 0x80000040u, 0), 1, 0, 1, 2);
    auto p2 = RoundTrip(p);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->GetTargetId(), 17);
    EXPECT_EQ(p2->GetFurtherValue1(), 5);
    EXPECT_EQ(p2->GetFurtherValue2(), 6);
    EXPECT_EQ(p2->GetTypeMask(), TlvTypeMask(0, 0, 0, 0x80000040u, 0));

    // A variable read through its base class keeps its own class.
    auto base = Load<TlvSelkinVariable>(Store(p));
    ASSERT_NE(base, nullptr);
    EXPECT_NE(dynamic_cast<TlvPointerVariable*>(base.get()), nullptr);
    // A clone of the object read through the base class also keeps the pointer class.
    auto clone = base->CloneItem();
    EXPECT_NE(dynamic_cast<TlvPointerVariable*>(clone.get()), nullptr);
}

TEST(TlvVariables, LoadedTypeNameIsTheStoredOne) {
    // The float's fields in the order the reader takes them: the bit pattern of the value, the
    // base variable part with its class record, the type name, two int32s and the item part. The
    // second int32 comes back as init mode 1.
    const auto bytes = Record(TlvFloatVariable::StaticClass(), [](TlvArchiveWriter& w) {
        w.WriteDword(0x3F800000u);  // 1.0f
        w.WriteClass(TlvSelkinVariable::StaticClass());
        w.WriteString("Real");
        w.WriteInt32(0);
        w.WriteInt32(1);
        TlvSelkinItem().SerializeItemPart(w);
    });
    auto f = Load<TlvFloatVariable>(bytes);
    ASSERT_NE(f, nullptr);
    // The stored name "Real" wins over the "Float" that the constructor sets.
    EXPECT_EQ(f->GetTypeName(), "Real");
    EXPECT_EQ(f->GetValue(), 1.0f);
    EXPECT_EQ(f->GetInitMode(), 1);
}

TEST(TlvVariables, LoadingRefusesValuesOutsideTheirRules) {
    // The string variable's width, its value object with class record, then the base variable
    // part; width 3 fits "abc" and width 2 does not.
    const auto stringOfWidth = [](std::uint16_t width) {
        return Record(TlvStringVariable::StaticClass(), [width](TlvArchiveWriter& w) {
            w.WriteWord(width);
            w.WriteClass(TlvPavexString::StaticClass());
            Bytes("abc").Serialize(w);
            w.WriteClass(TlvSelkinVariable::StaticClass());
            TlvSelkinVariable(1, 0, 0).Serialize(w);
        });
    };
    ASSERT_NE(Load<TlvStringVariable>(stringOfWidth(3)), nullptr);

    // The constructors store these out-of-range kinds, init mode and target id as given, so the
    // checks tested here are the ones made while loading.
    TlvFloatVariable kind4(0, 1, 4, 0);
    TlvFloatVariable kindNegative(0, 1, -1, 0);
    TlvIntegerVariable initMode5(0, 1, 0, 5);
    TlvPointerVariable target(-2);
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {Store(kind4), "variable kind out of range"},
        {Store(kindNegative), "variable kind out of range"},
        {Store(initMode5), "variable initialisation mode out of range"},
        {Store(target), "pointer target id out of range"},
        {stringOfWidth(2), "string variable value longer than its width"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Reading through the base class still refuses each record, and the reason comes back
        // through Load's error pointer.
        EXPECT_EQ(Load<TlvSelkinVariable>(c.bytes, nullptr, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(TlvVariables, PackedRecordFields) {
    // Filling the record with 0xEE shows which bytes ExportRecord writes.
    std::vector<std::uint8_t> record(TlvStringVariable::kRecordSize, 0xEE);
    TlvStringVariable s(Bytes("a\\41"), 300, 1, 2, 1);
    s.SetName("S");
    s.ExportRecord(record);
    EXPECT_EQ(record[212], 2);
    EXPECT_EQ(record[216], 1);
    // The width is stored low byte first at 228 and 229: 300 is 0x2C and then 0x01.
    EXPECT_EQ(record[228] | (record[229] << 8), 300);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[230])), "a\\41");
    TlvStringVariable back(record, nullptr);
    EXPECT_EQ(back.GetName(), "S");
    EXPECT_EQ(back.GetKind(), 2);
    EXPECT_EQ(back.GetWidth(), 300);
    // On reading, the backslash and the two hex digits after it become a single byte, so the four
    // characters "a\41" come back as two.
    EXPECT_EQ(PavexBytes(back.GetValue()), "aA");  // the record's text is read with its escapes

    // A text longer than the field is cut so that the field keeps its terminator.
    TlvStringVariable big(TlvPavexString(std::string(2000, 'x').c_str(), 2000), 2000);
    big.ExportRecord(record);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[230])).size(), 1023u);
    // Exporting an empty value writes zeros over the whole text field, so nothing of the earlier
    // 1023 characters remains.
    TlvStringVariable empty;
    empty.ExportRecord(record);
    for (std::size_t k = 230; k < record.size(); ++k) ASSERT_EQ(record[k], 0) << k;

    std::vector<std::uint8_t> p(TlvPointerVariable::kRecordSize);
    // Pointer and float records round-trip the same way; the record constructor also sets the
    // class's type name.
    TlvPointerVariable(8, 9, 10, TlvTypeMask(0, 0, 0, 0x80000010u, 0)).ExportRecord(p);
    TlvPointerVariable pointer(p, nullptr);
    EXPECT_EQ(pointer.GetTargetId(), 8);
    EXPECT_EQ(pointer.GetFurtherValue2(), 10);
    EXPECT_EQ(pointer.GetTypeMask(), TlvTypeMask(0, 0, 0, 0x80000010u, 0));
    EXPECT_EQ(pointer.GetTypeName(), "Pointer");

    std::vector<std::uint8_t> f(TlvFloatVariable::kRecordSize);
    TlvFloatVariable(2.5f).ExportRecord(f);
    EXPECT_EQ(TlvFloatVariable(f, nullptr).GetValue(), 2.5f);
    // A record too short for the class is left alone.
    std::vector<std::uint8_t> shortRecord(TlvFloatVariable::kRecordSize - 1, 0xEE);
    TlvFloatVariable(2.5f).ExportRecord(shortRecord);
    EXPECT_EQ(shortRecord[0], 0xEE);
}

// ---------------------------------------------------------------- tables

TEST(TlvSelkinTable, IndexMustDesignateAnElement) {
    TlvSelkinTable t;
    // An index is valid only from 0 to length - 1.
    EXPECT_FALSE(t.SetIndex(0));  // length 0 accepts none
    ASSERT_TRUE(t.SetLength(3));
    EXPECT_TRUE(t.SetIndex(2));
    EXPECT_FALSE(t.SetIndex(3));
    EXPECT_FALSE(t.SetIndex(-1));
    EXPECT_EQ(t.GetIndex(), 2);
    // Shrinking the length to 2 puts index 2 out of range, so SetLength resets it to 0; a negative
    // length is refused and the old length stays.
    ASSERT_TRUE(t.SetLength(2));
    EXPECT_EQ(t.GetIndex(), 0);  // the old index no longer designates an element
    EXPECT_FALSE(t.SetLength(-1));
    EXPECT_EQ(t.GetLength(), 2);
}

TEST(TlvStringTable, DownloadTextByPass) {
    // The factory builds a table with the given kind and init mode, name T, width 20, and a value
    // only when one is given.
    auto table = [](int kind, int initMode, bool allSame, int length, const char* value) {
        auto t = std::make_unique<TlvStringTable>(1, kind, initMode);
        t->SetName("T");
        t->SetLength(length);
        t->SetWidth(20);
        t->SetInitAllSame(allSame);
        if (value != nullptr) t->SetValue(Bytes(value));
        return t;
    };
    struct Case {
        const char* what;
        std::unique_ptr<TlvStringTable> t;
        int pass;
        std::string expected;
    };
    // Pass 0 declares controller tables (kind 1) and pass 2 strategy tables (kind 0). Pass 3
    // writes the name, pass 5 run-time init (init mode 1), pass 6 download init (init mode 0),
    // pass 7 a local declaration, and passes 1 and 4 write nothing. With one value for all
    // elements, the loop bound is the length minus one: 3 gives "2 FOR" and an empty table gives
    // "-1 FOR". Element by element, one block is written per index.
    Case cases[] = {
        {"controller table declares in pass 0", table(1, 4, true, 10, nullptr), 0, "10 20 -2147483648 $TABLE {T \n"},
        {"... and not in pass 2", table(1, 4, true, 10, nullptr), 2, ""},
        {"strategy table declares in pass 2", table(0, 1, true, 10, nullptr), 2, "10 20 0 $TABLE {T \n"},
        {"... and not in pass 0", table(0, 1, true, 10, nullptr), 0, ""},
        {"name", table(1, 4, true, 10, nullptr), 3, "{T ,\n"},
        {"empty table, new value", table(0, 1, true, 0, nullptr), 5, "-1 FOR\n \" \"\n I {T $TABLE@ $MOVE\nNEXT\n"},
        {"run-time init, one value", table(0, 1, true, 3, "ab"), 5, "2 FOR\n \" ab\"\n I {T $TABLE@ $MOVE\nNEXT\n"},
        {"run-time init, element by element", table(0, 1, false, 2, "ab"), 5,
         "\" ab\"\n 0 {T $TABLE@ $MOVE\n\" ab\"\n 1 {T $TABLE@ $MOVE\n"},
        {"run-time init is not download init", table(0, 1, true, 3, "ab"), 6, ""},
        {"download init, one value", table(2, 0, true, 3, "ab"), 6,
         ": _TABLEINIT 2 FOR\n\" ab\"\n I {T $TABLE@ $MOVE\nNEXT ;\n_TABLEINIT\nFORGET _TABLEINIT\n"},
        {"download init, element by element", table(0, 0, false, 2, "ab"), 6,
         " 0 {T $TABLE@ $INN\nab\n 1 {T $TABLE@ $INN\nab\n"},
        {"controller table initialises nothing", table(1, 1, true, 3, "ab"), 5, ""},
        {"local declaration", table(1, 4, true, 10, nullptr), 7, "10 20 L$TABLE {T\n"},
        {"pass 1", table(0, 1, true, 3, "ab"), 1, ""},
        {"pass 4", table(0, 1, true, 3, "ab"), 4, ""},
    };
    for (Case& c : cases) EXPECT_EQ(Download(*c.t, c.pass), c.expected) << c.what;

    // The third number of the declaration is the security, added to -2147483648 for a controller
    // table: security 3 gives -2147483645.
    auto secured = table(1, 4, true, 1, nullptr);
    secured->SetSecurity(3);
    EXPECT_EQ(Download(*secured, 0), "1 20 -2147483645 $TABLE {T \n");
    // Id -2 keeps the table out of every pass.
    auto hidden = table(0, 1, true, 3, "ab");
    hidden->SetId(-2);
    for (int pass = 0; pass < 8; ++pass) EXPECT_EQ(Download(*hidden, pass), "");

    // The base table writes its name with "}" instead of "{" and declares nothing in pass 2.
    TlvSelkinTable plain;
    plain.SetName("B");
    EXPECT_EQ(Download(plain, 3), "}B ,\n");
    EXPECT_EQ(Download(plain, 2), "");

    // A stream in a failed state makes WriteDownload return 0.
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(table(0, 1, true, 3, "ab")->WriteDownload(broken, 3), 0);
}

TEST(TlvStringTable, ValueWidthAndCopies) {
    TlvStringTable t;
    // A new table's value is a single zero byte, which formats as an empty text.
    EXPECT_EQ(t.GetValue().GetLength(), 1);  // one zero byte: an empty text
    TlvTalvaneString text("x");
    t.FormatValue(text);
    EXPECT_EQ(text, "");

    t.SetWidth(4);
    t.SetValue(Bytes("abcdef"));
    EXPECT_EQ(PavexBytes(t.GetValue()), "abcd");
    // Unlike the string variable, a smaller width here leaves the stored value as it was.
    t.SetWidth(2);
    EXPECT_EQ(PavexBytes(t.GetValue()), "abcd");

    // Copy and assignment each keep their own value and width: later changes to t show in neither
    // of them.
    TlvStringTable copy(t);
    TlvStringTable assigned;
    assigned = t;
    t.SetWidth(9);
    t.SetValue(Bytes("zz"));
    EXPECT_EQ(PavexBytes(copy.GetValue()), "abcd");
    EXPECT_EQ(PavexBytes(assigned.GetValue()), "abcd");
    EXPECT_EQ(assigned.GetWidth(), 2);
    EXPECT_EQ(copy.GetTypeName(), "String Table");

    // When the elements are not all set to one value, FormatValue leaves the text as it was.
    t.SetInitAllSame(false);
    text = "kept";
    t.FormatValue(text);
    EXPECT_EQ(text, "kept");

    t.SetName("Names");
    t.SetLength(25);
    RecordingReport report;
    t.WriteReportLine(report, false);
    // A table line has no type or value word: the width 9, the length 25 and the init word.
    EXPECT_EQ(report.text, "Names" + std::string(45, ' ') + "    9      25  DWNLD     0         0\r\n");
}

TEST(TlvStringTable, ArchiveRoundTripAndSchemaTwo) {
    TlvStringTable t(1, 2, 2);
    t.SetName("T");
    t.SetLength(4);
    t.SetIndex(3);
    t.SetInitAllSame(false);
    t.SetWidth(8);
    t.SetValue(Bytes("init"));
    auto back = RoundTrip(t);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLength(), 4);
    EXPECT_EQ(back->GetIndex(), 3);
    EXPECT_FALSE(back->GetInitAllSame());
    EXPECT_EQ(back->GetWidth(), 8);
    EXPECT_EQ(PavexBytes(back->GetValue()), "init");
    EXPECT_EQ(back->GetKind(), 2);
    EXPECT_EQ(back->GetName(), "T");

    // Schema 2 holds no value: the table keeps the one-zero-byte value of its constructor.
    const auto bytes = Record(WithSchema(TlvStringTable::StaticClass(), 2), [](TlvArchiveWriter& w) {
        // A schema 2 record has the width and then the table part, with no value object in
        // between.
        w.WriteWord(8);
        w.WriteClass(TlvSelkinTable::StaticClass());
        TlvSelkinTable(1, 0, 1).Serialize(w);
    });
    auto schema2 = Load<TlvStringTable>(bytes);
    ASSERT_NE(schema2, nullptr);
    EXPECT_EQ(schema2->GetWidth(), 8);
    EXPECT_EQ(schema2->GetValue().GetLength(), 1);
    EXPECT_EQ(schema2->GetValue().GetData()[0], 0);
}

TEST(TlvStringTable, LoadingRefusesABadValueOrTablePart) {
    // Writes a string table record with width 8, a value written by writeValue, then the table
    // part written by writeTablePart.
    auto tableWith = [](auto writeValue, auto writeTablePart) {
        return Record(TlvStringTable::StaticClass(), [=](TlvArchiveWriter& w) {
            w.WriteWord(8);
            writeValue(w);
            w.WriteClass(TlvSelkinTable::StaticClass());
            writeTablePart(w);
        });
    };
    auto goodValue = [](TlvArchiveWriter& w) {
        TlvPavexString v = Bytes("ok");
        w.WriteObject(&v);
    };
    auto goodTable = [](TlvArchiveWriter& w) { TlvSelkinTable(1, 0, 1).Serialize(w); };
    // A table part with the given length, index and all-same flag, followed by the base variable
    // part.
    auto table = [](int length, int index, int allSame) {
        return [=](TlvArchiveWriter& w) {
            w.WriteInt32(length);
            w.WriteInt32(index);
            w.WriteInt32(allSame);
            w.WriteClass(TlvSelkinVariable::StaticClass());
            TlvSelkinVariable(1, 0, 1).Serialize(w);
        };
    };
    ASSERT_NE(Load<TlvStringTable>(tableWith(goodValue, goodTable)), nullptr);
    ASSERT_NE(Load<TlvStringTable>(tableWith(goodValue, table(3, 2, 1))), nullptr);

    // Each record is refused: a null value, a value of another class, length -1, index 3 in a
    // table of length 3, index -1, and an all-same flag of 2.
    const std::vector<std::uint8_t> bad[] = {
        tableWith([](TlvArchiveWriter& w) { w.WriteObject(nullptr); }, goodTable),
        tableWith([](TlvArchiveWriter& w) {
            TlvSelkinObject other;
            w.WriteObject(&other);
        }, goodTable),
        tableWith(goodValue, table(-1, 0, 1)),
        tableWith(goodValue, table(3, 3, 1)),
        tableWith(goodValue, table(3, -1, 1)),
        tableWith(goodValue, table(3, 0, 2)),
    };
    for (const auto& bytes : bad) EXPECT_EQ(Load<TlvStringTable>(bytes), nullptr);
}
