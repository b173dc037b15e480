#pragma once
// The desktop shell started over a temporary program folder, with a recording dialog registry,
// file dialogs answered from a queue, and helpers that build units, points, PID loops and
// event/reactions in the open tag database the way the dialogs do (TagDatabaseItems).

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "support/RecordingDialogRegistry.h"
#include "support/TagDatabaseItems.h"

namespace apptest {

// Shipped unit types: 16 digital points, not modular; 64 analog points on 16 modules, modular.
inline constexpr std::uint64_t kDigital16 = 0x1;
inline constexpr std::uint64_t kAnalogRack64 = 0x4000;

class ShellFixture : public AppFixture, protected testsupport::TagDatabaseItems {
protected:
    void SetUp() override {
        CopyDefinitions();
        ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash"})));
        auto recorder = std::make_unique<testsupport::RecordingDialogRegistry>();
        dialogs = recorder.get();
        App().ReplaceDialogRegistry(std::move(recorder));
    }

    CMainFrame& Frame() { return *App().GetMainFrame(); }
    CTalvaneMorvDoc* Doc() override { return App().GetTagDatabaseDocument(); }
    CIoUnitData& Data() override { return App().IoUnitData(); }
    TlvModelContext& ItemContext() override { return App().ModelContext(); }
    const TlvDefinitionStore& ItemDefinitions() override { return App().Definitions(); }
    std::string PathOf(const std::string& name) { return (folder.Path() / name).string(); }

    // A new database under the name (in the scratch folder).
    CTalvaneMorvDoc* NewDatabase(const std::string& name) {
        fileDialogs.answers.push_back(QString::fromStdString(PathOf(name)));
        return App().OnFileNew();
    }
    // A copy of a shipped sample, opened.
    CTalvaneMorvDoc* OpenSample(const std::string& sample, const std::string& as) {
        std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "samples" / sample, PathOf(as),
                                   std::filesystem::copy_options::overwrite_existing);
        return App().OpenDocumentFile(PathOf(as));
    }

    testsupport::RecordingDialogRegistry* dialogs = nullptr;
};

}  // namespace apptest
