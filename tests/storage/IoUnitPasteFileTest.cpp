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

}  // namespace
