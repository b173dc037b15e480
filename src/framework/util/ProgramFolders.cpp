/*
 * Works out the folders the program uses: its own folder from /proc/self/exe, the per-user data
 * folder from XDG_DATA_HOME, HOME or the password database, and the suite folder beneath it. It
 * also creates owner-only folders and opens manuals and web pages through a DocumentOpener,
 * telling the user of failures through UiHooks. Failures come back as errno values with 0 for
 * success, or as false.
 */
#include "framework/util/ProgramFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

const char* const kCaption = "Talvane";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string GetProgramFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        // readlink neither adds a NUL nor reports cutting the path, so a result that fills the
        // buffer is treated as possibly cut and the buffer doubles (256, 512, ...) until the
        // length falls short.
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(length));
            const auto slash = path.rfind('/');
            return slash == std::string::npos ? path : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetSuiteFolder() {
    std::string base;
    // The data folder is only named here, not created; the program folder is used only when no
    // data folder can be named.
    return GetCommonAppDataFolder(base) == 0 ? base + "/Talvane/Korel Project" : GetProgramFolder();
}

int GetCommonAppDataFolder(std::string& out) {
    out.clear();
    // A relative XDG_DATA_HOME is ignored; an absolute one is used as given, trailing slash
    // included.
    if (const char* data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data)) {
        out = data;
        return 0;
    }
    const char* home = std::getenv("HOME");
    std::string homeFolder;
    if (IsAbsolute(home)) {
        homeFolder = home;
    } else {
        passwd entry;
        passwd* found = nullptr;
        // Used when HOME is unset or relative; a missing entry or a record too big for 4096 bytes
        // leaves the home empty.
        std::vector<char> buffer(4096);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            IsAbsolute(found->pw_dir))
            homeFolder = found->pw_dir;
    }
    if (homeFolder.empty()) return ENOENT;
    while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
    // Trailing slashes are trimmed first; a home of "/" gives "/.local/share" rather than
    // "//.local/share".
    out = homeFolder == "/" ? "/.local/share" : homeFolder + "/.local/share";
    return 0;
}

int CreatePrivateFolder(const std::string& path) {
    if (path.empty()) return ENOENT;
    struct stat info;
    // An existing path is not changed, its permissions included; a file there gives ENOTDIR.
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;

    // Create each missing level from the top down.
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        const std::string level = path.substr(0, pos);
        // Levels already present are passed over; only new ones get 0700, less the umask.
        if (!level.empty() && level.back() != '/' && mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (pos == std::string::npos) break;
    }
    // Confirms that the whole path now exists as a folder.
    if (stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool OpenPdfManual(const std::string& fileName, bool showErrors, platform::DocumentOpener& opener,
                   platform::UiHooks& ui, const std::string& programFolder) {
    const std::string path = programFolder + "/Manuals/" + fileName;
    // A path that is not a regular file reports NotFound without asking the opener.
    const auto result = IsRegularFile(path) ? opener.OpenFile(path)
                                            : platform::OpenResult::Failure(platform::OpenError::NotFound);
    if (result.ok) return true;
    if (showErrors) {
        // Only NoHandler gets the viewer message; every other failure, NotFound included, names
        // the path.
        const std::string text =
            result.error == platform::OpenError::NoHandler
                ? "Unable to determine the default PDF file viewer.\n\nA PDF file viewer, such as Adobe Acrobat "
                  "Reader, may not be installed on this computer."
                : "Unable to open the file.\n\nFilename: " + path;
        ui.Message(text, kCaption, platform::MessageIcon::Error, platform::Buttons::Ok);
    }
    return false;
}

bool OpenUrlInBrowser(const std::string& url, bool showErrors, platform::DocumentOpener& opener,
                      platform::UiHooks& ui) {
    const auto result = opener.OpenUrl(url);
    if (result.ok) return true;
    // When no handler exists the URL fails without a message.
    if (showErrors && result.error != platform::OpenError::NoHandler)
        ui.Message("Unable to launch the default HTML file viewer by executing this command:\n" + url, kCaption,
                   platform::MessageIcon::None, platform::Buttons::Ok);
    return false;
}
