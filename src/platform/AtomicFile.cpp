#include "platform/AtomicFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// A temporary file's name holds at most this much of the target's name, so that it stays within
// the system's limit of 255 bytes.
constexpr std::size_t kTargetNameInTemporary = 128;
constexpr std::size_t kRandomLetters = 6;
constexpr int kNameAttempts = 100;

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

// What a file that is not a regular one is, for the refusal.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "a special file";
}

// This machine's name as it stands in temporary names (letters, digits, '.' and '-'; anything
// else as '_'): a folder shared between machines holds the temporaries of every one of them, and
// whether a writer still runs can be told only on its own machine.
std::string MachineName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "host";
    std::string name;
    for (const char* c = host; *c != '\0' && name.size() < 64; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        name += std::isalnum(b) || b == '.' || b == '-' ? *c : '_';
    }
    return name;
}

// The names of a target's temporary files: "." + the target's name + ".saving-" + machine + "-"
// (this prefix), then the writing process's id, "-" and six random letters or digits.
std::string TemporaryPrefix(const std::string& target) {
    return "." + NameOf(target).substr(0, kTargetNameInTemporary) + ".saving-" + MachineName() + "-";
}

std::string TemporaryName(const std::string& target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = FolderOf(target) + "/" + TemporaryPrefix(target) + std::to_string(::getpid()) + "-";
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[pick(random)];
    return name;
}

// The process that made a file named as a temporary file of the prefix; 0 for any other name.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != kRandomLetters) return 0;
    for (const char c : rest.substr(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc() || end != rest.data() + dash || rest.front() == '0' || pid <= 0) return 0;
    return pid;
}

// Removes what earlier saves of the target left when they were killed between making their
// named temporary file and the rename: files of the target's temporary naming from this machine,
// regular files of this user, whose writing process no longer runs. A writer that still runs, or
// whose state cannot be told, keeps its file.
void RemoveStaleTemporaries(const std::string& target) {
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr) return;
    const std::string prefix = TemporaryPrefix(target);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t writer = WriterOf(entry->d_name, prefix);
        if (writer == 0 || writer == self) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        struct stat file {};
        if (::fstatat(::dirfd(folder), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
            file.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, std::string& reason, Access access) {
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
    // Only a regular file is replaced: the rename would put a new file in the place of a named
    // pipe or a device (a link to /dev/null would replace the system's /dev/null). An existing
    // file is replaced only when the user may write it (the rename alone would need no more than
    // a writable folder), and the new file keeps its permission bits.
    bool setMode = false;  // whether the new file is given mode, else keeps what it was created with
    mode_t mode = 0;
    bool keepGroup = false;
    struct stat target {};
    if (::stat(m_path.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode)) {
            reason = "Cannot write " + m_path + ": it is " + KindOf(target.st_mode) + ", not a regular file";
            return false;
        }
        if (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0) {
            const int error = errno;
            reason = "Cannot write " + m_path + ": " + std::strerror(error);
            return false;
        }
        setMode = true;
        keepGroup = true;
        mode = target.st_mode & 0777;
    }
    if (access == Access::kOwnerOnly) {
        setMode = true;
        mode = S_IRUSR | S_IWUSR;
    }
    RemoveStaleTemporaries(m_path);
    // A new file is created with 0666 for the umask to narrow; a file whose bits are set after
    // is owner-only until then.
    const mode_t createMode = setMode ? S_IRUSR | S_IWUSR : 0666;
    const std::string folder = FolderOf(m_path);
    // An unnamed file is named at the end through /proc (which needs no privilege, unlike naming
    // the descriptor itself).
    if (!m_namedOnly && ::access("/proc/self/fd", F_OK) == 0)
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    // Without unnamed files on this file system: a new hidden name, never one that exists.
    for (int attempt = 0; m_fd < 0 && attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_path);
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (m_fd >= 0) m_tempPath = std::move(name);
        else if (errno != EEXIST) break;
    }
    if (m_fd < 0) {
        const int error = errno;
        reason = "Cannot create a file in the folder of " + m_path + ": " + std::strerror(error);
        return false;
    }
    // The new file is made with the saver's own group; a file shared through its group would
    // lose its team at the first save by a member of another primary group. The group is kept
    // where the saver may give it (a member of it), before the bits, which a change of group
    // may narrow.
    if (keepGroup && ::fchown(m_fd, static_cast<uid_t>(-1), target.st_gid) != 0) {
        // Not a member of that group: the new file keeps the saver's own, as any new file.
    }
    if (setMode) ::fchmod(m_fd, mode);
    m_buffer.reserve(kBufferSize);
    return true;
}

int AtomicFile::NameTemporary() {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_path);
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        // /proc gone meanwhile: the descriptor itself, where the privilege allows.
        if (linked != 0 && errno == ENOENT) linked = ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            m_tempPath = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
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
    // The unnamed file gets its name only now, just before the rename.
    if (m_failure.empty() && m_tempPath.empty())
        if (const int error = NameTemporary()) Fail("Naming the new file beside", error);
    if (::close(m_fd) != 0) Fail("Closing", errno);
    m_fd = -1;
    if (m_failure.empty() && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) Fail("Renaming the new file over", errno);
    if (!m_failure.empty()) {
        if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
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
