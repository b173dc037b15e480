#include "platform/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names in the end: a symbolic link is followed (a link in a link too) to the
// path it points to, which need not exist yet. Renaming over the link itself would put a new
// regular file in its place and leave the linked file as it was. False (ELOOP) for a ring of
// links.
bool FollowLinks(const std::string& path, std::string& target) {
    constexpr int kMaxLinks = 40;  // what the system allows in one path
    target = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        std::string to(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) return true;  // gone meanwhile: the path is what is left
        if (static_cast<std::size_t>(n) >= to.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        to.resize(static_cast<std::size_t>(n));
        target = to.front() == '/' ? to : FolderOf(target) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, std::string& reason) {
    Discard();
    m_failure.clear();
    m_buffer.clear();
    m_written = 0;
    // A link is saved through: the new file goes beside the linked file and replaces it.
    if (!FollowLinks(path, m_path)) {
        const int error = errno;
        reason = "Cannot write " + path + ": " + std::strerror(error);
        return false;
    }
    // An existing target is replaced only when the user may write it (the rename alone would
    // need no more than a writable folder), and the new file keeps its permission bits.
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat target {};
    if (::stat(m_path.c_str(), &target) == 0) {
        if (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0) {
            const int error = errno;
            reason = "Cannot write " + m_path + ": " + std::strerror(error);
            return false;
        }
        mode = target.st_mode & 0777;
    }
    // A hidden name in the same folder; mkstemp creates it 0600 and refuses to reuse a name.
    std::string pattern = FolderOf(m_path) + "/." + NameOf(m_path) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        reason = "Cannot create a file in the folder of " + m_path + ": " + std::strerror(error);
        return false;
    }
    ::fchmod(m_fd, mode);
    m_tempPath = pattern;
    m_buffer.reserve(kBufferSize);
    return true;
}

void AtomicFile::Fail(const char* step, int error) {
    if (m_failure.empty()) m_failure = std::string(step) + " " + m_path + " failed: " + std::strerror(error);
}

bool AtomicFile::FlushBuffer() {
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        std::size_t chunk = m_buffer.size() - done;
        if (m_written >= m_writeLimit) {
            Fail("Writing", ENOSPC);
            break;
        }
        if (chunk > m_writeLimit - m_written) chunk = m_writeLimit - m_written;
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Writing", errno);
            break;
        }
        done += static_cast<std::size_t>(n);
        m_written += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return m_failure.empty();
}

bool AtomicFile::Write(std::string_view bytes) {
    if (m_fd < 0) {
        if (m_failure.empty()) m_failure = "The file is not open";
        return false;
    }
    if (!m_failure.empty()) return false;
    if (m_buffer.size() + bytes.size() > kBufferSize && !FlushBuffer()) return false;
    if (bytes.size() >= kBufferSize) {
        m_buffer.assign(bytes);
        return FlushBuffer();
    }
    m_buffer.append(bytes);
    return true;
}

bool AtomicFile::Commit(std::string& reason) {
    if (m_fd < 0) {
        reason = m_failure.empty() ? "The file is not open" : m_failure;
        return false;
    }
    if (m_failure.empty()) FlushBuffer();
    if (m_failure.empty() && ::fsync(m_fd) != 0) Fail("Flushing", errno);
    if (::close(m_fd) != 0) Fail("Closing", errno);
    m_fd = -1;
    if (m_failure.empty() && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) Fail("Renaming the new file over", errno);
    if (!m_failure.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        reason = m_failure;
        return false;
    }
    m_tempPath.clear();
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_buffer.clear();
}

}  // namespace platform
