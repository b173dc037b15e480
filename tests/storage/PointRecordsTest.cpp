/*
 * Checks how digital, analog and module records are read onto I/O units of several kinds, which
 * messages rejected lines produce, and how the result writes back. Each read puts the unit under
 * test last among kUnits, so the point lines that follow attach to it. The tests then compare the
 * Messages report and the number of stored points. A rejected line leaves only the good lines
 * before it stored. Further tests cover defaults for short lines, positions from a file index or
 * from a module and channel, exact float round trips and MODULE records.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::TagFileTest;

// Expected entry giving the reason a line was rejected, quoting the given value.
std::string Msg(std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({kTagLead, reason}, line, value);
}
// Closing syntax entry. Some rejections add it and others do not, so each case names its value or
// leaves it empty.
std::string Syntax(std::string_view line, std::string_view value) {
    return TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, line, value);
}

// Units of several kinds: Rack (digital, 4 per module), Mixed (4 per module), Small (one per
// module), Serial (32 per module), Simple (a simple board), New (new-style, one per module).
const std::string kUnits =
    "IOUNIT,262144,QM-140,Rack,d,8,2001,10.0.0.20,FALSE,0.5,TRUE,0\n"
    "IOUNIT,8388608,QM-141,Mixed,d,8,2001,10.0.0.21,FALSE,0.5,TRUE,0\n"
    "IOUNIT,1,QM-131,Small,d,8,2001,10.0.0.22,FALSE,0.5,TRUE,0\n"
    "IOUNIT,256,QM-157,Serial,d,1,2001,3,FALSE,0.5,TRUE,0\n"
    "IOUNIT,4,Digital Simple Board,Simple,d,8,2001,10.0.0.23,FALSE,0.5,TRUE,0\n"
    "IOUNIT2,QM-136,New,d,8,2001,10.0.0.24,FALSE,0.5,TRUE,0\n";

struct Case {
    const char* unit;       // the unit the points belong to
    std::string before;     // good point lines first
    std::string line;       // the line under test
    std::string value;      // the value of its message
    std::string reason;     // its message's reason; empty: only the closing message
    std::string closing;    // the closing message's value; empty: none
};

// Builds a full 19-field AIN line. The file index serves both as the position field and in the
// name A<fileIndex>. tail appends trailing fields such as module and channel.
std::string AinLine(int type, int fileIndex, const std::string& tail = "") {
    return "AIN," + std::to_string(type) + ",T,A" + std::to_string(fileIndex) + ",d," + std::to_string(fileIndex) +
           ",FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0" + tail + "\n";
}

class PointRecordsTest : public TagFileTest {
protected:
    // The units, the named one last, so that the lines that follow belong to it.
    int ReadFor(const char* unit, const std::string& lines) {
        // The match on ",<unit>," moves only that unit's own line to the end; the other lines keep
        // their order.
        std::string others, own, line;
        std::istringstream in(kUnits);
        while (std::getline(in, line))
            (line.find(std::string(",") + unit + ",") != std::string::npos ? own : others) += line + "\n";
        return Read(others + own + lines);
    }
};

TEST_F(PointRecordsTest, DigitalPointMessagesAndOutcomes) {
    // A file index of -1 takes module and channel from trailing fields, and module 16 on Small is
    // out of range. Without those fields the line fails as short with "(null)". The DOUT
    // rejections here also close with a syntax entry quoting a field, while most DIN ones do not.
    const Case cases[] = {
        {"Rack", "", "DIN,999,0x0,T,P1,d,0,0,TRUE\n", "999", "Digital input point type does not exist", ""},
        {"Rack", "", "DOUT,999,0x0,T,P1,d,0,0,FALSE,0,TRUE\n", "999", "Digital output point type does not exist", "0x0"},
        {"Rack", "", "DIN,600,0x0,T,P1,d,0,0,TRUE\n", "600", "Wrong digital input point type for this I/O unit", ""},
        {"Rack", "", "DOUT,600,0x0,T,P1,d,0,0,FALSE,0,TRUE\n", "600", "Wrong digital output point type for this I/O unit", "0x0"},
        {"Small", "", "DIN,603,0x2,T,P1,d,0,0,TRUE\n", "0x2", "Wrong digital feature for this point type", ""},
        {"New", "", "DIN,600,0x1,T,P1,d,0,0,TRUE\n", "0x1", "Wrong digital feature for this type of I/O unit", ""},
        {"New", "", "DOUT,600,0x1,T,P1,d,0,0,FALSE,0,TRUE\n", "0x1", "Wrong digital feature for this type of I/O unit", "0x1"},
        {"Simple", "", "DOUT,600,0x0,T,W,d,0,0,TRUE,1,TRUE\n", "TRUE", "Watchdog is not supported on dumb/simple boards", "TRUE"},
        {"Small", "", "DIN,600,0x0,T,P1,d,-1,0,TRUE,16,0\n", "16", "The channel number is out of range", ""},
        {"Small", "", "DOUT,600,0x0,T,P1,d,-1,0,FALSE,0,TRUE,-1,0\n", "-1", "The channel number is out of range", ""},
        {"Small", "", "DIN,600,0x0,T,P1,d,-1,0,TRUE\n", "", "", "(null)"},
        // One position per module: file index 5 is module 1, channel 1, so position 2.
        {"Small", "DIN,600,0x0,T,P1,d,5,0,TRUE\n", "DIN,600,0x0,T,P2,d,5,0,TRUE\n", "2",
         "A point is already configured at this channel", ""},
        // A two-channel point needs the next position free too.
        {"Small", "DIN,600,0x0,T,P1,d,12,0,TRUE\n", "DIN,606,0x2,T,Q,d,8,0,TRUE\n", "3",
         "A point is already configured at this channel", ""},
        {"Mixed", AinLine(1001, 0), "DIN,620,0x0,T,D,d,1,0,TRUE\n", "0", "Analog and digital points not allowed on the same module", ""},
        {"Rack", "DIN,620,0x0,T,P1,d,0,0,TRUE\n", "DIN,621,0x0,T,P2,d,1,0,TRUE\n", "0",
         "Points of different types cannot be configured on the same module", ""},
        {"Rack", "DIN,620,0x0,T,P1,d,0,0,TRUE\n", "DOUT,620,0x0,T,P2,d,2,0,FALSE,0,TRUE\n", "0",
         "Points of different types cannot be configured on the same module", ""},
        {"Serial", "", "DOUT,620,0x0,T,O,d,-1,0,FALSE,0,TRUE,0,5\n", "5", "Point is in the wrong position on this module", ""},
        {"Rack", "", "DIN,605,0x2,T,Q,d,3,0,TRUE\n", "3", "Quadrature Point in wrong position on this module", ""},
        {"Rack", "", "DIN,620,0x0,T," + std::string(51, 'n') + ",d,0,0,TRUE\n", std::string(51, 'n'),
         "The name is empty, longer than 50 characters or holds a control character", std::string(51, 'n')},
    };
    for (const Case& c : cases) {
        Reset();
        const int result = ReadFor(c.unit, c.before + c.line);
        std::string expected;
        if (!c.reason.empty()) expected += Msg(c.line, c.value, c.reason);
        if (!c.closing.empty()) expected += Syntax(c.line, c.closing);
        EXPECT_EQ(Messages(), expected) << c.line;
        // Every case here is a rejection, so Read reports 2 each time.
        EXPECT_EQ(result, 2) << c.line;
        // Only the before line can be stored, so the count is 0 or 1.
        const int stored = c.before.empty() ? 0 : 1;
        EXPECT_EQ(db().Count(TlvModelMasks::kDigitalPoints) + db().Count(TlvModelMasks::kAnalogPoints), stored) << c.line;
    }
}

TEST_F(PointRecordsTest, AnalogPointMessagesAndOutcomes) {
    // On Mixed, with four positions per module, module 16 channel 0 is position 16 × 4 + 0 = 64,
    // the value quoted as out of range. The last line has 18 fields, one short, and fails on
    // syntax alone.
    const Case cases[] = {
        {"Mixed", "", AinLine(99999, 0), "99999", "Analog input point type does not exist", "99999"},
        {"Mixed", "", "AOUT,301,T,A,d,0,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0\n", "301",
         "Wrong analog output point type for this I/O unit", "301"},
        {"Mixed", "", "AOUT,99999,T,A,d,0,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0\n", "99999",
         "Analog output point type does not exist", "99999"},
        {"Mixed", "", "AIN,1001,T,A,d,-1,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0,16,0\n", "64",
         "The channel number is out of range", "(null)"},
        {"Mixed", AinLine(1001, 0), AinLine(1001, 0), "0", "A point is already configured at this channel", "(null)"},
        {"Mixed", "DIN,620,0x0,T,D,d,0,0,TRUE\n", AinLine(1001, 1), "0", "Analog and digital points not allowed on the same module", ""},
        {"Mixed", AinLine(1001, 0), AinLine(1004, 1), "0", "Points of different types cannot be configured on the same module", ""},
        {"Mixed", "", AinLine(1001, 2), "2", "Point is in the wrong position on this module", "(null)"},
        {"Mixed", "", "AIN,1001,T,A,d,0,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0\n", "", "", "(null)"},
    };
    for (const Case& c : cases) {
        Reset();
        // The result is not checked here, only the messages and the count.
        ReadFor(c.unit, c.before + c.line);
        std::string expected;
        if (!c.reason.empty()) expected += Msg(c.line, c.value, c.reason);
        if (!c.closing.empty()) expected += Syntax(c.line, c.closing);
        EXPECT_EQ(Messages(), expected) << c.line;
        const int stored = c.before.empty() ? 0 : 1;
        EXPECT_EQ(db().Count(TlvModelMasks::kDigitalPoints) + db().Count(TlvModelMasks::kAnalogPoints), stored) << c.line;
    }
}

TEST_F(PointRecordsTest, ShortLinesTakeTheDefaults) {
    // The DOUT line stops after 14 fields, so the pulse fields take defaults: period 0, percent
    // 50, delay 0, count 0, no inversion, recording on.
    ASSERT_EQ(ReadFor("Rack", "DOUT,620,0x0,T,Out,d,5,1,FALSE,0,TRUE,1,1,FALSE\n"),
              0)
        << report;
    auto out = db().Point<TlvDigitalPoint>("Out", TlvModelMasks::kDigitalPoints);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetPointIndex(), 5);
    EXPECT_EQ(out->GetDefaultState(), 1);
    EXPECT_FLOAT_EQ(out->GetPeriod(), 0.0f);
    EXPECT_FLOAT_EQ(out->GetPercent(), 50.0f);
    EXPECT_FLOAT_EQ(out->GetInitialDelay(), 0.0f);
    EXPECT_EQ(out->GetPulseCount(), 0);
    EXPECT_FALSE(out->GetInvertPulse());
    EXPECT_TRUE(out->GetRecordFlag());
    EXPECT_EQ(out->GetTypeMask(), TlvTypeMask(0x10000000, 0, 0, 0, 0));
    // File index 5 on Rack, four per module, is module 1. Point slot 5 takes the point's id, and
    // module slot 1 takes its type 620.
    EXPECT_EQ(db().Unit("Rack")->GetPointSlot(5).value, out->GetId());
    EXPECT_EQ(db().Unit("Rack")->GetModuleSlot(1).value, 620);

    Reset();
    ASSERT_EQ(ReadFor("Mixed", "AOUT,2010,T,Legacy,d,4,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0\n"
                               "AIN,1001,T,Temp,d,8,TRUE,21.5,FALSE,0,TRUE,-273,150,FALSE,Degrees C,0,0,0,0\n"
                               "AOUT,2020,T,Kept,d,12,FALSE,0,FALSE,0,TRUE,0,100,FALSE,%,0,0,0,0\n"),
              0)
        << report;
    auto legacy = db().Point<TlvAnalogPoint>("Legacy", TlvModelMasks::kAnalogPoints);
    ASSERT_TRUE(legacy);
    // Type 2010 is stored as 2009 with option A value 2 set to 1, and the module slot takes the
    // mapped id.
    EXPECT_EQ(legacy->GetModuleDefinitionId(), 2009);
    EXPECT_FLOAT_EQ(legacy->GetOptionAValue2(), 1.0f);
    EXPECT_TRUE(legacy->GetRecordFlag());
    EXPECT_EQ(db().Unit("Mixed")->GetModuleSlot(1).value, 2009);
    // An id the table does not name stays as it is.
    EXPECT_EQ(db().Point<TlvAnalogPoint>("Kept", TlvModelMasks::kAnalogPoints)->GetModuleDefinitionId(), 2020);
    auto temp = db().Point<TlvAnalogPoint>("Temp", TlvModelMasks::kAnalogPoints);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->GetUnits().str(), "Degrees C");
    EXPECT_FLOAT_EQ(temp->GetDefaultValue(), 21.5f);
    // An analog input gets mask (0, 1, 0, 0, 0), where the loop tests see (0, 2, 0, 0, 0) for an
    // analog output.
    EXPECT_EQ(temp->GetTypeMask(), TlvTypeMask(0, 1, 0, 0, 0));
}

TEST_F(PointRecordsTest, CoefficientsReadBackToTheSameFloats) {
    struct Case {
        float value;
        const char* text;  // as written
    };
    // Four to a point. "%e" keeps the first row, so its text stays; its seven digits lose the
    // others, which take the fewest further digits that keep them.
    const Case cases[][4] = {
        {{0.5f, "5.000000e-01"}, {-1.25f, "-1.250000e+00"}, {1e-7f, "1.000000e-07"}, {0.0f, "0.000000e+00"}},
        {{1.0f / 3.0f, "3.3333334e-01"}, {123456.789f, "1.2345679e+05"}, {3.14159274f, "3.1415927e+00"},
         {-16777215.0f, "-1.6777215e+07"}},
        {{1.17549435e-38f, "1.1754944e-38"}, {3.40282347e+38f, "3.4028235e+38"}, {0.1f, "1.000000e-01"},
         {1.00000012f, "1.0000001e+00"}},
    };
    // Each row sets four coefficients on A0, saves, checks the text and reads it into a fresh
    // database. Bit patterns are then compared, so a single last-bit rounding error fails the
    // case.
    for (const auto& row : cases) {
        Reset();
        ASSERT_EQ(ReadFor("Mixed", AinLine(1001, 0)), 0) << report;
        auto point = db().Point<TlvAnalogPoint>("A0", TlvModelMasks::kAnalogPoints);
        ASSERT_TRUE(point);
        std::array<float, 4> coefficients{};
        std::string expected;
        for (std::size_t i = 0; i < 4; ++i) {
            coefficients[i] = row[i].value;
            expected += std::string(",") + row[i].text;
        }
        point->SetCoefficients(coefficients);
        db().data.UpdateItem(point.get());
        const std::string saved = db().Saved();
        EXPECT_NE(saved.find(expected + ","), std::string::npos) << saved;

        Reset();
        ASSERT_EQ(Read(saved), 0) << report;
        auto back = db().Point<TlvAnalogPoint>("A0", TlvModelMasks::kAnalogPoints);
        ASSERT_TRUE(back);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back->GetCoefficients()[i]), std::bit_cast<std::uint32_t>(row[i].value))
                << row[i].text;
        // A second save of the reread database must equal the first.
        EXPECT_EQ(db().Saved(), saved);
    }
}

TEST_F(PointRecordsTest, PositionsFromFileIndexOrModuleAndChannel) {
    // File index 10 is module 2, channel 2 on 4 per module; on 32 per module it is 66.
    ASSERT_EQ(ReadFor("Serial", "DIN,620,0x0,T,ByIndex,d,10,0,TRUE\n"
                                "DIN,620,0x0,T,ByModule,d,10,0,TRUE,3,1,FALSE,FALSE,0x00000007\n"),
              0)
        << report;
    // On Serial, 32 per module, file index 10 is module 2 channel 2, so the position is 2 × 32 + 2
    // = 66.
    EXPECT_EQ(db().Point<TlvDigitalPoint>("ByIndex", TlvModelMasks::kDigitalPoints)->GetPointIndex(), 66);
    auto byModule = db().Point<TlvDigitalPoint>("ByModule", TlvModelMasks::kDigitalPoints);
    // The trailing module 3 and channel 1 take precedence over file index 10: 3 × 32 + 1 = 97.
    EXPECT_EQ(byModule->GetPointIndex(), 97);
    EXPECT_FALSE(byModule->GetRecordFlag());
}

TEST_F(PointRecordsTest, NewStyleUnitsSkipTypeAndSharingChecks) {
    // Type 999 is rejected on Rack but accepted on the new-style unit. Each module slot takes the
    // hex id at the end of its record.
    ASSERT_EQ(ReadFor("New", "DIN,999,0x0,T,P1,d,0,0,TRUE,0,0,FALSE,TRUE,0x0000002A\n"
                             "DOUT,620,0x0,T,P2,d,1,0,FALSE,0,TRUE,1,0,FALSE,1.5,25,0.25,3,TRUE,TRUE,0x0000002B\n"),
              0)
        << report;
    auto unit = db().Unit("New");
    EXPECT_EQ(unit->GetModuleSlot(0).value, 0x2A);  // the record's module definition id
    EXPECT_EQ(unit->GetModuleSlot(1).value, 0x2B);
    const std::string written = Written();
    // When written back, P2 at position 1 shows file index 4 and its text field is filled from its
    // module's description. P1, of the unknown type, gets a blank one.
    EXPECT_NE(written.find("DIN,999,0x0, ,P1,d,0,0,TRUE,0,0,FALSE,TRUE,0x0000002A\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("DOUT,620,0x0,DC Output 4-Channel 5-60 VDC: DC Output,P2,d,4,0,FALSE,0,TRUE,1,0,FALSE,"
                           "1.500000,25.000000,0.250000,3,TRUE,TRUE,0x0000002B\r\n"),
              std::string::npos)
        << written;
}

TEST_F(PointRecordsTest, ModuleRecords) {
    // Module 0 is a digital input module that kept the mask of its last point (feature bit 0x2)
    // when that point was deleted: the kind bits keep it digital.
    EXPECT_EQ(ReadFor("Mixed", "MODULE,2,0x2,7\nMODULE,3,0xC0000000,620\nMODULE,16,0x1,7\nMODULE,1,0x1\n"
                               "MODULE,0,0x40000002,600\n"),
              2);
    auto unit = db().Unit("Mixed");
    // A mask of 0x2 on its own is stored in the second word. Masks with high bits set, such as
    // 0xC0000000, stay in the first.
    EXPECT_EQ(unit->GetModuleSlot(2).mask, TlvTypeMask(0, 2, 0, 0, 0));
    EXPECT_EQ(unit->GetModuleSlot(2).value, 7);
    EXPECT_EQ(unit->GetModuleSlot(3).mask, TlvTypeMask(0xC0000000, 0, 0, 0, 0));
    EXPECT_EQ(unit->GetModuleSlot(0).mask, TlvTypeMask(0x40000002, 0, 0, 0, 0));
    EXPECT_EQ(Messages(), Msg("MODULE,16,0x1,7\n", "16", "The index is out of range") + Syntax("MODULE,1,0x1\n", "(null)"));
    // A module without points is written once, at its first position.
    const std::string written = Written();
    EXPECT_NE(written.find("MODULE,0,0x40000002,600\r\n"), std::string::npos) << written;
    // Masks are written in lower-case hex, and modules 2 and 3 come out one after the other.
    EXPECT_NE(written.find("MODULE,2,0x2,7\r\nMODULE,3,0xc0000000,620\r\n"), std::string::npos) << written;
}

}  // namespace
