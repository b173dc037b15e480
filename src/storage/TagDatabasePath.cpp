/*
 * Turns a user-given name into the path to open or save under, and tests whether a name is already
 * in use.
 */
#include "storage/TagDatabasePath.h"

#include <filesystem>

#include "framework/text/AsciiCase.h"

bool HasTagDatabaseExtension(std::string_view path) {
    return path.size() >= kTagDatabaseExtension.size() &&
           AsciiEqualNoCase(path.substr(path.size() - kTagDatabaseExtension.size()), kTagDatabaseExtension);
}

std::string TagDatabasePath(const std::string& given, TagPathUse use) {
    // The file name's ending: from its last '.', which is not its first character.
    const std::size_t slash = given.rfind('/');
    // Only a dot after the last slash counts. In "dir.v1/file" the dot lies before nameStart, and
    // ".profile" has its dot at nameStart, so neither has an ending.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = given.rfind('.');
    const bool hasEnding = dot != std::string::npos && dot > nameStart;
    const std::size_t endingChars = hasEnding ? given.size() - dot - 1 : 0;
    const std::string extension(kTagDatabaseExtension);
    switch (use) {
        case TagPathUse::Open:
            if (!hasEnding) return given + extension;
            // "data." has an empty ending and becomes "data.vnx"; "data.txt" stays as it is.
            return endingChars == 0 ? given.substr(0, dot) + extension : given;
        case TagPathUse::Save:
            if (hasEnding && HasTagDatabaseExtension(given)) return given;
            // "data.txt" becomes "data.vnx", but "data.backup", whose ending has six characters,
            // becomes "data.backup.vnx".
            if (hasEnding && endingChars >= 1 && endingChars <= 3) return given.substr(0, dot) + extension;
            return given + extension;
    }
    return given;
}

bool NameIsTaken(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is missing still counts.
    // Failures go into ec instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}
