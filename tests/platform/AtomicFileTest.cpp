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
