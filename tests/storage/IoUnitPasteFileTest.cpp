// Paste of a unit copied from the rich sample database, judged by what the file makes of it:
// a paste that succeeds saves, and the saved text reopens without a message into a database
// that saves to the same text; a copy changed in one field pastes nothing and leaves the
// database's text as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/objects/TlvCopyPasteItems.h"
#include "model/IoUnitClipboard.h"
#include "model/IoUnitPaste.h"
#include "model/TlvClipboardConnection.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvPidLoop.h"
#include "storage/StorageTestSupport.h"

namespace {

using Masks = TlvModelMasks;
using storagetest::OpenDatabase;
using storagetest::SamplePath;

std::string Saved(OpenDatabase& db) { return db.Saved(); }

// The text read into a new database: its report must hold no message, and it must save as it was read.
void ExpectReopensClean(const std::string& saved) {
    OpenDatabase again;
    std::string text = saved, report;
    EXPECT_EQ(ReadTagDatabaseText(again.model, text, &report, nullptr), 0);
    EXPECT_EQ(report.find("TAG:"), std::string::npos) << report;
    EXPECT_EQ(Saved(again), saved);
}

class IoUnitPasteFile : public ::testing::Test {
protected:
    OpenDatabase db;

    IoUnitPasteFile() {
        std::string report;
        EXPECT_EQ(ReadTagDatabaseFile(db.model, SamplePath("rich.vnx").string(), &report, nullptr), 0) << report;
    }

