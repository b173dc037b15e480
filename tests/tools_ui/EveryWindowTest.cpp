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
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <map>
#include <set>
#include <string>

#include "EveryWindowFixture.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "support/WindowChecks.h"
#include "tools/TlvDlgEditMacToIpMapping.h"

namespace {

using everywindow::EveryWindow;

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
        app->Dialogs().Run(RequestFor(templateId, spec));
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
    int panes = 0;
    for (const InspectAreaCommand& command : InspectAreaCommands()) {
        window->resize(defaultSize);
        waitIdle();
        window->OnCommand(command.command);
        waitIdle();
        QWidget* pane = window->CurrentPane();
        if (!pane) continue;  // a command that opens no pane for this unit
        ++panes;
        const std::string name = command.pane.caption;
        EXPECT_EQ(area->size(), pane->size()) << name;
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
        for (const QString& fault : Faults(pane)) ADD_FAILURE() << name << ": " << fault.toStdString();
        // The pane grows with the window, and so do the lists that span it (a short list of
        // choices beside other controls keeps its size).
        const QSize before = pane->size();
        QList<QWidget*> lists;
        QList<int> widths;
        for (auto* list : pane->findChildren<QAbstractScrollArea*>()) {
            if (!list->isVisibleTo(pane) || list->parentWidget() != pane || 2 * list->width() < pane->width()) continue;
            lists << list;
            widths << list->width();
        }
        window->resize(defaultSize + QSize(200, 150));
        QApplication::processEvents();
        EXPECT_EQ(area->size(), pane->size()) << name;
        EXPECT_GT(pane->width(), before.width()) << name;
        for (int i = 0; i < lists.size(); ++i)
            EXPECT_GT(lists[i]->width(), widths[i]) << name << ": " << testsupport::Describe(lists[i]).toStdString();
    }
    EXPECT_GE(panes, 10);
    window->close();
    QApplication::processEvents();
}

}  // namespace
