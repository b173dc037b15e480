#pragma once
// The definition files the program ships (beside the test binaries), loaded once per test
// program and kept for its whole run.

#include <gtest/gtest.h>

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

}  // namespace testsupport
