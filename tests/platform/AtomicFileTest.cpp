#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/OrdinaryUser.h"
#include "support/ScratchFolder.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int EntriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

TEST(AtomicFileTest, CommitReplacesTheFileAndKeepsItsMode) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "db.vnx";
    folder.Write("db.vnx", "old");
    ::chmod(path.c_str(), 0644);
    platform::AtomicFile file;
    std::string reason;
    ASSERT_TRUE(file.Open(path.string(), reason)) << reason;
    const std::string big(200000, 'y');
    EXPECT_TRUE(file.Write("new "));
    EXPECT_TRUE(file.Write(big));
    EXPECT_EQ(Contents(path), "old");  // nothing visible before the commit
    ASSERT_TRUE(file.Commit(reason)) << reason;
    EXPECT_EQ(Contents(path), "new " + big);
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(EntriesIn(folder.Path()), 1);

    // Only a file that did not exist is created owner-only.
    const auto fresh = folder.Path() / "new.vnx";
    ASSERT_TRUE(file.Open(fresh.string(), reason)) << reason;
    file.Write("x");
    ASSERT_TRUE(file.Commit(reason)) << reason;
    EXPECT_EQ(ModeOf(fresh), 0600u);
}

// A read-only file in a folder the user may write: the rename alone would replace it.
TEST(AtomicFileTest, ATargetTheUserCannotWriteIsRefusedAndLeftWhole) {
    testsupport::ScratchFolder folder;
    ::chmod(folder.Path().c_str(), 0777);
    const auto path = folder.Path() / "db.vnx";
    folder.Write("db.vnx", "protected");
    ::chmod(path.c_str(), 0444);
    const std::string failure = testsupport::RunAsOrdinaryUser([&]() -> std::string {
        platform::AtomicFile file;
        std::string reason;
        if (file.Open(path.string(), reason)) return "opened";
        if (reason != "Cannot write " + path.string() + ": Permission denied") return "reason: " + reason;
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Contents(path), "protected");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

// Saving through a symbolic link writes the file it points to; the link stays a link.
TEST(AtomicFileTest, ALinkIsWrittenThroughAndStaysALink) {
    namespace fs = std::filesystem;
    testsupport::ScratchFolder folder;
    folder.Write("real/db.vnx", "old");
    const fs::path real = folder.Path() / "real" / "db.vnx";
    ::chmod(real.c_str(), 0640);
    fs::create_directories(folder.Path() / "links");
    struct Case {
        const char* link;
        fs::path to;         // what the link holds
        fs::path written;    // the file that gets the new bytes
    };
    const Case cases[] = {
        {"links/relative.vnx", "../real/db.vnx", real},
        {"links/absolute.vnx", real, real},
        {"links/chain.vnx", "relative.vnx", real},  // a link to a link
        {"links/dangling.vnx", "../real/new.vnx", folder.Path() / "real" / "new.vnx"},
    };
    for (const Case& c : cases) {
        const fs::path link = folder.Path() / c.link;
        fs::create_symlink(c.to, link);
        platform::AtomicFile file;
        std::string reason;
        ASSERT_TRUE(file.Open(link.string(), reason)) << c.link << ": " << reason;
        EXPECT_TRUE(fs::equivalent(fs::path(file.TemporaryPath()).parent_path(), c.written.parent_path())) << c.link;
        file.Write(std::string("via ") + c.link);
        ASSERT_TRUE(file.Commit(reason)) << c.link << ": " << reason;
        EXPECT_TRUE(fs::is_symlink(link)) << c.link;
        EXPECT_EQ(fs::read_symlink(link), c.to) << c.link;
        EXPECT_EQ(Contents(c.written), std::string("via ") + c.link) << c.link;
    }
    EXPECT_EQ(ModeOf(real), 0640u);  // the linked file keeps its mode
    EXPECT_EQ(EntriesIn(folder.Path() / "real"), 2);  // no temporary file is left beside it

    // A ring of links names no file: refused, nothing written.
    fs::create_symlink("ring-b.vnx", folder.Path() / "links" / "ring-a.vnx");
    fs::create_symlink("ring-a.vnx", folder.Path() / "links" / "ring-b.vnx");
    platform::AtomicFile file;
    std::string reason;
    EXPECT_FALSE(file.Open((folder.Path() / "links" / "ring-a.vnx").string(), reason));
    EXPECT_NE(reason.find("Too many levels of symbolic links"), std::string::npos) << reason;
    EXPECT_EQ(EntriesIn(folder.Path() / "links"), 6);
}

TEST(AtomicFileTest, AFailureHalfwayLeavesTheOldFileWhole) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "db.vnx";
    folder.Write("db.vnx", "old contents");
    platform::AtomicFile file;
    std::string reason;
    ASSERT_TRUE(file.Open(path.string(), reason));
    file.FailWritesAfter(100);
    for (int i = 0; i < 20000; ++i) file.Write("0123456789");
    EXPECT_FALSE(file.Commit(reason));
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST(AtomicFileTest, DiscardAndUnwritableFolder) {
    testsupport::ScratchFolder folder;
    std::string reason;
    {
        platform::AtomicFile file;
        ASSERT_TRUE(file.Open((folder.Path() / "x.vnx").string(), reason));
        file.Write("abc");
    }  // dropped without a commit
    EXPECT_EQ(EntriesIn(folder.Path()), 0);
    platform::AtomicFile file;
    EXPECT_FALSE(file.Open((folder.Path() / "no/such/folder/x.vnx").string(), reason));
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
    EXPECT_FALSE(file.Commit(reason));
}

}  // namespace
