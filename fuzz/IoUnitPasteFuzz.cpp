// The Paste command on a small open tag database: whatever the clipboard holds under the unit's
// format is read as the command reads it and pasted. A paste that succeeds leaves a database
// that saves, and whose saved text reads back without a failed record, with no warning but the
// ones the file explains (a PID loop reference that is not there, an address two units share),
// with as many items of each kind as were saved, each with the names, references and values the
// pasted ones had (finite numbers only), into a database that saves to the same text; a paste
// that refuses the bundle leaves the database's text as it was.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "fuzz/FuzzDatabase.h"
#include "fuzz/FuzzTarget.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitClipboard.h"
#include "model/IoUnitPaste.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"

namespace {

using fuzzsupport::Definitions;

std::string SampleText(const char* name) {
    const fuzzsupport::Seed bytes =
        fuzzsupport::ReadSeedFile((std::string(VARNEL_SOURCE_DIR "/data/samples/") + name).c_str());
    return std::string(bytes.begin(), bytes.end());
}

using fuzzsupport::Database;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Database db;
    FUZZ_CHECK(db.Read(SampleText("minimal.vnx")) == 0);
    std::string before;
    FUZZ_CHECK(db.Save(before));

    auto bundle = ReadIoUnitClipboardBundle(std::span<const std::uint8_t>(data, size), &db.context);
    if (!bundle) return 0;
    const IoUnitPasteResult result = PasteIoUnitBundle(*bundle, db.storage.GetIoUnitData(), db.storage, nullptr);
    std::string after;
    FUZZ_CHECK(db.Save(after));
    if (result.outcome != IoUnitPasteOutcome::Pasted) {
        FUZZ_CHECK(after == before);
        FUZZ_CHECK(result.outcome == IoUnitPasteOutcome::Nothing || !result.refusal.empty());
        return 0;
    }
    Database again;
    std::string report;
    const int read = again.Read(after, &report);
    FUZZ_CHECK((read & kTagReadFailed) == 0);
    FUZZ_CHECK(read == 0 || fuzzsupport::OnlyExplainedWarnings(report));
    FUZZ_CHECK(again.ItemCounts() == db.ItemCounts());
    // The objects themselves, not only their count: names, references and values.
    const Database::Contents made = db.Describe();
    FUZZ_CHECK(made.finite);
    FUZZ_CHECK(fuzzsupport::SameContents(made, again.Describe()));
    std::string reopened;
    FUZZ_CHECK(again.Save(reopened));
    FUZZ_CHECK(reopened == after);
    return 0;
}

// Every unit of the rich sample database, copied by the program's own copy command.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    Database db;
    db.Read(SampleText("rich.vnx"));
    CIoUnitData& data = db.storage.GetIoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item; data.GetNextItem(item, TlvModelMasks::kIoUnits, false))
        if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get()))
            seeds.push_back(CollectIoUnitBundle(*unit, data, &db.storage)->WriteClipboardBytes());
}
