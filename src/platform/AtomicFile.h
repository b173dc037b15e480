#pragma once
// A file written as a whole or not at all. The bytes go to a temporary file in the target's
// folder (so the final rename stays on one file system); Commit flushes it to the disk and
// renames it over the target, so a reader of the path sees either the old file or the new one,
// never a half-written one. Anything short of a successful Commit removes the temporary file
// and leaves the old file as it was.
//
// A target that exists but that the user may not write is refused (with the system's reason)
// and left as it is; one that may be written keeps its permission bits. New files are created
// owner-only (0600): saved documents can hold device passwords.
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
    AtomicFile() = default;
    ~AtomicFile();  // an open file that was not committed is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path (beside the file it links to, for a link). False
    // with the reason when that fails, when the existing target may not be written, or for a
    // ring of links.
    bool Open(const std::string& path, std::string& reason);

    // Appends bytes (buffered). False once any write has failed; the reason is kept for Commit.
    bool Write(std::string_view bytes);

    // Flushes, syncs, closes and renames over the target. False with the reason when any step
    // (or an earlier write) failed; the temporary file is then gone and the target untouched.
    bool Commit(std::string& reason);

    // Drops what was written: the temporary file is removed, the target untouched.
    void Discard();

    bool IsOpen() const noexcept { return m_fd >= 0; }
    // The temporary file's path while open (tests look for leftovers with it).
    const std::string& TemporaryPath() const noexcept { return m_tempPath; }

    // Tests: every write beyond this many bytes in total fails as a full disk would.
    void FailWritesAfter(std::size_t bytes) noexcept { m_writeLimit = bytes; }

private:
    bool FlushBuffer();
    void Fail(const char* step, int error);

    int m_fd = -1;
    std::string m_path;
    std::string m_tempPath;
    std::string m_buffer;
    std::string m_failure;  // first failure, empty while all went well
    std::size_t m_written = 0;
    std::size_t m_writeLimit = static_cast<std::size_t>(-1);
};

}  // namespace platform
