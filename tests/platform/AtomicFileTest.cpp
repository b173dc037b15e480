#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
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

}

// A new file gets what the umask gives, as any program's new file; an owner-only one is 0600
// whatever the umask, also when it existed with a wider mode. Both kinds of temporary file.
TEST(AtomicFileTest, ANewFileTakesTheUmaskUnlessOwnerOnly) {
    using Access = platform::AtomicFile::Access;
    struct Case {
        mode_t umask;
        Access access;
        unsigned existing;  // 0: no file yet
        unsigned mode;
    } cases[] = {
        {022, Access::kUsual, 0, 0644}, {077, Access::kUsual, 0, 0600},     {002, Access::kUsual, 0, 0664},
        {022, Access::kUsual, 0640, 0640}, {022, Access::kOwnerOnly, 0, 0600}, {000, Access::kOwnerOnly, 0644, 0600},
    };
    const mode_t saved = ::umask(022);
    for (const bool named : {false, true})
        for (const Case& c : cases) {
            testsupport::ScratchFolder folder;
            const auto path = folder.Path() / "db.vnx";
            if (c.existing != 0) {
                folder.Write("db.vnx", "old");
                ::chmod(path.c_str(), c.existing);
            }
            ::umask(c.umask);
            platform::AtomicFile file;
            if (named) file.UseNamedTemporary();
            std::string reason;
            ASSERT_TRUE(file.Open(path.string(), reason, c.access)) << reason;
            file.Write("new");
            ASSERT_TRUE(file.Commit(reason)) << reason;
            EXPECT_EQ(ModeOf(path), c.mode) << "umask " << c.umask << ", was " << c.existing << ", named " << named;
            EXPECT_EQ(Contents(path), "new");
            EXPECT_EQ(EntriesIn(folder.Path()), 1);
        }
    ::umask(saved);
}

// A named pipe, a socket or a folder is never replaced by a regular file, named directly or
// through a link: refused with the reason, left as it is, nothing left beside it.
TEST(AtomicFileTest, OnlyARegularFileIsReplaced) {
    namespace fs = std::filesystem;
    testsupport::ScratchFolder folder;
    const fs::path pipe = folder.Path() / "pipe.vnx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path socketPath = folder.Path() / "socket.vnx";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(folder.Path() / "folder.vnx");
    fs::create_symlink("pipe.vnx", folder.Path() / "link.vnx");
    fs::create_symlink("link.vnx", folder.Path() / "chain.vnx");
    struct Case {
        const char* given;
        const char* target;
        const char* kind;
    } cases[] = {
        {"pipe.vnx", "pipe.vnx", "a named pipe"}, {"link.vnx", "pipe.vnx", "a named pipe"},
        {"chain.vnx", "pipe.vnx", "a named pipe"}, {"socket.vnx", "socket.vnx", "a socket"},
        {"folder.vnx", "folder.vnx", "a folder"},
    };
    for (const Case& c : cases) {
        platform::AtomicFile file;
        std::string reason;
        EXPECT_FALSE(file.Open((folder.Path() / c.given).string(), reason)) << c.given;
        EXPECT_FALSE(file.IsOpen());
        const std::string target = (folder.Path() / c.given).parent_path().string() + "/" + c.target;
        EXPECT_EQ(reason, "Cannot write " + target + ": it is " + c.kind + ", not a regular file") << c.given;
    }
    ::close(listening);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "folder.vnx"));
    EXPECT_TRUE(fs::is_empty(folder.Path() / "folder.vnx"));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.vnx"));
    EXPECT_EQ(EntriesIn(folder.Path()), 5);
}

