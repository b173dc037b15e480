#include "app/FontConfigGuard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#ifdef VARNEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

// Folders within folders looked into; fontconfig reads deeper ones too, but a user's font
// configuration does not nest that far, and a ring of links must end somewhere.
constexpr int kFolderDepth = 8;
constexpr std::size_t kMaxConfigurationBytes = 4u << 20;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Of the entries of a configuration folder, fontconfig reads those named [0-9]*.conf.
bool ReadFromFolder(const std::string& name) {
    return name.size() > 5 && name[0] >= '0' && name[0] <= '9' && name.ends_with(".conf");
}

// The first thing at place that fontconfig would read and that is neither a regular file nor a
// folder (place itself, or an entry of the folder it is, folders among them in turn), with the
// reason; empty when there is none. What cannot be reached (missing, no access) fontconfig
// passes over at once, and so does this.
std::string Unreadable(const std::string& place, std::string& reason, int depth = kFolderDepth) {
    switch (platform::KindOfFile(place, reason)) {
    case platform::FileKind::Other:
        return place;
    case platform::FileKind::Folder: {
        std::error_code error;
        std::filesystem::directory_iterator entry(place, error);
        for (; depth > 0 && !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
            if (!ReadFromFolder(entry->path().filename().string())) continue;
            std::string bad = Unreadable(entry->path().string(), reason, depth - 1);
            if (!bad.empty()) return bad;
        }
        return {};
    }
    default:
        return {};
    }
}

// The places of the user's own configuration that the system's configuration brings in (its
// conf.d entry for them: the XDG folder first, then the older places in the home folder).
std::vector<std::string> UserPlaces() {
    const std::optional<std::string> home = Env("HOME");
    std::optional<std::string> config = Env("XDG_CONFIG_HOME");
    if (!config && home) config = *home + "/.config";
    std::vector<std::string> places;
    if (config) {
        places.push_back(*config + "/fontconfig/conf.d");
        places.push_back(*config + "/fontconfig/fonts.conf");
    }
    if (home) {
        places.push_back(*home + "/.fonts.conf.d");
        places.push_back(*home + "/.fonts.conf");
    }
    return places;
}

// The configuration fontconfig starts from when FONTCONFIG_FILE or FONTCONFIG_PATH names it,
// found as fontconfig finds it: an absolute name, one below the home folder ("~"), or else the
// first readable one of that name in the FONTCONFIG_PATH folders and the system's. Empty when
// there is none.
std::string NamedConfiguration(const std::string& file, const std::string& path, const std::string& systemFolder) {
    const std::string name = file.empty() ? "fonts.conf" : file;
    if (name.front() == '/') return name;
    if (name.front() == '~') {
        const std::optional<std::string> home = Env("HOME");
        return home ? *home + name.substr(1) : std::string();
    }
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    folders.push_back(systemFolder);
    for (const std::string& folder : folders) {
        const std::string candidate = folder + '/' + name;
        if (::access(candidate.c_str(), R_OK) == 0) return candidate;
    }
    return {};
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The spans of the <include> elements of a configuration text that bring in the user's own
// files: those with the "xdg" prefix and those below the home folder ("~"). What is commented
// out is passed over.
std::vector<std::pair<std::size_t, std::size_t>> UserIncludes(const std::string& text) {
    static const std::regex xdgPrefix(R"(\bprefix\s*=\s*("xdg"|'xdg'))");
    constexpr std::string_view open = "<include";
    constexpr std::string_view close = "</include>";
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = 0;;) {
        const std::size_t include = text.find(open, at);
        const std::size_t comment = text.find("<!--", at);
        if (include == std::string::npos) break;
        if (comment < include) {
            const std::size_t end = text.find("-->", comment + 4);
            if (end == std::string::npos) break;
            at = end + 3;
            continue;
        }
        const std::size_t tagEnd = text.find('>', include);
        if (tagEnd == std::string::npos) break;
        at = tagEnd + 1;
        const char after = text[include + open.size()];
        // Another element whose name starts the same, or an include with no target.
        if ((after != '>' && !std::isspace(static_cast<unsigned char>(after))) || text[tagEnd - 1] == '/') continue;
        const std::size_t end = text.find(close, tagEnd);
        if (end == std::string::npos) break;
        const std::string attributes = text.substr(include + open.size(), tagEnd - include - open.size());
        const std::string_view target = Trimmed(std::string_view(text).substr(tagEnd + 1, end - tagEnd - 1));
        if (std::regex_search(attributes, xdgPrefix) || target.starts_with('~'))
            spans.emplace_back(include, end + close.size());
        at = end + close.size();
    }
    return spans;
}

// A folder of this user's alone (0700) for the configuration: in the runtime folder where
// there is one, else in the temporary files' folder. Empty, with the reason, when none could be
// made.
std::string MakePrivateFolder(std::string& reason) {
    std::string base = "/tmp";
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const std::optional<std::string> folder = Env(name);
        std::string ignored;
        if (folder && folder->starts_with('/') && platform::KindOfFile(*folder, ignored) == platform::FileKind::Folder) {
            base = *folder;
            break;
        }
    }
    std::string name = base + "/korelix-fonts-XXXXXX";
    if (!::mkdtemp(name.data())) {
        reason = std::error_code(errno, std::generic_category()).message();
        return {};
    }
    return name;
}

