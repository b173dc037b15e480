#pragma once
// Helpers of the tag database file tests: an open, empty tag database over the shipped
// definitions (data store, data set, model context), reading text through a file, writing it
// back, and units and points made the way the dialogs make them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/ProgramFolders.h"
#include "model/CIoUnitData.h"
#include "support/ShippedDefinitions.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "support/RecordingReportWindow.h"
#include "support/ScratchFolder.h"

namespace storagetest {

using testsupport::ShippedDefinitions;

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test files of tests/data/storage.
inline std::filesystem::path Fixture(const char* name) {
    const char* root = std::getenv("VARNEL_TEST_DATA");
    return std::filesystem::path(root ? root : "tests/data") / "storage" / name;
}

// The project's samples, beside the binaries.
inline std::filesystem::path SamplePath(const char* name) {
    return std::filesystem::path(GetProgramFolder()) / "samples" / name;
}

// One open tag database: what the document creates when it opens a file.
struct OpenDatabase {
    platform::SilentUiHooks ui;
    CVNXStorage storage{ShippedDefinitions(), ui};
    TlvModelContext context;
    CIoUnitData& data = storage.GetIoUnitData();
    TagFileModel model;

    OpenDatabase() {
        storage.Attach(context);
        // As start-up does: assembly member names come from the class list.
        storage.LoadFormatMembers((std::filesystem::path(GetProgramFolder()) / "FormatMembers.xml").string());
        data.CreateItemLists();
        model.storage = &storage;
        model.context = &context;
    }

    // The database as its file text; the save is expected to succeed.
    std::string Saved() {
        std::string text, reason;
        EXPECT_EQ(WriteTagDatabaseText(model, text, &reason), 1) << reason;
        return text;
    }

