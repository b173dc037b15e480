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
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "EveryWindowFixture.h"
#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "framework/util/NetworkUtils.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvEventReaction.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPidLoop.h"
#include "model/TlvModelContext.h"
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

// The program folder as shipped, with the sample custom inspect window installed, so that the
// custom pane is among the panes looked at.
class EveryWindow : public everywindow::EveryWindow {
protected:
    AppServices Services() override {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(GetProgramFolder()))
            fs::create_symlink(entry.path(), programFolder.Path() / entry.path().filename());
        programFolder.Write("custom/Sample.ciw", ReadFile(fs::path(GetProgramFolder()) / "samples" / "Sample.ciw"));
        AppServices services = offline.For(ui);
        services.programFolder = programFolder.Str();
        return services;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A digital and an analog unit sharing a rack (addresses 4 and 6, one unit code), the analog
    // one holding a point on its first channel, so that the digital unit's first channels show
    // the partner's message. Returns the digital unit's id.
    int SharedRack() {
        CIoUnitData& data = app->IoUnitData();
        const auto addUnit = [&](auto unit, const char* name, std::uint32_t type, int address) {
            int id = 0;
            data.GetNextId(id, TlvModelMasks::kIoUnits);
            unit.SetId(id);
            unit.SetName(name);
            unit.SetTypeMask(TlvTypeMask(0, 0, type, 0, 0));
            unit.SetTypeKey(type);
            if (const auto* definition = app->Definitions().IoUnitTypes().FindByMask64(type, 0)) {
                unit.SetPointCount(definition->GetPointCount());
                unit.SetModuleCount(definition->GetModuleCount());
            }
            unit.AllocPointSlots(unit.GetPointCount(), true);
            unit.SetSerialAddress(static_cast<std::uint16_t>(address));
            unit.SetControllerPort(8);
            data.AddItem(&unit);
            return id;
        };
        TlvModelContext* context = &app->ModelContext();
        const int digital = addUnit(TlvDigitalIoUnit(1, 8, 0, false, 0.5f, true, false, context), "Rack_Digital_4",
                                    0x2000, 4);
        const int analog = addUnit(TlvAnalogIoUnit(1, 8, 0, false, 0.5f, true, false, context), "Rack_Analog_6",
                                   0x4000, 6);
        const TlvTypeMask analogIn{0, 1, 0, 0, 0};
        constexpr int kVoltsModule = 1004;
        TlvAnalogPoint level(TlvTalvaneString("Tank_Level"), analog, 0, nullptr, 1, context);
        int pointId = 0;
        data.GetNextId(pointId, TlvModelMasks::kAnalogPoints);
        level.SetId(pointId);
        level.SetTypeMask(analogIn);
        level.SetModuleDefinitionId(kVoltsModule);
        data.AddItem(&level);
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, analog, TlvModelMasks::kIoUnits);
        auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        unit->AssignPointSlot(analogIn, pointId, 0, kVoltsModule);
        data.UpdateItem(unit.get());
        return digital;
    }

    testsupport::ScratchFolder programFolder;
};

// What a window shows wrongly, for the failure message; opening: as it opens, where no list
// scrolls sideways while its columns would fit.
QStringList Faults(QWidget* window, bool opening = true) {
    QStringList faults;
    for (const QString& label : testsupport::UnbuddiedMnemonicLabels(window))
        faults << QStringLiteral("mnemonic without buddy: ") + label;
    for (const QString& overlap : testsupport::OverlappingSiblings(window))
        faults << QStringLiteral("drawn over another: ") + overlap;
    for (const QString& cut : testsupport::CutListTexts(window)) faults << QStringLiteral("text cut: ") + cut;
    if (opening)
        for (const QString& scroll : testsupport::NeedlessSideScrolling(window))
            faults << QStringLiteral("needless scroll bar: ") + scroll;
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
    add(tool_dialogs::kSerialPortsDialog);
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
    std::vector<std::string> names;
    std::vector<std::function<void()>> commands = EveryModalDialog(names);
    // The editors once more on an object of the sample: their edit forms show other rows and
    // captions than the add forms.
    const std::pair<const TlvTypeMask*, std::function<void(TlvSelkinItem&)>> editors[] = {
        {&TlvModelMasks::kDigitalPoints,
         [](TlvSelkinItem& item) {
             auto& point = dynamic_cast<TlvIoPoint&>(item);
             point.RunEditDialog(point.GetIoUnitId(), point.GetPointIndex());
         }},
        {&TlvModelMasks::kAnalogPoints,
         [](TlvSelkinItem& item) {
             auto& point = dynamic_cast<TlvIoPoint&>(item);
             point.RunEditDialog(point.GetIoUnitId(), point.GetPointIndex());
         }},
        {&TlvModelMasks::kPidLoops,
         [](TlvSelkinItem& item) {
             auto& loop = dynamic_cast<TlvPidLoop&>(item);
             loop.Edit(loop.ioUnitId, loop.GetLoopIndex());
         }},
        {&TlvModelMasks::kEventReactions,
         [](TlvSelkinItem& item) {
             auto& eventReaction = dynamic_cast<TlvEventReaction&>(item);
             eventReaction.RunEditDialog(eventReaction.ioUnitId, eventReaction.GetIndex());
         }},
        {&TlvModelMasks::kIoUnits, [](TlvSelkinItem& item) { dynamic_cast<TlvIoUnit&>(item).RunEditDialog(); }},
    };
    const std::size_t firstEditor = commands.size();
    for (const auto& [list, edit] : editors) {
        std::unique_ptr<TlvSelkinItem> item;
        app->IoUnitData().GetFirstItem(item, *list, false);
        ASSERT_NE(nullptr, item);
        names.push_back("the editor of " + item->GetName().str());
        commands.push_back([edit = edit, shared = std::shared_ptr<TlvSelkinItem>(std::move(item))] { edit(*shared); });
    }
    // The channel list of a unit whose partner takes channels, with the partner's long message.
    names.push_back("the point list of a shared rack");
    commands.push_back([this, rack = SharedRack()] {
        app->Dialogs().Run(
            MakeDialogRequest(shell_dialogs::kConfigurePointsDialog, ConfigurePointsArgs{rack, -1}, app->GetMainWindow()));
    });
    std::map<std::size_t, QStringList> faults;
    std::vector<int> opened(commands.size(), 0);
    everywindow::WatchModals(commands, [&](QWidget* modal, std::size_t command) {
        ++opened[command];
        const QStringList found = Faults(modal);
        if (!found.isEmpty())
            faults[command] << modal->windowTitle() + QStringLiteral(": ") + found.join(QStringLiteral(", "));
    });
    EXPECT_GE(std::count_if(opened.begin(), opened.end(), [](int n) { return n > 0; }), 20);
    for (std::size_t command = firstEditor; command < commands.size(); ++command)
        EXPECT_GT(opened[command], 0) << names[command] << " opened nothing";
    // The modeless windows that are not Inspect panes.
    const std::pair<const DialogDefinition*, QPointer<QWidget>> modeless[] = {
        {&tool_dialogs::kFindDevicesDialog, OpenModeless(tool_dialogs::kFindDevicesDialog)},
        {&tool_dialogs::kInspectWindow, OpenModeless(tool_dialogs::kInspectWindow)},
    };
    for (const auto& [spec, window] : modeless) {
        ASSERT_TRUE(window) << spec->caption;
        const QStringList found = Faults(window);
        if (!found.isEmpty()) faults[commands.size()] << QString::fromLatin1(spec->caption) + QStringLiteral(": ") + found.join(QStringLiteral(", "));
        window->close();
        QApplication::processEvents();
    }
    for (const auto& [which, texts] : faults) ADD_FAILURE() << texts.join(QLatin1Char('\n')).toStdString();
}

