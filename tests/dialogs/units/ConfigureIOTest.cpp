/*
 * Tests the I/O unit list dialog over the fixture's data store and dialog registry. The list shows
 * units in name order across six columns. The per-unit buttons follow whether a row is selected,
 * and the remembered row tracks the same unit through add, modify, delete and import. Feature
 * commands reach the registry as modal Configuration requests carrying a copy of the unit, and
 * they are grouped under menu buttons whose entries depend on option switches. Where a test
 * registers no handler, it inspects registry->requests to see what the dialog asked to open.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "model/TlvDigitalPoint.h"
#include "support/WindowChecks.h"

namespace {

using namespace dialogtest;
using Dlg = TlvDlgConfigureIO;

// Controls that need a selected unit. Tests loop over them, expecting all enabled or all disabled
// together.
constexpr int kUnitButtons[] = {Dlg::kModify, Dlg::kDelete, Dlg::kPoints, Dlg::kModulesMenu, Dlg::kEventsMenu,
                                Dlg::kScratchPadMenu, Dlg::kCommunicationsMenu, Dlg::kOthersMenu};

class ConfigureIO : public DialogFixture {
protected:
    static QStringList Column(const Dlg& dialog, int column) {
        QStringList texts;
        for (int row = 0; row < dialog.List()->GetRowCount(); ++row) texts << dialog.List()->GetCellText(row, column);
        return texts;
    }
    static bool Enabled(const Dlg& dialog, int id) { return FindControl(&dialog, id)->isEnabled(); }
    // Separators become "-" so a menu's layout can be compared as a plain list of texts.
    static QStringList MenuTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // Three units in name order: A (16 digital points), B (modular, with PID loops), C (serial).
    void AddThreeUnits() {
        // C has no host and gets its own serial connection. Later tests expect column 2 to show
        // "COM2" for it and "Ethernet" for A and B.
        AddTypedUnit("A", kEthernetDigital, "10.0.0.1");
        AddTypedUnit("B", kEthernetMixed, "10.0.0.2");
        AddTypedUnit("C", kSerialMixed, "", 4);
        AddConnection(std::make_unique<TlvSerialConnection>("C", 1000, 4, 2, 9600));
    }
};

// With no units, the Delete key only shows the "must be selected" message. The event-reaction and
// motion buttons stay hidden.
TEST_F(ConfigureIO, EmptyDatabaseOffersOnlyAdd) {
    Dlg dialog(App(), -1);
    EXPECT_EQ(dialog.List()->GetRowCount(), 0);
    EXPECT_EQ(dialog.List()->GetColumnCount(), 6);
    EXPECT_EQ(dialog.RememberedRow(), -1);
    for (const int id : kUnitButtons) EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_TRUE(Enabled(dialog, Dlg::kAdd));
    EXPECT_TRUE(FindControl(&dialog, Dlg::kEventReactions)->isHidden());
    EXPECT_TRUE(FindControl(&dialog, Dlg::kMotionSetup)->isHidden());
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{"An I/O unit must be selected for deletion.\n"});
}

TEST_F(ConfigureIO, LongTypeNamesShowWholeAtTheOpeningSize) {
    // Serial racks and brains have the longest type names; their descriptions are empty.
    AddTypedUnit("Brain", 0x10000, "", 4);
    AddTypedUnit("Rack", 0x2000, "", 3);
    AddConnection(std::make_unique<TlvSerialConnection>("Rack", 1000, 4, 2, 9600));
    // Nothing stored, and widths stored by an earlier list that had no such unit: no cut text.
    for (const char* stored : {"", "60,60,60,60,60,60"}) {
        if (*stored) settings.WriteText("Dialogs", "List I/O Units", stored);
        Dlg dialog(App(), -1);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(Column(dialog, 1), (QStringList{"Digital Serial Brain (32 Points)", "Digital Serial Rack"}));
        EXPECT_EQ("", testsupport::CutListTexts(&dialog).join('\n').toStdString()) << stored;
        EXPECT_EQ("", testsupport::NeedlessSideScrolling(&dialog).join('\n').toStdString()) << stored;
        dialog.reject();
    }
}

// -1 selects the first row and 1 selects row 1. 77 leaves no row, and then every unit button is
// disabled.
TEST_F(ConfigureIO, StartSelectionAndButtonsFollowTheUnit) {
    AddThreeUnits();
    struct Case {
        int select;
        int row;
    } cases[] = {{-1, 0}, {1, 1}, {77, -1}};
    for (const Case& c : cases) {
        Dlg dialog(App(), c.select);
        EXPECT_EQ(Column(dialog, 0), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(Column(dialog, 2), (QStringList{"Ethernet", "Ethernet", "COM2"}));
        EXPECT_EQ(dialog.RememberedRow(), c.row) << c.select;
        EXPECT_EQ(dialog.List()->GetSelectedRow(), c.row) << c.select;
        for (const int id : kUnitButtons) EXPECT_EQ(Enabled(dialog, id), c.row >= 0) << id;
    }
    // PID loops follow the row: disabled for A, enabled after row 1 (B) is selected.
    Dlg dialog(App(), -1);
    EXPECT_FALSE(Enabled(dialog, Dlg::kPidLoops));  // the digital unit has none
    dialog.List()->clearSelection();
    dialog.List()->SelectRow(1);
    EXPECT_TRUE(Enabled(dialog, Dlg::kPidLoops));
}

// Tab from the list goes to Add, Shift+Tab to Help, whatever row is selected.
TEST_F(ConfigureIO, TabFromTheListGoesToAddAndBackToHelp) {
    AddThreeUnits();
    Dlg dialog(App(), -1);
    dialog.show();
    // Each pair gives the modifiers and the control expected to take focus. The list gets focus
    // first each time, so both keys start from it.
    for (const auto& [modifiers, focus] : {std::pair{Qt::KeyboardModifiers{}, static_cast<int>(Dlg::kAdd)},
                                           std::pair{Qt::KeyboardModifiers{Qt::ShiftModifier}, static_cast<int>(Dlg::kHelpButtonId)}}) {
        dialog.List()->setFocus();
        QTest::keyClick(dialog.List(), Qt::Key_Tab, modifiers);
        EXPECT_EQ(dialog.focusWidget(), FindControl(&dialog, focus)) << modifiers.toInt();
    }
}

// With both option switches on, each entry in kUnitFeatureCommands must make exactly one modal
// Configuration request with a non-null unit. Sorting, then unique, proves no two share a template
// id, and there are 33 ids.
TEST_F(ConfigureIO, FeatureCommandsOpenTheirDialogOnAUnitCopy) {
    AddThreeUnits();
    App().Options().nokiaEnabled = 1;
    App().Options().brevantEnabled = 1;
    Dlg dialog(App(), 1);
    std::vector<int> opened;
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        registry->requests.clear();
        dialog.OnFeatureCommand(command.commandId);
        ASSERT_EQ(registry->requests.size(), 1u) << command.text;
        const auto& request = registry->requests[0];
        EXPECT_EQ(request.templateId, command.spec.templateId) << command.text;
        EXPECT_EQ(request.mode, DialogMode::Configuration);
        EXPECT_TRUE(request.modal);
        EXPECT_NE(request.As<UnitPageArgs>().unit, nullptr) << command.text;
        opened.push_back(request.templateId);
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(std::unique(opened.begin(), opened.end()), opened.end());
    EXPECT_EQ(opened.size(), 33u);

    // Every command is reachable from its menu button.
    int actions = 0;
    // Submenu entries are counted one by one and separators are skipped. The total must equal the
    // 33 commands, so every command has a menu entry.
    for (const int id : {Dlg::kModulesMenu, Dlg::kEventsMenu, Dlg::kScratchPadMenu, Dlg::kCommunicationsMenu,
                         Dlg::kOthersMenu}) {
        EXPECT_EQ(dialog.MenuButton(id)->popupMode(), QToolButton::InstantPopup);
        for (QAction* action : dialog.MenuButton(id)->menu()->actions()) {
            if (action->menu()) actions += static_cast<int>(action->menu()->actions().size());
            else if (!action->isSeparator()) ++actions;
        }
    }
    EXPECT_EQ(actions, 33);
    registry->requests.clear();
    dialog.MenuButton(Dlg::kEventsMenu)->menu()->actions().front()->trigger();
    ASSERT_EQ(registry->requests.size(), 1u);
    EXPECT_EQ(registry->requests[0].templateId, 6001);
    EXPECT_NE(registry->requests[0].As<UnitPageArgs>().unit, nullptr);
}

// With the switches off, Communications ends with "Wireless LAN...", Others ends with "Status
// Write...", and Events has a separator at index 1. With all three switches on, Communications
// ends with "Nokia - M2M", and Others lists Brevant and Gate/Door Lock from index 3, the last of
// them disabled here.
TEST_F(ConfigureIO, OptionSwitchesShapeTheMenus) {
    AddThreeUnits();
    {
        Dlg dialog(App(), -1);
        EXPECT_EQ(MenuTexts(dialog.MenuButton(Dlg::kCommunicationsMenu)->menu()).back(), "Wireless LAN...");
        EXPECT_EQ(MenuTexts(dialog.MenuButton(Dlg::kOthersMenu)->menu()).back(), "Status Write...");
        EXPECT_EQ(MenuTexts(dialog.MenuButton(Dlg::kEventsMenu)->menu())[1], "-");
    }
    App().Options().nokiaEnabled = 1;
    App().Options().brevantEnabled = 1;
    App().Options().gateDoorLockEnabled = 1;
    Dlg dialog(App(), -1);
    EXPECT_EQ(MenuTexts(dialog.MenuButton(Dlg::kCommunicationsMenu)->menu()).back(), "Nokia - M2M");
    const auto others = dialog.MenuButton(Dlg::kOthersMenu)->menu()->actions();
    EXPECT_EQ(MenuTexts(dialog.MenuButton(Dlg::kOthersMenu)->menu()).mid(3),
              (QStringList{"Brevant...", "Gate/Door Lock..."}));
    EXPECT_FALSE(others.back()->isEnabled());
}

TEST_F(ConfigureIO, AddAndModifyPlaceTheRowByStoreOrder) {
    AddThreeUnits();
    RegisterUnitDialogs(App());
    Dlg dialog(App(), -1);
    WhenModal([](QWidget* editor) {
        static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditIOUnit::kName))->setText("Bb");
        static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditIOUnit::kHost))->setText("10.0.0.9");
        static_cast<QDialog*>(editor)->accept();
    });
    // A double-click near the bottom of the viewport, below the three rows, opens the add editor.
    // The new unit "Bb" sorts between B and C and becomes row 2.
    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, QPoint(5, dialog.List()->viewport()->height() - 2));
    EXPECT_EQ(Column(dialog, 0), (QStringList{"A", "B", "Bb", "C"}));
    EXPECT_EQ(dialog.RememberedRow(), 2);
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 2);

    // Modify edits the selected "Bb". Renamed to "Zz", it moves to the end, and the selection and
    // remembered row follow it to row 3.
    WhenModal([](QWidget* editor) {
        static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditIOUnit::kName))->setText("Zz");
        static_cast<QDialog*>(editor)->accept();
    });
    FindControl(&dialog, Dlg::kModify)->setFocus();
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kModify))->click();
    EXPECT_EQ(Column(dialog, 0), (QStringList{"A", "B", "C", "Zz"}));
    EXPECT_EQ(dialog.RememberedRow(), 3);
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 3);
}

TEST_F(ConfigureIO, DeleteRemovesTheUnitWithWhatBelongsToIt) {
    AddThreeUnits();
    const auto a = UnitNamed("A");
    AddPoint<TlvDigitalPoint>("A_in", a->GetId(), 0, TlvModelMasks::kDigitalInputPoint);
    AddFurtherAddress(a->GetId(), "10.0.0.1");
    AddConnection(std::make_unique<TlvEthernetConnection>("A", 1000, "10.0.0.1", 2001));

    Dlg dialog(App(), -1);
    // The queued No answer leaves all three rows. The next click has no queued answer and, as the
    // existing comment says, counts as Yes.
    ui.answers.push_back(platform::Answer::No);
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kDelete))->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Are you sure you want to delete this I/O Unit?"});
    EXPECT_EQ(dialog.List()->GetRowCount(), 3);

    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kDelete))->click();  // Yes
    // Deleting A also removes its point, its further addresses and its connection. C's connection
    // stays, and the document is marked modified.
    EXPECT_EQ(Column(dialog, 0), (QStringList{"B", "C"}));
    EXPECT_EQ(dialog.RememberedRow(), 0);
    EXPECT_FALSE(UnitNamed("A"));
    std::unique_ptr<TlvSelkinItem> point;
    EXPECT_EQ(Data().GetItemByName(point, TlvTalvaneString("A_in"), TlvModelMasks::kDigitalPoints), 0);
    EXPECT_TRUE(AddressesOf(a->GetId()).empty());
    EXPECT_EQ(App().Store().FindDeviceConnection("A"), nullptr);
    EXPECT_NE(App().Store().FindDeviceConnection("C"), nullptr);
    EXPECT_TRUE(Doc()->IsModified());

    // The last row: the row above becomes the remembered one; then nothing is left.
    dialog.List()->clearSelection();
    dialog.List()->SelectRow(1);
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(dialog.RememberedRow(), 0);
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(dialog.RememberedRow(), -1);
    for (const int id : kUnitButtons) EXPECT_FALSE(Enabled(dialog, id)) << id;
}

// The imported "0new" sorts before A, so the remembered row moves from 0 to 1 to stay on A. Delete
// then removes A, not the new unit.
TEST_F(ConfigureIO, ImportKeepsTheChosenUnitForTheCommands) {
    AddThreeUnits();
    registry->RegisterModal(tool_dialogs::kImportCopyDialog, [&](const ImportCopyArgs&) {
        AddTypedUnit("0new", kEthernetDigital, "10.0.0.8");
        return DialogRegistry::kOk;
    });
    Dlg dialog(App(), -1);  // A chosen
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kImportCopy))->click();
    EXPECT_EQ(Column(dialog, 0), (QStringList{"0new", "A", "B", "C"}));
    EXPECT_EQ(dialog.RememberedRow(), 1);
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 1);
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kDelete))->click();
    EXPECT_EQ(Column(dialog, 0), (QStringList{"0new", "B", "C"}));
}

TEST_F(ConfigureIO, PointAndLoopCommandsAndReferenceCountChanges) {
    AddThreeUnits();
    // The tree form is handed the unit copy; what it holds when it closes is deleted.
    std::string handed;
    PointsTreeUnit held;
    registry->RegisterModal(shell_dialogs::kConfigurePointsTreeDialog, [&](const ConfigurePointsTreeArgs& args) {
        held = args.unit;
        if (held && *held) handed = (*held)->GetName().str();
        return DialogRegistry::kCancel;
    });
    Dlg dialog(App(), -1);
    // With row 0 (A), Points opens the flat points dialog with selectPointId -1. After row 1 (B)
    // is taken by a key press, Points opens the tree form and PID Loops opens with B's id.
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kPoints))->click();
    dialog.List()->clearSelection();
    dialog.List()->SelectRow(1);
    QTest::keyClick(dialog.List(), Qt::Key_Control);  // a key press takes the row
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kPoints))->click();
    static_cast<QAbstractButton*>(FindControl(&dialog, Dlg::kPidLoops))->click();
    ASSERT_EQ(registry->requests.size(), 3u);
    EXPECT_EQ(registry->requests[0].templateId, shell_dialogs::kConfigurePointsDialog.templateId);
    EXPECT_EQ(registry->requests[0].As<ConfigurePointsArgs>().selectPointId, -1);
    EXPECT_EQ(registry->requests[1].templateId, shell_dialogs::kConfigurePointsTreeDialog.templateId);
    EXPECT_EQ(handed, "B");
    // The handler kept the holder it was given. Once the modal returned, that holder is empty, so
    // the unit copy did not outlive the form.
    ASSERT_TRUE(held);
    EXPECT_FALSE(*held);
    EXPECT_EQ(registry->requests[1].request.parent, &dialog);
    EXPECT_EQ(registry->requests[2].templateId, shell_dialogs::kConfigurePidDialog.templateId);
    EXPECT_EQ(registry->requests[2].As<ConfigurePidArgs>().unitId, UnitNamed("B")->GetId());

    // B's description is changed in the store and the reference-count signal is emitted. The list
    // then refreshes: column 5 shows " " for units without a description, and B stays selected.
    auto b = UnitNamed("B");
    b->SetDescription(TlvTalvaneString("now with points"));
    Data().UpdateItem(b.get());
    Q_EMIT dialog.unitReferenceCountChanged(b->GetId());
    EXPECT_EQ(Column(dialog, 5), (QStringList{" ", "now with points", " "}));
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 1);
}

}  // namespace
