/*
 * These tests check how FtpFallbackLogin reads and writes a small User=/Password= file. Load of a
 * missing file succeeds with both values empty. Save creates missing folders as owner-only (0700),
 * writes the file as 0600, and refuses values of 64 or more characters or values holding a line
 * break, leaving any earlier file as it was. Load takes a file only if it is a regular, non-linked
 * file no one else can read or change and that is at most 4 KiB. Otherwise it clears both values
 * and gives a reason that never quotes the content.
 */
#include "tools/engine/FtpFallbackLogin.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace {

TEST(FtpFallbackLogin, IsEmptyUntilSavedThenKeptOwnerOnly) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.Str() + "/Talvane/Korel Project/FtpLogin.ini";
    FtpFallbackLogin login;
    std::string reason;
    ASSERT_TRUE(login.Load(path, reason));  // no file: no login, an anonymous one
    EXPECT_TRUE(login.user.empty());
    EXPECT_TRUE(login.password.empty());

    login.user = "maint";
    login.password = "p=w d;#x";
    ASSERT_TRUE(login.Save(path, reason)) << reason;
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(0, ::stat((scratch.Str() + "/Talvane").c_str(), &info));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    FtpFallbackLogin read;
    ASSERT_TRUE(read.Load(path, reason));
    EXPECT_EQ(read.user, "maint");
    EXPECT_EQ(read.password, "p=w d;#x");
}

TEST(FtpFallbackLogin, RefusesLongValuesAndLineBreaksLeavingTheFileWhole) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.Str() + "/FtpLogin.ini";
    FtpFallbackLogin login;
    login.user = "kept";
    std::string reason;
    ASSERT_TRUE(login.Save(path, reason));

    // The cases are a 64-character user, a 64-character password, and a user whose newline would
    // otherwise write a second Password= line.
    for (const auto& [user, password] : {std::pair{std::string(64, 'u'), std::string()},
                                         std::pair{std::string("u"), std::string(64, 'p')},
                                         std::pair{std::string("a\nPassword=x"), std::string()}}) {
        FtpFallbackLogin bad;
        bad.user = user;
        bad.password = password;
        reason.clear();
        EXPECT_FALSE(bad.Save(path, reason));
        EXPECT_FALSE(reason.empty());
    }
    FtpFallbackLogin longest;
    longest.user = std::string(63, 'u');
    // 63 characters is the longest accepted value. It is saved to a different file so that path
    // still holds "kept".
    EXPECT_TRUE(longest.Save(scratch.Str() + "/other.ini", reason));

    FtpFallbackLogin read;
    // After three refused saves the file still reads "kept", which shows a refused Save does not
    // touch an existing file.
    ASSERT_TRUE(read.Load(path, reason));
    EXPECT_EQ(read.user, "kept");

    // A refused value in an owner-only file: nothing of the file is taken, and the reason says so.
    scratch.Write("long.ini", "User=" + std::string(64, 'x') + "\nPassword=y\n");
    // The mode is set to 0600 so the ownership check passes and the refusal can only come from the
    // 64-character user.
    ASSERT_EQ(0, ::chmod((scratch.Str() + "/long.ini").c_str(), 0600));
    EXPECT_FALSE(read.Load(scratch.Str() + "/long.ini", reason));
    EXPECT_EQ(reason, "The FTP login file " + scratch.Str() +
                          "/long.ini is ignored. The FTP user name and password can have at most 63 characters.");
    // read held "kept" before this call. A refused Load clears both values rather than keeping the
    // earlier ones.
    EXPECT_TRUE(read.user.empty());
    EXPECT_TRUE(read.password.empty());
}

// The file is made by hand: it is taken only when it is the user's own regular file that no one
// else can read or change, looked at on the file opened (a link is not followed). Otherwise
// nothing of it is taken and the reason says why, without its content.
TEST(FtpFallbackLogin, TakesOnlyTheUsersOwnFileThatNoOneElseCanReadOrChange) {
    testsupport::ScratchFolder scratch;
    scratch.Write("FtpLogin.ini", "User=maint\r\nPassword=fallback-pw\r\n");
    const std::string path = scratch.Str() + "/FtpLogin.ini";
    const std::string ignored = "The FTP login file " + path + " is ignored. ";
    const std::string open = "Other users can read or change it; only its owner may (mode 0600).";
    const struct {
        mode_t mode;
        std::string reason;  // empty: taken
    } modes[] = {{0644, open}, {0640, open}, {0620, open}, {0604, open}, {0602, open},
                 {0600, ""},   {0400, ""},   {0700, ""}};
    for (const auto& c : modes) {
        ASSERT_EQ(0, ::chmod(path.c_str(), c.mode));
        FtpFallbackLogin login;
        // The "stale" value shows that a refused Load empties the user instead of leaving the old
        // one.
        login.user = "stale";
        std::string reason;
        const bool taken = login.Load(path, reason);
        // std::oct makes failure messages print the mode in octal, matching the table.
        EXPECT_EQ(taken, c.reason.empty()) << std::oct << c.mode;
        EXPECT_EQ(reason, c.reason.empty() ? "" : ignored + c.reason) << std::oct << c.mode;
        EXPECT_EQ(login.user, taken ? "maint" : "") << std::oct << c.mode;
        EXPECT_EQ(login.password, taken ? "fallback-pw" : "") << std::oct << c.mode;
    }

    // The target is set back to 0600 so it would be taken by itself. The link's refusal therefore
    // comes from the link alone.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
    const std::string link = scratch.Str() + "/link.ini";
    ASSERT_EQ(0, ::symlink(path.c_str(), link.c_str()));
    const std::string folder = scratch.Str() + "/folder.ini";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::string fifo = scratch.Str() + "/fifo.ini";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));  // opening it must not wait for a writer
    scratch.Write("large.ini", "User=maint\nPassword=x\n" + std::string(4096, '#'));
    const std::string large = scratch.Str() + "/large.ini";
    ASSERT_EQ(0, ::chmod(large.c_str(), 0600));
    const struct {
        std::string path;
        std::string reason;
    } others[] = {
        {link, "The FTP login file " + link + " is ignored. It is a symbolic link."},
        {folder, "The FTP login file " + folder + " is ignored. It is not a regular file."},
        {fifo, "The FTP login file " + fifo + " is ignored. It is not a regular file."},
        {large, "The FTP login file " + large +
                    " is ignored. It is larger than 4 KiB; it should hold only the User= and Password= lines."},
    };
    for (const auto& c : others) {
        FtpFallbackLogin login;
        std::string reason;
        EXPECT_FALSE(login.Load(c.path, reason)) << c.path;
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(login.user.empty() && login.password.empty()) << c.path;
    }
}

}  // namespace
