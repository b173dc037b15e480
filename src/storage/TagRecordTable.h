#pragma once
// The records of the tag database file, one row per keyword, in the order the writer writes a
// unit's records. A row names the record's reader, the writer that writes it for one unit
// (null when another row's writer writes it: the point and module records come out together,
// in slot order) or once after all units, and the fields that hold secrets (shown masked in
// the import report). A record described as data (TagRecordDescription.h) is one row made by
// DescribedRow, which takes all of that from the description. Keywords compare exactly.

#include <cstdint>
#include <span>
#include <string_view>

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;
class TagRecordKind;

struct TagRecordRow {
    std::string_view keyword;
    TagOutcome (*read)(TagReadContext& context) = nullptr;
    void (*writeUnit)(TagWriteContext& context, const TlvIoUnit& unit) = nullptr;
    void (*writeAfterUnits)(TagWriteContext& context) = nullptr;
    // Bit n set: field n (the keyword is field 1) is a secret.
    std::uint64_t secretFields = 0;
    // The record changes the current unit's copy in place (see TagReadContext::CurrentUnit).
    bool changesUnitInPlace = false;
    // How the secret fields are counted.
    TagFieldSplit split = TagFieldSplit::Tokens;
    // For a record with secrets: its first free-text field, and the kinds of the fields before
    // it (the report shows those when they hold valid values; see TagSecretLayout).
    int firstText = 2;
    const TagLineFields* kinds = nullptr;
    // Run once after the last line of a read (records that resolve names across the file).
    void (*afterLastLine)(TagReadContext& context) = nullptr;
    // The record's description, for a described record (read and written through it).
    const TagRecordKind* described = nullptr;

    TagSecretLayout Secrets() const noexcept { return {secretFields, split, firstText, kinds}; }
    bool Reads() const noexcept { return read || described; }
    TagOutcome Read(TagReadContext& context) const;
    bool WritesUnit() const noexcept { return writeUnit || described; }
    void WriteUnit(TagWriteContext& context, const TlvIoUnit& unit) const;
};

// The row of a described record.
TagRecordRow DescribedRow(const TagRecordKind& kind);

// Bit of field n for TagRecordRow::secretFields.
constexpr std::uint64_t TagSecretField(int n) { return std::uint64_t{1} << n; }

std::span<const TagRecordRow> TagRecordRows();
