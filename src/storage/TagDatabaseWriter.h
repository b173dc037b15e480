#pragma once
// Writing the open tag database to its file. The units go out in the order the store hands
// them out, each with its records in the order of the record table, then the records that
// belong to no unit. Lines end with CR LF.
//
// Saving is atomic: the lines go to a temporary file in the same folder, which replaces the old
// file only when every line was written and flushed (platform/AtomicFile.h: only a regular file
// is replaced, an existing file keeps its mode, a new one gets what the umask gives). A failed save returns 0 with the reason and leaves the old file whole;
// the writer shows nothing (the document shows the reason). An object the file has no record
// for fails the save with a reason naming it: nothing is left out without a word.

#include <string>

class TlvIoUnit;
class TagWriteContext;
struct TagFileModel;

namespace platform {
class AtomicFile;
}

// The whole database into the file at path (as given: TagDatabasePath.h makes the name): 1, or 0
// with the reason.
int WriteTagDatabaseFile(const TagFileModel& model, const std::string& path, std::string* reason,
                         platform::AtomicFile* file = nullptr);

// The I/O unit of that name (letter case ignored) and the records that belong to no unit into
// a new file: 1, or 0 with the reason. A name that no unit has gives an empty file.
int WriteIoUnitToTagDatabaseFile(const TagFileModel& model, const std::string& unitName, const std::string& path,
                                 std::string* reason);

// The records of one unit, in record table order. 1.
int WriteIoUnitRecords(TagWriteContext& context, const TlvIoUnit& unit);

// The whole database as text (no file): 1, or 0 with the reason.
int WriteTagDatabaseText(const TagFileModel& model, std::string& text, std::string* reason);
