// Every window the program's commands open, as a user sees it: each has a factory, labels with
// a mnemonic have their control as buddy, no control (nor a label's text) is drawn over
// another, and the Inspect panes fill the pane area and grow with the window. The program runs
// over its own folder with the rich sample open and settings in memory; panes read from a port
// where nothing listens.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "model/CIoUnitData.h"
#include "model/TlvModelMasks.h"
#include "support/OfflineAppServices.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"
#include "support/UnusedLoopbackPort.h"
#include "support/WindowChecks.h"
#include "tools/ProgramDialogsRegistration.h"
#include "tools/TlvDlgEditMacToIpMapping.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace {

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder as shipped, with the sample custom inspect window installed, so that
        // the custom pane is among the panes looked at.
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(GetProgramFolder()))
            fs::create_symlink(entry.path(), programFolder.Path() / entry.path().filename());
        programFolder.Write("custom/Sample.ciw", ReadFile(fs::path(GetProgramFolder()) / "samples" / "Sample.ciw"));
        AppServices services = offline.For(ui);
        services.programFolder = programFolder.Str();
        app = std::make_unique<CTalvaneMorvApp>(services);
        RegisterProgramDialogs(*app);
        ASSERT_TRUE(app->InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")})));
        ASSERT_NE(nullptr, app->OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx"));
        // Assign IP Address would first ask for the prefix.
        offline.settings.WriteText(TlvVendorMacPrefix::kSettingGroup, TlvVendorMacPrefix::kSettingKey, "02-56-4E");
    }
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

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::ScratchFolder programFolder;
    testsupport::OfflineAppServices offline;
    testsupport::RecordingUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
};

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

// What a window shows wrongly, for the failure message.
QStringList Faults(QWidget* window) {
    QStringList faults;
    for (const QString& label : testsupport::UnbuddiedMnemonicLabels(window))
        faults << QStringLiteral("mnemonic without buddy: ") + label;
    for (const QString& overlap : testsupport::OverlappingSiblings(window))
        faults << QStringLiteral("drawn over another: ") + overlap;
    return faults;
}

// A definition kept apart from the dialog's own code names it with the argument struct the
// dialog's factory takes: the same template id registered with another struct would not open.
TEST_F(EveryWindow, EveryDialogTheCommandsOpenHasAFactoryTakingItsArguments) {
    std::vector<std::pair<const DialogDefinition*, bool>> definitions;
    const auto add = [&](const auto& spec) { definitions.emplace_back(&spec, app->Dialogs().Takes(spec)); };
    add(shell_dialogs::kConfigureIoDialog);
    add(shell_dialogs::kConfigurePointsDialog);
    add(shell_dialogs::kConfigurePointsTreeDialog);
    add(shell_dialogs::kConfigurePidDialog);
    add(shell_dialogs::kConfigureEventReactionsDialog);
    add(shell_dialogs::kConfigureTagsDialog);
    add(shell_dialogs::kCalibrateDialog);
    add(shell_dialogs::kSendConfigurationDialog);
    add(shell_dialogs::kEditIoUnitDialog);
    add(shell_dialogs::kEditDigitalPointDialog);
    add(shell_dialogs::kEditAnalogPointDialog);
    add(shell_dialogs::kEditPidLoopDialog);
    add(shell_dialogs::kEditEventReactionDialog);
    add(tool_dialogs::kAboutDialog);
    add(tool_dialogs::kInstallSerialDialog);
    add(tool_dialogs::kInstallEthernetDialog);
    add(tool_dialogs::kInstallMasterDialog);
    add(tool_dialogs::kImportCopyDialog);
    add(tool_dialogs::kAssignIpDialog);
    add(tool_dialogs::kInspectWindow);
    add(tool_dialogs::kMaintenanceDialog);
    add(tool_dialogs::kChangeIpDialog);
    add(tool_dialogs::kFindDevicesDialog);
    add(tool_dialogs::kModbusCalculatorDialog);
    add(TlvDlgInspectDeviceConnection::kSpec);
    add(TlvDlgDeleteDeviceConnection::kSpec);
    add(TlvDlgEditMacToIpMapping::kSpec);
    add(CustomInspectPaneDefinition());
    for (const InspectAreaCommand& command : InspectAreaCommands()) add(command.pane);
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) add(command.spec);
    for (const auto& [definition, takes] : definitions)
        EXPECT_TRUE(takes) << definition->templateId << " \"" << definition->caption
                           << "\" has no factory taking its arguments";
}

