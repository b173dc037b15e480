// The tag database reader: whatever a file holds goes through the record loop into an open,
// empty database over the shipped definitions, with an import report of bounded size. A file that reads must write again (or the
// writer must refuse it with a reason, and only when the read reported something), and what the
// writer writes must read again without a failed record: the writer never writes a line that
// does not read back.

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "fuzz/FuzzDatabase.h"
#include "fuzz/FuzzTarget.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "storage/TagImportReport.h"

namespace {

using fuzzsupport::Definitions;

using fuzzsupport::Database;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Database db;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string report;
    const int read = ReadTagDatabaseText(db.model, text, &report, nullptr);
    FUZZ_CHECK((read & ~(kTagReadWarnings | kTagReadFailed)) == 0);
    // The report is bounded whatever the file holds: so many messages, each quoting at most so
    // much of its line and of its value.
    constexpr std::size_t kMessageBound = 2 * TagImportReport::kMaxQuoted + 400;
    FUZZ_CHECK(report.size() <= (TagImportReport::kMaxMessages + 2) * kMessageBound);
    std::string written, reason;
    if (WriteTagDatabaseText(db.model, written, &reason) != 1) {
        FUZZ_CHECK(!reason.empty());
        // What reads without a word saves again.
        FUZZ_CHECK(report != TagImportReport::kTitle + std::string("\r\n"));
        return 0;
    }
    Database again;
    FUZZ_CHECK((again.Read(written) & kTagReadFailed) == 0);
    return 0;
}

// The project's sample databases, written by its own writer.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    for (const char* name : {"minimal.vnx", "rich.vnx"})
        seeds.push_back(fuzzsupport::ReadSeedFile((std::string(VARNEL_SOURCE_DIR "/data/samples/") + name).c_str()));
}
