#include "storage/TagDatabaseWriter.h"

#include <memory>

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "platform/AtomicFile.h"
#include "storage/TagFileModel.h"
#include "storage/TagRecordTable.h"
#include "storage/TagWriteContext.h"

namespace {

void WriteAfterUnits(TagWriteContext& context) {
    for (const TagRecordRow& row : TagRecordRows())
        if (row.writeAfterUnits) row.writeAfterUnits(context);
}

// Every unit of the store, then the records that belong to no unit (also without units, so a
// database of connections alone keeps them).
void WriteAllUnits(TagWriteContext& context) {
    // The stored units themselves, in list order: a copy of each would copy its point tables.
    const TlvItemListsManager* lists = context.Model().Items().GetItemLists();
    if (const TlvSelkinItemList* units = lists ? lists->GetListForMask(TlvModelMasks::kIoUnits) : nullptr) {
        for (const TlvSelkinItem* item : *units) {
            if (context.Failed()) break;
            if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item)) WriteIoUnitRecords(context, *unit);
        }
    }
    if (!context.Failed()) WriteAfterUnits(context);
}

// Writes through the body into the file at path; 1 when the file was replaced.
template <typename Body>
int SaveAtomically(const TagFileModel& model, const std::string& path, std::string* reason, platform::AtomicFile* file,
                   Body body) {
    platform::AtomicFile own;
    platform::AtomicFile& target = file ? *file : own;
    std::string why;
    if (!target.Open(path, why)) {
        if (reason) *reason = why;
        return 0;
    }
    TagWriteContext context(model, &target);
    body(context);
    if (context.Failed()) {
        target.Discard();
        if (reason) *reason = context.Reason();
        return 0;
    }
    context.Flush();
    if (!target.Commit(why)) {
        if (reason) *reason = why;
        return 0;
    }
    return 1;
}

}  // namespace

int WriteIoUnitRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    for (const TagRecordRow& row : TagRecordRows())
        if (row.WritesUnit() && !context.Failed()) row.WriteUnit(context, unit);
    return 1;
}

int WriteTagDatabaseFile(const TagFileModel& model, const std::string& path, std::string* reason,
                         platform::AtomicFile* file) {
    return SaveAtomically(model, path, reason, file, WriteAllUnits);
}

int WriteIoUnitToTagDatabaseFile(const TagFileModel& model, const std::string& unitName, const std::string& path,
                                 std::string* reason) {
    return SaveAtomically(model, path, reason, nullptr, [&](TagWriteContext& context) {
        // Only an I/O unit of that name: another item of the same name is no unit.
        std::unique_ptr<TlvSelkinItem> item;
        model.Items().GetItemByName(item, TlvTalvaneString(unitName), TlvModelMasks::kIoUnits);
        const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
        if (!unit) return;
        WriteIoUnitRecords(context, *unit);
        WriteAfterUnits(context);
    });
}

int WriteTagDatabaseText(const TagFileModel& model, std::string& text, std::string* reason) {
    TagWriteContext context(model, nullptr);
    // The lines go into the caller's string, whose room is used again: a text of tens of
    // megabytes built anew grows by copying itself several times, each time into fresh memory.
    text.clear();
    context.Out().swap(text);
    WriteAllUnits(context);
    text.swap(context.Out());
    if (context.Failed()) {
        if (reason) *reason = context.Reason();
        text.clear();
        return 0;
    }
    return 1;
}
