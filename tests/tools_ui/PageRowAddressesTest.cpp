// Every row of every registered page shows the address its area declares for the row's field:
// the configuration dialogs the program registers and the Inspect panes, opened as the commands
// open them (the rich sample open; panes read from a port where nothing listens).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EveryWindowFixture.h"
#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "app/ToolDialogs.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "support/OfflineAppServices.h"
#include "support/RecordingUiHooks.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/ProgramDialogsRegistration.h"

namespace {

class PageRowAddresses : public everywindow::EveryWindow {
protected:
    // The pages in the window (the window itself or its children), and the rows of each whose
    // address is not their field's. A page of numbered instances or module positions is looked
    // at on its first number and again on its last, whose records lie elsewhere: its working
    // area must stand at the number on show, since the rows take their addresses from it.
    // settle runs the events a choice starts (a pane's read).
    int Check(QWidget* window, const std::string& name, const std::function<void()>& settle = [] {}) {
        std::vector<TlvFeaturePage*> pages;
        if (auto* page = dynamic_cast<TlvFeaturePage*>(window)) pages.push_back(page);
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<TlvFeaturePage*>(child)) pages.push_back(page);
        for (TlvFeaturePage* page : pages) {
            CheckShown(*page, name);
            QComboBox* numbers = page->NumberCombo();
            if (!numbers || numbers->count() < 2) continue;
            numbers->setCurrentIndex(numbers->count() - 1);
            settle();
            const int last = numbers->itemData(numbers->count() - 1).toInt();
            EXPECT_EQ(last, page->CurrentNumber()) << name;
            ++switched;
            CheckShown(*page, name + " #" + std::to_string(page->CurrentNumber()));
        }
        return static_cast<int>(pages.size());
    }

    int switched = 0;  // pages looked at on a second number

    static void CheckShown(TlvFeaturePage& page, const std::string& name) {
        for (const std::string& fault : page.RowAddressFaults()) ADD_FAILURE() << name << ": " << fault;
        if (!page.NumberCombo()) return;  // pages of one area (a form of boxes has no working area)
        const CMM_Base& area = page.WorkingArea();
        if (area.GetMaxIndex() >= 0)
            EXPECT_EQ(page.CurrentNumber(), area.GetIndex()) << name << ": the working area's instance";
    }
};

TEST_F(PageRowAddresses, EveryConfigurationPageShowsItsFieldsAddresses) {
    const int unitId = FirstUnitId();
    ASSERT_GE(unitId, 0);
    int pages = 0;
    std::vector<std::function<void()>> commands;
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands)
        commands.push_back([this, &command, unitId] {
            std::unique_ptr<TlvSelkinItem> item;
            app->IoUnitData().GetItemById(item, unitId, TlvModelMasks::kIoUnits);
            auto* unit = dynamic_cast<TlvIoUnit*>(item.get());
            ASSERT_NE(nullptr, unit);
            app->Dialogs().RunModal(command.spec, {unit}, app->GetMainWindow(), DialogMode::Configuration);
        });
    everywindow::WatchModals(commands, [&](QWidget* modal, std::size_t command) {
        pages += Check(modal, kUnitFeatureCommands[command].text);
    });
    EXPECT_GE(pages, 10);
    EXPECT_GE(switched, 14);  // the indexed and module-slot dialogs
}

TEST_F(PageRowAddresses, EveryInspectPaneShowsItsFieldsAddresses) {
    QPointer<QWidget> opened = app->Dialogs().OpenModeless(
        tool_dialogs::kInspectWindow, {"127.0.0.1", false, testsupport::UnusedLoopbackPort(), 200}, app->GetMainWindow());
    auto* window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
    ASSERT_NE(nullptr, window);
    const auto waitIdle = [window] { everywindow::WaitIdle(window); };
    int pages = 0;
    for (const InspectAreaCommand& command : InspectAreaCommands()) {
        waitIdle();
        window->OnCommand(command.command);
        waitIdle();
        if (QWidget* pane = window->CurrentPane()) pages += Check(pane, command.pane.caption, waitIdle);
    }
    EXPECT_GE(pages, 10);
    EXPECT_GE(switched, 8);  // the module panes (the others list numbers after a read)
    window->close();
    QApplication::processEvents();
}

}  // namespace
