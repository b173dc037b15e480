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
    EXPECT_TRUE(longest.Save(scratch.Str() + "/other.ini", reason));

    FtpFallbackLogin read;
    ASSERT_TRUE(read.Load(path, reason));
    EXPECT_EQ(read.user, "kept");

    scratch.Write("long.ini", "User=" + std::string(64, 'x') + "\nPassword=y\n");
    EXPECT_FALSE(read.Load(scratch.Str() + "/long.ini", reason));
    EXPECT_TRUE(read.user.empty());
    EXPECT_TRUE(read.password.empty());
}

}  // namespace
