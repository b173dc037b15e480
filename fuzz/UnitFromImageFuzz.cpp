// Creating an I/O unit from a configuration image: the unit type and the image's point
// configuration entries come from the input, the unit editor's add form is played without a
// window. Every value is converted with its checks (the sanitizers watch the float
// conversions); a unit that was created leaves a database that saves, and whose saved text
// reads back without a failed record, with no warning but the ones the file explains, with as
// many items of each kind as were saved, each with the names, references and values the created
// ones had (finite numbers only), into a database that saves to the same text.
//
// Input: one byte choosing the unit type code, then entries of one byte choosing the entry
// (0: the 64-point layout, m + 1: module m of the 4096-point layout), two bytes of length
// (big-endian) and that many bytes of records.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "fuzz/FuzzDatabase.h"
#include "fuzz/FuzzTarget.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"
#include "tools/ConfigurationImageSupport.h"
#include "tools/engine/UnitFromImage.h"

namespace {

// The unit type codes a unit can be created from.
constexpr std::uint32_t kUnitTypeCodes[] = {0x98, 0x94, 0x9F, 0x97, 0x93, 0x92, 0x8C, 0x83, 0x7A, 0x68,
                                            0x78, 0x66, 0x76, 0x72, 0x74, 0x70, 0x64, 0x62, 0x4E};
constexpr std::uint32_t kAnalogUnitBits = 0xFCE80330u;

using fuzzsupport::Definitions;

using fuzzsupport::Database;

UnitImage ImageOf(const std::uint8_t* data, std::size_t size) {
    UnitImage image;
    std::size_t at = 0;
    const std::uint32_t code = size > 0 ? kUnitTypeCodes[data[at++] % std::size(kUnitTypeCodes)] : 0x4E;
    image.typeBit = UnitTypeBitOfCode(code);
    image.mixed = (image.typeBit & kAnalogUnitBits) != 0;
    while (at + 3 <= size) {
        const unsigned which = data[at] % 17;
        const std::size_t length = std::min<std::size_t>((std::size_t{data[at + 1]} << 8) | data[at + 2], size - at - 3);
        at += 3;
        ImageTextEntry entry;
        entry.address = which == 0 ? 0xF0C00000u : 0xF0100000u + 0x3000u * (which - 1);
        entry.data.assign(data + at, data + at + length);
        image.entries.push_back(std::move(entry));
        at += length;
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Database db;
    imagetest::FakeUnitEditor editor(db.storage, db.context);
    db.context.dialogs = &editor;
    const TlvEthernetConnection connection("Unit", 1000, "192.0.2.7", 2001);
    const UnitImage image = ImageOf(data, size);
    UnitFromImageReport report;
    const int result = CreateUnitFromImage(db.context, db.storage, connection, image, &report);
    if (result != 0) {
        FUZZ_CHECK(result == 5);
        return 0;
    }
    std::string saved;
    FUZZ_CHECK(db.Save(saved));
    Database again;
    std::string readReport;
    const int read = again.Read(saved, &readReport);
    FUZZ_CHECK((read & kTagReadFailed) == 0);
    FUZZ_CHECK(read == 0 || fuzzsupport::OnlyExplainedWarnings(readReport));
    FUZZ_CHECK(again.ItemCounts() == db.ItemCounts());
    // The objects themselves, not only their count: names, references and values.
    const Database::Contents made = db.Describe();
    FUZZ_CHECK(made.finite);
    FUZZ_CHECK(fuzzsupport::SameContents(made, again.Describe()));
    std::string reopened;
    FUZZ_CHECK(again.Save(reopened));
    FUZZ_CHECK(reopened == saved);
    return 0;
}

// Images written by the image test's record writer: digital and analog points in both
// layouts, on a mixed unit and on a digital one.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    const auto seed = [](std::uint8_t type, const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& entries) {
        fuzzsupport::Seed bytes{type};
        for (const auto& [which, records] : entries) {
            bytes.push_back(which);
            bytes.push_back(static_cast<std::uint8_t>(records.size() >> 8));
            bytes.push_back(static_cast<std::uint8_t>(records.size()));
            bytes.insert(bytes.end(), records.begin(), records.end());
        }
        return bytes;
    };
    using imagetest::Join;
    using imagetest::Record;
    const std::uint8_t mixed = 18;   // 0x4E
    const std::uint8_t digital = 3;  // 0x97
    seeds.push_back(seed(mixed, {{1, Join({Record(192, 0, 0x100, "Door", 2), Record(192, 0, 0x180, "", 0, 0, 0, 1)})},
                                 {2, Record(192, 4, 4, "", 0, 0, 0, 0)},
                                 {3, Record(192, 4, 4, "Temp", 0, 100, -273)}}));
    seeds.push_back(seed(mixed, {{0, Join({Record(64, 0, 0x100, "In"), Record(64, 0, 0x180, "Out", 0, 0, 0, 1)})}}));
    seeds.push_back(seed(digital, {{1, Join({Record(192, 0, 0x100, "A"), Record(192, 0, 0x180, "B", 0, 0, 0, 1)})}}));
}
