/*
 * Exercises serialization and copying of strategy definition objects: subroutine descriptions with
 * their operand lists, external definition references, literals, watch items, cross-reference data
 * and ports. Most tests either round-trip an object through strategytest's helpers, or hand-write
 * a record with Record and WithSchema. The hand-written records reproduce an older schema number
 * or malformed contents so the tests can check what Load makes of them. Operand and SubOperand
 * build the operand descriptions used in those records, and the ExternalFile fixture supplies a
 * real file with a fixed modification time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "StrategyTestSupport.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/strategy/TlvExternalDefInfo.h"
#include "framework/strategy/TlvNumericLiteral.h"
#include "framework/strategy/TlvOperandList.h"
#include "framework/strategy/TlvSelkinPort.h"
#include "framework/strategy/TlvStringLiteral.h"
#include "framework/strategy/TlvSubOperandDescription.h"
#include "framework/strategy/TlvSubroutineInfo.h"
#include "framework/strategy/TlvWatchItem.h"
#include "framework/strategy/TlvXrefDatum.h"

using strategytest::Load;
using strategytest::Record;
using strategytest::WithSchema;
using strategytest::RoundTrip;
using strategytest::Store;

namespace {

// Builds an operand with the given number and first text and fixed second and third texts, so
// round-trip checks can tell all three apart.
std::unique_ptr<TlvOperandDescription> Operand(int number, const char* text) {
    auto o = std::make_unique<TlvOperandDescription>();
    o->SetNumber(number);
    o->SetTexts(text, "second", "third");
    o->SetTypeMask(TlvTypeMask(0, 0, 0, 0x10, 0));
    return o;
}

// Sets the four sub-numbers to 40 through 43; the round-trip test expects 0, -1, 0, -1 back.
std::unique_ptr<TlvSubOperandDescription> SubOperand(const char* text) {
    auto o = std::make_unique<TlvSubOperandDescription>();
    o->SetSubOperandText(text);
    o->SetTexts("one", "two", "three");
    o->SetNumber(5);
    o->SetTypeMask(TlvTypeMask(1, 0, 0, 0, 0));
    for (int i = 0; i < 4; ++i) o->SetSubNumber(i, 40 + i);
    return o;
}

// A file with a known modification time, removed with the fixture.
class ExternalFile : public ::testing::Test {
protected:
    // The name joins the process id and the test name, so different processes and tests use
    // different files. The modification time is fixed at 1000000000 seconds after the epoch, the
    // value the storing tests expect.
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("strategy-def-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".def");
        std::ofstream(path) << "definition";
        const utimbuf times{1000000000, 1000000000};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    // Runs even when a test fails, so the file is always removed.
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

}  // namespace

// ---------------------------------------------------------------- subroutine descriptions

TEST(TlvSubroutineInfo, SchemaUpgradesOfTheNumbers) {
    struct Case {
        std::uint16_t schema;
        int secondNumber;
        int thirdNumber;
    };
    // Schema 2 has neither later number, so they load as 0 and 1; schema 3 adds the second number
    // and schema 4 the third.
    const Case cases[] = {{2, 0, 1}, {3, 22, 1}, {4, 22, 33}};
    for (const Case& c : cases) {
        // Fields are written in the order the reader takes them: first number, the 64-bit second
        // time as low then high dword, the schema-dependent numbers, the operand list, then the
        // base part with its own class tag.
        const auto bytes = Record(WithSchema(TlvSubroutineInfo::StaticClass(), c.schema), [&](TlvArchiveWriter& w) {
            w.WriteInt32(11);
            w.WriteDword(1234);  // second time, low half
            w.WriteDword(0);     // high half
            if (c.schema > 2) w.WriteInt32(22);
            if (c.schema > 3) w.WriteInt32(33);
            TlvOperandList operands;
            operands.AddTail(Operand(1, "a"));
            operands.Serialize(w);
            TlvExternalDefInfo base;
            base.SetName("Sub");
            base.SetNumber(7);
            w.WriteClass(TlvExternalDefInfo::StaticClass());
            base.Serialize(w);
        });
        std::string error;
        // On failure error holds the reason, which is printed with the schema number.
        auto s = Load<TlvSubroutineInfo>(bytes, nullptr, &error);
        ASSERT_NE(s, nullptr) << c.schema << " " << error;
        EXPECT_EQ(s->GetFirstNumber(), 11);
        EXPECT_EQ(s->GetSecondTime(), 1234);
        EXPECT_EQ(s->GetSecondNumber(), c.secondNumber) << c.schema;
        EXPECT_EQ(s->GetThirdNumber(), c.thirdNumber) << c.schema;
        EXPECT_EQ(s->GetOperands().GetCount(), 1);
        // The name and number come from the base part written last.
        EXPECT_EQ(s->GetName(), "Sub");
        EXPECT_EQ(s->GetNumber(), 7);
    }
}

TEST(TlvSubroutineInfo, RoundTripCopiesAndOperandClasses) {
    // Three operands mix two classes, so the round trip must rebuild each element with its own
    // class.
    TlvSubroutineInfo s;
    s.SetName("Sub");
    s.SetFirstNumber(-4);
    s.SetSecondTime(-5);
    s.SetSecondNumber(6);
    s.SetThirdNumber(7);
    s.GetOperands().AddTail(Operand(1, "a"));
    s.GetOperands().AddTail(SubOperand("sub"));
    s.GetOperands().AddTail(Operand(3, "c"));

    auto back = RoundTrip(s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFirstNumber(), -4);
    EXPECT_EQ(back->GetSecondTime(), -5);
    EXPECT_EQ(back->GetSecondNumber(), 6);
    EXPECT_EQ(back->GetThirdNumber(), 7);
    TlvOperandList& ops = back->GetOperands();
    ASSERT_EQ(ops.GetCount(), 3);
    EXPECT_EQ(ops.GetFirstObject()->GetText1(), "a");
    auto* sub = dynamic_cast<TlvSubOperandDescription*>(ops.GetNextObject());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetSubOperandText(), "sub");
    EXPECT_EQ(sub->GetText3(), "three");
    EXPECT_EQ(sub->GetNumber(), 5);
    EXPECT_EQ(sub->GetTypeMask(), TlvTypeMask(1, 0, 0, 0, 0));
    const int stored[4] = {0, -1, 0, -1};  // the four numbers are not part of the archive
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sub->GetSubNumber(i), stored[i]);
    EXPECT_EQ(ops.GetNextObject()->GetNumber(), 3);

    // Copies own their operand descriptions.
    TlvSubroutineInfo copy(s);
    TlvSubroutineInfo assigned;
    assigned = s;
    auto clone = s.CloneItem();
    // Changing and then clearing the source's operands after copying shows that the copy, the
    // assigned object and the clone each hold operand objects of their own.
    s.GetOperands().GetFirstObject()->SetNumber(99);
    s.GetOperands().DeleteAll();
    EXPECT_EQ(copy.GetOperands().GetFirstObject()->GetNumber(), 1);
    EXPECT_EQ(assigned.GetOperands().GetCount(), 3);
    auto* cloned = dynamic_cast<TlvSubroutineInfo*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(dynamic_cast<TlvSubOperandDescription*>(
                  (cloned->GetOperands().GetFirstObject(), cloned->GetOperands().GetNextObject())) != nullptr,
              true);
    const TlvSubroutineInfo& self = assigned;  // through a reference, so the compiler does not object
    // Self-assignment must keep all three operands.
    assigned = self;
    EXPECT_EQ(assigned.GetOperands().GetCount(), 3);
}

// Each call returns 1 and adds to the total. Only when the context's modeWord is 2 does a call set
// the second number to 1.
TEST(TlvSubroutineInfo, AddReferenceMarksTheSecondNumberInModeTwo) {
    TlvAppContext context;
    TlvSubroutineInfo s(&context);
    EXPECT_EQ(s.AddReference(-1), 1);
    EXPECT_EQ(s.AddReference(-1), 1);
    EXPECT_EQ(s.GetTotalReferenceCount(), 2);
    EXPECT_EQ(s.GetSecondNumber(), 0);
    context.modeWord = 2;
    s.AddReference(4);
    EXPECT_EQ(s.GetSecondNumber(), 1);
    EXPECT_EQ(s.GetTotalReferenceCount(), 3);
}

TEST(TlvSubroutineInfo, LoadingRefusesABadOperandList) {
    // Builds a subroutine record with zeroed numbers and an empty base part around a list written
    // by the given lambda, so only the list varies.
    auto withOperands = [](auto writeList) {
        return Record(TlvSubroutineInfo::StaticClass(), [=](TlvArchiveWriter& w) {
            for (int i = 0; i < 5; ++i) w.WriteInt32(0);  // numbers and the time
            writeList(w);
            w.WriteClass(TlvExternalDefInfo::StaticClass());
            TlvExternalDefInfo().Serialize(w);
        });
    };
    // A well-formed list must load, so the failures below come from the list part alone.
    ASSERT_NE(Load<TlvSubroutineInfo>(withOperands([](TlvArchiveWriter& w) {
                  TlvOperandList list;
                  list.AddTail(Operand(1, "a"));
                  list.Serialize(w);
              })),
              nullptr);
    const std::vector<std::uint8_t> bad[] = {
        withOperands([](TlvArchiveWriter& w) {  // a null element
            w.WriteInt32(2);
            w.WriteCount(1);
            w.WriteObject(nullptr);
        }),
        withOperands([](TlvArchiveWriter& w) {  // an element of another class
            w.WriteInt32(2);
            w.WriteCount(1);
            TlvWatchItem other;
            w.WriteObject(&other);
        }),
        withOperands([](TlvArchiveWriter& w) {  // more elements than bytes
            w.WriteInt32(2);
            w.WriteCount(0x7FFFFFFF);
        }),
    };
    // A null element, an element of another class, or a count far beyond the bytes left each make
    // the whole load return null.
    for (const auto& bytes : bad) EXPECT_EQ(Load<TlvSubroutineInfo>(bytes), nullptr);
}

// The list keeps a cursor: GetFirstObject and GetLastObject set it, GetNextObject and
// GetPrevObject move it and return null past either end, and on an empty list all of them return
// null.
TEST(TlvOperandList, WalksBothWays) {
    TlvOperandList list;
    EXPECT_EQ(list.GetFirstObject(), nullptr);
    EXPECT_EQ(list.GetLastObject(), nullptr);
    EXPECT_EQ(list.GetNextObject(), nullptr);
    list.AddTail(Operand(1, "a"));
    list.AddTail(Operand(2, "b"));
    list.AddTail(Operand(3, "c"));
    EXPECT_EQ(list.GetFirstObject()->GetNumber(), 1);
    EXPECT_EQ(list.GetNextObject()->GetNumber(), 2);
    EXPECT_EQ(list.GetNextObject()->GetNumber(), 3);
    EXPECT_EQ(list.GetNextObject(), nullptr);
    EXPECT_EQ(list.GetLastObject()->GetNumber(), 3);
    EXPECT_EQ(list.GetPrevObject()->GetNumber(), 2);
    EXPECT_EQ(list.GetPrevObject()->GetNumber(), 1);
    EXPECT_EQ(list.GetPrevObject(), nullptr);
}

TEST(TlvOperandDescription, SchemaTwoHoldsOnlyTheFirstText) {
    // A schema-2 record holds the type mask with its class, the number and one text, so the second
    // and third texts load as empty.
    const auto bytes = Record(WithSchema(TlvOperandDescription::StaticClass(), 2), [](TlvArchiveWriter& w) {
        TlvTypeMask(0, 0, 0, 8, 0).StoreWithClass(w);
        w.WriteInt32(4);
        w.WriteString("first");
    });
    auto o = Load<TlvOperandDescription>(bytes);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetTypeMask(), TlvTypeMask(0, 0, 0, 8, 0));
    EXPECT_EQ(o->GetNumber(), 4);
    EXPECT_EQ(o->GetText1(), "first");
    EXPECT_EQ(o->GetText2(), "");
    EXPECT_EQ(o->GetText3(), "");

    // A current-schema round trip keeps all three texts.
    auto full = RoundTrip(*Operand(9, "x"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetText2(), "second");
    EXPECT_EQ(full->GetText3(), "third");
}

// ---------------------------------------------------------------- external definitions

TEST(TlvExternalDefInfo, SchemaTwoHasNoFileTime) {
    // Schema 2 stores the file name, the number and the item part with no file time, so the time
    // loads as 0.
    const auto bytes = Record(WithSchema(TlvExternalDefInfo::StaticClass(), 2), [](TlvArchiveWriter& w) {
        w.WriteString("lib\\sub.def");
        w.WriteInt32(12);
        TlvSelkinItem item;
        item.SetName("Ext");
        item.SerializeItemPart(w);
    });
    auto e = Load<TlvExternalDefInfo>(bytes);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetFileName(), "lib\\sub.def");
    EXPECT_EQ(e->GetNumber(), 12);
    EXPECT_EQ(e->GetFileTime(), 0);
    EXPECT_EQ(e->GetName(), "Ext");

    // A current round trip keeps a time wider than 32 bits, and the loaded object reports mode 1.
    TlvExternalDefInfo three;
    three.SetFileTime(0x123456789LL);
    auto back = RoundTrip(three);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFileTime(), 0x123456789LL);
    EXPECT_EQ(back->GetMode(), 1);
}

// A file named through SetFileName counts as chosen by the user. Storing replaces the time with
// that file's modification time and updates the source object as well.
TEST_F(ExternalFile, StoringTakesTheTimeOfAFileTheUserChose) {
    TlvExternalDefInfo chosen;
    chosen.SetFileTime(5);
    chosen.SetFileName(path.string());
    auto back = RoundTrip(chosen);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFileTime(), 1000000000);
    EXPECT_EQ(chosen.GetFileTime(), 1000000000);

    TlvExternalDefInfo missing;
    missing.SetFileTime(5);
    missing.SetFileName((path.string() + ".missing").c_str());
    // When the named file does not exist, the time set earlier is stored unchanged.
    EXPECT_EQ(RoundTrip(missing)->GetFileTime(), 5);
}

TEST_F(ExternalFile, APastedPathIsNeverLookedUp) {
    // A pasted object names a file that exists here; storing it again keeps its own time.
    const auto bytes = Record(TlvExternalDefInfo::StaticClass(), [this](TlvArchiveWriter& w) {
        w.WriteString(path.string());
        w.WriteInt32(0);
        w.WriteDword(77);
        w.WriteDword(0);
        TlvSelkinItem().SerializeItemPart(w);
    });
    auto fromClipboard = Load<TlvExternalDefInfo>(bytes);
    ASSERT_NE(fromClipboard, nullptr);
    // A loaded object is not marked as chosen by the user, so storing keeps the archived 77 even
    // though the named file exists.
    EXPECT_FALSE(fromClipboard->IsFileChosenByUser());
    auto again = RoundTrip(*fromClipboard);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFileTime(), 77);
    EXPECT_EQ(fromClipboard->GetFileTime(), 77);
    auto clone = fromClipboard->CloneItem();
    // Cloning keeps the not-chosen state, so a clone is not looked up either.
    EXPECT_FALSE(static_cast<TlvExternalDefInfo&>(*clone).IsFileChosenByUser());
}

// ---------------------------------------------------------------- literals

TEST(TlvLiterals, RoundTrip) {
    TlvNumericLiteral n;
    EXPECT_EQ(n.GetMode(), 0);
    // A numeric literal keeps its text in the item name and stays in mode 0 after loading.
    n.SetName("42");
    auto n2 = RoundTrip(n);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n2->GetName(), "42");
    EXPECT_EQ(n2->GetMode(), 0);

    TlvStringLiteral s;
    // The embedded zero byte checks that the value is kept by its length of 3, not cut at the
    // zero, through both the round trip and a clone.
    const char bytes[] = {'h', 0, 'i'};
    s.SetValue(TlvPavexString(bytes, 3));
    auto s2 = RoundTrip(s);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->GetValue(), TlvPavexString(bytes, 3));
    auto c = s2->CloneItem();
    EXPECT_EQ(static_cast<TlvStringLiteral&>(*c).GetValue(), TlvPavexString(bytes, 3));
}

// ---------------------------------------------------------------- watch items, cross-references, ports

TEST(TlvWatchItem, DefaultsRoundTripAndCopy) {
    TlvWatchItem w;
    EXPECT_EQ(w.GetNumber(), -1);
    // A new watch item holds these ten values, with number -1.
    const int defaults[10] = {0, 0, -1, -1, -1, -1, -1, 1, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.GetValue(i), defaults[i]);

    w.SetFirstText("Tank");
    w.SetSecondText("Level");
    w.SetNumber(3);
    w.SetTypeMask(TlvTypeMask(0, 0, 0, 0x10, 0));
    for (int i = 0; i < 10; ++i) w.SetValue(i, i * i - 5);
    // The text list is not fixed in size, and the 300-character text checks that long strings
    // survive.
    w.GetTexts() = {"a", "", std::string(300, 'z')};
    w.SetLastNumber(8);

    auto back = RoundTrip(w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFirstText(), "Tank");
    EXPECT_EQ(back->GetSecondText(), "Level");
    EXPECT_EQ(back->GetNumber(), 3);
    EXPECT_EQ(back->GetTypeMask(), TlvTypeMask(0, 0, 0, 0x10, 0));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(back->GetValue(i), i * i - 5);
    EXPECT_EQ(back->GetTexts(), w.GetTexts());
    EXPECT_EQ(back->GetLastNumber(), 0);  // not part of the archive

    TlvWatchItem target;
    // target starts with four texts to show that CopyFrom replaces the whole list; it also copies
    // the last number, which the archive drops.
    target.GetTexts() = {"old1", "old2", "old3", "old4"};
    target.CopyFrom(w);
    EXPECT_EQ(target.GetTexts(), w.GetTexts());
    EXPECT_EQ(target.GetLastNumber(), 8);
    // Copying onto itself must leave the texts unchanged.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetTexts(), w.GetTexts());
    // Value 9 was set to 9 * 9 - 5 = 76, and the clone keeps it.
    EXPECT_EQ(target.Clone()->GetValue(9), 76);
}

TEST(TlvXrefDatum, BlockTextFoldsLineBreaksAndTheArchiveKeepsNoText) {
    TlvXrefDatum x("Chart1", "line one\r\nline two\nend\r", "SET");
    EXPECT_EQ(x.GetChart(), "Chart1");
    // Only a \r\n pair becomes a space; a lone \n and a trailing \r stay as they are.
    EXPECT_EQ(x.GetBlock(), "line one line two\nend\r");
    EXPECT_EQ(x.GetInstruction(), "SET");

    auto back = RoundTrip(x);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetChart(), "");
    EXPECT_EQ(back->GetBlock(), "");
    EXPECT_EQ(back->GetInstruction(), "");

    // Its schema is fixed: a record with another number is refused.
    EXPECT_EQ(Load<TlvXrefDatum>(Record(WithSchema(TlvXrefDatum::StaticClass(), 2), [](TlvArchiveWriter&) {})), nullptr);
}

TEST(TlvSelkinPort, DerivedCodeFollowsTheType) {
    TlvSelkinPort port;
    // A new port reports type 8 with code 6, while SetType(8) gives code 3, so the starting code
    // is not derived from the type.
    EXPECT_EQ(port.GetType(), 8);
    EXPECT_EQ(port.GetDerivedCode(), 6);
    const struct {
        int type;
        int portType;
        int code;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {4, 4, 7}, {7, 7, 7}, {8, 8, 3}, {9, 9, 3}, {10, 10, 3},
                 {11, 11, 7}, {0x102, 2, 0}, {-1, 255, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(port.SetType(c.type), c.code) << c.type;
        EXPECT_EQ(port.GetType(), c.portType) << c.type;
        EXPECT_EQ(port.GetDerivedCode(), c.code) << c.type;
    }
    int out = 12;
    // With an empty type mask, FindPortNumber returns 0 and leaves out at 12.
    EXPECT_EQ(TlvSelkinPort::FindPortNumber(&out, TlvTypeMask()), 0);
    EXPECT_EQ(out, 12);
    // LookUpAddress also returns 0 for an empty type mask.
    EXPECT_EQ(TlvSelkinPort::LookUpAddress(200, TlvTypeMask()), 0);
}
