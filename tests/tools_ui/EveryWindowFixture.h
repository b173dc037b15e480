#pragma once
// The program as every-window tests see it: its own folder with the rich sample open and
// settings in memory; the Inspect window reads from a port where nothing listens.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "framework/util/ProgramFolders.h"
#include "model/CIoUnitData.h"
#include "model/TlvModelMasks.h"
#include "support/OfflineAppServices.h"
#include "support/RecordingUiHooks.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/ProgramDialogsRegistration.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace everywindow {

// The request with the unit's id in place of its struct's unitId, where it carries one of Args.
template <typename... Args>
void WithUnit(DialogRequest& request, int unit) {
    const auto give = [&](const auto* args) {
        if (!args) return;
        auto changed = *args;
        changed.unitId = unit;
        request = MakeDialogRequest(*request.spec, changed, request.parent);
    };
    (give(request.ArgumentsAs<Args>()), ...);
}

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<CTalvaneMorvApp>(Services());
        RegisterProgramDialogs(*app);
        ASSERT_TRUE(app->InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")})));
        ASSERT_NE(nullptr, app->OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx"));
        // Assign IP Address would first ask for the prefix.
        offline.settings.WriteText(TlvVendorMacPrefix::kSettingGroup, TlvVendorMacPrefix::kSettingKey, "02-56-4E");
    }
    // The services the program runs over (a test may give it another program folder).
    virtual AppServices Services() { return offline.For(ui); }

    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
    }

    // A modeless window as the commands open it; the Inspect window on a loopback port where
    // nothing listens.
    QWidget* OpenModeless(const DialogSpec<NoDialogArgs>& spec) {
        return app->Dialogs().OpenModeless(spec, {}, app->GetMainWindow());
    }
    QWidget* OpenModeless(const DialogSpec<InspectWindowArgs>& spec) {
        return app->Dialogs().OpenModeless(spec, {"127.0.0.1", false, testsupport::UnusedLoopbackPort(), 200},
                                           app->GetMainWindow());
    }

    int FirstUnitId() {
        std::unique_ptr<TlvSelkinItem> unit;
        app->IoUnitData().GetFirstItem(unit, TlvModelMasks::kIoUnits, false);
        return unit ? unit->GetId() : -1;
    }

    // The request that opens a registered modal dialog under the definition given: on the unit
    // most dialogs start with, the others with their arguments' defaults.
    DialogRequest RequestFor(int templateId, const DialogDefinition& spec) {
        const int unit = FirstUnitId();
        DialogRequest request = app->Dialogs().BlankRequest(templateId, app->GetMainWindow());
        request.spec = &spec;
        WithUnit<ConfigurePointsArgs, ConfigurePidArgs, ConfigureEventReactionsArgs, ConfigureTagsArgs,
                 SendConfigurationArgs, EditEventMessageArgs, EventReactionGroupArgs>(request, unit);
        if (request.ArgumentsAs<ConfigureIoArgs>()) request = MakeDialogRequest(spec, ConfigureIoArgs{unit}, request.parent);
        return request;
    }

    testsupport::OfflineAppServices offline;
    testsupport::RecordingUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
};

}  // namespace everywindow
