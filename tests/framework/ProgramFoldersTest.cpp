/*
 * Tests the helpers that locate the program and data folders, create a private folder chain, and
 * open manuals and web pages. ScopedEnv sets or removes an environment variable and restores its
 * earlier state on destruction, so the data-folder tests can vary XDG_DATA_HOME and HOME. The
 * opening tests hand a recording document opener and recording UI hooks to OpenPdfManual and
 * OpenUrlInBrowser. They set the opener's answer to simulate success, a missing handler or a
 * failed launch, then inspect which files or URLs were opened and which messages were shown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "framework/util/ProgramFolders.h"
#include "support/RecordingDocumentOpener.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenError;
using platform::OpenResult;
using testsupport::ScratchFolder;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv or unsetenv, because the pointer getenv
    // returns need not stay valid once the environment changes. A null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // The variable is restored only if it existed before; otherwise it is removed, so one the test
    // created does not carry into later tests.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the object; string literals
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// /proc/self/exe is the Linux link to the running executable; equivalent compares the directories
// themselves rather than their spelling.
TEST(ProgramFolder, IsTheFolderOfTheExecutable) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(fs::equivalent(fs::path(folder), fs::canonical("/proc/self/exe").parent_path()));
}

TEST(CommonAppDataFolder, XdgDataHomeThenHome) {
    // Starts as "stale" to show that the function overwrites the output.
    std::string out = "stale";
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(GetCommonAppDataFolder(out), 0);
        EXPECT_EQ(out, "/data/home");
    }
    {
        // A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
        ScopedEnv xdg("XDG_DATA_HOME", "relative");
        // HOME's trailing slash is not doubled when .local/share is appended.
        ScopedEnv home("HOME", "/home/someone/");
        EXPECT_EQ(GetCommonAppDataFolder(out), 0);
        EXPECT_EQ(out, "/home/someone/.local/share");
    }
}

// Every missing level is created with mode 0700; masking with 0777 drops the file-type bits before
// comparing.
TEST(CreatePrivateFolder, CreatesMissingLevelsOwnerOnly) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string temp = folder.Str();
    const std::string target = temp + "/Talvane/Korel Project";
    EXPECT_EQ(CreatePrivateFolder(target), 0);
    for (const std::string& level : {temp + "/Talvane", target}) {
        struct stat info;
        ASSERT_EQ(stat(level.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
    // A folder that already exists counts as success.
    EXPECT_EQ(CreatePrivateFolder(target), 0);  // exists already

    folder.Write("file", "x");
    // A regular file in the final position gives ENOTDIR; a path running through a file fails with
    // some nonzero error.
    EXPECT_EQ(CreatePrivateFolder(temp + "/file"), ENOTDIR);
    EXPECT_NE(CreatePrivateFolder(temp + "/file/sub"), 0);
}

// Each test gets fresh recorders and its own scratch folder, which acts as the program folder.
class Opening : public ::testing::Test {
protected:
    testsupport::RecordingDocumentOpener opener;
    testsupport::RecordingUiHooks ui;
    ScratchFolder folder;
    // Initialized after folder because members are initialized in declaration order.
    const std::string program = folder.Str();

    // Writes a small file under Manuals and returns the full path OpenPdfManual is expected to
    // build from the program folder.
    std::string AddManual(const std::string& name) {
        folder.Write("Manuals/" + name, "%PDF");
        return program + "/Manuals/" + name;
    }
};

TEST_F(Opening, ManualOpensFromTheManualsFolder) {
    const std::string path = AddManual("guide.pdf");
    EXPECT_TRUE(OpenPdfManual("guide.pdf", true, opener, ui, program));
    EXPECT_EQ(opener.files, std::vector<std::string>{path});
    EXPECT_TRUE(ui.shown.empty());
}

// The bool argument decides whether a failure is shown. The message carries the full path that was
// built, and nothing reaches the opener when the file is missing.
TEST_F(Opening, MissingManualIsToldWithItsFullPathOnlyWhenAsked) {
    EXPECT_FALSE(OpenPdfManual("none.pdf", false, opener, ui, program));
    EXPECT_TRUE(ui.shown.empty());

    EXPECT_FALSE(OpenPdfManual("none.pdf", true, opener, ui, program));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Unable to open the file.\n\nFilename: " + program + "/Manuals/none.pdf");
    EXPECT_EQ(ui.shown[0].caption, "Talvane");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(opener.files.empty());
}

// NoHandler and Failed produce different messages; both are shown because errors are requested, in
// the order of the calls.
TEST_F(Opening, ManualWithoutViewerOrFailedViewer) {
    AddManual("guide.pdf");
    opener.answer = OpenResult::Failure(OpenError::NoHandler);
    EXPECT_FALSE(OpenPdfManual("guide.pdf", true, opener, ui, program));
    opener.answer = OpenResult::Failure(OpenError::Failed);
    EXPECT_FALSE(OpenPdfManual("guide.pdf", true, opener, ui, program));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text,
              "Unable to determine the default PDF file viewer.\n\nA PDF file viewer, such as Adobe Acrobat Reader, "
              "may not be installed on this computer.");
    EXPECT_EQ(ui.shown[1].text, "Unable to open the file.\n\nFilename: " + program + "/Manuals/guide.pdf");
}

// A successful call passes the URL through to the opener unchanged.
TEST_F(Opening, WebPage) {
    EXPECT_TRUE(OpenUrlInBrowser("https://example.invalid/downloads", true, opener, ui));
    EXPECT_EQ(opener.urls, std::vector<std::string>{"https://example.invalid/downloads"});

    // No browser set up for web links: false and silent, also when errors are to be shown.
    opener.answer = OpenResult::Failure(OpenError::NoHandler);
    EXPECT_FALSE(OpenUrlInBrowser("https://example.invalid/", true, opener, ui));
    EXPECT_TRUE(ui.shown.empty());

    // A failed launch is reported only when asked, as plain text with no icon and an OK button.
    opener.answer = OpenResult::Failure(OpenError::Failed);
    EXPECT_FALSE(OpenUrlInBrowser("https://example.invalid/", false, opener, ui));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(OpenUrlInBrowser("https://example.invalid/", true, opener, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "Unable to launch the default HTML file viewer by executing this command:\nhttps://example.invalid/");
    EXPECT_EQ(ui.shown[0].caption, "Talvane");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::Ok);
}

}  // namespace
