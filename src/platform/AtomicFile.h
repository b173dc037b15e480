#pragma once
// A file written as a whole or not at all. The bytes go to a temporary file in the target's
// folder (so the final rename stays on one file system); Commit flushes it to the disk and
// renames it over the target, so a reader of the path sees either the old file or the new one,
// never a half-written one. Anything short of a successful Commit removes the temporary file
// and leaves the old file as it was.
//
// The temporary file has no name while it is written (an unnamed file of the folder, given a
// name only for the rename), so a save that is killed leaves nothing behind. Where the file
// system cannot make unnamed files, it is a hidden file named after the target, the machine and
// the writing process; each save then first removes the ones of the same target that this user
// left on this machine from processes that no longer run. No other file is ever removed.
//
// Only a regular file is replaced: a target that is a named pipe, a device, a socket or a folder
// is refused with the reason and left as it is. A target that exists but that the user may not
// write is refused too (with the system's reason); one that may be written keeps its permission
// bits, and its group where the user may give it (a member of that group). A new file gets what the user's umask (or the folder's default access list) gives, as
// any program's new file does, unless it is made owner-only.
//
// A target that is a symbolic link is written through: the temporary file goes beside the file
// the link points to and replaces that one, so the link stays a link and its file gets the new
// bytes (a link to a file that does not exist yet creates that file).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    // Who may read the file written.
    enum class Access {
        kUsual,      // a new file as the umask gives; an existing one keeps its permission bits
        kOwnerOnly,  // always 0600, new or existing: a file that holds passwords
    };

    AtomicFile() = default;
    ~AtomicFile();  // an open file that was not committed is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path (beside the file it links to, for a link). False
    // with the reason when that fails, when the existing target is no regular file or may not
    // be written, or for a ring of links.
    bool Open(const std::string& path, std::string& reason, Access access = Access::kUsual);

    // Appends bytes (buffered). False once any write has failed; the reason is kept for Commit.
    bool Write(std::string_view bytes);

    // Flushes, syncs, closes and renames over the target. False with the reason when any step
    // (or an earlier write) failed; the temporary file is then gone and the target untouched.
    bool Commit(std::string& reason);

    // Drops what was written: the temporary file is removed, the target untouched.
    void Discard();

    bool IsOpen() const noexcept { return m_fd >= 0; }
    // The file that Commit replaces (links followed), while open.
    const std::string& TargetPath() const noexcept { return m_path; }

    // Tests: every write beyond this many bytes in total fails as a full disk would.
    void FailWritesAfter(std::size_t bytes) noexcept { m_writeLimit = bytes; }
    // Tests: the next Open makes the named temporary file, as on a file system without unnamed
    // files.
    void UseNamedTemporary() noexcept { m_namedOnly = true; }

private:
    bool FlushBuffer();
    void Fail(const char* step, int error);
    // Gives the unnamed temporary file a name beside the target: 0, or the error number.
    int NameTemporary();

    int m_fd = -1;
    std::string m_path;
    std::string m_tempPath;  // empty while the temporary file has no name
    std::string m_buffer;
    std::string m_failure;  // first failure, empty while all went well
    std::size_t m_written = 0;
    std::size_t m_writeLimit = static_cast<std::size_t>(-1);
    bool m_namedOnly = false;
};

}  // namespace platform
