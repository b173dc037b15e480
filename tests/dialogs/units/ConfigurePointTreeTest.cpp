/*
 * Exercises the point tree dialog (TlvDlgConfigurePoint2), which shows each module position of an
 * I/O unit as a top-level row and each channel as a child row, and the module and move-point
 * dialogs it opens. The fixture stores units, module slots and points in the tag data through
 * Data().UpdateItem before a dialog is built. The dialog works on its own copy of the unit, so the
 * store must already hold everything before Open. Modal sub-dialogs are either recorded as
 * requests by the test registry or driven by a WhenModal handler, which must be installed before
 * the click that opens them. Messages() collects the texts the dialogs showed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigureModule.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgMovePoint.h"
#include "model/TlvPidLoop.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "support/WindowChecks.h"

namespace {

using namespace dialogtest;
using PointTree = TlvDlgConfigurePoint2;

// Type masks handed to SetModule and AddPoint. The tests compare point slot masks against them
// whole.
const TlvTypeMask kDigitalIn{0x40000000u, 0, 0, 0, 0};
const TlvTypeMask kQuadratureIn{0x40000002u, 0, 0, 0, 0};
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
// Unit type keys for the paired-unit test. There, units with these keys and the same controller
// code show each other's modules as taking positions.
constexpr std::uint64_t kDigitalRack = 0x2000;
constexpr std::uint64_t kAnalogRack = 0x4000;

// Helpers that build stored units and drive the point tree dialog by control id.
class ConfigurePointTree : public DialogFixture {
protected:
    // Code 0 leaves the controller port at its default. The module slots are allocated before
    // UpdateItem so the stored unit carries them. The returned object is a detached copy, so later
    // changes must go back through Data().UpdateItem or SetModule.
    std::unique_ptr<TlvIoUnit> Unit(const char* name, std::uint64_t type, int address = 0, int code = 0) {
        auto unit = AddTypedUnit(name, type, "10.0.0.7", address);
        if (code != 0) unit->SetControllerPort(static_cast<std::uint8_t>(code));
        unit->AllocModuleSlots();
        Data().UpdateItem(unit.get());
        return unit;
    }
    // Reads a fresh copy of the stored unit so earlier changes survive, fills one module position
    // with a mask and definition id, and stores it again.
    void SetModule(int unitId, int position, const TlvTypeMask& mask, int definition) {
        auto unit = UnitCopy(unitId);
        unit->SetModuleSlot(position, {mask, definition});
        Data().UpdateItem(unit.get());
    }
    // The dialog receives its own copy of the unit, taken now, so store changes made after opening
    // are not seen unless the dialog reads the unit again.
    std::unique_ptr<PointTree> Open(int unitId) { return std::make_unique<PointTree>(App(), unitId, UnitCopy(unitId)); }
    // Collects the column 0 texts of direct children only, in tree order.
    static QStringList Labels(const QTreeWidgetItem* parent) {
        QStringList labels;
        for (int i = 0; i < parent->childCount(); ++i) labels << parent->child(i)->text(0);
        return labels;
    }
    // Both helpers find the widget by control id. Click assumes the id names a button.
    static bool Enabled(const QWidget& dialog, int id) { return FindControl(&dialog, id)->isEnabled(); }
    static void Click(const QWidget& dialog, int id) {
        static_cast<QAbstractButton*>(FindControl(&dialog, id))->click();
    }
    // Reads in binary mode so saved files can be compared byte for byte. A file that cannot be
    // opened yields an empty string.
    std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ConfigurePointTree, ModuleAndChannelRows) {
    auto unit = Unit("M", kEthernetMixed);
    // The cast assumes kEthernetMixed builds a TlvDigitalAnalogIoUnit. With Fahrenheit on, the
    // probe's "Degrees C" is shown as "Degrees F" in column 3 below.
    static_cast<TlvDigitalAnalogIoUnit*>(unit.get())->SetFahrenheit(true);
    Data().UpdateItem(unit.get());
    const int id = unit->GetId();
    // A point index is module × perModule + channel, so 2 * perModule + 1 below is module 2,
    // channel 1.
    const int perModule = UnitCopy(id)->GetPointsPerModule();
    SetModule(id, 0, kDigitalIn, 605);
    SetModule(id, 1, kDigitalIn, 690);  // a DC input the definitions do not know
    SetModule(id, 2, kAnalogIn, 1001);
    // The Encoder point carries the quadrature mask on module 0, whose definition 605 pairs
    // channels. The row lists only channels 0 and 2, and names the counter type in column 2.
    AddPoint<TlvDigitalPoint>("Encoder", id, 0, kQuadratureIn, 605);
    auto probe = AddPoint<TlvAnalogPoint>("Probe", id, 2 * perModule + 1, kAnalogIn, 1001);
    probe->SetUnits(TlvTalvaneString("Degrees C"));
    probe->SetDescription(TlvTalvaneString("oven"));
    Data().UpdateItem(probe.get());

    const auto dialog = Open(id);
    QTreeWidget* tree = dialog->Tree();
    // There is one top-level row for each module position, free ones included: row 3 has no module
    // and no children.
    ASSERT_EQ(tree->topLevelItemCount(), UnitCopy(id)->GetModuleCount());
    const QTreeWidgetItem* paired = tree->topLevelItem(0);
    EXPECT_EQ(paired->text(0), "[00] Quadrature Input 4-Channel: Quadrature Counter");
    EXPECT_EQ(paired->text(1), "Digital Input");
    EXPECT_EQ(Labels(paired), (QStringList{"0  Encoder", "2  Not Used"}));
    EXPECT_EQ(paired->child(0)->text(2), "Quadrature Counter");
    const QTreeWidgetItem* unknown = tree->topLevelItem(1);
    EXPECT_EQ(unknown->text(0), "[01] Unknown Digital Input DC");
    // A definition that is not known still gets a full set of perModule channel rows.
    EXPECT_EQ(unknown->childCount(), perModule);
    const QTreeWidgetItem* analog = tree->topLevelItem(2);
    EXPECT_EQ(analog->text(0), "[02] QM-029");
    // Definition 1001 yields two channel rows, so the probe at channel 1 is the second child.
    ASSERT_EQ(analog->childCount(), 2);
    EXPECT_EQ(analog->child(1)->text(0), "1  Probe");
    EXPECT_EQ(analog->child(1)->text(2), "ICTD");
    EXPECT_EQ(analog->child(1)->text(3), "Degrees F");
    EXPECT_EQ(analog->child(1)->text(4), "Enabled");
    EXPECT_EQ(analog->child(1)->text(6), "oven");
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "[03] Not Used");
    EXPECT_EQ(tree->topLevelItem(3)->childCount(), 0);
    // A free position's node id is -1. A position taken by a partner unit reads -2, as checked in
    // the next test.
    EXPECT_EQ(PointTree::NodeOf(tree->topLevelItem(3)).id, -1);
    // At its opening size every column shows whole, without scrolling sideways.
    dialog->show();
    // Rows are expanded before measuring so that the child rows count towards column widths.
    tree->expandAll();
    QCoreApplication::processEvents();
    EXPECT_EQ("", testsupport::NeedlessSideScrolling(dialog.get()).join('\n').toStdString());
    EXPECT_EQ("", testsupport::CutListTexts(dialog.get()).join('\n').toStdString());
    // A header no longer than the viewport means that no column needs horizontal scrolling.
    EXPECT_LE(tree->header()->length(), tree->viewport()->width());

    // A unit without module positions shows an empty tree.
    auto bare = AddTypedUnit("Bare", kEthernetMixed);
    // Without AllocModuleSlots and with a module count of 0, the tree has no rows at all.
    bare->SetModuleCount(0);
    Data().UpdateItem(bare.get());
    EXPECT_EQ(Open(bare->GetId())->Tree()->topLevelItemCount(), 0);
}

TEST_F(ConfigurePointTree, ButtonsFollowTheRowAndThePartnerTakesItsPositions) {
    // Both rack units share controller code 8. A module at position p on one unit then takes
    // position p on the other: A6's position 0 blocks D4's row 0, and D4's module 1 blocks A6's
    // row 1.
    const auto d4 = Unit("D4", kDigitalRack, 4, 8);
    const auto a6 = Unit("A6", kAnalogRack, 6, 8);
    SetModule(a6->GetId(), 0, kAnalogIn, 1001);
    SetModule(d4->GetId(), 1, kDigitalIn, 620);
    SetModule(d4->GetId(), 2, kDigitalIn, 620);
    // Index 4 lands on module 1, channel 0, which is the first child of row 1. The expected tree
    // shows that this rack has four points per module (1 × 4 + 0).
    AddPoint<TlvDigitalPoint>("Door", d4->GetId(), 4, kDigitalIn, 620);
    auto level = AddPoint<TlvAnalogPoint>("Level", a6->GetId(), 0, kAnalogIn, 1001);

    const auto dialog = Open(d4->GetId());
    QTreeWidget* tree = dialog->Tree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "[00] Used by Frell analog module on I/O unit A6.");
    EXPECT_EQ(PointTree::NodeOf(tree->topLevelItem(0)).id, -2);
    EXPECT_EQ(tree->topLevelItem(4)->text(0), "[04] Not Used");

    // Each case selects a row and lists the expected enabled state of Add, Modify, Delete and Move
    // To. Calibrate stays disabled on every row of the digital unit.
    struct Case {
        QTreeWidgetItem* row;
        bool add, modify, remove, move;
    } cases[] = {
        {tree->topLevelItem(0), false, false, false, false},            // taken by the partner
        {tree->topLevelItem(3), true, false, false, false},             // free position
        {tree->topLevelItem(1), false, true, false, false},             // module with a point
        {tree->topLevelItem(2), false, true, true, false},              // empty module
        {tree->topLevelItem(1)->child(0), false, true, true, true},     // point
        {tree->topLevelItem(1)->child(1), true, false, false, false},   // free channel
    };
    for (const Case& c : cases) {
        tree->setCurrentItem(c.row);
        // The row text is streamed so that a failing case names its row.
        EXPECT_EQ(Enabled(*dialog, PointTree::kAdd), c.add) << c.row->text(0).toStdString();
        EXPECT_EQ(Enabled(*dialog, PointTree::kModify), c.modify) << c.row->text(0).toStdString();
        EXPECT_EQ(Enabled(*dialog, PointTree::kDelete), c.remove) << c.row->text(0).toStdString();
        EXPECT_EQ(Enabled(*dialog, PointTree::kMoveTo), c.move) << c.row->text(0).toStdString();
        EXPECT_FALSE(Enabled(*dialog, PointTree::kCalibrate));
    }
    tree->setCurrentItem(tree->topLevelItem(0));
    // Double clicks are emitted directly. A position taken by the partner makes no request, and a
    // free channel asks for the digital point editor, which the registry records without showing.
    Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(0), 0);  // taken by the partner: nothing
    EXPECT_TRUE(registry->requests.empty());
    Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(1)->child(1), 0);  // a free channel adds
    ASSERT_EQ(registry->requests.size(), 1u);
    EXPECT_EQ(registry->requests[0].templateId, shell_dialogs::kEditDigitalPointDialog.templateId);
    registry->requests.clear();

    // The analog unit: the position facing the digital module is taken; an input calibrates
    // with the unit id, so that the unit's own connection is used.
    const auto analog = Open(a6->GetId());
    EXPECT_EQ(analog->Tree()->topLevelItem(1)->text(0), "[01] Used by Frell digital module on I/O unit D4.");
    QTreeWidgetItem* input = analog->Tree()->topLevelItem(0)->child(0);
    analog->Tree()->setCurrentItem(input);
    ASSERT_TRUE(Enabled(*analog, PointTree::kCalibrate));
    // The calibrate request carries the point name, module and channel 0, the unit's host, a 10000
    // ms timeout and the unit id.
    Click(*analog, PointTree::kCalibrate);
    ASSERT_EQ(registry->requests.size(), 1u);
    const auto& request = registry->requests[0].As<CalibrateArgs>();
    EXPECT_EQ(registry->requests[0].templateId, shell_dialogs::kCalibrateDialog.templateId);
    EXPECT_EQ(request.pointName, "Level");
    EXPECT_EQ(request.module, 0);
    EXPECT_EQ(request.channel, 0);
    EXPECT_EQ(request.address, "10.0.0.7");
    EXPECT_EQ(request.timeoutMs, 10000);
    EXPECT_EQ(request.unitId, a6->GetId());
    (void)level;
}

TEST_F(ConfigurePointTree, DeleteAndKeysAndExpand) {
    const auto unit = Unit("M", kEthernetMixed);
    const int id = unit->GetId();
    SetModule(id, 0, kDigitalIn, 620);
    SetModule(id, 1, kDigitalIn, 620);
    auto used = AddPoint<TlvDigitalPoint>("Used", id, 0, kDigitalIn, 620);
    // A reference count of 5 makes Delete refuse with a message and leave the point in place.
    used->AddReference(5);
    Data().UpdateItem(used.get());
    AddPoint<TlvDigitalPoint>("Spare", id, 1, kDigitalIn, 620);
    // The hub is given unit id -1 and is used only for its signal. Passing &hub to the point tree
    // lets each change notify it with the unit id.
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int unitId) { heard.push_back(unitId); });
    PointTree dialog(App(), id, UnitCopy(id), &hub);
    QTreeWidget* tree = dialog.Tree();

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    Click(dialog, PointTree::kDelete);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "You cannot delete an I/O point with a\nreference count greater than zero.\n"});
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    Click(dialog, PointTree::kDelete);
    // A deleted point's row is relabelled in place rather than removed, and stays the current
    // item.
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "1  Not Used");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(1));
    // A slot value of -1 marks a free point slot.
    EXPECT_EQ(UnitCopy(id)->GetPointSlot(1).value, -1);
    // Only the successful delete signalled. The refused one added nothing to heard.
    EXPECT_EQ(heard, std::vector<int>{id});

    tree->setCurrentItem(tree->topLevelItem(1));
    // Deleting a module without points frees its module slot and marks the document modified.
    Click(dialog, PointTree::kDelete);  // an empty module goes
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "[01] Not Used");
    EXPECT_TRUE(UnitCopy(id)->GetModuleSlot(1).IsFree());
    EXPECT_TRUE(Doc()->IsModified());

    dialog.ExpandAll();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    dialog.CollapseAll();
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    // The digit keys are pressed in this order, and the full state is checked after each press.
    // For example, Key_2 leaves row lines only with whole-row selection, and Key_6 turns off both
    // kinds of lines with item selection.
    struct Key {
        Qt::Key key;
        bool columns, rows;
        QAbstractItemView::SelectionBehavior selection;
    } keys[] = {{Qt::Key_2, false, true, QAbstractItemView::SelectRows},
                {Qt::Key_4, false, false, QAbstractItemView::SelectRows},
                {Qt::Key_6, false, false, QAbstractItemView::SelectItems},
                {Qt::Key_1, true, false, QAbstractItemView::SelectItems},
                {Qt::Key_3, true, true, QAbstractItemView::SelectItems},
                {Qt::Key_5, true, true, QAbstractItemView::SelectRows}};
    for (const Key& k : keys) {
        QTest::keyClick(tree, k.key);
        EXPECT_EQ(dialog.ColumnLines(), k.columns);
        EXPECT_EQ(dialog.RowLines(), k.rows);
        EXPECT_EQ(tree->selectionBehavior(), k.selection);
    }
}

TEST_F(ConfigurePointTree, PointsAreAddedForTheModuleAndMovedWithTheirRows) {
    const auto unit = Unit("M", kEthernetMixed);
    const int id = unit->GetId();
    SetModule(id, 0, kDigitalIn, 620);
    SetModule(id, 1, kDigitalIn, 620);
    const int perModule = UnitCopy(id)->GetPointsPerModule();
    // The editor stores a point of the type and module it was opened for.
    TlvPointDialogArgs opened;
    // The editor is replaced by a handler that builds a point from the request's unit, index, type
    // and definition, stores it, writes its id back through args.pointId and reports OK.
    registry->RegisterModal(shell_dialogs::kEditDigitalPointDialog, [&](const EditPointArgs& args) {
        opened = args.point;
        auto point = std::make_unique<TlvDigitalPoint>(TlvTalvaneString("Fresh"), opened.ioUnitId, opened.pointIndex,
                                                       nullptr, 1, &App().ModelContext());
        // The new point takes the next free id of the digital points mask.
        point->SetId(NextId(TlvModelMasks::kDigitalPoints));
        point->SetTypeMask(opened.pointType);
        point->SetModuleDefinitionId(opened.moduleDefinitionId);
        Data().AddItem(point.get());
        *args.pointId = point->GetId();
        return DialogRegistry::kOk;
    });
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int unitId) { heard.push_back(unitId); });
    PointTree dialog(App(), id, UnitCopy(id), &hub);
    QTreeWidget* tree = dialog.Tree();
    // Channel 2 of module 0 is free. Add therefore requests index 0 × perModule + 2 = 2 with the
    // module's definition 620 and its mask.
    tree->setCurrentItem(tree->topLevelItem(0)->child(2));
    Click(dialog, PointTree::kAdd);
    EXPECT_EQ(opened.pointIndex, 2);
    EXPECT_EQ(opened.moduleDefinitionId, 620);
    EXPECT_EQ(opened.pointType, kDigitalIn);
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), "2  Fresh");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(2));
    EXPECT_EQ(heard, std::vector<int>{id});
    ASSERT_NE(dialog.Unit(), nullptr);
    // After the editor returns, the dialog reads its unit copy again, so slot 2 now holds the new
    // point.
    EXPECT_NE(dialog.Unit()->GetPointSlot(2).value, -1);  // the copy was read again

    // Move it to the next module: both rows follow.
    WhenModal([&](QWidget* move) {
        auto* dialog = static_cast<TlvDlgMovePoint*>(move);
        for (int row = 0; row < dialog->PointList()->count(); ++row)
            if (dialog->PointList()->item(row)->text() == "[01] [01] : Not Used") dialog->PointList()->setCurrentRow(row);
        dialog->OnOK();
    });
    Click(dialog, PointTree::kMoveTo);
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), "2  Not Used");
    EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), "1  Fresh");
    // Module 1, channel 1 is index perModule + 1 in the stored unit.
    EXPECT_NE(UnitCopy(id)->GetPointSlot(perModule + 1).value, -1);
    // The selection stays on the row the point left.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(2));
}

TEST_F(ConfigurePointTree, AddModuleThroughTheTreeAndTheOpenerGetsTheCopyBack) {
    const auto unit = Unit("M", kEthernetMixed);
    const int id = unit->GetId();
    // Registering the unit dialogs lets the hub's Points button open the real point tree modally.
    RegisterUnitDialogs(App());
    TlvDlgConfigureIO hub(App(), id);
    std::string added;
    // The outer handler drives the point tree. The inner handler, installed before OnAdd, accepts
    // the module dialog with its default selection and records that entry's text.
    WhenModal([&](QWidget* tree) {
        auto* dialog = static_cast<PointTree*>(tree);
        dialog->Tree()->setCurrentItem(dialog->Tree()->topLevelItem(3));
        WhenModal([&](QWidget* module) {
            auto* add = static_cast<TlvDlgConfigureModule*>(module);
            added = add->ModuleList()->currentItem()->text().toStdString();
            add->OnOK();
        });
        dialog->OnAdd();
        EXPECT_NE(dialog->Tree()->topLevelItem(3)->text(0), "[03] Not Used");
        // Accepting the tree hands its copy back to the hub, which stores it. The store then shows
        // position 3 taken.
        dialog->accept();
    });
    static_cast<QAbstractButton*>(FindControl(&hub, TlvDlgConfigureIO::kPoints))->click();
    EXPECT_FALSE(added.empty());
    EXPECT_FALSE(UnitCopy(id)->GetModuleSlot(3).IsFree());
}

TEST_F(ConfigurePointTree, AddModuleOffersTheKindsOfTheUnitType) {
    const auto digital = Unit("D", kDigitalRack, 4, 1);
    const auto analog = Unit("A", kAnalogRack, 6, 1);
    const auto mixed = Unit("M", kEthernetMixed);
    struct Case {
        int unit;
        QStringList kinds;
    } cases[] = {{digital->GetId(), {"Digital Input", "Digital Output"}},
                 {analog->GetId(), {"Analog Input", "Analog Output"}}};
    for (const Case& c : cases) {
        auto copy = UnitCopy(c.unit);
        // The flag true opens the dialog in add mode for position 0. The kind list offers only the
        // two kinds that fit the unit type.
        TlvDlgConfigureModule dialog(App(), true, *copy, 0);
        QStringList kinds;
        for (int row = 0; row < dialog.KindList()->count(); ++row) kinds << dialog.KindList()->item(row)->text();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_TRUE(dialog.KindList()->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Add Module");
    }
    // A module with points keeps its kind; only its model may change.
    SetModule(mixed->GetId(), 0, kDigitalIn, 620);
    AddPoint<TlvDigitalPoint>("P", mixed->GetId(), 1, kDigitalIn, 620);
    auto copy = UnitCopy(mixed->GetId());
    TlvDlgConfigureModule edit(App(), false, *copy, 0);
    EXPECT_EQ(edit.windowTitle(), "Edit Module");
    EXPECT_FALSE(edit.KindList()->isEnabled());
    EXPECT_EQ(edit.KindList()->currentItem()->text(), "Digital Input");
    ASSERT_NE(edit.SelectedDefinition(), nullptr);
    EXPECT_EQ(edit.SelectedDefinition()->GetId(), 620);

    // The paired input module refuses a point on an odd channel and changes nothing.
    for (int row = 0; row < edit.ModuleList()->count(); ++row)
        if (edit.ModuleList()->item(row)->text().startsWith("Quadrature Input 4-Channel"))
            edit.ModuleList()->setCurrentRow(row);
    ASSERT_EQ(edit.SelectedDefinition()->GetId(), 605);
    edit.OnOK();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Unable to change module type.\n\nThe current module type has points configured in "
                              "positions unavailable on the new module type."});
    EXPECT_EQ(UnitCopy(mixed->GetId())->GetModuleSlot(0).value, 620);
    EXPECT_EQ(edit.result(), 0);
}

TEST_F(ConfigurePointTree, DecliningTheScaledPointsQuestionLeavesTheFileAsItWas) {
    const auto unit = Unit("M", kEthernetMixed);
    const int id = unit->GetId();
    // Definition 1012 with three scaled points, so that changing the module asks about scaled
    // points.
    SetModule(id, 0, kAnalogIn, 1012);
    for (int channel = 0; channel < 3; ++channel) {
        auto point = AddPoint<TlvAnalogPoint>(("S" + std::to_string(channel)).c_str(), id, channel, kAnalogIn, 1012);
        point->SetCustomScaling(true);
        Data().UpdateItem(point.get());
    }
    const std::string path = Doc()->GetPathName();
    // Saving first gives the baseline bytes. On failure, the first shown message explains why.
    ASSERT_EQ(Doc()->SaveTagDatabase(path), 1) << (Messages().empty() ? std::string() : Messages()[0]);
    const std::string before = FileBytes(path);

    auto copy = UnitCopy(id);
    TlvDlgConfigureModule dialog(App(), false, *copy, 0);
    EXPECT_FALSE(dialog.KindList()->isEnabled());
    // The search stops at the first entry starting with QM-066.
    for (int row = 0; row < dialog.ModuleList()->count(); ++row)
        if (dialog.ModuleList()->item(row)->text().startsWith("QM-066")) {  // eight channels
            dialog.ModuleList()->setCurrentRow(row);
            break;
        }
    ASSERT_NE(dialog.SelectedDefinition(), nullptr);
    // The queued answer declines the scaled-points question.
    ui.answers.push_back(platform::Answer::No);
    dialog.OnOK();
    // A single question covers all three points.
    ASSERT_EQ(Messages().size(), 1u);  // asked once for the three points
    EXPECT_EQ(Messages()[0].rfind("You have chosen to change the type of a module that has scaled points.", 0), 0u);
    // Saving again gives identical bytes, so declining left the stored data unchanged.
    ASSERT_EQ(Doc()->SaveTagDatabase(path), 1);
    EXPECT_EQ(FileBytes(path), before);
}

// A digital and an analog point with one id on a mixed unit: Move To on each row moves that
// point and no other, on the unit and to another; a point a PID loop uses is held to its unit
// (mixed units carry loops too), and only that point.
TEST_F(ConfigurePointTree, MoveToMovesThePointOfTheRowsKindAndLoopsHoldTheirPoints) {
    // Two mixed units with the same module layout.
    const int m = Unit("M", kEthernetMixed)->GetId();
    const int n = Unit("N", kEthernetMixed)->GetId();
    const int perModule = UnitCopy(m)->GetPointsPerModule();
    for (const int unit : {m, n}) {
        SetModule(unit, 0, kDigitalIn, 620);
        SetModule(unit, 1, kAnalogIn, 1012);  // four channels
    }
    const auto door = AddPoint<TlvDigitalPoint>("Door", m, 0, kDigitalIn, 620);
    const auto flow = AddPoint<TlvAnalogPoint>("Flow", m, perModule, kAnalogIn, 1012);
    // The digital and analog points share one id, so Move To must pick the point by the row's kind
    // and not by id alone.
    ASSERT_EQ(door->GetId(), flow->GetId());
    const int id = door->GetId();
    // Each call reads a fresh stored copy, so the check sees the result of the last move.
    const auto slot = [&](int unit, int index) { return UnitCopy(unit)->GetPointSlot(index); };
    // Runs Move To on the row (module, channel) of the unit's tree and picks the entry text on
    // the unit list's row.
    const auto moveTo = [&](int unit, int module, int channel, int unitRow, const QString& entry) {
        PointTree dialog(App(), unit, UnitCopy(unit));
        dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(module)->child(channel));
        WhenModal([&](QWidget* move) {
            auto* d = static_cast<TlvDlgMovePoint*>(move);
            d->UnitList()->setCurrentRow(unitRow);
            for (int row = 0; row < d->PointList()->count(); ++row)
                if (d->PointList()->item(row)->text() == entry) d->PointList()->setCurrentRow(row);
            d->OnOK();
        });
        Click(dialog, PointTree::kMoveTo);
    };

    // Flow moves from module 1, channel 0 to channel 2, and Door's slot 0 keeps its mask and id.
    moveTo(m, 1, 0, 0, "[01] [02] : Not Used");  // Flow on its unit
    EXPECT_EQ(slot(m, perModule + 2).mask, kAnalogIn);
    EXPECT_TRUE(slot(m, perModule).IsFree());
    EXPECT_EQ(slot(m, 0).mask, kDigitalIn);
    EXPECT_EQ(slot(m, 0).value, id);
    moveTo(m, 0, 0, 0, "[00] [02] : Not Used");  // Door on its unit
    EXPECT_EQ(slot(m, 2).mask, kDigitalIn);
    EXPECT_TRUE(slot(m, 0).IsFree());
    EXPECT_EQ(slot(m, perModule + 2).mask, kAnalogIn);
    // Unit row 1 is N. Flow, now at channel 2 of M, lands on N's module 1, channel 0.
    moveTo(m, 1, 2, 1, "[01] [00] : Not Used");  // Flow to N
    EXPECT_EQ(slot(n, perModule).mask, kAnalogIn);
    EXPECT_EQ(slot(n, perModule).value, id);
    EXPECT_TRUE(slot(m, perModule + 2).IsFree());
    EXPECT_EQ(slot(m, 2).mask, kDigitalIn);
    moveTo(m, 0, 2, 1, "[00] [00] : Not Used");  // Door to N
    EXPECT_EQ(slot(n, 0).mask, kDigitalIn);
    EXPECT_EQ(slot(n, perModule).mask, kAnalogIn);
    EXPECT_TRUE(slot(m, 2).IsFree());

    // A loop of N reads Flow: Flow is held to N after the question; Door is not.
    auto loop = AddLoop("Temp_Loop", n, 0, TlvPidLoop::kCurrentKindMask);
    loop->inputSource = TlvPidLoop::kFromPoint;
    loop->input = static_cast<std::uint32_t>(id);
    Data().UpdateItem(loop.get());
    // For Flow, the question is answered with Ok and the unit list offers only N. For Door, both
    // units are listed and no message appears. Each move dialog is rejected, so nothing moves.
    for (const auto& [module, held] : {std::pair{1, true}, std::pair{0, false}}) {
        // The shown messages are cleared each round so that Messages() counts only this round.
        ui.shown.clear();
        if (held) ui.answers.push_back(platform::Answer::Ok);
        PointTree dialog(App(), n, UnitCopy(n));
        dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(module)->child(0));
        int units = -1;
        WhenModal([&](QWidget* move) {
            units = static_cast<TlvDlgMovePoint*>(move)->UnitList()->count();
            static_cast<QDialog*>(move)->reject();
        });
        Click(dialog, PointTree::kMoveTo);
        EXPECT_EQ(units, held ? 1 : 2) << module;
        EXPECT_EQ(Messages().size(), held ? 1u : 0u) << module;
    }
}

TEST_F(ConfigurePointTree, MoveToShowsEveryPositionsTextWhole) {
    const auto mixed = Unit("M", kEthernetMixed);
    const int id = mixed->GetId();
    SetModule(id, 0, kDigitalIn, 620);
    // Wider than the list's own least width, narrower than the screen.
    const std::string longName(30, 'N');
    const auto door = AddPoint<TlvDigitalPoint>(longName.c_str(), id, 0, kDigitalIn, 620);
    AddPoint<TlvDigitalPoint>(("Second_" + longName).c_str(), id, 1, kDigitalIn, 620);
    TlvDlgMovePoint dialog(App(), id, door->GetId(), kDigitalIn, true);
    dialog.show();
    // Waiting for exposure ensures the list has its final layout before widths are compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* points = dialog.PointList();
    ASSERT_GT(points->count(), 1);
    // No horizontal scroll range, and each row's size hint fits the viewport, so every entry shows
    // whole.
    EXPECT_EQ(0, points->horizontalScrollBar()->maximum());
    for (int row = 0; row < points->count(); ++row) {
        const QModelIndex index = points->model()->index(row, 0);
        EXPECT_LE(points->sizeHintForIndex(index).width(), points->viewport()->width()) << row;
    }
}

TEST_F(ConfigurePointTree, MoveTargetsAndRefusals) {
    const auto mixed = Unit("M", kEthernetMixed);
    const int id = mixed->GetId();
    const int perModule = UnitCopy(id)->GetPointsPerModule();
    SetModule(id, 0, kDigitalIn, 620);  // four channels
    const auto door = AddPoint<TlvDigitalPoint>("Door", id, 0, kDigitalIn, 620);
    {
        // Only one unit exists here, so the unit list has one entry.
        TlvDlgMovePoint dialog(App(), id, door->GetId(), kDigitalIn, true);
        EXPECT_EQ(dialog.UnitList()->count(), 1);
        QStringList texts;
        for (int row = 0; row < dialog.PointList()->count(); ++row) texts << dialog.PointList()->item(row)->text();
        // Module 0 lists its four channels only; the free module 1 lists every channel.
        EXPECT_EQ(texts.mid(0, 5), (QStringList{"[00] [00] : Door", "[00] [01] : Not Used", "[00] [02] : Not Used",
                                                "[00] [03] : Not Used", "[01] [00] : Not Used"}));
        EXPECT_EQ(texts.count(QStringLiteral("[01] [31] : Not Used")), perModule == 32 ? 1 : 0);
        // Taken positions are drawn grey and refuse the move.
        EXPECT_NE(dialog.PointList()->item(0)->foreground(), dialog.PointList()->item(1)->foreground());
        dialog.PointList()->setCurrentRow(0);
        // Confirming on a taken position leaves the result at 0 and Door in slot 0.
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(UnitCopy(id)->GetPointSlot(0).value, door->GetId());
    }

    // A two-channel point to an odd channel; a table that does not hold the point.
    const auto flat = Unit("F", kEthernetDigital);
    // Pair is a two-channel quadrature point at index 0.
    const auto pair = AddPoint<TlvDigitalPoint>("Pair", flat->GetId(), 0, kQuadratureIn, 606);
    TlvDlgMovePoint odd(App(), flat->GetId(), pair->GetId(), kQuadratureIn, false);
    // Row 3 is expected to be an odd channel, which gives the first message below.
    odd.PointList()->setCurrentRow(3);
    odd.OnOK();
    // Slots 0 and 1 are cleared while Pair still names index 0, so the stored table no longer
    // holds the point and the move is refused with the second message.
    auto broken = UnitCopy(flat->GetId());
    broken->SetPointSlot(0, TypeMaskWithValue{});
    broken->SetPointSlot(1, TypeMaskWithValue{});
    Data().UpdateItem(broken.get());
    TlvDlgMovePoint inconsistent(App(), flat->GetId(), pair->GetId(), kQuadratureIn, false);
    inconsistent.PointList()->setCurrentRow(4);
    inconsistent.OnOK();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"This module requires two adjacent unused channels,\nstarting with an "
                                        "even-numbered channel.\n",
                                        "An error has been detected in the tag database which prevents this I/O "
                                        "point from being moved."}));
}

}  // namespace