// Every address box takes an address typed as soon as the user reaches it, whatever it holds,
// and OK refuses one with a number missing.
TEST_F(EveryWindow, EveryAddressBoxTakesAnAddressTypedAsTheUserReachesIt) {
    std::vector<std::string> names;
    const std::vector<std::function<void()>> commands = EveryModalDialog(names);
    QStringList typedInto, faults;
    everywindow::WatchModals(commands, [&](QWidget* modal, std::size_t) {
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal)) faults << modal->windowTitle() + QStringLiteral(": not active");
        for (QLineEdit* edit : modal->findChildren<QLineEdit*>()) {
            auto* box = dynamic_cast<TlvIpAddressEdit*>(edit);  // the box has no meta-object of its own
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QStringLiteral("203.0.113.9"));
            if (Ipv4ToText(box->Value()) != "203.0.113.9")
                faults << modal->windowTitle() + QLatin1Char(' ') + box->objectName() + QStringLiteral(": ") + box->text();
            typedInto << modal->windowTitle();
        }
        // An address with a number missing is refused by OK (Change IP Settings, which has no
        // OK, beeps at its own commands).
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !typedInto.contains(modal->windowTitle()) ||
            modal->windowTitle() == QStringLiteral("Change IP Settings for ETHERNET 1"))
            return;
        for (QLineEdit* edit : modal->findChildren<QLineEdit*>()) {
            auto* box = dynamic_cast<TlvIpAddressEdit*>(edit);
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("10.0"));
            ui.shown.clear();
            dialog->accept();
            if (!dialog->isVisible() || ui.shown.empty() || ui.shown.back().text.find("incomplete") == std::string::npos)
                faults << modal->windowTitle() + QStringLiteral(": an incomplete address was taken");
            break;
        }
    });
    typedInto.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (const char* kind : {"Add IP Address", "Configure PPP", "Configure E-mail", "Configure Streaming",
                             "Change IP Settings for ETHERNET 1"})
        EXPECT_TRUE(typedInto.contains(QString::fromLatin1(kind))) << kind << " had no address box to type into";
}

TEST_F(EveryWindow, InspectPanesFillThePaneAreaAndDrawNoControlOverAnother) {
    QPointer<QWidget> opened = OpenModeless(tool_dialogs::kInspectWindow);
    auto* window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
    ASSERT_NE(nullptr, window);
    const QSize defaultSize = window->size();
    const auto waitIdle = [window] { everywindow::WaitIdle(window); };
    const QWidget* area = FindControl(window, TlvDlgInspectMemMap::kPaneRect);
    ASSERT_NE(nullptr, area);
    const QSize grown = defaultSize + QSize(200, 150);
    // What is wrong with the pane at the window's present size: it does not fill the pane area,
    // or it draws a control over another.
    const auto check = [&](QWidget* pane, const std::string& name, const char* when) {
        QApplication::processEvents();
        EXPECT_EQ(area->size(), pane->size()) << name << " " << when;
        const bool opening = std::string(when) == "as opened" || std::string(when) == "opened grown";
        for (const QString& fault : Faults(pane, opening)) ADD_FAILURE() << name << " " << when << ": " << fault.toStdString();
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
