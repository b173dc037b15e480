#include "tools/engine/FtpFallbackLogin.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "framework/util/ProgramFolders.h"
#include "platform/AtomicFile.h"

namespace {

constexpr const char* kUserKey = "User=";
constexpr const char* kPasswordKey = "Password=";

void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

void FtpFallbackLogin::Clear() {
    Wipe(user);
    Wipe(password);
}

bool FtpFallbackLogin::IsValid(const std::string& text, std::string& reason) {
    if (text.size() > kMaxLength) {
        reason = "The FTP user name and password can have at most 63 characters.";
        return false;
    }
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        reason = "The FTP user name and password cannot hold a line break.";
        return false;
    }
    return true;
}

std::string FtpFallbackLogin::DefaultPath() {
    std::string folder;
    if (GetCommonAppDataFolder(folder) != 0 || folder.empty()) return {};
    return folder + "/Talvane/Korel Project/" + kFileName;
}

bool FtpFallbackLogin::Load(const std::string& path, std::string& reason) {
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return true;
        reason = "The FTP login file cannot be read.";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > 4096) {
        Wipe(text);
        reason = "The FTP login file is damaged.";
        return false;
    }
    std::size_t start = 0;
    bool good = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string* target = nullptr;
        std::size_t skip = 0;
        if (line.rfind(kUserKey, 0) == 0) {
            target = &user;
            skip = 5;
        } else if (line.rfind(kPasswordKey, 0) == 0) {
            target = &password;
            skip = 9;
        }
        if (target) {
            *target = line.substr(skip);
            good = good && IsValid(*target, reason);
        }
        Wipe(line);
    }
    Wipe(text);
    if (!good) {
        Clear();
        return false;
    }
    return true;
}

bool FtpFallbackLogin::Save(const std::string& path, std::string& reason) const {
    if (!IsValid(user, reason) || !IsValid(password, reason)) return false;
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && CreatePrivateFolder(path.substr(0, slash)) != 0) {
        reason = "The folder of the FTP login file cannot be created.";
        return false;
    }
    platform::AtomicFile file;
    if (!file.Open(path, reason)) return false;
    std::string text = std::string(kUserKey) + user + "\n" + kPasswordKey + password + "\n";
    file.Write(text);
    Wipe(text);
    return file.Commit(reason);
}
