#pragma once
// The program as every-window tests see it: its own folder with the rich sample open and
// settings in memory; the Inspect window reads from a port where nothing listens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/TlvDlgInspectMemMap.h"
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

// Runs each command; every modal window that comes up is shown to look once (with the command's
// index) and then closed, unless look closed it; one that stays is made to go.
inline void WatchModals(const std::vector<std::function<void()>>& commands,
                        const std::function<void(QWidget*, std::size_t)>& look) {
    std::set<QWidget*> seen;
    std::size_t current = 0;
    int ticks = 0;
    bool looking = false;  // look may run an event loop of its own
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (looking || !modal) return;
        if (seen.count(modal)) {
            if (++ticks > 50)
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
            return;
        }
        seen.insert(modal);
        ticks = 0;
        QPointer<QWidget> guard(modal);
        looking = true;
        look(modal, current);
        looking = false;
        if (guard && guard->isVisible()) guard->close();
    });
    watcher.start(10);
    for (current = 0; current < commands.size(); ++current) {
        commands[current]();
        QApplication::processEvents();
        seen.clear();  // a later window may take the address of a deleted one
    }
}

// Lets the Inspect window finish its device job (at most 5 s: nothing listens on its port).
inline void WaitIdle(TlvDlgInspectMemMap* window) {
    QElapsedTimer timer;
    timer.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (window->IsDeviceJobRunning() && timer.elapsed() < 5000);
    QApplication::processEvents();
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

    // Commands that open every modal dialog the program registers (as RequestFor opens it); each
    // one's name (its template id) into names.
    std::vector<std::function<void()>> EveryModalDialog(std::vector<std::string>& names) {
        EXPECT_GE(FirstUnitId(), 0);
        std::vector<std::function<void()>> commands;
        for (const int templateId : app->Dialogs().ModalTemplateIds()) {
            names.push_back("dialog " + std::to_string(templateId));
            commands.push_back([this, templateId] {
                const DialogDefinition spec{templateId, 0, "", nullptr, {}, 0, false};
                app->Dialogs().Run(RequestFor(templateId, spec));
            });
        }
        return commands;
    }

    testsupport::OfflineAppServices offline;
    testsupport::RecordingUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
};

}  // namespace everywindow
