#pragma once
// The Inspect window's real panes over the dialog services, without the application: the dialog
// fixture's bench, with the window on a simulated device. The services show their messages
// through the Qt message hooks, recorded with the thread that showed them: a pane's device job
// shows its messages from the worker thread, which the plain recorder is not made for.

#include "inspect/InspectPaneFixture.h"
#include "support/GuiThreadMessages.h"
#include "tests/dialogs/DialogTestFixture.h"

namespace dialogtest {

// Opens modeless requests with a factory too (the window's panes open through them); others are
// only recorded.
class PaneOpeningRegistry final : public FactoryRecordingRegistry {
public:
    QWidget* Open(const DialogRequest& request) override {
        if (request.spec == nullptr || !HasFactory(request.spec->templateId))
            return RecordingDialogRegistry::Open(request);
        requests.push_back({request.spec->templateId, request.mode, false, request});
        return DialogRegistry::Open(request);
    }
};

// The hooks go first: they outlive the services that show through them.
class PaneDialogFixture : protected testsupport::GuiThreadMessages, public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure()) return;
        auto opening = std::make_unique<PaneOpeningRegistry>();
        registry = opening.get();
        dialogs = opening.get();
        ReplaceDialogRegistry(std::move(opening));
    }
    platform::UiHooks& MessageHooks() override { return qtUi; }
};

class InspectPaneBench : public inspecttest::InspectPanesOn<PaneDialogFixture> {};

}  // namespace dialogtest
