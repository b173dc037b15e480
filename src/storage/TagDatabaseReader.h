#pragma once
// Reading a tag database file into the empty store of a newly opened document.
//
// Lines end with CR LF or LF; a file that holds no LF at all ends its lines with CR alone. A
// UTF-8 byte-order mark at the start is skipped; lines are read whole whatever their length.
// Blank lines are skipped. Every other line is tested by itself: its first field picks the
// record by keyword (an unknown keyword is skipped silently); a record with a control character
// (a stray CR, a tab, a NUL, ...) in a field is refused with the field named, and a record that
// fails is reported with the whole line, the field and the reason; reading always goes on to the
// end.
//
// Only a regular file of at most 1 GiB is read (a named pipe or a device is refused before
// anything is read, with the reason in the report), block by block so that the text never
// stands whole beside the database built from it. Memory that runs out fails the read.
//
// Result bits: 2 = failure, 1 = warnings.
// - With an error text: the text receives the report; bit 2 when any error was reported or the
//   file could not be read, bit 1 when a warning was reported.
// - Without: the report goes to a hidden report window, shown only when an error was reported;
//   the result is 2 only when the file could not be opened or read (rejected lines never
//   refuse the file), else 0.

#include <cstddef>
#include <span>
#include <string>

#include "storage/TagRecordTable.h"

struct TagFileModel;

inline constexpr int kTagReadFailed = 2;
inline constexpr int kTagReadWarnings = 1;
// Larger files are refused before anything is read: no tag database comes near this.
inline constexpr std::size_t kMaxTagDatabaseFileBytes = std::size_t{1} << 30;

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports);

// The same with another set of records (tests).
int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports, std::span<const TagRecordRow> rows);

// The file's bytes, already in memory (the text is changed in place: line ends become LF).
int ReadTagDatabaseText(TagFileModel& model, std::string& text, std::string* errorText, TlvTextReportFactory* reports);
