#pragma once
// Reading a file that the user named without ever waiting on it. Opening a named pipe that no
// one writes to holds the calling thread until someone does, and reading a pipe or a device can
// go on for as long as the other end likes; a window's thread or a device job would hang there,
// out of reach of any time-out. So the open never blocks, and only a regular file is read.

#include <cstddef>
#include <limits>
#include <string>

namespace platform {

// The descriptor (close-on-exec) of the regular file at path, or -1 with the reason: the
// system's text, "it is a folder", or "it is not a regular file".
int OpenRegularFile(const std::string& path, std::string& reason);

// What path names, found from its status alone (links followed): nothing is opened, so a named
// pipe is never waited on and a device never woken. Unknown when the status cannot be had for
// another reason than a missing file (the system's text is then the reason).
enum class FileKind { Missing, Regular, Folder, Other, Unknown };
// The kind, with the reason a file that is no regular file cannot be read as one: "it is a
// folder", "it is not a regular file", or the system's text.
FileKind KindOfFile(const std::string& path, std::string& reason);

// True when path names a regular file that opens for reading.
bool RegularFileOpens(const std::string& path);

// The whole regular file at path into bytes; false with the reason (as OpenRegularFile, or
// "it is larger than N bytes" beyond maxBytes, or the system's text of a failed read), bytes
// then untouched. Every file the program reads, whether the user names it or it is read at
// start-up, comes through here. missing, when given, tells whether the file does not exist,
// which some readers pass over in silence.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason,
                     std::size_t maxBytes = std::numeric_limits<std::size_t>::max(), bool* missing = nullptr);

}  // namespace platform