// Writes into folder the system's configuration without what brings in the user's files, as
// fontconfig is to find it: fonts.conf, and a conf.d of links to the system's conf.d entries
// except those that include the user's files (the system's fonts.conf, which includes "conf.d"
// by that relative name, finds this one first once FONTCONFIG_PATH names the folder).
bool WriteSystemConfiguration(const std::string& folder, const std::string& systemFolder, std::string& reason) {
    const std::string systemFile = systemFolder + "/fonts.conf";
    std::string text;
    std::string unread;
    platform::ReadRegularFile(systemFile, text, unread, kMaxConfigurationBytes);
    const auto userIncludes = UserIncludes(text);
    std::string configuration;
    if (userIncludes.empty()) {
        configuration =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<!-- The system's font configuration without the user's own files. -->\n<fontconfig>\n"
            "  <include ignore_missing=\"yes\">" + systemFile + "</include>\n</fontconfig>\n";
    } else {
        // The system's file brings the user's files in itself: a copy without those includes.
        std::size_t from = 0;
        for (const auto& [begin, end] : userIncludes) {
            configuration.append(text, from, begin - from);
            from = end;
        }
        configuration.append(text, from);
    }

    const std::string links = folder + "/conf.d";
    if (::mkdir(links.c_str(), 0700) != 0) {
        reason = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    std::error_code error;
    std::filesystem::directory_iterator entry(systemFolder + "/conf.d", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!ReadFromFolder(name)) continue;
        const std::string path = entry->path().string();
        std::string entryText;
        std::string ignored;
        const platform::FileKind kind = platform::KindOfFile(path, ignored);
        const bool kept = kind == platform::FileKind::Folder ||
                          (kind == platform::FileKind::Regular &&
                           platform::ReadRegularFile(path, entryText, ignored, kMaxConfigurationBytes) &&
                           UserIncludes(entryText).empty());
        if (kept && ::symlink(path.c_str(), (links + '/' + name).c_str()) != 0) {
            reason = std::error_code(errno, std::generic_category()).message();
            return false;
        }
    }

    platform::AtomicFile file;
    if (!file.Open(folder + "/fonts.conf", reason, platform::AtomicFile::Access::kOwnerOnly)) return false;
    file.Write(configuration);
    return file.Commit(reason);
}

// Starts fontconfig on the configuration file given, or, given none, on the system's font
// folders alone. Left to start itself, fontconfig also reads its folder of configuration
// templates (to list them), whose entry for the user's files opens those whatever configuration
// it is pointed at; started here, it reads what it is given and nothing else, and Qt finds it
// started. False when it could not be started so (or is not built in).
bool StartFontconfig(const std::string& file) {
#ifdef VARNEL_HAVE_FONTCONFIG
    static constexpr char kFontFoldersOnly[] =
        "<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
        "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    const bool loaded =
        file.empty() ? FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontFoldersOnly), FcTrue)
                     : FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue);
    const bool started = loaded && FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own (fontconfig 2.12 and later, as the
    // loading from memory needs), released by Qt at its end.
    FcConfigDestroy(config);
    return started;
#else
    (void)file;
    return false;
#endif
}

}  // namespace

FontConfigGuard::FontConfigGuard(std::string systemFolder) : m_systemFolder(std::move(systemFolder)) {
    const std::string file = Env("FONTCONFIG_FILE").value_or("");
    const std::string path = Env("FONTCONFIG_PATH").value_or("");
    // A configuration of the user's choice is theirs to shape: it is taken as it is unless the
    // file it names is itself unreadable.
    const bool chosen = !file.empty() || !path.empty();
    const std::string named = chosen ? NamedConfiguration(file, path, m_systemFolder) : std::string();
    std::string reason;
    if (!named.empty()) {
        if (const std::string bad = Unreadable(named, reason); !bad.empty()) {
            std::fprintf(stderr, "korelix: the font configuration %s is not read: %s\n", bad.c_str(), reason.c_str());
            UseSystemConfiguration();
            return;
        }
    }
    // The user's own places, read by the system's configuration, and by fontconfig's look through
    // its templates whatever the configuration.
    for (const std::string& place : UserPlaces()) {
        const std::string bad = Unreadable(place, reason);
        if (bad.empty()) continue;
        std::fprintf(stderr, "korelix: the font configuration %s is not read: %s\n", bad.c_str(), reason.c_str());
        if (!named.empty() && StartFontconfig(named))
            std::fprintf(stderr, "korelix: fonts are set up from %s alone\n", named.c_str());
        else
            UseSystemConfiguration();
        return;
    }
}

FontConfigGuard::~FontConfigGuard() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

void FontConfigGuard::UseSystemConfiguration() {
    std::string reason;
    std::string folder = MakePrivateFolder(reason);
    if (!folder.empty() && WriteSystemConfiguration(folder, m_systemFolder, reason)) {
        m_folder = std::move(folder);
        const std::string file = m_folder + "/fonts.conf";
        ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
        ::setenv("FONTCONFIG_PATH", m_folder.c_str(), 1);
        StartFontconfig(file);
        std::fprintf(stderr, "korelix: fonts are set up from the system's configuration only\n");
        return;
    }
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    if (StartFontconfig({}))
        std::fprintf(stderr, "korelix: fonts are set up from the system's font folders alone: %s\n", reason.c_str());
    else
        std::fprintf(stderr, "korelix: the font configuration cannot be replaced: %s\n", reason.c_str());
}
