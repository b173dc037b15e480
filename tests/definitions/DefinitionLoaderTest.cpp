/*
 * Tests reading definition records one at a time and whole definition lists from files. ReadRecord
 * feeds one record's text to a definition and returns its ReadFromFile result, 1 for a complete
 * record and 0 otherwise. The list tests cover Load's return value and the records kept for short,
 * empty, missing and over-long files, and a unit-type header skipped only under one file name.
 * They also cover first-match lookup by a 64-bit mask, filling a name sink with rows and their
 * definitions, and cloning a list into whole derived definitions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDigitalFeatureDefinition.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "definitions/TlvTypeMaskDefinition.h"
#include "tests/definitions/DefinitionTestSupport.h"

namespace {

using deftest::Fixture;
using deftest::ReadRecord;

struct RecordCase {
    std::string text;
    int complete;  // what ReadFromFile returns
};

// Reads each text into a new definition of the class.
template <typename T>
void ExpectRecords(std::initializer_list<RecordCase> cases) {
    // Each case gets a new definition, so no case sees fields left by the previous one.
    for (const RecordCase& c : cases) {
        T definition;
        EXPECT_EQ(ReadRecord(definition, c.text), c.complete) << c.text;
    }
}

TEST(DefinitionList, CountsAndPartialFiles) {
    TlvDigitalModuleDefinitionList list;
    // A short file reports failure but keeps the records it read.
    EXPECT_EQ(list.Load(Fixture("count_short.def")), 0);  // says 3, holds 2
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1)->GetName(), "Two: B");

    // A file announcing zero records succeeds and leaves the list as it was, unlike a reload that
    // replaces the contents.
    EXPECT_EQ(list.Load(Fixture("count_zero.def")), 1);   // loading appends nothing
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Load(Fixture("empty.def")), 0);
    EXPECT_EQ(list.Load(Fixture("no_such_file.def")), 0);
}

// A line too long for the reader fails the whole load; one at the limit still loads.
TEST(DefinitionList, OverLongLinesFailInsteadOfSplitting) {
    TlvDigitalModuleDefinitionList list;
    EXPECT_EQ(list.Load(Fixture("long_line.def")), 0);
    EXPECT_EQ(list.GetCount(), 0);  // cut in two, the line would have made two records
    EXPECT_EQ(list.Load(Fixture("line_at_limit.def")), 1);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(DefinitionList, UnitTypeHeaderIsSkippedOnlyForTheExactFileName) {
    deftest::TempFolder folder;
    // The header is the two lines before the count ("1", then an interface name); it is skipped
    // only when the path names the file in lower case.
    folder.Write("MORVBOARDS.DEF", "1\nEthernet\n1\n1;56;Only;A;B\n1;Copper\n4;4;F;F;F;0;0;0;0;0\n");

    TlvIoUnitDefinitionList lower;
    lower.SetInterfaceCount(1);
    EXPECT_EQ(lower.Load(folder.Str() + "/morvboards.def"), 1);  // found whatever its case on disk
    ASSERT_EQ(lower.GetCount(), 1);
    EXPECT_EQ(lower.GetAt(0)->GetInterfaceText(0), "Copper");

    TlvIoUnitDefinitionList upper;
    upper.SetInterfaceCount(1);
    // Without the skip, the header lines are read as a record, which fails, so nothing is kept.
    EXPECT_EQ(upper.Load(folder.Str() + "/MORVBOARDS.DEF"), 0);  // its header read as records
    EXPECT_EQ(upper.GetCount(), 0);

    TlvIoUnitDefinitionList longWord;
    folder.Write("morvboards.def", "1\n" + std::string(80, 'W') + "\n0\n");
    // A header word of 80 characters makes the load fail.
    EXPECT_EQ(longWord.Load(folder.Str() + "/morvboards.def"), 0);
}

TEST(UnitTypeDefinition, InterfaceTextsFollowTheMask) {
    TlvIoUnitDefinitionList list;
    // The interface count must be set before Load, because each record reads that many interface
    // slots from its second line.
    list.SetInterfaceCount(3);
    ASSERT_EQ(list.Load(Fixture("boards/morvboards.def")), 1);
    ASSERT_EQ(list.GetCount(), 2);
    const TlvIoUnitAddressDefinition* first = list.GetAt(0);
    EXPECT_EQ(first->GetTypeMask64(), 1u);
    EXPECT_EQ(first->GetCode(), 0x56u);
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(first->GetId(), -1);
    // Mask 5 has bits 0 and 2 set, so only interfaces 0 and 2 get texts and interface 1 stays
    // empty.
    EXPECT_EQ(first->GetInterfaceMask(), 5);
    EXPECT_EQ(first->GetInterfaceText(0), "Copper");
    EXPECT_EQ(first->GetInterfaceText(1), "");
    EXPECT_EQ(first->GetInterfaceText(2), "Radio");
    EXPECT_EQ(first->GetInputPositionMask(), 0xFFFFu);
    EXPECT_EQ(first->GetDigitalFeatureMask(), 0x303F3u);
    EXPECT_EQ(first->GetEventReactionCount(), 256);
    // The blank line between the records is skipped; a mask of 0 reads no text.
    EXPECT_EQ(list.GetAt(1)->GetName(), "Second");
    EXPECT_EQ(list.GetAt(1)->GetModuleCount(), 4);
}

TEST(UnitTypeDefinition, RecordShapes) {
    const struct {
        const char* text;
        int interfaces;
        int complete;
    } cases[] = {
        {"1;2;N;A;B\n5;x;y\n1;1;0;0;0;0;0;0;0;0\n", 3, 1},
        {"1;2;N;A;B\n5;x\n1;1;0;0;0;0;0;0;0;0\n", 3, 0},             // a named interface without text
        {"1;2;N;A;B\n0\n1;1;0;0;0;0;0;0;0;0\n", 0, 1},               // no interfaces at all
        {"1;2;N;A;B\n\n1;1;0;0;0;0;0;0;0;0\n", 0, 1},                // a blank mask line reads as mask 0
        {"1;2;N;A;B\n0\n1;1;0;0;0;0;0;0;0\n", 0, 0},                 // nine fields on line 3
        {"1;2;N;A;B\n0\n1;1;0;0;0;0;0;0;0;0;99\n", 0, 1},            // an eleventh is ignored
        {"1;2;N;A\n0\n1;1;0;0;0;0;0;0;0;0\n", 0, 0},                 // line 1 one short
        {"xyz;2;N;A;B\n0\n1;1;0;0;0;0;0;0;0;0\n", 0, 0},             // no hexadecimal digit
        {"1;2;N;A;B\n0\n", 0, 0},                                     // the file ends
    };
    for (const auto& c : cases) {
        // The constructor argument is the number of interface slots; with mask 5 and three slots,
        // "5;x" lacks the second text and fails.
        TlvIoUnitAddressDefinition d(c.interfaces);
        EXPECT_EQ(ReadRecord(d, c.text), c.complete) << c.text;
    }
}

TEST(UnitTypeDefinition, ModuleOfPointNeverDividesByZero) {
    // Puts the point and module counts first on the third line; ReadRecord's result is not
    // checked.
    auto unit = [](int points, int modules) {
        TlvIoUnitAddressDefinition d;
        ReadRecord(d, "1;0;N;A;B\n0\n" + std::to_string(points) + ";" + std::to_string(modules) + ";0;0;0;0;0;0;0;0\n");
        return d;
    };
    const struct {
        int points, modules, point, module;
    } cases[] = {{64, 16, 5, 1}, {64, 16, 63, 15}, {64, 16, 64, -1}, {64, 16, -1, -1},
                 {16, 16, 7, 7},  {16, 0, 3, -1},   {3, 4, 1, -1},    {0, 0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(unit(c.points, c.modules).GetModuleOfPoint(c.point), c.module)
            << c.points << "/" << c.modules << " point " << c.point;
}

TEST(UnitTypeList, FindByMask64FirstMatchAndIndex) {
    TlvIoUnitDefinitionList list;
    deftest::TempFolder folder;
    // The first mask, 100000000 in hex, is bit 32, so it lies in the high word of the 64-bit mask;
    // the last two records share mask 2.
    folder.Write("types.def",
                 "3\n"
                 "100000000;1;High;A;B\n0\n1;1;0;0;0;0;0;0;0;0\n"
                 "2;2;Two;A;B\n0\n1;1;0;0;0;0;0;0;0;0\n"
                 "2;3;Two again;A;B\n0\n1;1;0;0;0;0;0;0;0;0\n");
    ASSERT_EQ(list.Load(folder.Str() + "/types.def"), 1);
    // Starting at -5 shows that each call writes the index.
    int index = -5;
    // Of the two records with mask 2, the first is returned.
    EXPECT_EQ(list.FindByMask64(2, 0, &index)->GetName(), "Two");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.FindByMask64(0, 1, &index)->GetName(), "High");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.FindByMask64(4, 0, &index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(TlvIoUnitDefinitionList().FindByMask64(0, 0, &index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST(ModuleDefinitions, RequiredFieldsAndMergedSeparators) {
    // Eighteen comma-separated fields; the numeric type fields (66, 80000000) are read as
    // hexadecimal.
    const std::string analog = "5,1001,66,80000000,66,QM-059: Type J,Degrees C,-1,0,700,701,2,3,0,1.5,2,3,4\n";
    // An empty field between doubled commas is skipped, so the third case still has eighteen
    // values and the fourth only seventeen; "zz" has no hexadecimal digit.
    ExpectRecords<TlvAnalogModuleDefinition>({
        {analog, 1},
        {analog.substr(0, analog.rfind(',')) + "\n", 0},             // 17 fields
        {"5,1001,,66,80000000,66,QM-059: Type J,Degrees C,-1,0,700,701,2,3,0,1.5,2,3,4\n", 1},
        {"5,1001,,66,80000000,66,QM-059: Type J,Degrees C,-1,0,700,701,2,3,0,1.5,2,3\n", 0},
        {"5,1001,zz,80000000,66,QM-059: Type J,Degrees C,-1,0,700,701,2,3,0,1.5,2,3,4\n", 0},
    });

    TlvAnalogModuleDefinition d;
    ASSERT_EQ(ReadRecord(d, analog), 1);
    EXPECT_EQ(d.GetPointTypeCode(), 5);
    EXPECT_EQ(d.GetId(), 1001);
    EXPECT_EQ(d.GetModuleTypeCode(), 0x66u);
    EXPECT_EQ(d.GetUnitTypeMask(), TlvTypeMask(0, 0, 0x80000000u, 0, 0));
    EXPECT_TRUE(d.GetTypeMask().IsEmpty());
    // The short name is the part of the name before the colon.
    EXPECT_EQ(d.GetShortName(), "QM-059");
    EXPECT_EQ(d.GetUnitsText(), "Degrees C");
    EXPECT_FLOAT_EQ(d.GetMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(d.GetMaximum(), 700.0f);
    EXPECT_FLOAT_EQ(d.GetRangeValues()[3], 701.0f);
    EXPECT_EQ(d.GetChannelCount(), 2);
    EXPECT_EQ(d.GetChannelMask(), 3u);
    EXPECT_FLOAT_EQ(d.GetExtendedParameters()[0], 1.5f);

    // A comma in the name cuts it; every later value moves up one place.
    TlvAnalogModuleDefinition cut;
    // "20Hz Min, 0.1s" splits at its comma, so "0.1s" becomes the units and every later field
    // moves up one place.
    ReadRecord(cut, "5,1,66,1,66,QM-059: 20Hz Min, 0.1s,Hz,0,0,1,1,2,3,1,0,0,0,0,0\n");
    EXPECT_EQ(cut.GetName(), "QM-059: 20Hz Min");
    EXPECT_EQ(cut.GetUnitsText(), "0.1s");

    // Seven fields are required and more are ignored; the last field is the module form.
    ExpectRecords<TlvDigitalModuleDefinition>({
        {"605,0,B0FE2330,Quad: Quadrature,4,2,1\n", 1},
        {"605,0,B0FE2330,Quad: Quadrature,4,2,3\n", 0},               // form must be 1 or 2
        {"605,0,B0FE2330,Quad: Quadrature,4,2,2,extra,fields\n", 1},
        {"605,0,,B0FE2330,Quad: Quadrature,4,2,2\n", 1},
        {"605,0,B0FE2330,Quad: Quadrature,4,2\n", 0},
    });
    TlvDigitalModuleDefinition dm;
    // 100000330 exceeds 32 bits: 0x330 goes to the third word and bit 32 to the fifth, which is
    // why IntersectsMask64 with high word 1 reports a match.
    ASSERT_EQ(ReadRecord(dm, "640,E0,100000330,QM-113: 32-Channel DC Input,32,1,2\n"), 1);
    EXPECT_EQ(dm.GetTypeMask(), TlvTypeMask(0, 0, 0x330, 0, 1));
    EXPECT_EQ(dm.GetTypeMask().IntersectsMask64(0, 1), 1);
    EXPECT_EQ(dm.GetFeatureMask(), TlvTypeMask(1, 0, 0, 0, 0));
    EXPECT_EQ(dm.GetModuleForm(), 2);
    EXPECT_EQ(dm.GetChannelCount(), 32);
}

TEST(FeatureDefinition, CodeAndNameSuffice) {
    TlvDigitalFeatureDefinition f;
    // The code is read as hexadecimal, so 41 is 0x41, and it becomes the first word of the type
    // mask; both texts are optional.
    ASSERT_EQ(ReadRecord(f, "41,Quad with index\n"), 1);
    EXPECT_EQ(f.GetId(), 0x41);
    EXPECT_EQ(f.GetTypeMask(), TlvTypeMask(0x41, 0, 0, 0, 0));
    EXPECT_TRUE(f.GetFirstText().IsEmpty());
    EXPECT_TRUE(f.GetSecondText().IsEmpty());

    TlvDigitalFeatureDefinition full;
    // Fields are trimmed at their ends, while the spaces inside "TPO  (0x190)" are kept.
    ASSERT_EQ(ReadRecord(full, "10000, TPO ,Time-proportional,TPO  (0x190)\n"), 1);
    EXPECT_EQ(full.GetName(), "TPO");
    EXPECT_EQ(full.GetSecondText(), "TPO  (0x190)");

    TlvDigitalFeatureDefinition bad;
    EXPECT_EQ(ReadRecord(bad, "41\n"), 0);
}

TEST(EventReactionDefinitions, AnalogRecordsCarryOneMoreField) {
    // Of these records, the analog ones need a tenth field while digital ones need only nine; the
    // word index must lie in 0..3, so 4 and -1 fail.
    ExpectRecords<TlvEventDefinition>({
        {"1,2,8,Input >= Value,1,1,&Input:,3,&Value:\n", 0},          // analog kind, nine fields
        {"1,2,8,Input >= Value,1,1,&Input:,3,&Value:,1\n", 1},
        {"1,2,1,Point On,0,3FF,&Point:,0, \n", 1},                    // digital kind, nine fields
        {"1,2,1,Point On,0,3FF,&Point:,0, ,77\n", 1},
        {"1,2,1,Point On,4,3FF,&Point:,0, \n", 0},                    // word index 4
        {"1,2,1,Point On,-1,3FF,&Point:,0, \n", 0},
    });

    TlvEventDefinition analog;
    ASSERT_EQ(ReadRecord(analog, "101,1,2005008,Input >= Value,1,1,&Input Point:,3,&Compare Value:,1\n"), 1);
    EXPECT_EQ(analog.GetEventCode(), 101);
    // Word index 1 with mask 1 puts the mask in the second word.
    EXPECT_EQ(analog.GetOperandMask(), TlvTypeMask(0, 1, 0, 0, 0));
    EXPECT_EQ(analog.GetValueKind(), 3);
    EXPECT_EQ(analog.GetValueLabel(), "&Compare Value:");
    EXPECT_EQ(analog.GetValueTypeFlag(), 1);

    TlvEventDefinition digital;
    ASSERT_EQ(ReadRecord(digital, "11,11,1172007,Points Match Masks,0,0, ,4, ,9\n"), 1);
    EXPECT_TRUE(digital.GetOperandMask().IsEmpty());
    EXPECT_TRUE(digital.GetOperandLabel().IsEmpty());  // a blank field is an empty label
    EXPECT_EQ(digital.GetValueKind(), 4);
    EXPECT_EQ(digital.GetValueTypeFlag(), 0);          // the tenth field is not read

    const std::string reaction = "9,9,1,Enable Event/Reaction,0,1,10,&Event/Reaction:,0,0, ,0, \n";
    TlvReactionDefinition r;
    ASSERT_EQ(ReadRecord(r, reaction), 1);
    EXPECT_TRUE(r.ActsOnEventReaction());
    // Word index 1 and mask 10, read as hexadecimal, give 0x10 in the second word.
    EXPECT_EQ(r.GetOperandMask(), TlvTypeMask(0, 0x10, 0, 0, 0));

    // Reactions need one field more than events: thirteen for digital and fourteen for analog;
    // word index 5 is outside 0..3.
    ExpectRecords<TlvReactionDefinition>({
        {"102,2,8,Ramp,0,1,2,&Output:,0,3,&Rate:,3,&Endpoint:\n", 0},  // analog, 13 fields
        {"102,2,8,Ramp,0,1,2,&Output:,0,3,&Rate:,3,&Endpoint:,0\n", 1},
        {"2,2,1,Off,0,0,10000000,&Output:,0,0, ,0\n", 0},               // digital, 12 fields
        {"2,2,1,Off,0,5,10000000,&Output:,0,0, ,0, \n", 0},             // word index 5
    });
    TlvReactionDefinition ramp;
    ReadRecord(ramp, "102,2,8,Ramp,5,1,2,&Output:,6,3,&Rate:,3,&Endpoint:,1\n");
    EXPECT_FALSE(ramp.ActsOnEventReaction());
    EXPECT_EQ(ramp.GetSecondNumber(), 5);
    EXPECT_EQ(ramp.GetFourthNumber(), 6);
    EXPECT_EQ(ramp.GetSecondValueKind(), 3);
    EXPECT_EQ(ramp.GetEndpointLabel(), "&Endpoint:");
}

// The second field selects the word of the identifier mask; 7 lies outside the mask, which leaves
// it empty without failing the read.
TEST(TypeMaskDefinition, WordIndexAndWholeNames) {
    TlvTypeMaskDefinition word4;
    ASSERT_EQ(ReadRecord(word4, "4,4,QM-172\n"), 1);
    EXPECT_EQ(word4.GetIdentifierMask(), TlvTypeMask(0, 0, 0, 0, 4));
    EXPECT_EQ(word4.GetId(), -1);

    TlvTypeMaskDefinition outside;
    ASSERT_EQ(ReadRecord(outside, "4,7,Nothing\n"), 1);
    EXPECT_TRUE(outside.GetIdentifierMask().IsEmpty());

    TlvTypeMaskDefinition commas;
    // The name is all the text after the second field, commas included, trimmed at its ends.
    ASSERT_EQ(ReadRecord(commas, "1,3, Name, with, commas \n"), 1);
    EXPECT_EQ(commas.GetName(), "Name, with, commas");
    EXPECT_EQ(commas.GetText(), commas.GetName());

    TlvTypeMaskDefinition noName;
    EXPECT_EQ(ReadRecord(noName, "1,3\n"), 0);
}

// AddName appends a row and returns its index, and SetItemData attaches the definition to that
// row, which lets the test check both names and pointers.
struct RecordingSink : TlvDefinitionNameSink {
    std::vector<std::pair<std::string, TlvDefinition*>> rows;
    int AddName(const TlvTalvaneString& name) override {
        rows.emplace_back(name.str(), nullptr);
        return static_cast<int>(rows.size()) - 1;
    }
    void SetItemData(int row, TlvDefinition* d) override { rows[static_cast<std::size_t>(row)].second = d; }
};

TEST(DefinitionList, FillsNamesAndClonesIntoDefinitions) {
    TlvDigitalModuleDefinitionList list;
    RecordingSink sink;
    // An empty list adds no rows and returns 0.
    EXPECT_EQ(list.FillComboWithObjectNames(sink), 0);

    deftest::TempFolder folder;
    folder.Write("mods.def", "2\n620,E0,1,Four: A,4,3F3,1\n621,E1,1,Four: B,4,0,2\n");
    ASSERT_EQ(list.Load(folder.Str() + "/mods.def"), 1);
    EXPECT_EQ(list.FillComboWithObjectNames(sink), 2);
    ASSERT_EQ(sink.rows.size(), 2u);
    EXPECT_EQ(sink.rows[1].first, "Four: B");
    // Rows hold the list's own definitions, not copies.
    EXPECT_EQ(sink.rows[1].second, list.GetAt(1));

    // A copy of the list holds whole definitions, not plain framework objects.
    auto copy = list.Clone();
    ASSERT_EQ(copy->GetCount(), 2);
    const auto* clone = dynamic_cast<const TlvDigitalModuleDefinition*>(copy->GetAt(1));
    ASSERT_NE(clone, nullptr);
    // The clone is a separate object that keeps the derived fields, and its id lookup works on the
    // copy.
    EXPECT_NE(clone, list.GetAt(1));
    EXPECT_EQ(clone->GetModuleTypeCode(), 0xE1u);
    EXPECT_EQ(clone->GetModuleForm(), 2);
    EXPECT_EQ(copy->FindById(620)->GetName(), "Four: A");
}

}  // namespace