TEST_F(EveryWindow, EveryDialogShowsItsMnemonicsOnItsControlsAndNoControlOverAnother) {
    const int unit = FirstUnitId();
    ASSERT_GE(unit, 0);
    std::map<int, QStringList> faults;
    std::set<QWidget*> seen;
    int opened = 0;
    int id = 0;  // the template id being opened
    // Whatever modal window is up gets checked and closed; one that stays is made to go.
    QTimer watcher;
    int ticks = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (seen.count(modal)) {
            if (++ticks > 50)
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
            return;
        }
        seen.insert(modal);
        ticks = 0;
        ++opened;
        const QStringList found = Faults(modal);
        if (!found.isEmpty())
            faults[id] << modal->windowTitle() + QStringLiteral(": ") + found.join(QStringLiteral(", "));
        modal->close();
    });
    watcher.start(10);
    for (const int templateId : app->Dialogs().ModalTemplateIds()) {
        id = templateId;
        const DialogDefinition spec{templateId, 0, "", nullptr, {}, 0, false};
        DialogRequest request = app->Dialogs().BlankRequest(templateId, app->GetMainWindow());
        request.spec = &spec;
        // The unit most dialogs start with; the others open with their arguments' defaults.
        WithUnit<ConfigurePointsArgs, ConfigurePidArgs, ConfigureEventReactionsArgs, ConfigureTagsArgs,
                 SendConfigurationArgs, EditEventMessageArgs, EventReactionGroupArgs>(request, unit);
        if (request.ArgumentsAs<ConfigureIoArgs>()) request = MakeDialogRequest(spec, ConfigureIoArgs{unit}, request.parent);
        app->Dialogs().Run(request);
        QApplication::processEvents();
        seen.clear();  // a later window may take the address of a deleted one
    }
    watcher.stop();
    // The modeless windows that are not Inspect panes.
    const std::pair<const DialogDefinition*, QPointer<QWidget>> modeless[] = {
        {&tool_dialogs::kFindDevicesDialog, OpenModeless(tool_dialogs::kFindDevicesDialog)},
        {&tool_dialogs::kInspectWindow, OpenModeless(tool_dialogs::kInspectWindow)},
    };
    for (const auto& [spec, window] : modeless) {
        ASSERT_TRUE(window) << spec->caption;
        ++opened;
        const QStringList found = Faults(window);
        if (!found.isEmpty()) faults[-spec->templateId] << found;
        window->close();
        QApplication::processEvents();
    }
    EXPECT_GE(opened, 20);
    for (const auto& [which, texts] : faults) ADD_FAILURE() << texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EveryWindow, InspectPanesFillThePaneAreaAndDrawNoControlOverAnother) {
    QPointer<QWidget> opened = OpenModeless(tool_dialogs::kInspectWindow);
    auto* window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
    ASSERT_NE(nullptr, window);
    const QSize defaultSize = window->size();
    const auto waitIdle = [window] {
        QElapsedTimer timer;
        timer.start();
        do QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (window->IsDeviceJobRunning() && timer.elapsed() < 5000);
        QApplication::processEvents();
    };
    const QWidget* area = FindControl(window, TlvDlgInspectMemMap::kPaneRect);
    ASSERT_NE(nullptr, area);
    const QSize grown = defaultSize + QSize(200, 150);
    // What is wrong with the pane at the window's present size: it does not fill the pane area,
    // or it draws a control over another.
    const auto check = [&](QWidget* pane, const std::string& name, const char* when) {
        QApplication::processEvents();
        EXPECT_EQ(area->size(), pane->size()) << name << " " << when;
        for (const QString& fault : Faults(pane)) ADD_FAILURE() << name << " " << when << ": " << fault.toStdString();
    };
    // One pane: opened at the first size, grown with the window and shrunk back; then opened in
    // the grown window and shrunk. Its spanning lists grow with it, and are where they were
    // after the shrink and where a pane opened grown has them.
    const auto walk = [&](const std::string& name, const std::function<void()>& open) {
        window->resize(defaultSize);
        waitIdle();
        open();
        waitIdle();
        QWidget* pane = window->CurrentPane();
        if (!pane) return false;  // a command that opens no pane for this unit
        // Pages a pane switches between (a second method, a second form) are looked at too.
        for (auto* pages : pane->findChildren<QStackedWidget*>()) {
            if (!pages->isVisibleTo(pane)) continue;
            const int shown = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                if (page == shown) continue;
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                for (const QString& fault : testsupport::OverlappingSiblings(pane))
                    ADD_FAILURE() << name << " (page " << page << "): drawn over another: " << fault.toStdString();
            }
            pages->setCurrentIndex(shown);
        }
        check(pane, name, "as opened");
        const QSize before = pane->size();
        const auto lists = testsupport::SpanningLists(pane);
        window->resize(grown);
        check(pane, name, "grown");
        EXPECT_GT(pane->width(), before.width()) << name;
        const auto grownLists = testsupport::SpanningLists(pane);
        for (const auto& [list, place] : lists)
            EXPECT_GT(list->width(), place.width()) << name << ": " << testsupport::Describe(list).toStdString();
        window->resize(defaultSize);
        check(pane, name, "shrunk again");
        for (const auto& [list, place] : lists)
            EXPECT_EQ(place, list->geometry()) << name << ": " << testsupport::Describe(list).toStdString();
        window->resize(grown);
        waitIdle();
        open();
        waitIdle();
        QWidget* again = window->CurrentPane();
        if (!again) return true;
        check(again, name, "opened grown");
        const auto openedGrown = testsupport::SpanningLists(again);
        EXPECT_EQ(grownLists.size(), openedGrown.size()) << name;
        for (std::size_t i = 0; i < std::min(grownLists.size(), openedGrown.size()); ++i)
            EXPECT_EQ(grownLists[i].second, openedGrown[i].second)
                << name << " opened grown: " << testsupport::Describe(openedGrown[i].first).toStdString();
        window->resize(defaultSize);
        check(again, name, "opened grown, then shrunk");
        return true;
    };
    int panes = 0;
    for (const InspectAreaCommand& command : InspectAreaCommands())
        if (walk(command.pane.caption, [&] { window->OnCommand(command.command); })) ++panes;
    ASSERT_FALSE(window->CustomWindows().empty());
    for (std::size_t i = 0; i < window->CustomWindows().size(); ++i)
        if (walk("custom window " + std::to_string(i), [&] { window->OpenCustomWindow(i); })) ++panes;
    EXPECT_GE(panes, 10);
    window->close();
    QApplication::processEvents();
}

}  // namespace
