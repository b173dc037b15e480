// The names the program makes of the names the user gives to open and to save a tag database.

#include <gtest/gtest.h>

#include <string>

#include "storage/TagDatabasePath.h"

namespace {

TEST(TagDatabasePathTest, OpenAndSaveNames) {
    struct Case {
        std::string given, open, save;
    } cases[] = {
        {"/plant/tank", "/plant/tank.vnx", "/plant/tank.vnx"},
        {"/plant/tank.vnx", "/plant/tank.vnx", "/plant/tank.vnx"},
        // Both keep a ".vnx" extension in any letter case: the file chosen is the one written.
        {"/plant/TANK.VNX", "/plant/TANK.VNX", "/plant/TANK.VNX"},
        {"/plant/tank.vNx", "/plant/tank.vNx", "/plant/tank.vNx"},
        {"/plant/.VNX", "/plant/.VNX.vnx", "/plant/.VNX.vnx"},
        // Open takes the other extensions as they are (and refuses them); Save replaces an
        // ending of one to three characters and appends to a longer one.
        {"/plant/tank.txt", "/plant/tank.txt", "/plant/tank.vnx"},
        {"/plant/tank.x", "/plant/tank.x", "/plant/tank.vnx"},
        {"/plant/tank.data", "/plant/tank.data", "/plant/tank.data.vnx"},
        {"/plant/tank.", "/plant/tank.vnx", "/plant/tank..vnx"},
        // A leading dot and a dot in a folder name start no ending.
        {"/plant/.tank", "/plant/.tank.vnx", "/plant/.tank.vnx"},
        {"/plant.d/tank", "/plant.d/tank.vnx", "/plant.d/tank.vnx"},
        {"tank", "tank.vnx", "tank.vnx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.open, TagDatabasePath(c.given, TagPathUse::Open)) << c.given;
        EXPECT_EQ(c.save, TagDatabasePath(c.given, TagPathUse::Save)) << c.given;
    }
    EXPECT_TRUE(HasTagDatabaseExtension("/plant/TANK.VNX"));
    EXPECT_TRUE(HasTagDatabaseExtension(".vnx"));
    EXPECT_FALSE(HasTagDatabaseExtension("/plant/tank.vnx.txt"));
    EXPECT_FALSE(HasTagDatabaseExtension("vnx"));
}

}  // namespace
