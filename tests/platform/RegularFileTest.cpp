#include "platform/RegularFile.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "support/UnansweredFifo.h"

namespace {

// Only a regular file is read, and nothing that is not one holds the caller up: a pipe without
// a writer would hold the open, and a device would never end.
TEST(RegularFile, ReadsOnlyRegularFilesAndNeverWaits) {
    testsupport::ScratchFolder folder;
    folder.Write("data.bin", std::string("a\0b", 3));
    folder.Write("empty.bin", "");
    testsupport::UnansweredFifo pipe(folder.Path() / "pipe.bin");
    ASSERT_TRUE(pipe.Created());
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.bin");
    const struct {
        std::string path;
        std::size_t maxBytes;
        const char* reason;  // nullptr: read
        std::string bytes;
    } cases[] = {
        {folder.Str() + "/data.bin", 3, nullptr, std::string("a\0b", 3)},
        {folder.Str() + "/empty.bin", 0, nullptr, ""},
        {folder.Str() + "/data.bin", 2, "it is larger than 2 bytes", {}},
        {folder.Str(), 100, "it is a folder", {}},
        {pipe.Str(), 100, "it is not a regular file", {}},
        {folder.Str() + "/zero.bin", 100, "it is not a regular file", {}},
        {folder.Str() + "/absent.bin", 100, "No such file or directory", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "kept";
        std::string reason;
        bool missing = true;
        errno = ENOENT;  // left over from an earlier call: no part of the answer
        EXPECT_EQ(platform::ReadRegularFile(c.path, bytes, reason, c.maxBytes, &missing), c.reason == nullptr);
        EXPECT_EQ(bytes, c.reason ? "kept" : c.bytes);
        // Only a file that is not there is missing.
        EXPECT_EQ(missing, c.path.ends_with("absent.bin"));
        if (c.reason) EXPECT_EQ(reason, c.reason);
        // Whether it opens does not depend on the size limit.
        const bool opens = c.reason == nullptr || std::string(c.reason).starts_with("it is larger");
        EXPECT_EQ(platform::RegularFileOpens(c.path), opens);
    }
    EXPECT_FALSE(pipe.Waited());
}

// The kind of a file comes from its status alone, links followed, with the reasons of the
// reading for what is no regular file.
TEST(RegularFile, KindFromTheStatusAlone) {
    testsupport::ScratchFolder folder;
    folder.Write("data.bin", "a");
    testsupport::UnansweredFifo pipe(folder.Path() / "pipe.bin");
    ASSERT_TRUE(pipe.Created());
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.bin");
    std::filesystem::create_symlink(folder.Path() / "data.bin", folder.Path() / "link.bin");
    const struct {
        std::string path;
        platform::FileKind kind;
        const char* reason;
    } cases[] = {
        {folder.Str() + "/data.bin", platform::FileKind::Regular, ""},
        {folder.Str() + "/link.bin", platform::FileKind::Regular, ""},
        {folder.Str(), platform::FileKind::Folder, "it is a folder"},
        {pipe.Str(), platform::FileKind::Other, "it is not a regular file"},
        {folder.Str() + "/zero.bin", platform::FileKind::Other, "it is not a regular file"},
        {folder.Str() + "/absent.bin", platform::FileKind::Missing, ""},
        {folder.Str() + "/data.bin/below", platform::FileKind::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_EQ(platform::KindOfFile(c.path, reason), c.kind);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
