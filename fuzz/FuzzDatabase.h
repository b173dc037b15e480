#pragma once
// One open tag database, as the document makes it, over the program's own definition files: the
// ground every fuzz target of the tag database stands on.

#include <cstdio>
#include <string>

#include "definitions/TlvDefinitionStore.h"
#include "fuzz/FuzzTarget.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "platform/UiHooks.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagDatabaseWriter.h"
#include "storage/TagFileModel.h"

namespace fuzzsupport {

// Loaded once for the whole run.
inline const TlvDefinitionStore& Definitions() {
    static const TlvDefinitionStore* store = [] {
        auto* s = new TlvDefinitionStore;
        platform::SilentUiHooks ui;
        FUZZ_CHECK(s->LoadAtStartUp(VARNEL_SOURCE_DIR "/data", ui) == 1);
        return s;
    }();
    return *store;
}

struct Database {
    platform::SilentUiHooks ui;
    CVNXStorage storage{Definitions(), ui};
    TlvModelContext context;
    TagFileModel model;

    Database() {
        storage.Attach(context);
        storage.GetIoUnitData().CreateItemLists();
        model.storage = &storage;
        model.context = &context;
    }
    int Read(std::string text) {
        std::string report;
        return ReadTagDatabaseText(model, text, &report, nullptr);
    }
    bool Save(std::string& text) {
        std::string reason;
        if (WriteTagDatabaseText(model, text, &reason) == 1) return true;
        std::fprintf(stderr, "save refused: %s\n", reason.c_str());  // what a crash report needs
        return false;
    }
};

}  // namespace fuzzsupport
