/*
 * Reads, checks and writes the fallback FTP login file. Load starts from an empty login and opens
 * the file without following a final link. It then checks the opened file's kind, owner, mode and
 * size, reads at most one byte past the limit, and takes the User= and Password= lines. Save
 * checks both values and writes the two lines through an owner-only atomic file. Each buffer that
 * held the file's text is wiped once used.
 */
#include "tools/engine/FtpFallbackLogin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "framework/util/ProgramFolders.h"
#include "platform/AtomicFile.h"
#include "platform/SecretMemory.h"

namespace {

constexpr const char* kUserKey = "User=";
constexpr const char* kPasswordKey = "Password=";
// Shared by both size checks in Load, the one before reading and the one after.
constexpr const char* kTooLarge = "It is larger than 4 KiB; it should hold only the User= and Password= lines.";

}  // namespace

void FtpFallbackLogin::Clear() {
    // Wipes the texts in place, so the destructor and every failed Load leave no secret in these
    // strings.
    platform::WipeSecret(user);
    platform::WipeSecret(password);
}

bool FtpFallbackLogin::IsValid(const std::string& text, std::string& reason) {
    if (text.size() > kMaxLength) {
        reason = "The FTP user name and password can have at most 63 characters.";
        return false;
    }
    // The explicit length 3 is needed: a plain literal would stop at the zero byte and leave it
    // out of the search.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        reason = "The FTP user name and password cannot hold a line break.";
        return false;
    }
    return true;
}

std::string FtpFallbackLogin::DefaultPath() {
    std::string folder;
    // Returns empty when the folder cannot be found, so callers can tell that there is no path.
    if (GetCommonAppDataFolder(folder) != 0 || folder.empty()) return {};
    return folder + "/Talvane/Korel Project/" + kFileName;
}

bool FtpFallbackLogin::Load(const std::string& path, std::string& reason) {
    // Cleared first, so every return below leaves either the newly read login or an empty one.
    Clear();
    const auto ignored = [&](const std::string& why) {
        reason = "The FTP login file " + path + " is ignored. " + why;
        return false;
    };
    // The last part of the path is not followed when it is a link, and a FIFO or device does
    // not hold the opening up; what is checked is the file that was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A missing file means no login, not a fault.
        if (error == ENOENT) return true;
        if (error == ELOOP) return ignored("It is a symbolic link.");
        return ignored(std::string("It cannot be read: ") + std::strerror(error) + ".");
    }
    // Closes the descriptor on every return from here on.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ignored(std::string("It cannot be read: ") + std::strerror(errno) + ".");
    if (!S_ISREG(info.st_mode)) return ignored("It is not a regular file.");
    if (info.st_uid != ::geteuid()) return ignored("It belongs to another user.");
    if ((info.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0)
        return ignored("Other users can read or change it; only its owner may (mode 0600).");
    // This checks the size fstat gives; the read below checks again, since the file can grow after
    // this check.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize) return ignored(kTooLarge);

    // One byte more than the limit, so a file that grew past the limit fills the buffer and is
    // refused.
    std::string text(kMaxFileSize + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            platform::WipeSecret(text);
            return ignored(std::string("It cannot be read: ") + std::strerror(error) + ".");
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > kMaxFileSize) {
        platform::WipeSecret(text);
        return ignored(kTooLarge);
    }
    text.resize(size);
    std::size_t start = 0;
    std::string refusal;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string* target = nullptr;
        std::size_t skip = 0;
        // A prefix test, where 5 and 9 are the lengths of the two keys. A later line with either
        // key replaces the earlier value, and other lines are passed over.
        if (line.rfind(kUserKey, 0) == 0) {
            target = &user;
            skip = 5;
        } else if (line.rfind(kPasswordKey, 0) == 0) {
            target = &password;
            skip = 9;
        }
        if (target) {
            *target = line.substr(skip);
            // Only the first refused value's reason is kept, but every line is still read and
            // wiped.
            if (refusal.empty()) IsValid(*target, refusal);
        }
        platform::WipeSecret(line);
    }
    platform::WipeSecret(text);
    if (!refusal.empty()) {
        Clear();
        return ignored(refusal);
    }
    return true;
}

bool FtpFallbackLogin::Save(const std::string& path, std::string& reason) const {
    if (!IsValid(user, reason) || !IsValid(password, reason)) return false;
    const auto slash = path.rfind('/');
    // A path with no folder part, or whose only slash is the first character, creates no folder.
    if (slash != std::string::npos && slash > 0 && CreatePrivateFolder(path.substr(0, slash)) != 0) {
        reason = "The folder of the FTP login file cannot be created.";
        return false;
    }
    // Owner-only whatever the umask: the file holds a password.
    platform::AtomicFile file;
    if (!file.Open(path, reason, platform::AtomicFile::Access::kOwnerOnly)) return false;
    std::string text = std::string(kUserKey) + user + "\n" + kPasswordKey + password + "\n";
    // Written whole to the atomic file; the file on disk changes only when Commit succeeds.
    file.Write(text);
    platform::WipeSecret(text);
    return file.Commit(reason);
}