// A save killed while it writes, then an ordinary save of the same file: no temporary file is
// left, whichever kind the killed save made.
TEST(AtomicFileTest, NothingOfAKilledSaveOutlivesTheNextSave) {
    for (const bool named : {false, true}) {
        testsupport::ScratchFolder folder;
        const auto path = folder.Path() / "db.vnx";
        folder.Write("db.vnx", "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            platform::AtomicFile file;
            if (named) file.UseNamedTemporary();
            std::string reason;
            if (!file.Open(path.string(), reason)) ::_exit(1);
            file.Write(std::string(1 << 20, 'k'));  // more than the buffer: on the disk
            (void)!::write(ready[1], "w", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        EXPECT_EQ(Contents(path), "old");
        // The named kind is what a later save has to clear away.
        EXPECT_EQ(EntriesIn(folder.Path()), named ? 2 : 1) << named;

        platform::AtomicFile file;
        std::string reason;
        ASSERT_TRUE(file.Open(path.string(), reason)) << reason;
        file.Write("new");
        ASSERT_TRUE(file.Commit(reason)) << reason;
        EXPECT_EQ(Contents(path), "new");
        EXPECT_EQ(EntriesIn(folder.Path()), 1) << named;
    }
}

// What a save clears away is only its own naming's files of a writer that no longer runs: not a
// file of the user's, not one of a running writer, another machine, another user or another file.
TEST(AtomicFileTest, ASaveRemovesNoFileItDidNotLeave) {
    namespace fs = std::filesystem;
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "db.vnx";
    folder.Write("db.vnx", "old");
    // The name a save of this process makes, with another writer in its place.
    std::string own;
    {
        platform::AtomicFile file;
        file.UseNamedTemporary();
        std::string reason;
        ASSERT_TRUE(file.Open(path.string(), reason)) << reason;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename() != "db.vnx") own = entry.path().filename().string();
    }
    const std::string mine = "-" + std::to_string(::getpid()) + "-";
    const auto at = own.rfind(mine);
    ASSERT_NE(at, std::string::npos) << own;
    const std::string prefix = own.substr(0, at + 1);  // ".db.vnx.saving-<machine>-"
    // A writer that no longer runs: a child that has ended.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::string kept[] = {
        prefix + "1-abcdef",                                // a writer that runs (the first process)
        ".db.vnx.saving-elsewhere-" + gone + "-abcdef",     // another machine's
        ".other.vnx" + prefix.substr(7) + gone + "-abcdef",  // another file's
        prefix + gone + "-abc",                             // not of the naming
        prefix + gone + "-abcdef.bak",                      // not of the naming
        prefix + "0" + gone + "-abcdef",                    // not of the naming
        ".db.vnx.backup",                                   // the user's own
    };
    for (const std::string& name : kept) folder.Write(name, "keep");
    const std::string stale = prefix + gone + "-Abc123";
    folder.Write(stale, "stale");
    if (::geteuid() == 0) {
        const std::string foreign = prefix + gone + "-zzzzzz";
        folder.Write(foreign, "another user's");
        ASSERT_EQ(::chown((folder.Path() / foreign).c_str(), 65534, 65534), 0);
    }

    platform::AtomicFile file;
    file.UseNamedTemporary();
    std::string reason;
    ASSERT_TRUE(file.Open(path.string(), reason)) << reason;
    file.Write("new");
    ASSERT_TRUE(file.Commit(reason)) << reason;
    EXPECT_FALSE(fs::exists(folder.Path() / stale));
    for (const std::string& name : kept) EXPECT_EQ(Contents(folder.Path() / name), "keep") << name;
    EXPECT_EQ(EntriesIn(folder.Path()), 1 + static_cast<int>(std::size(kept)) + (::geteuid() == 0 ? 1 : 0));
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

// A file shared through its group keeps that group when a member whose primary group is
// another saves it; a saver outside the group cannot give it, and the save still succeeds.
TEST(AtomicFileTest, ASavedFileKeepsItsGroupWhereTheSaverMayGiveIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a saver of another group";
    constexpr gid_t kTeam = 4242;
    constexpr gid_t kSaverPrimary = 65534;
    struct Case {
        bool member;     // the saver belongs to the file's group
        gid_t expected;  // the group of the saved file
    };
    for (const Case c : {Case{true, kTeam}, Case{false, kSaverPrimary}}) {
        testsupport::ScratchFolder folder;
        ::chmod(folder.Path().c_str(), 0777);
        const auto path = folder.Path() / "db.vnx";
        folder.Write("db.vnx", "old");
        ASSERT_EQ(::chown(path.c_str(), 0, kTeam), 0);
        ::chmod(path.c_str(), c.member ? 0660 : 0666);
        const std::string failure = testsupport::RunInChild([&]() -> std::string {
            const gid_t team = kTeam;
            if (::setgroups(c.member ? 1 : 0, &team) != 0 || ::setgid(kSaverPrimary) != 0 || ::setuid(65534) != 0)
                return "could not become the saver";
            platform::AtomicFile file;
            std::string reason;
            if (!file.Open(path.string(), reason) || !file.Write("new") || !file.Commit(reason)) return reason;
            return {};
        });
        EXPECT_EQ(failure, "");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(Contents(path), "new");
        EXPECT_EQ(st.st_gid, c.expected) << c.member;
        EXPECT_EQ(st.st_mode & 0777, c.member ? 0660u : 0666u);
    }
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
        EXPECT_EQ(fs::weakly_canonical(file.TargetPath()), fs::weakly_canonical(c.written)) << c.link;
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
