#pragma once
// Reading a tag database file into the empty store of a newly opened document.
//
// Lines end with CR LF or LF; a UTF-8 byte-order mark at the start is skipped; lines are read
// whole whatever their length, and every byte is kept (a NUL does not end a line). Blank lines
// are skipped. Every other line is tested by itself: its first field picks the record by
// keyword (an unknown keyword is skipped silently); a record that fails is reported with the
// whole line, the field and the reason, and reading always goes on to the end.
//
// Result bits: 2 = failure, 1 = warnings.
// - With an error text: the text receives the report; bit 2 when any error was reported or the
//   file could not be read, bit 1 when a warning was reported.
// - Without: the report goes to a hidden report window, shown only when an error was reported;
//   the result is 2 only when the file could not be opened or read (rejected lines never
//   refuse the file), else 0.

#include <span>
#include <string>

#include "storage/TagRecordTable.h"

struct TagFileModel;

inline constexpr int kTagReadFailed = 2;
inline constexpr int kTagReadWarnings = 1;

int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports);

// The same with another set of records (tests).
int ReadTagDatabaseFile(TagFileModel& model, const std::string& path, std::string* errorText,
                        TlvTextReportFactory* reports, std::span<const TagRecordRow> rows);

// The file's bytes, already in memory (the text is changed in place: CR LF ends become LF).
int ReadTagDatabaseText(TagFileModel& model, std::string& text, std::string* errorText, TlvTextReportFactory* reports);
