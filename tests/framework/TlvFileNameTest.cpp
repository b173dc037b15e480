/*
 * Tests TlvFileName, which splits a path string into drive, server, directory, file name and
 * extension, and whose setters rebuild the full path from changed parts. The cases cover drive and
 * UNC forms, both slash kinds, relative and empty paths, and when a dot begins an extension.
 */
#include <gtest/gtest.h>

#include "framework/text/TlvFileName.h"

// The file name is GetFileName(true), extension included, and the base name is GetFileName(false).
// The folder is the drive or server followed by the directory.
TEST(TlvFileName, SplitsIntoParts) {
    struct Case {
        const char* path;
        const char* drive;
        const char* server;
        const char* directory;
        const char* fileName;
        const char* baseName;
        const char* extension;
        const char* folder;
        bool unc;
    };
    // In these cases an extension counts only when the dot is in the last part and at most three
    // characters follow it, so a.b has .b and a.bcde has none. A trailing dot gives an empty
    // extension and is dropped from the base name. A two-letter prefix before the colon is not a
    // drive, and a lone server name is read as a file name.
    const Case cases[] = {
        {"D:\\dir\\sub\\name.txt", "D:", "", "\\dir\\sub\\", "name.txt", "name", ".txt", "D:\\dir\\sub\\", false},
        {"\\\\host\\share\\dir\\f.txt", "", "\\\\host", "\\share\\dir\\", "f.txt", "f", ".txt", "\\\\host\\share\\dir\\", true},
        {"\\\\host", "", "", "", "host", "host", "", "", true},
        {"name.txt", "", "", "", "name.txt", "name", ".txt", "", false},
        {"D:name.txt", "D:", "", "", "name.txt", "name", ".txt", "D:", false},
        {"D:\\dir\\file.", "D:", "", "\\dir\\", "file.", "file", "", "D:\\dir\\", false},
        {"D:\\dir\\a.bcde", "D:", "", "\\dir\\", "a.bcde", "a.bcde", "", "D:\\dir\\", false},
        {"D:\\dir\\a.b", "D:", "", "\\dir\\", "a.b", "a", ".b", "D:\\dir\\", false},
        // A dot in a folder name is not an extension.
        {"D:\\d.a\\f", "D:", "", "\\d.a\\", "f", "f", "", "D:\\d.a\\", false},
        {"D:\\dir.ab\\file", "D:", "", "\\dir.ab\\", "file", "file", "", "D:\\dir.ab\\", false},
        // Forward slashes separate as well; relative folders keep their first name.
        {"/home/user/db.vnx", "", "", "/home/user/", "db.vnx", "db", ".vnx", "/home/user/", false},
        {"sub/dir\\x.def", "", "", "sub/dir\\", "x.def", "x", ".def", "sub/dir\\", false},
        {"", "", "", "", "", "", "", "", false},
        {"C:", "C:", "", "", "", "", "", "C:", false},
        {"ab:\\x", "", "", "ab:\\", "x", "x", "", "ab:\\", false},
    };
    // Every part is checked for every path, so a change to one getter shows up across all the path
    // forms.
    for (const auto& c : cases) {
        const TlvFileName p(c.path);
        EXPECT_EQ(p.GetDrive(), c.drive) << c.path;
        EXPECT_EQ(p.GetServer(), c.server) << c.path;
        EXPECT_EQ(p.GetDirectory(), c.directory) << c.path;
        EXPECT_EQ(p.GetFileName(true), c.fileName) << c.path;
        EXPECT_EQ(p.GetFileName(false), c.baseName) << c.path;
        EXPECT_EQ(p.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(p.GetFolderPath(), c.folder) << c.path;
        EXPECT_EQ(p.IsUncPath(), c.unc) << c.path;
    }
}

// SetExtension replaces only an extension the splitter recognises, so name.html, whose four-letter
// suffix is not one, gets .vnx appended. SetBaseName with true takes the given text as the whole
// file name, and with false keeps the old extension. SetDirectory keeps the server, and
// SetDriveLetter leaves a path without a drive unchanged.
TEST(TlvFileName, SettersRebuildThePath) {
    struct Case { const char* path; void (*set)(TlvFileName&); const char* expected; };
    const Case cases[] = {
        {"D:\\dir\\name.txt", [](TlvFileName& p) { p.SetExtension(".vnx"); }, "D:\\dir\\name.vnx"},
        {"D:\\dir\\name.html", [](TlvFileName& p) { p.SetExtension(".vnx"); }, "D:\\dir\\name.html.vnx"},
        {"D:\\dir\\name", [](TlvFileName& p) { p.SetExtension(".vnx"); }, "D:\\dir\\name.vnx"},
        {"name.txt", [](TlvFileName& p) { p.SetExtension(".vnx"); }, "name.vnx"},
        {"/home/u/db", [](TlvFileName& p) { p.SetExtension(".vnx"); }, "/home/u/db.vnx"},
        {"D:\\d.a\\f", [](TlvFileName& p) { p.SetBaseName("g", false); }, "D:\\d.a\\g"},
        {"D:\\dir\\old.txt", [](TlvFileName& p) { p.SetBaseName("new.dat", true); }, "D:\\dir\\new.dat"},
        {"D:\\dir\\old.txt", [](TlvFileName& p) { p.SetBaseName("new", false); }, "D:\\dir\\new.txt"},
        {"\\\\host\\share\\f.txt", [](TlvFileName& p) { p.SetDirectory("\\other\\"); }, "\\\\host\\other\\f.txt"},
        {"/srv/a/f.txt", [](TlvFileName& p) { p.SetDirectory("/tmp/x/"); }, "/tmp/x/f.txt"},
        {"D:\\dir\\f.txt", [](TlvFileName& p) { p.SetDrive("X:"); }, "X:\\dir\\f.txt"},
        {"D:\\dir\\f.txt", [](TlvFileName& p) { p.SetDriveLetter('E'); }, "E:\\dir\\f.txt"},
        {"\\dir\\f.txt", [](TlvFileName& p) { p.SetDriveLetter('E'); }, "\\dir\\f.txt"},
    };
    // Each case applies one setter to a freshly parsed path and compares the whole rebuilt string.
    for (const auto& c : cases) {
        TlvFileName p(c.path);
        c.set(p);
        EXPECT_EQ(p, c.expected) << c.path;
    }

    // The transfer engine's sequence: a named file in a chosen folder.
    TlvFileName path("/data/in/report.log");
    path.SetDirectory("/data/out/");
    // With true the new name also replaces the old extension, so .log is gone.
    path.SetBaseName("unit1.cfg", true);
    EXPECT_EQ(path, "/data/out/unit1.cfg");
}

// Clone returns a TlvFileName that compares equal and still splits the same way.
TEST(TlvFileName, CloneIsAFileName) {
    const TlvFileName p("D:\\x\\y.txt");
    const std::unique_ptr<TlvFileName> c = p.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, p);
    EXPECT_EQ(c->GetFileName(false), "y");
}