    // The unit's clipboard bytes, read back as the Paste command reads them.
    std::unique_ptr<TlvCopyPasteItems> Copy(OpenDatabase& from, const char* unitName) {
        auto unit = from.Unit(unitName);
        EXPECT_NE(unit, nullptr) << unitName;
        if (!unit) return nullptr;
        const auto bytes = CollectIoUnitBundle(*unit, from.data, &from.storage)->WriteClipboardBytes();
        return ReadIoUnitClipboardBundle(bytes, &from.context);
    }
};

TEST_F(IoUnitPasteFile, PastedTwiceTheDatabaseSavesAndReopensClean) {
    // A serial unit twice into its own database (two copies of a network unit would share its
    // address, which the reader warns of); a unit with PID loops and point references into an
    // empty one, and one with memory-map tags into another.
    for (int i = 0; i < 2; ++i) {
        auto bundle = Copy(db, "Serial_Rack");
        ASSERT_NE(bundle, nullptr);
        const auto result = PasteIoUnitBundle(*bundle, db.data, db.storage, nullptr);
        ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    }
    EXPECT_NE(db.Unit("Serial_Rack_2"), nullptr);
    ExpectReopensClean(Saved(db));

    OpenDatabase empty;
    auto bundle = Copy(db, "New_Style");
    ASSERT_NE(bundle, nullptr);
    const auto result = PasteIoUnitBundle(*bundle, empty.data, empty.storage, nullptr);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    EXPECT_EQ(empty.Count(Masks::kPidLoops), 3);
    const std::string saved = Saved(empty);
    EXPECT_NE(saved.find("PIDLOOP,1,Trim_Loop, ,TRUE,MANUAL,0x0,0.000000,0.000000,0.000000,PID,Room_Loop,IO,Room_Temp"),
              std::string::npos);
    ExpectReopensClean(saved);

    OpenDatabase other;
    bundle = Copy(db, "Demo_Rack");
    ASSERT_NE(bundle, nullptr);
    const auto tags = PasteIoUnitBundle(*bundle, other.data, other.storage, nullptr);
    ASSERT_EQ(tags.outcome, IoUnitPasteOutcome::Pasted) << tags.refusal;
    const std::string withTags = Saved(other);
    EXPECT_NE(withTags.find("MEMMAPSTRING,0xF0D90020,North plant,Site name"), std::string::npos);
    ExpectReopensClean(withTags);
}

// A unit reached over a serial road keeps its way there: the connection that bears its name
// comes along under the new name, in the same database and in another.
TEST_F(IoUnitPasteFile, APastedUnitHasItsDeviceConnectionUnderItsNewName) {
    const auto connectionLine = [](const std::string& saved, const std::string& name) {
        const std::size_t at = saved.find("DEVICECONNECTION," + name + ",");
        return at == std::string::npos ? std::string() : saved.substr(at, saved.find_first_of("\r\n", at) - at);
    };
    struct Case {
        const char* what;
        std::unique_ptr<TlvDeviceConnection> connection;  // in place of the sample's; null: the sample's
        const char* tail;                                  // the saved line after the name
    };
    Case cases[] = {
        {"serial", nullptr, "2,500, , ,5,1,115200, "},
        {"pass-through", std::make_unique<TlvPassThroughConnection>("Serial_Rack", 1500, "198.51.100.4", 2002, 5, 2, 9600, true),
         "3,1500,198.51.100.4,2002,5,2,9600,2-Wire"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDatabase source;
        std::string report;
        ASSERT_EQ(ReadTagDatabaseFile(source.model, SamplePath("rich.vnx").string(), &report, nullptr), 0) << report;
        if (c.connection) ReplaceUnitConnection(source.storage, "Serial_Rack", std::move(c.connection));
        const std::string expected = std::string("DEVICECONNECTION,Serial_Rack_1,") + c.tail;
        ASSERT_EQ(connectionLine(Saved(source), "Serial_Rack"), std::string("DEVICECONNECTION,Serial_Rack,") + c.tail);

        // The same database: the copy gets a name of its own and the original keeps its line.
        auto bundle = Copy(source, "Serial_Rack");
        ASSERT_NE(bundle, nullptr);
        auto result = PasteIoUnitBundle(*bundle, source.data, source.storage, nullptr);
        ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
        std::string saved = Saved(source);
        EXPECT_EQ(connectionLine(saved, "Serial_Rack_1"), expected);
        ExpectReopensClean(saved);
        OpenDatabase reopened;
        ASSERT_EQ(ReadTagDatabaseText(reopened.model, saved, &report, nullptr), 0) << report;
        EXPECT_EQ(connectionLine(Saved(reopened), "Serial_Rack_1"), expected);
        EXPECT_NE(connectionLine(Saved(reopened), "Serial_Rack"), "");

        // Another database that holds a stale connection under the name the copy gets.
        OpenDatabase other;
        ReplaceUnitConnection(other.storage, "Serial_Rack", std::make_unique<TlvEthernetConnection>("Serial_Rack", 900, "203.0.113.9", 2001));
        bundle = Copy(source, "Serial_Rack");
        result = PasteIoUnitBundle(*bundle, other.data, other.storage, nullptr);
        ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
        saved = Saved(other);
        EXPECT_EQ(connectionLine(saved, "Serial_Rack"), std::string("DEVICECONNECTION,Serial_Rack,") + c.tail);
        EXPECT_EQ(other.storage.Connections().GetSize(), 1);
        ExpectReopensClean(saved);
    }
}

// A bundle made by another program may name the unit with a comma, which the file writes as a
// blank: the unit and its device connection take that name, and the database saves.
TEST_F(IoUnitPasteFile, AUnitNamedWithACommaPastesUnderTheNameTheFileGivesIt) {
    auto bundle = Copy(db, "Serial_Rack");
    ASSERT_NE(bundle, nullptr);
    TlvSelkinItemList* units = bundle->GetLists()->GetListForMask(Masks::kIoUnits);
    ASSERT_EQ(units->GetCount(), 1);
    units->GetAt(0)->SetName(TlvTalvaneString("Serial,Rack"));
    const auto result = PasteIoUnitBundle(*bundle, db.data, db.storage, nullptr);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    ASSERT_NE(db.Unit("Serial Rack"), nullptr);
    const std::string saved = Saved(db);
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("DEVICECONNECTION,Serial Rack,"), std::string::npos);
    ExpectReopensClean(saved);
}

TEST_F(IoUnitPasteFile, ACopyChangedInOneFieldPastesNothing) {
    using Change = std::function<void(TlvCopyPasteItems&)>;
    const auto list = [](TlvCopyPasteItems& b, const TlvTypeMask& mask) { return b.GetLists()->GetListForMask(mask); };
    const auto named = [list](TlvCopyPasteItems& b, const TlvTypeMask& mask, const char* name) -> TlvSelkinItem* {
        TlvSelkinItemList* items = list(b, mask);
        for (int i = 0; i < items->GetCount(); ++i)
            if (items->GetAt(i)->GetName().str() == name) return items->GetAt(i);
        return nullptr;
    };
    const auto unit = [list](TlvCopyPasteItems& b) { return dynamic_cast<TlvIoUnit*>(list(b, Masks::kIoUnits)->GetAt(0)); };
    const auto slotOf = [unit](TlvCopyPasteItems& b, int id) {
        for (int p = 0; p < unit(b)->GetPointSlotCount(); ++p)
            if (unit(b)->GetPointSlot(p).value == id) return p;
        return -1;
    };
    struct Case {
        const char* what;
        const char* unitName;
        Change change;
        const char* reason;  // part of the refusal
    };
    const Case cases[] = {
        {"a point's mask gains a unit kind bit", "Line_Digital",
         [named](TlvCopyPasteItems& b) {
             named(b, Masks::kDigitalPoints, "Door_Closed")->SetTypeMask(TlvTypeMask(0x40000000, 0, 0x00020000, 0, 0));
         },
         "its type mask is not that of a point of its list"},
        {"a point type without a definition", "Line_Digital",
         [named](TlvCopyPasteItems& b) {
             dynamic_cast<TlvIoPoint*>(named(b, Masks::kDigitalPoints, "Door_Closed"))->SetModuleDefinitionId(11608);
         },
         "Digital input point type does not exist"},
        {"a digital point's kind and feature bits", "Line_Digital",
         [named](TlvCopyPasteItems& b) {
             named(b, Masks::kDigitalPoints, "Conveyor_Count")->SetTypeMask(TlvTypeMask(0xA4000002u, 0, 0, 0, 0));
         },
         "its type mask is not that of a point of its list"},
        {"a feature bit the point type lacks", "Line_Digital",
         [named](TlvCopyPasteItems& b) {
             named(b, Masks::kDigitalPoints, "Conveyor_Count")->SetTypeMask(TlvTypeMask(0x44000002u, 0, 0, 0, 0));
         },
         "Wrong digital feature for this point type"},
        {"two points on one channel", "Line_Digital",
         [named, unit, slotOf](TlvCopyPasteItems& b) {
             const int door = named(b, Masks::kDigitalPoints, "Door_Closed")->GetId();
             const int count = named(b, Masks::kDigitalPoints, "Conveyor_Count")->GetId();
             unit(b)->SetPointSlot(slotOf(b, count), unit(b)->GetPointSlot(slotOf(b, door)));
         },
         "A point is already configured at this channel"},
        {"a PID loop's mask", "New_Style",
         [named](TlvCopyPasteItems& b) {
             named(b, Masks::kPidLoops, "Room_Loop")->SetTypeMask(TlvTypeMask(0, 4, 0x80000000u, 0, 0));
         },
         "its type mask is not that of a PID loop"},
        {"a PID loop reading a point of another unit", "New_Style",
         [named](TlvCopyPasteItems& b) { dynamic_cast<TlvPidLoop*>(named(b, Masks::kPidLoops, "Room_Loop"))->input = 999; },
         "it reads a point that is not of the unit"},
        {"the unit's mask", "Line_Digital",
         [unit](TlvCopyPasteItems& b) { unit(b)->SetTypeMask(TlvTypeMask(0, 0, 3, 0, 0)); },
         "its unit type has no definition"},
        {"the unit's name", "Line_Digital",
         [unit](TlvCopyPasteItems& b) { unit(b)->SetName(TlvTalvaneString("Line\tDigital")); },
         "its name is empty"},
        // Saved, the tag would be dropped without a word; the archive reads any other number as none.
        {"a memory-map tag of no value type the file knows", "Demo_Rack",
         [](TlvCopyPasteItems& b) { dynamic_cast<TlvMemMapTag*>(b.GetObjects().GetAt(2))->SetValueType(5); },
         "a memory-map tag's value type is none that the file keeps"},
        // Saved, the connection's line would not be written, failing the save.
        {"the device connection's host", "Serial_Rack",
         [](TlvCopyPasteItems& b) {
             b.GetUnitObjects().RemoveAll();
             b.GetUnitObjects().Add(std::make_unique<TlvClipboardConnection>(
                 TlvPassThroughConnection("x", 500, "10.0.0.1,2", 2001, 5, 1, 9600, false)));
         },
         "its device connection's host or port cannot be kept"},
        {"the device connection's serial address", "Serial_Rack",
         [](TlvCopyPasteItems& b) {
             b.GetUnitObjects().RemoveAll();
             b.GetUnitObjects().Add(std::make_unique<TlvClipboardConnection>(TlvSerialConnection("x", 500, 70000, 1, 9600)));
         },
         "its device connection's serial address cannot be kept"},
        {"a second device connection", "Serial_Rack",
         [](TlvCopyPasteItems& b) {
             b.GetUnitObjects().Add(std::make_unique<TlvClipboardConnection>(TlvSerialConnection("x", 500, 5, 1, 9600)));
         },
         "not its one device connection"},
        // Saved, the output would read back as the host.
        {"an older loop's output that names no point", "New_Style",
         [named](TlvCopyPasteItems& b) {
             auto* loop = dynamic_cast<TlvPidLoop*>(named(b, Masks::kPidLoops, "Zone_Pavex"));
             loop->outputPointId = -1;
             loop->outputTypeMask = TlvTypeMask();
         },
         "its output names no point"},
    };
    const std::string before = Saved(db);
    for (const Case& c : cases) {
        auto bundle = Copy(db, c.unitName);
        ASSERT_NE(bundle, nullptr);
        c.change(*bundle);
        const auto result = PasteIoUnitBundle(*bundle, db.data, db.storage, nullptr);
        EXPECT_EQ(result.outcome, IoUnitPasteOutcome::Invalid) << c.what;
        EXPECT_NE(result.refusal.find(c.reason), std::string::npos) << c.what << ": " << result.refusal;
        EXPECT_EQ(Saved(db), before) << c.what;
    }
}

// Values that reading the saved copy would change are pasted as reading makes them: an old
// analog type number becomes its new one, also on a unit written as IOUNIT2, which takes its
// point types without a look-up.
TEST_F(IoUnitPasteFile, AnOldAnalogTypeNumberPastesAsItsNewOne) {
    auto bundle = Copy(db, "New_Style");
    ASSERT_NE(bundle, nullptr);
    TlvSelkinItemList* analog = bundle->GetLists()->GetListForMask(Masks::kAnalogPoints);
    for (int i = 0; i < analog->GetCount(); ++i)
        if (analog->GetAt(i)->GetName().str() == "Room_Temp") dynamic_cast<TlvIoPoint*>(analog->GetAt(i))->SetModuleDefinitionId(1000);
    OpenDatabase empty;
    const auto result = PasteIoUnitBundle(*bundle, empty.data, empty.storage, nullptr);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    EXPECT_EQ(empty.Point<TlvAnalogPoint>("Room_Temp", Masks::kAnalogPoints)->GetModuleDefinitionId(), 1003);
    ExpectReopensClean(Saved(empty));
}

// A unit read with PID loop references that named nothing: the copy pastes, the references
// stay none and the older loop's output keeps its name, so the pasted unit saves, and reads
// back with the same warnings, as the unit it was copied from.
TEST_F(IoUnitPasteFile, LoopReferencesThatNameNothingPasteAsNone) {
    std::string text = storagetest::FileBytes(SamplePath("rich.vnx"));
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace(",IO,Room_Temp,HOST,21.500000,", ",IO,Gone_Temp,HOST,21.500000,");
    replace(",Fan_Speed,1.000000,0.000000,0.000000,32769,", ",Gone_Fan,1.000000,0.000000,0.000000,32769,");
    OpenDatabase source;
    std::string report;
    ASSERT_EQ(ReadTagDatabaseText(source.model, text, &report, nullptr), 1) << report;

    OpenDatabase target;
    auto bundle = Copy(source, "New_Style");
    ASSERT_NE(bundle, nullptr);
    const auto result = PasteIoUnitBundle(*bundle, target.data, target.storage, nullptr);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    const auto room = target.Loop("Room_Loop");
    const auto zone = target.Loop("Zone_Pavex");
    ASSERT_TRUE(room && zone);
    EXPECT_EQ(room->input, TlvPidLoop::kNoReference);
    EXPECT_EQ(zone->outputSource, TlvPidLoop::kFromPoint);
    EXPECT_EQ(zone->outputPointId, -1);
    EXPECT_EQ(zone->missingOutputName, "Gone_Fan");

    const std::string saved = Saved(target);
    OpenDatabase again;
    std::string reread = saved;
    ASSERT_EQ(ReadTagDatabaseText(again.model, reread, &report, nullptr), 1) << report;
    EXPECT_NE(report.find("Warning, unable to find point   for PID Loop Input Source"), std::string::npos) << report;
    EXPECT_NE(report.find("Warning, unable to find point Gone_Fan for PID Loop Output Destination"), std::string::npos)
        << report;
    EXPECT_EQ(again.Loop("Zone_Pavex")->outputSource, TlvPidLoop::kFromPoint);
    EXPECT_EQ(Saved(again), saved);
}

// A pasted current loop whose missing output has no name at all (clipboard data from elsewhere)
// reads back as it was pasted: the blank field the file writes for it is the empty name again.
TEST_F(IoUnitPasteFile, ALoopOutputWithoutANameReadsBackAsPasted) {
    OpenDatabase source;
    std::string report;
    std::string text = storagetest::FileBytes(SamplePath("rich.vnx"));
    ASSERT_EQ(ReadTagDatabaseText(source.model, text, &report, nullptr), 0) << report;
    auto bundle = Copy(source, "New_Style");
    ASSERT_NE(bundle, nullptr);
    TlvSelkinItemList* loops = bundle->GetLists()->GetListForMask(Masks::kPidLoops);
    ASSERT_NE(loops, nullptr);
    bool found = false;
    for (int i = 0; i < loops->GetCount(); ++i)
        if (auto* loop = dynamic_cast<TlvPidLoop*>(loops->GetAt(i)); loop && loop->GetName().str() == "Room_Loop") {
            loop->outputSource = TlvPidLoop::kFromPoint;
            loop->outputPointId = -1;
            loop->outputTypeMask = TlvTypeMask();
            loop->missingOutputName.clear();
            found = true;
        }
    ASSERT_TRUE(found);
    OpenDatabase target;
    const auto result = PasteIoUnitBundle(*bundle, target.data, target.storage, nullptr);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    const std::string saved = Saved(target);
    OpenDatabase again;
    std::string reread = saved;
    ASSERT_EQ(ReadTagDatabaseText(again.model, reread, &report, nullptr), 1) << report;
    EXPECT_EQ(again.Loop("Room_Loop")->missingOutputName, target.Loop("Room_Loop")->missingOutputName);
    EXPECT_EQ(Saved(again), saved);
}

}  // namespace