    // Every unit, digital and analog point, as copies, in store order.
    template <typename T>
    std::vector<std::unique_ptr<T>> All(const TlvTypeMask& mask) {
        std::vector<std::unique_ptr<T>> out;
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, mask, false); item; data.GetNextItem(item, mask, false))
            if (auto copy = CIoUnitData::As<T>(item->CloneItem())) out.push_back(std::move(copy));
        return out;
    }
    std::unique_ptr<TlvIoUnit> Unit(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kIoUnits);
        return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }
    template <typename T>
    std::unique_ptr<T> Point(const char* name, const TlvTypeMask& list) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, TlvTalvaneString(name), list);
        return CIoUnitData::As<T>(std::move(item));
    }
    int Count(const TlvTypeMask& mask) {
        int n = 0;
        data.GetItemCount(n, mask, false);
        return n;
    }

    // --- building a database the way the dialogs do
    // A unit of the type, with its type's counts and fresh tables, stored.
    template <typename Unit>
    std::unique_ptr<Unit> AddUnit(const char* name, std::uint64_t typeKey, std::uint8_t controllerPort,
                                  const char* address) {
        auto unit = std::make_unique<Unit>(1, controllerPort, 0, false, 0.5f, true, false, &context);
        unit->SetName(TlvTalvaneString(name));
        int id = 0;
        data.GetNextId(id, TlvModelMasks::kIoUnits);
        unit->SetId(id);
        unit->SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(typeKey), 0, static_cast<std::uint32_t>(typeKey >> 32)));
        unit->SetTypeKey(typeKey);
        const auto* d = ShippedDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(typeKey),
                                                                         static_cast<std::uint32_t>(typeKey >> 32));
        if (d) {  // a type without a definition makes a unit without positions
            unit->SetPointCount(d->GetPointCount());
            unit->SetModuleCount(d->GetModuleCount());
            unit->SetEventReactionCount(d->GetEventReactionCount());
            unit->SetHasEventReactionGroups(d->GetEventReactionCount() != 0);
            if (d->GetEventReactionCount() != 0) unit->AllocEventReactionGroupIds(d->GetEventReactionCount());
        }
        unit->AllocPointSlots(unit->GetPointCount(), true);
        if (controllerPort <= 3) {
            unit->SetSerialAddress(static_cast<std::uint16_t>(std::atoi(address)));
            storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(id, ""));
        } else {
            unit->SetPrimaryAddress(TlvTalvaneString(address));
            storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(id, address));
        }
        data.AddItem(unit.get());
        return unit;
    }

    // Stores the point under the next id of its list and records it in its stored unit.
    void Place(TlvIoPoint& point, const TlvTypeMask& list, int moduleDefinitionId) {
        int id = 0;
        data.GetNextId(id, list);
        point.SetId(id);
        data.AddItem(&point);
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, point.GetIoUnitId(), TlvModelMasks::kIoUnits);
        auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        ASSERT_TRUE(unit);
        unit->AssignPointSlot(point.GetTypeMask(), id, point.GetPointIndex(), moduleDefinitionId);
        data.UpdateItem(unit.get());
    }
    std::unique_ptr<TlvDigitalPoint> AddDigital(const TlvIoUnit& unit, const char* name, int position, int typeId,
                                                bool output, std::uint32_t feature = 0) {
        auto point = std::make_unique<TlvDigitalPoint>(1, &context);
        point->SetName(TlvTalvaneString(name));
        point->SetIoUnitId(unit.GetId());
        point->SetPointIndex(position);
        point->SetModuleDefinitionId(typeId);
        point->SetTypeMask(TlvTypeMask((output ? 0x10000000u : 0x40000000u) | feature, 0, 0, 0, 0));
        point->SetEnabled(true);
        Place(*point, TlvModelMasks::kDigitalPoints, typeId);
        return point;
    }
    std::unique_ptr<TlvAnalogPoint> AddAnalog(const TlvIoUnit& unit, const char* name, int position, int typeId,
                                              bool output) {
        auto point = std::make_unique<TlvAnalogPoint>(1, &context);
        point->SetName(TlvTalvaneString(name));
        point->SetIoUnitId(unit.GetId());
        point->SetPointIndex(position);
        point->SetModuleDefinitionId(typeId);
        point->SetTypeMask(TlvTypeMask(0, output ? 2u : 1u, 0, 0, 0));
        point->SetEnabled(true);
        Place(*point, TlvModelMasks::kAnalogPoints, typeId);
        return point;
    }

    // A PID loop of the unit (of the kind its type mask says, the current kind when it has
    // none), stored under the next id of the loop list.
    void AddPidLoop(TlvPidLoop& loop, const TlvIoUnit& unit, const char* name, std::uint8_t index) {
        loop.SetName(TlvTalvaneString(name));
        loop.ioUnitId = unit.GetId();
        loop.loopIndex = index;
        if (loop.GetTypeMask().IsEmpty()) loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        int id = 0;
        data.GetNextId(id, TlvPidLoop::kCurrentKindMask);
        loop.SetId(id);
        data.AddItem(&loop);
    }
    // An event/reaction group of the unit over first..last, stored, named in the unit's group
    // table; the group dialog's way.
    void AddGroup(TlvEventReactionGroup& group, const TlvIoUnit& unit, const char* name, std::uint8_t first,
                  std::uint8_t last) {
        group.SetName(TlvTalvaneString(name));
        group.SetTypeMask(TlvEventReactionGroup::kKindMask);
        group.ioUnitId = unit.GetId();
        group.firstIndex = first;
        group.lastIndex = last;
        StoreItem(group);
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, unit.GetId(), TlvModelMasks::kIoUnits);
        auto stored = CIoUnitData::As<TlvIoUnit>(std::move(item));
        ASSERT_TRUE(stored);
        stored->SetEventReactionGroupId(first / 16, group.GetId());
        data.UpdateItem(stored.get());
    }
    // An event/reaction of the unit, of the kind (0x08 digital, 0x10 analog in word 1), stored.
    void AddEventReaction(TlvEventReaction& er, const TlvIoUnit& unit, const char* name, std::uint8_t index,
                          std::uint32_t kind) {
        er.SetName(TlvTalvaneString(name));
        er.SetTypeMask(TlvTypeMask(0, kind, 0, 0, 0));
        er.ioUnitId = unit.GetId();
        er.index = index;
        StoreItem(er);
    }
    // Stores the item under the next id of its list.
    void StoreItem(TlvSelkinItem& item) {
        int id = 0;
        data.GetNextId(id, item.GetTypeMask());
        item.SetId(id);
        data.AddItem(&item);
    }
    std::unique_ptr<TlvEventReaction> EventReaction(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kEventReactions);
        return CIoUnitData::As<TlvEventReaction>(std::move(item));
    }
    std::unique_ptr<TlvPidLoop> Loop(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kPidLoops);
        return CIoUnitData::As<TlvPidLoop>(std::move(item));
    }
};

// The reader's warning about an address field that holds a name (or another text that is no
// dotted address).
inline std::string Unresolved(std::string_view field) {
    return "Warning! - The " + std::string(field) +
           " is not a dotted IP address (names are not looked up); it reads as 0.0.0.0\r\n";
}

// Reads text as a file into a fresh database.
class TagFileTest : public ::testing::Test {
protected:
    // The result of reading the bytes with an error text; the report lands in report.
    int Read(const std::string& bytes) {
        folder.Write("in.vnx", bytes);
        report.clear();
        return ReadTagDatabaseFile(db().model, (folder.Path() / "in.vnx").string(), &report, nullptr);
    }
    // A new, empty database in place of the current one.
    void Reset() { m_db = std::make_unique<OpenDatabase>(); }
    OpenDatabase& db() { return *m_db; }
    // The report without its title line.
    std::string Messages() const {
        const std::string title = "Tag Database Import Errors\r\n";
        return report.compare(0, title.size(), title) == 0 ? report.substr(title.size()) : report;
    }
    std::string Written() { return db().Saved(); }

    testsupport::ScratchFolder folder;
    std::string report;

private:
    std::unique_ptr<OpenDatabase> m_db = std::make_unique<OpenDatabase>();
};

}  // namespace storagetest
