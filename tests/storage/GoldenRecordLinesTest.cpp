// Records whose reader and writer share one field list: a round trip through that list cannot
// notice two fields that trade places, so each such record is also read from a line written by
// hand (every value distinct) and checked where its values land on the device, by the area's own
// field addresses; the line must then be written back as it stands.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/StorageTestSupport.h"

namespace {

using storagetest::TagFileTest;

const std::string kUnit = "IOUNIT,8388608,QM-141,U,d,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

// The value of the area field written at the address, as text: numbers in decimal, 64-bit
// masks as "0x" and sixteen hexadecimal digits, texts as they stand; "none" without a field.
std::string ValueAt(CMM_Base& area, std::uint32_t address) {
    for (const MMFieldInfo& field : area.DescribeFields()) {
        if (field.kind == MMKind::Local || field.writeAddress != address) continue;
        const void* v = field.value;
        char text[32];
        switch (field.kind) {
            case MMKind::Long: return std::to_string(*static_cast<const std::int32_t*>(v));
            case MMKind::Dword: return std::to_string(*static_cast<const std::uint32_t*>(v));
            case MMKind::Word: return std::to_string(*static_cast<const std::uint16_t*>(v));
            case MMKind::Byte: return std::to_string(*static_cast<const std::uint8_t*>(v));
            case MMKind::Bool: return *static_cast<const bool*>(v) ? "1" : "0";
            case MMKind::Int64:
                std::snprintf(text, sizeof text, "0x%016" PRIX64, *static_cast<const std::uint64_t*>(v));
                return text;
            case MMKind::String: return *static_cast<const std::string*>(v);
            default: return "kind " + std::to_string(static_cast<int>(field.kind));
        }
    }
    return "none";
}

struct Landing {
    std::uint32_t address;
    std::string value;
};

// Quadlets from address on, one per value: the values from first on, counting up.
std::vector<Landing> Quadlets(std::uint32_t address, int first, int count) {
    std::vector<Landing> out;
    for (int i = 0; i < count; ++i) out.push_back({address + 4u * static_cast<std::uint32_t>(i), std::to_string(first + i)});
    return out;
}

std::vector<Landing> Join(std::vector<Landing> a, const std::vector<Landing>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Golden {
    std::string line;
    int index;
    std::vector<Landing> landings;
};

template <class Object>
void Check(storagetest::OpenDatabase& db, const Golden& g) {
    SCOPED_TRACE(g.line);
    const auto& entries = db.storage.Objects<Object>().Entries();
    ASSERT_EQ(entries.size(), 1u);
    Object& object = *entries[0];
    EXPECT_EQ(object.GetIndex(), g.index);
    for (const Landing& l : g.landings) EXPECT_EQ(ValueAt(object.GetArea(), l.address), l.value) << std::hex << l.address;
}

// The field tables of the file format, written out by hand.
TEST_F(TagFileTest, HandWrittenLinesLandWhereTheFileFormatSaysAndAreWrittenBackUnchanged) {
    const Golden pid{"PIDMODULE,3,0x00000011,101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118", 3,
                     Join({{0xF4000300, "17"}}, Quadlets(0xF4000308, 101, 18))};
    const Golden serial{"SERIALEVENT,5,0x00000003,AB*,out,30,7,Low,Yes,0x00000001,0x00000002,0x00000004,0x00000008,Disabled",
                        5,
                        {{0xF1540244, "3"},
                         {0xF1540254, "AB*"},
                         {0xF154027C, "out"},
                         {0xF1540250, "30"},
                         {0xF154024C, "7"},
                         {0xF1540E94, "1"},
                         {0xF1540F14, "1"},
                         {0xF15402A4, "0x0000000100000002"},
                         {0xF15402AC, "0x0000000400000008"},
                         {0xF15402B4, "0"}}};
    const Golden wiegand{"WIEGANDEVENT,6,0x00000002,12??,Badge,40,9,High,No,0x00000010,0x00000020,0x00000040,0x00000080,Enabled",
                         6,
                         {{0xF15602B8, "2"},
                          {0xF15602C8, "12??"},
                          {0xF15602F0, "Badge"},
                          {0xF15602C4, "40"},
                          {0xF15602C0, "9"},
                          {0xF1560E98, "0"},
                          {0xF1560F18, "0"},
                          {0xF1560318, "0x0000001000000020"},
                          {0xF1560320, "0x0000004000000080"},
                          {0xF1560328, "1"}}};
    const Golden ssi{"SSIMODULE,2,Enabled,201,202,203,204,205,206,207,208,Disabled,211,212,213,214,215,216,217,218", 2,
                     Join(Join({{0xF03A1220, "1"}, {0xF03A1260, "0"}}, Quadlets(0xF03A1200, 201, 8)), Quadlets(0xF03A1240, 211, 8))};
    const Golden hart{"HARTMODULE,1,301,302,303,304,305,306,311,312,313,314,315,316", 1,
                      Join(Quadlets(0xF03A9460, 301, 6), Quadlets(0xF03A9490, 311, 6))};

    const struct {
        const Golden& golden;
        void (*check)(storagetest::OpenDatabase&, const Golden&);
    } cases[] = {{pid, &Check<TlvPIDModule>},        {serial, &Check<TlvSerialEvent>}, {wiegand, &Check<TlvWiegandEvent>},
                 {ssi, &Check<TlvSSIModule>},        {hart, &Check<TlvHARTModule>}};
    for (const auto& c : cases) {
        Reset();
        ASSERT_EQ(Read(kUnit + c.golden.line + "\n"), 0) << report;
        c.check(db(), c.golden);
        const std::string written = Written();
        EXPECT_NE(written.find(c.golden.line + "\r\n"), std::string::npos) << written;
    }
}

}  // namespace
