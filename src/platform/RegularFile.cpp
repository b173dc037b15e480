/*
 * Opens a path without blocking and accepts only regular files, then classifies paths by their
 * status alone or reads them whole under a size limit. Open is the shared core: OpenRegularFile
 * and RegularFileOpens call it directly, and ReadRegularFile also uses the open's error number to
 * tell a missing file apart.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// OpenRegularFile, with the error number of a failed open (0 when the open itself succeeded).
int Open(const std::string& path, std::string& reason, int& openError) {
    openError = 0;
    // O_NONBLOCK keeps the open of a named pipe with no writer from holding the thread; O_NOCTTY
    // keeps a terminal device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        openError = errno;
        reason = std::strerror(openError);
        return -1;
    }
    // The type is checked on the opened descriptor rather than the path, so it describes the very
    // file that will be read.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

FileKind KindOfFile(const std::string& path, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means some part of the path is not a folder, so nothing exists there either.
        if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
        reason = std::strerror(errno);
        return FileKind::Unknown;
    }
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
}

int OpenRegularFile(const std::string& path, std::string& reason) {
    int openError = 0;
    return Open(path, reason, openError);
}

bool RegularFileOpens(const std::string& path) {
    std::string reason;
    const int fd = OpenRegularFile(path, reason);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason, std::size_t maxBytes,
                     bool* missing) {
    int openError = 0;
    const int fd = Open(path, reason, openError);
    // Only ENOENT from the open counts as missing; a folder, another kind of file or a refused
    // open leave it false.
    if (missing) *missing = openError == ENOENT;
    if (fd < 0) return false;
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat info {};
    // A failed fstat skips this early check; the read loop below still holds the limit.
    if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        reason = tooLarge;
        return false;
    }
    std::string text;
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            ok = false;
            break;
        }
        // text.size() never exceeds maxBytes, so the subtraction cannot wrap: with maxBytes 100
        // and 90 bytes read, a chunk of 20 exceeds the 10 left and ends the read.
        if (static_cast<std::size_t>(n) > maxBytes - text.size()) {
            reason = tooLarge;
            ok = false;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Assigning only on success leaves the caller's bytes untouched after any failure.
    if (ok) bytes = std::move(text);
    return ok;
}

}  // namespace platform
