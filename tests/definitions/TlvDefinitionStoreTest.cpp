/*
 * Tests TlvDefinitionStore's start-up load of the definition files. It checks the shipped set
 * loaded from the program folder, and how well that set agrees with the built-in catalogue and
 * range tables. It also covers type-mask naming, and how a missing, malformed or partly read file
 * is reported through the UI hooks. Shipped() loads the files once into a static store that the
 * read-only tests share. Tests that alter files copy the shipped set into a TempFolder, at its
 * root or under "def", and build their own store. RecordingUiHooks collects each shown message, so
 * a good load must show none and a failed one exactly one.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <set>
#include <string>

#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "definitions/TlvDefinitionStore.h"
#include "framework/objects/TlvAppContext.h"
#include "tests/definitions/DefinitionTestSupport.h"
#include "support/RecordingUiHooks.h"

namespace {

using deftest::TempFolder;
namespace fs = std::filesystem;

// The message shown when the unit-type header file cannot be read; UnitTypeHeader expects it
// alone.
constexpr const char* kUnitTypesMessage = "Fatal Error: Unable to load I/O unit interface definitions.";

// The shipped files, loaded once for the tests that only read them.
const TlvDefinitionStore& Shipped() {
    // The lambda runs on the first call only. The store is heap-allocated and never deleted, so
    // the returned reference stays valid for every later test. An EXPECT failing inside it is
    // reported against whichever test called Shipped first.
    static TlvDefinitionStore* store = [] {
        auto* s = new TlvDefinitionStore;
        testsupport::RecordingUiHooks ui;
        EXPECT_EQ(s->LoadAtStartUp(GetProgramFolder(), ui), 1);
        EXPECT_TRUE(ui.shown.empty());
        return s;
    }();
    return *store;
}

TEST(DefinitionStartUp, ShippedFilesLoadCleanly) {
    const TlvDefinitionStore& s = Shipped();
    // These exact counts pin the shipped files. The third and fourth event and reaction lists are
    // expected empty.
    EXPECT_EQ(s.GetInterfaceNameCount(), 3);
    EXPECT_EQ(s.IoUnitTypes().GetCount(), 30);
    EXPECT_GT(s.AnalogInputModules().GetCount(), 0);
    EXPECT_GT(s.AnalogOutputModules().GetCount(), 0);
    EXPECT_GT(s.DigitalInputModules().GetCount(), 0);
    EXPECT_GT(s.DigitalOutputModules().GetCount(), 0);
    EXPECT_EQ(s.DigitalInputFeatures().GetCount(), 9);
    EXPECT_EQ(s.DigitalOutputFeatures().GetCount(), 3);
    EXPECT_GT(s.AnalogEvents().GetCount(), 0);
    EXPECT_GT(s.AnalogReactions().GetCount(), 0);
    EXPECT_GT(s.DigitalEvents().GetCount(), 0);
    EXPECT_GT(s.DigitalReactions().GetCount(), 0);
    EXPECT_TRUE(s.ThirdEvents().IsEmpty() && s.ThirdReactions().IsEmpty());
    EXPECT_TRUE(s.FourthEvents().IsEmpty() && s.FourthReactions().IsEmpty());
    EXPECT_GT(s.TypeMaskIdentifiers().GetCount(), 30);
    EXPECT_GE(s.ThermistorCurves().GetCount(), 3);
}

// Every unit type bit has one definition, and its type mask is named after it.
TEST(DefinitionStartUp, ShippedUnitTypesCoverEveryTypeBit) {
    const TlvDefinitionStore& s = Shipped();
    TlvAppContext context;
    context.typeMaskNames = &s;
    // The bits of the types checked so far. A second type with an already-seen bit fails the check
    // that follows.
    std::uint64_t seen = 0;
    for (const TlvIoUnitAddressDefinition* d : s.IoUnitTypes()) {
        const std::uint64_t key = d->GetTypeMask64();
        // key & (key - 1) clears the lowest set bit, so the result is zero only when at most one
        // bit is set. For example, 0x100 & 0x0FF = 0, but 0x180 & 0x17F = 0x100.
        EXPECT_EQ(key & (key - 1), 0u) << d->GetName().str();   // one bit each
        EXPECT_EQ(seen & key, 0u) << d->GetName().str();
        seen |= key;
        // The 64-bit key is split into its low and high 32-bit halves. FindByMask64 takes them as
        // two arguments, and TlvTypeMask places them in words 2 and 4.
        EXPECT_EQ(s.IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)), d);
        TlvTypeMask mask(0, 0, static_cast<std::uint32_t>(key), 0, static_cast<std::uint32_t>(key >> 32));
        EXPECT_EQ(mask.GetTypeName(&context), d->GetName());
        // For a type with modules, even the last point must map to a module index of 0 or more.
        if (d->GetModuleCount() > 0) {
            EXPECT_GE(d->GetModuleOfPoint(d->GetPointCount() - 1), 0);
        }
    }
    const TlvTypeMask all = TlvTypeMask::AllUnitTypes();
    // Comparing with words 2 and 4 of AllUnitTypes means no unit-type bit lacks a definition and
    // no definition uses a bit outside them.
    EXPECT_EQ(seen, (std::uint64_t{all.GetWord(4)} << 32) | all.GetWord(2));
}

// The module records agree with the built-in catalogue and range tables.
TEST(DefinitionStartUp, ShippedModulesAgreeWithTheCatalogue) {
    const TlvDefinitionStore& s = Shipped();
    std::string name;
    // Within each analog list the ids must be unique: set::insert reports false for a duplicate.
    // Each module code must also have a catalogue name that does not start with "Unknown"; rfind
    // at position 0 tests the prefix.
    for (const auto* list : {&s.AnalogInputModules(), &s.AnalogOutputModules()}) {
        std::set<int> ids;
        for (const TlvAnalogModuleDefinition* d : *list) {
            EXPECT_TRUE(ids.insert(d->GetId()).second) << d->GetName().str();
            GetModuleTypeName(static_cast<int>(d->GetModuleTypeCode()), &name);
            EXPECT_EQ(name.rfind("Unknown", 0), std::string::npos) << d->GetName().str();
            // Only codes below 0x200 are checked against the tables. They must match the tables'
            // channel count, and their catalogue name must begin with the short name followed by "
            // (".
            if (d->GetModuleTypeCode() < 0x200) {
                EXPECT_EQ(d->GetChannelCount(), GetModuleChannelCount(static_cast<int>(d->GetModuleTypeCode()), -1, false))
                    << d->GetName().str();
                EXPECT_EQ(d->GetShortName().str() + " (", name.substr(0, d->GetShortName().GetLength() + 2));
            }
        }
    }
    // Every module of the range tables that a device can report is found by its code.
    for (const auto& row : AnalogInputRangeTable()) {
        // Only input rows with module codes from 1 to 127 must have a definition; output rows are
        // all checked.
        if (row.moduleType >= 1 && row.moduleType <= 127) {
            EXPECT_NE(s.FindAnalogModuleDefinition(static_cast<std::uint32_t>(row.moduleType)), nullptr) << row.moduleType;
        }
    }
    for (const auto& row : AnalogOutputRangeTable())
        EXPECT_NE(s.FindAnalogModuleDefinition(static_cast<std::uint32_t>(row.moduleType)), nullptr) << row.moduleType;
    // Neither code 0 nor 0xD0 has a definition, and the look-up reports this with nullptr.
    EXPECT_EQ(s.FindAnalogModuleDefinition(0), nullptr);
    EXPECT_EQ(s.FindAnalogModuleDefinition(0xD0), nullptr);
    EXPECT_EQ(s.FindAnalogModuleDefinition(0x83)->GetModuleTypeCode(), 0x83u);
    // Thermocouple and RTD ranges come from the definitions.
    for (auto table : {ThermocoupleTable(), RtdTable()})
        for (const auto& row : table) {
            float minimum = 0, maximum = 0;
            EXPECT_TRUE(GetPointTypeRange(row.moduleType, row.pointType, false, &s.AnalogInputModules(), &minimum, &maximum))
                << row.moduleType << "/" << row.pointType;
            EXPECT_LT(minimum, maximum);
        }

    for (const auto* list : {&s.DigitalInputModules(), &s.DigitalOutputModules()})
        for (const TlvDigitalModuleDefinition* d : *list) {
            // Digital ids lie in 600..799, and each type mask must share at least one bit with
            // AllUnitTypes.
            EXPECT_GE(d->GetId(), 600);
            EXPECT_LE(d->GetId(), 799);
            EXPECT_FALSE((d->GetTypeMask() & TlvTypeMask::AllUnitTypes()).IsEmpty());
            if (d->GetModuleTypeCode() != 0) {
                EXPECT_EQ(d->GetChannelCount(), GetModuleChannelCount(static_cast<int>(d->GetModuleTypeCode()), -1, false));
            }
        }
    // The digital look-up also searches the output list. Id 699 is present in both lists.
    EXPECT_EQ(s.FindDigitalModuleDefinition(0xDF)->GetId(), 642);  // found among the outputs
    EXPECT_NE(s.DigitalInputModules().FindById(605), nullptr);
    EXPECT_NE(s.DigitalInputModules().FindById(699), nullptr);
    EXPECT_NE(s.DigitalOutputModules().FindById(699), nullptr);

    // The thermistor records carry coefficients of a shipped curve.
    int thermistors = 0;
    for (const TlvAnalogModuleDefinition* d : s.AnalogInputModules()) {
        // Records with point type 0xBC are thermistors. Their first four extended parameters must
        // equal a curve's coefficients, and the record's name must contain that curve's name.
        if (d->GetPointTypeCode() != 0xBC) continue;
        ++thermistors;
        const auto& p = d->GetExtendedParameters();
        const SteinhartCurve* curve = s.ThermistorCurves().FindByCoefficients(p[0], p[1], p[2], p[3]);
        ASSERT_NE(curve, nullptr) << d->GetName().str();
        EXPECT_NE(d->GetName().str().find(curve->name.str()), std::string::npos);
    }
    // There must be as many thermistor records as shipped curves.
    EXPECT_EQ(thermistors, s.ThermistorCurves().GetCount());
}

TEST(DefinitionStartUp, ShippedEventsCoverEveryValueKind) {
    const TlvDefinitionStore& s = Shipped();
    std::set<int> kinds;
    // The value kinds are gathered from both event lists and from both value kinds of every
    // reaction. Together they must be exactly -1 through 4, with none missing and none extra.
    for (const auto* list : {&s.AnalogEvents(), &s.DigitalEvents()})
        for (const TlvEventDefinition* d : *list) kinds.insert(d->GetValueKind());
    for (const auto* list : {&s.AnalogReactions(), &s.DigitalReactions()})
        for (const TlvReactionDefinition* d : *list) {
            kinds.insert(d->GetValueKind());
            kinds.insert(d->GetSecondValueKind());
        }
    EXPECT_EQ(kinds, (std::set<int>{-1, 0, 1, 2, 3, 4}));
    for (const TlvEventDefinition* d : s.AnalogEvents()) EXPECT_TRUE(d->IsAnalog());
    for (const TlvEventDefinition* d : s.DigitalEvents()) EXPECT_FALSE(d->IsAnalog());
}

TEST(DefinitionStartUp, TypeNames) {
    const TlvDefinitionStore& s = Shipped();
    // The first word's 0x40000000 bit alone gives "Digital Input". Combined with word-1 bit 0x1 it
    // gives "Analog Input", and combined with 0x10000000 that bit gives way to "Digital Output".
    // An empty mask, or a bit no identifier names, gives an empty name.
    const struct {
        TlvTypeMask mask;
        const char* name;
    } cases[] = {
        {{0x40000000, 0, 0, 0, 0}, "Digital Input"},       // the direction bit alone names it
        {{0x40000001, 0, 0, 0, 0}, "Counter"},
        {{0x40000000, 1, 0, 0, 0}, "Analog Input"},        // looked up as (0, 1, 0, 0, 0)
        {{0x10000000, 0, 0, 0, 0}, "Digital Output"},
        {{0x10010000, 0, 0, 0, 0}, "TPO"},
        {{0x50000000, 0, 0, 0, 0}, "Digital Output"},      // the input bit gives way
        {{0, 0x8, 0, 0, 0}, "Digital Event/Reaction"},
        {{0, 0, 0, 0x80000010, 0}, "Pointer"},
        {{0, 0, 0, 0, 0}, ""},
        {{0, 0, 0x8000, 0, 0}, ""},                        // a reserved bit no identifier names
    };
    for (const auto& c : cases) EXPECT_EQ(s.GetTypeName(c.mask), c.name) << c.name;

    std::vector<TlvTypeMask> masks;
    std::vector<TlvTalvaneString> names;
    // Both identifiers contained in the mask are returned: the direction bit alone and the
    // counter. The general one comes first, and the count is returned.
    EXPECT_EQ(s.EnumerateNames(TlvTypeMask(0x40000001, 0, 0, 0, 0), masks, names), 2);
    EXPECT_EQ(names[0], "Digital Input");
    EXPECT_EQ(names[1], "Counter");
}

TEST(DefinitionStartUp, LoadsFromTheProgramFolderAloneAndWhateverTheCase) {
    TempFolder root;
    root.CopyShipped("");
    // Renaming two files to upper case checks that file lookup ignores case. Copying to the root
    // with no "def" sub-folder checks that the program folder alone is searched.
    for (const char* name : {"morvains.def", "MorvSteinhart.def"}) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fs::rename(root.Path() / name, root.Path() / upper);
    }
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    EXPECT_EQ(store.LoadAtStartUp(root.Str(), ui), 1);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(store.AnalogInputModules().GetCount(), Shipped().AnalogInputModules().GetCount());
    EXPECT_EQ(store.ThermistorCurves().GetCount(), Shipped().ThermistorCurves().GetCount());
}

// Removing one file shows that the load stops there. Lists read before it (analog reactions) stay
// filled, and lists after it stay empty: digital events and reactions, type-mask identifiers and
// curves. Exactly one message is shown, with an Ok button.
TEST(DefinitionStartUp, AMissingFileShowsItsMessageAndStops) {
    TempFolder root;
    root.CopyShipped("def");
    fs::remove(root.Path() / "def" / "morvdevent.def");
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    EXPECT_EQ(store.LoadAtStartUp(root.Str(), ui), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Fatal Error: Unable to load digital event definitions.");
    EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::Ok);
    EXPECT_FALSE(store.AnalogReactions().IsEmpty());
    EXPECT_TRUE(store.DigitalEvents().IsEmpty());
    EXPECT_TRUE(store.DigitalReactions().IsEmpty());
    EXPECT_TRUE(store.TypeMaskIdentifiers().IsEmpty());
    EXPECT_EQ(store.ThermistorCurves().GetCount(), 0);

    TempFolder curvesOnly;
    curvesOnly.CopyShipped("def");
    // A missing curve file has its own message text.
    fs::remove(curvesOnly.Path() / "def" / "MorvSteinhart.def");
    testsupport::RecordingUiHooks ui2;
    TlvDefinitionStore store2;
    EXPECT_EQ(store2.LoadAtStartUp(curvesOnly.Str(), ui2), 0);
    ASSERT_EQ(ui2.shown.size(), 1u);
    EXPECT_EQ(ui2.shown[0].text, "Fatal error: Cannot load predefined Steinhart-Hart parameters.");
}

TEST(DefinitionStartUp, UnitTypeHeader) {
    // An empty folder makes CheckDefinitionFiles return 0 without any message. LoadAtStartUp then
    // shows only the unit-type message and tries no other file.
    TempFolder none;
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    EXPECT_EQ(store.CheckDefinitionFiles(none.Str()), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(store.LoadAtStartUp(none.Str(), ui), 0);
    ASSERT_EQ(ui.shown.size(), 1u);  // the header message alone; no file is tried
    EXPECT_EQ(ui.shown[0].text, kUnitTypesMessage);

    // The header is a count followed by a line of that many interface names. It is read only when
    // the names are all there, the word fits, the count fits in 16 bits and the first line is a
    // number. The file is named in upper case here.
    const struct {
        std::string header;
        int read;
        int names;
    } cases[] = {
        {"2\nEthernet Serial\n", 1, 2},
        {"0\n", 1, 0},
        {"3\nEthernet Serial\n", 0, 0},                   // the file ends first
        {"1\n" + std::string(80, 'W') + "\n", 0, 0},      // a word longer than a word may be
        {"70000\nEthernet\n", 0, 0},                      // more than a 16-bit count
        {"Ethernet\n", 0, 0},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("MORVBOARDS.DEF", c.header);
        TlvDefinitionStore s;
        EXPECT_EQ(s.CheckDefinitionFiles(folder.Str()), c.read) << c.header;
        EXPECT_EQ(s.GetInterfaceNameCount(), c.names) << c.header;
    }
}

TEST(DefinitionStartUp, NoInterfacesMeansLineTwoHoldsOnlyTheMask) {
    TempFolder root;
    root.CopyShipped("def");
    // With an interface count of 0 no names line follows. The one unit-type record after it must
    // still load, with no interfaces.
    root.Write("def/morvboards.def", "0\n1\n1;56;Plain;Digital;Ethernet\n0\n16;16;FFFF;FFFF;FFFF;0;0;0;0;0\n");
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    ASSERT_EQ(store.LoadAtStartUp(root.Str(), ui), 1);
    ASSERT_EQ(store.IoUnitTypes().GetCount(), 1);
    EXPECT_EQ(store.IoUnitTypes().GetAt(0)->GetInterfaceCount(), 0);
}

// A file that fails part-way in the def folder and loads from the program folder leaves only
// the second file's records.
TEST(DefinitionStartUp, AFailedFirstAttemptLeavesNothingBehind) {
    TempFolder root;
    root.CopyShipped("def");
    root.CopyShipped("");
    // The "def" copy of morvdins.def claims 3 records but holds 2, so it fails part-way. The store
    // then loads the copy at the root. The matching count and the absent "Left: Over" name show
    // that the records of the failed attempt were discarded.
    root.Write("def/morvdins.def", "3\n600,0,1,Left: Over,1,0,1\n601,0,1,Left: Over,1,0,1\n");
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    ASSERT_EQ(store.LoadAtStartUp(root.Str(), ui), 1);
    EXPECT_EQ(store.DigitalInputModules().GetCount(), Shipped().DigitalInputModules().GetCount());
    for (const TlvDigitalModuleDefinition* d : store.DigitalInputModules()) EXPECT_NE(d->GetName(), "Left: Over");
}

// A decimal-comma locale changes no number read from the files.
TEST(DefinitionStartUp, LoadsTheSameUnderADecimalCommaLocale) {
    // The current locale name is saved. The test is skipped if neither spelling of the German
    // locale can be set.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale on this machine";
    TlvDefinitionStore store;
    testsupport::RecordingUiHooks ui;
    const int loaded = store.LoadAtStartUp(GetProgramFolder(), ui);
    CSteinhartList curves;
    const int curvesLoaded = curves.Load(deftest::Fixture("curves.def"));
    // The old locale is restored before any ASSERT, so a failing assertion cannot leave the
    // decimal-comma locale set for later tests.
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_EQ(loaded, 1);
    ASSERT_EQ(curvesLoaded, 1);
    // The fixture's curve value must read as 2.0e-4. Range values and extended parameters must
    // equal those of the store loaded under the previous locale.
    EXPECT_FLOAT_EQ(curves.GetAt(0)->b, 2.0e-4f);
    const TlvAnalogModuleDefinitionList& mine = store.AnalogInputModules();
    const TlvAnalogModuleDefinitionList& reference = Shipped().AnalogInputModules();
    ASSERT_EQ(mine.GetCount(), reference.GetCount());
    for (int i = 0; i < mine.GetCount(); ++i) {
        EXPECT_EQ(mine.GetAt(i)->GetRangeValues(), reference.GetAt(i)->GetRangeValues());
        EXPECT_EQ(mine.GetAt(i)->GetExtendedParameters(), reference.GetAt(i)->GetExtendedParameters());
    }
    const SteinhartCurve* first = store.ThermistorCurves().GetAt(0);
    EXPECT_EQ(first->a, Shipped().ThermistorCurves().GetAt(0)->a);
    bool sawFraction = false;
    // A minimum of exactly 15.4 shows that a value with a fractional part was read in full.
    for (const TlvAnalogModuleDefinition* d : mine) sawFraction |= d->GetMinimum() == 15.4f;
    EXPECT_TRUE(sawFraction);
}

}  // namespace
