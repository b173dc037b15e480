#pragma once
// What a test gives the desktop program in place of the desktop: a temporary program folder,
// settings and a clipboard in memory, and recorders for messages, file dialogs and opened
// documents. Fixtures mix it in and hand its parts to what they build.

#include <string>

#include "support/MemoryClipboard.h"
#include "support/MemorySettings.h"
#include "support/RecordingDocumentOpener.h"
#include "support/RecordingFileDialogs.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"

namespace testsupport {

struct DesktopRecorders {
    ScratchFolder folder;
    MemorySettings settings;
    RecordingUiHooks ui;
    RecordingDocumentOpener opener;
    RecordingFileDialogs fileDialogs;
    MemoryClipboard clipboard;
    std::string dataFolder;  // the per-user data folder; none unless a test sets one
};

}  // namespace testsupport
