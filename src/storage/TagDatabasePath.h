#pragma once
// The tag database file's extension and the names the program makes of the names the user gives:
// one rule for both, applied once where the name is given (the New, Open and Save As dialogs, a
// path on the command line); every later step takes the path as it then is.

#include <string>
#include <string_view>

inline constexpr std::string_view kTagDatabaseExtension = ".vnx";

// Whether the path ends in ".vnx" (any letter case).
bool HasTagDatabaseExtension(std::string_view path);

// What a given name becomes.
enum class TagPathUse {
    // A file to open: a name without an extension (or with a bare '.') gets ".vnx"; any other
    // name stays as it is, and only a ".vnx" one (any case) is a tag database.
    Open,
    // A file to save under: a name ending in ".vnx" (any letter case) stays as it is; another
    // ending of one to three characters after the file name's last '.' is replaced by ".vnx";
    // any other name gets ".vnx" appended. Where that changes the name, the user has not yet
    // been asked about the file it names.
    Save,
};
std::string TagDatabasePath(const std::string& given, TagPathUse use);

// Whether the name is taken: by a file of any kind, a folder or a link (one that leads nowhere
// too). A save under a taken name replaces what is there, so the user is asked first.
bool NameIsTaken(const std::string& path);
