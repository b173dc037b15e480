#pragma once
// An application object over a temporary program folder (with a copy of the shipped definition
// files), in-memory settings and recorders for messages and opened documents.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/CTalvaneMorvApp.h"
#include "framework/util/ProgramFolders.h"
#include "support/MemoryClipboard.h"
#include "support/MemorySettings.h"
#include "support/RecordingDocumentOpener.h"
#include "support/RecordingFileDialogs.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"

namespace apptest {

class AppFixture : public ::testing::Test {
protected:
    // The program folder with the shipped def/ folder and assembly class list.
    void CopyDefinitions() {
        const std::filesystem::path shipped = GetProgramFolder();
        const auto target = folder.Path() / "def";
        std::filesystem::create_directories(target);
        for (const auto& entry : std::filesystem::directory_iterator(shipped / "def"))
            std::filesystem::copy_file(entry.path(), target / entry.path().filename());
        std::filesystem::copy_file(shipped / "FormatMembers.xml", folder.Path() / "FormatMembers.xml");
    }

    CTalvaneMorvApp& App() {
        if (!app) {
            AppServices services;
            services.programFolder = folder.Str();
            services.configDirs = (folder.Path() / "xdg").string();
            services.settings = &settings;
            services.ui = &ui;
            services.opener = &opener;
            services.fileDialogs = &fileDialogs;
            services.clipboard = &clipboard;
            services.dataFolder = dataFolder;
            app = std::make_unique<CTalvaneMorvApp>(services);
        }
        return *app;
    }

    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
    }

    testsupport::ScratchFolder folder;
    testsupport::MemorySettings settings;
    testsupport::RecordingUiHooks ui;
    testsupport::RecordingDocumentOpener opener;
    testsupport::RecordingFileDialogs fileDialogs;
    testsupport::MemoryClipboard clipboard;
    std::string dataFolder;  // the per-user data folder; none unless a test sets one
    std::unique_ptr<CTalvaneMorvApp> app;
};

}  // namespace apptest
