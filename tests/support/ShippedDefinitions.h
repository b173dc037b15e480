#pragma once
// The definition files the program ships (beside the test binaries), loaded once per test
// program and kept for its whole run, or copied into a test's own program folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/ProgramFolders.h"
#include "platform/UiHooks.h"

namespace testsupport {

inline const TlvDefinitionStore& ShippedDefinitions() {
    static const TlvDefinitionStore* store = [] {
        auto* s = new TlvDefinitionStore;
        platform::SilentUiHooks ui;
        if (s->LoadAtStartUp(GetProgramFolder(), ui) != 1) ADD_FAILURE() << "shipped definitions did not load";
        return s;
    }();
    return *store;
}

// A program folder of its own: the shipped def/ folder and assembly class list copied into it.
inline void CopyShippedDefinitions(const std::filesystem::path& programFolder) {
    const std::filesystem::path shipped = GetProgramFolder();
    const auto target = programFolder / "def";
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "def"))
        std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    std::filesystem::copy_file(shipped / "FormatMembers.xml", programFolder / "FormatMembers.xml");
}

}  // namespace testsupport
