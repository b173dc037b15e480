#pragma once
// An application object over a temporary program folder (with a copy of the shipped definition
// files), in-memory settings and recorders for messages and opened documents.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/CTalvaneMorvApp.h"
#include "framework/util/ProgramFolders.h"
#include "support/DesktopRecorders.h"
#include "support/ShippedDefinitions.h"

namespace apptest {

class AppFixture : public ::testing::Test, protected testsupport::DesktopRecorders {
protected:
    // The program folder with the shipped def/ folder and assembly class list.
    void CopyDefinitions() { testsupport::CopyShippedDefinitions(folder.Path()); }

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

    std::unique_ptr<CTalvaneMorvApp> app;
};

}  // namespace apptest
