#pragma once
// The services of a desktop program that starts from the program folder's definitions but keeps
// its settings in memory and opens no document outside: benchmarks and the screen captures.

#include "app/CTalvaneMorvApp.h"
#include "framework/util/ProgramFolders.h"
#include "platform/UiHooks.h"
#include "MemorySettings.h"
#include "RecordingDocumentOpener.h"

namespace testsupport {

struct OfflineAppServices {
    MemorySettings settings;
    RecordingDocumentOpener opener;

    AppServices For(platform::UiHooks& ui) {
        AppServices services;
        services.programFolder = GetProgramFolder();
        services.settings = &settings;
        services.ui = &ui;
        services.opener = &opener;
        return services;
    }
};

}  // namespace testsupport
