// "Configure Event/Reactions" and "Name E/R Groups": the rows of a unit's slots, moves, adds and
// modifies through the editor, deletions, group names, what the owner hears, and what a saved
// and reopened tag database keeps of it all.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <tuple>

#include "EventReactionFixture.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "dialogs/units/TlvDlgConfigureIO.h"

namespace {

using evtest::Control;
using Dlg = TlvDlgConfigureER;
using GroupDlg = TlvDlgEventReactionGroup;

// Shipped digital definitions.
constexpr int kPointOn = 1;
// kPointOn is an event definition id and kTurnOnOutput a reaction definition id: they share the
// value 1 but go into eventDefinitionId and reactionDefinitionId, so the list shows "Point On" in
// the Event column and "Turn On Output" in the Reaction column.
constexpr int kTurnOnOutput = 1;
// This reaction's item is another event/reaction's id. Arm uses it with Check as the item, and
// that is what gives Check a Ref Count of "1" and makes deleting Check fail.
constexpr int kEnableEventReaction = 9;

// Records every request; a dialog with a script runs the script, one with a factory (the
// event/reaction dialogs) opens, any other is answered Cancel.
class ScriptedRegistry : public testsupport::RecordingDialogRegistry {
public:
    // Scripts are keyed by the request's template id. A script's return value becomes the result
    // of Run, so a script can answer Ok or Cancel as the real dialog would.
    std::map<int, std::function<int(const DialogRequest&)>> scripts;
    // Each request is recorded before it is dispatched, so scripted, real and cancelled requests
    // all appear in requests, and tests read the arguments back from requests.back().
    int Run(const DialogRequest& request) override {
        // A request without a spec is recorded and looked up under id 0.
        const int id = request.spec ? request.spec->templateId : 0;
        requests.push_back({id, request.mode, true, request});
        // A script takes priority over a registered factory for the same template id, so the
        // editor can be scripted while the list dialog itself still opens for real.
        if (const auto script = scripts.find(id); script != scripts.end()) return script->second(request);
        // Only dialogs with a factory really open; any other request is answered with kCancel
        // without showing anything.
        return HasFactory(id) ? DialogRegistry::Run(request) : kCancel;
    }
};

// Line: 32 slots, "Check" in 3 and "Arm" in 4 (Arm enables Check). Rack: 64 slots, group 1
// named "Pump_grp". Bare: no event/reactions.
class EventReactionList : public evtest::EventReactionFixture {
protected:
    // The registry is replaced before RegisterEventDialogs runs, so the event dialogs' factories
    // go into the scripted registry and HasFactory finds them there.
    void SetUp() override {
        EventReactionFixture::SetUp();
        // The fixture takes ownership, and the raw pointers kept here stay valid while that
        // registry is installed.
        auto recorder = std::make_unique<ScriptedRegistry>();
        registry = recorder.get();
        dialogs = recorder.get();
        ReplaceDialogRegistry(std::move(recorder));
        RegisterEventDialogs(App());

        // The slot counts set here are the row counts the list must show: 32 for Line and 64 for
        // Rack.
        SetSlots(lineId, 32);
        SetSlots(rackId, 64);
        // Lamp and Door are looked up by name because the fixture keeps no ids for them. doorId
        // must be set before Store, which uses it as every event's item.
        lampId = IdOf("Lamp", TlvModelMasks::kDigitalPoints);
        doorId = IdOf("Door", TlvModelMasks::kDigitalPoints);
        // Check is stored first, because Arm's reaction item is Check's id.
        checkId = Store("Check", lineId, 3, kTurnOnOutput, lampId);
        armId = Store("Arm", lineId, 4, kEnableEventReaction, checkId);
        // Group 1 of Rack covers slots 16 to 31, so row 16 shows "Pump_grp" and row 15 shows a
        // blank.
        pumpId = NameGroup("Pump_grp", rackId, 1);
        // Bare is marked as having no event/reaction groups, which keeps it out of the unit combo:
        // only Line, Other and Rack are offered.
        auto bare = AddUnit<TlvDigitalIoUnit>("Bare", dialogtest::kEthernetDigital);
        bare->SetHasEventReactionGroups(false);
        Data().UpdateItem(bare.get());
        bareId = bare->GetId();
        // The flag is cleared after all setup writes, so the tests can check that a dialog action,
        // and not the setup, marked the document modified.
        Doc()->SetModifiedFlag(false);
    }

    // Returns -1 when no item of that kind has the name.
    int IdOf(const char* name, const TlvTypeMask& kind) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), kind);
        return item ? item->GetId() : -1;
    }

    // Sets both the event/reaction count and the group-id table of the unit, and writes the copy
    // back so the dialogs read the new sizes.
    void SetSlots(int unitId, int slots) {
        auto unit = UnitCopy(unitId);
        unit->SetEventReactionCount(slots);
        unit->AllocEventReactionGroupIds(slots);
        Data().UpdateItem(unit.get());
    }

    // Stored as the editor stores it: node, references and one unit reference.
    int Store(const char* name, int unitId, int index, int reaction, int reactionItem, int id = -1) {
        // The event/reaction is built locally, and Commit writes it into the database together
        // with its tree node and references.
        TlvEventReaction er(1, &App().ModelContext());
        er.SetName(name);
        er.SetTypeMask(TlvTypeMask(0, 0x08, 0, 0, 0));
        er.ioUnitId = unitId;
        // The index is narrowed to a byte, and Rack's highest slot, 63, fits.
        er.index = static_cast<std::uint8_t>(index);
        er.eventDefinitionId = kPointOn;
        er.eventItemId = doorId;
        er.reactionDefinitionId = reaction;
        er.reactionItemId = reactionItem;
        TlvEventReactionBuilder::CommitHooks hooks;
        hooks.tree = &Tree();
        // With no id the event/reaction is added. With an id, the stored one of that id is
        // modified in place, which keeps its id and tree node.
        const bool add = id == -1;
        if (!add) er.SetId(id);
        // When adding, Commit writes the new id back into id, and Store returns it. EXPECT is used
        // because gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(Builder(unitId).Commit(er, add, id, hooks), TlvEventReactionBuilder::CommitResult::Stored);
        return id;
    }

    // Group g covers slots 16g to 16g+15. For example, group 1 gives firstIndex 16 and lastIndex
    // 31.
    int NameGroup(const char* name, int unitId, int groupIndex) {
        TlvEventReactionGroup group(1, &App().ModelContext());
        group.SetName(name);
        group.SetId(NextId(TlvModelMasks::kEventReactionGroups));
        group.ioUnitId = unitId;
        group.firstIndex = static_cast<std::uint8_t>(16 * groupIndex);
        group.lastIndex = static_cast<std::uint8_t>(16 * groupIndex + 15);
        Data().AddItem(&group);
        auto unit = UnitCopy(unitId);
        unit->SetEventReactionGroupId(groupIndex, group.GetId());
        // The unit gains one reference for each named group. GroupNamesAreStoredGroupByGroup
        // relies on this when it expects +1 after naming a group and the original count after
        // removing it.
        unit->AddReference(-1);
        Data().UpdateItem(unit.get());
        return group.GetId();
    }

    // One more own reference on a group: an item in use.
    void ReferenceGroup(int groupId, bool add) {
        // The group is read, given or relieved of one reference, and written back. Tests add a
        // reference to make a group count as in use, and remove it again to free the group.
        auto group = Stored<TlvEventReactionGroup>(groupId, TlvModelMasks::kEventReactionGroups);
        if (add) group->AddReference(-1);
        else group->RemoveReference(-1);
        Data().UpdateItem(group.get());
    }

    // The dialog is shown so that focus, visibility and keyboard handling behave as they do on
    // screen. selectId -1 asks for no particular event/reaction.
    std::unique_ptr<Dlg> Open(int unitId, int selectId = -1) {
        auto dialog = std::make_unique<Dlg>(App(), unitId, selectId);
        dialog->show();
        return dialog;
    }

    static QString Cell(Dlg& dialog, int row, int column) { return dialog.List()->GetCellText(row, column); }
    static int Selected(Dlg& dialog) { return dialog.List()->GetSelectedRow(); }
    // The selection is cleared first, so exactly one row ends up selected.
    static void Select(Dlg& dialog, int row) {
        dialog.List()->clearSelection();
        dialog.List()->SelectRow(row);
    }
    template <typename W = QWidget>
    static W* At(QWidget& dialog, int id) {
        return Control<W>(&dialog, id);
    }
    // click() emits the button's signals, so the dialog's handler runs as it would for a user.
    static void Click(QWidget& dialog, int id) { At<QAbstractButton>(dialog, id)->click(); }

    int UnitReferences(int unitId) { return UnitCopy(unitId)->GetTotalReferenceCount(); }
    int GroupIdOf(int unitId, int groupIndex) { return UnitCopy(unitId)->GetEventReactionGroupId(groupIndex); }

    // Runs the action on the next modal dialog once it shows.
    static void WhenModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action = std::move(action)] {
            if (QWidget* modal = QApplication::activeModalWidget()) action(modal);
        });
    }

    ScriptedRegistry* registry = nullptr;
    int doorId = -1, lampId = -1, checkId = -1, armId = -1, pumpId = -1, bareId = -1;
    // The event/reaction the scripted editor makes Arm enable.
    int armTarget = -1;
};

// Opening with armId selects Arm's row, 4. The Number column is zero-padded to three digits, so
// slot 7 shows "007". Unused rows show "Not Used" and carry the item param -1.
TEST_F(EventReactionList, RowsOfTheUnitsSlots) {
    auto dialog = Open(lineId, armId);
    EXPECT_EQ(dialog->windowTitle(), "Configure Event/Reactions");
    ASSERT_EQ(dialog->List()->GetRowCount(), 32);
    QStringList titles;
    for (int c = 0; c < dialog->List()->columnCount(); ++c) titles << dialog->List()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, QStringList({"Number", "Group Name", "Name", "Event", "Reaction", "Ref Count", "Description"}));
    EXPECT_EQ(Cell(*dialog, 3, 2), "Check");
    EXPECT_EQ(Cell(*dialog, 3, 3), "Point On");
    EXPECT_EQ(Cell(*dialog, 3, 4), "Turn On Output");
    EXPECT_EQ(Cell(*dialog, 3, 5), "1");
    EXPECT_EQ(Cell(*dialog, 4, 2), "Arm");
    EXPECT_EQ(Cell(*dialog, 4, 4), "Enable Event/Reaction");
    EXPECT_EQ(Cell(*dialog, 7, 0), "007");
    int unused = 0;
    for (int row = 0; row < 32; ++row) unused += Cell(*dialog, row, 2) == "Not Used";
    // 32 slots minus Check and Arm leaves 30 unused.
    EXPECT_EQ(unused, 30);
    EXPECT_EQ(Selected(*dialog), 4);
    EXPECT_EQ(dialog->List()->GetItemParam(4, 0), armId);
    EXPECT_EQ(dialog->List()->GetItemParam(5, 0), -1);

    // Units without event/reactions are not offered.
    auto* combo = At<QComboBox>(*dialog, Dlg::kUnitCombo);
    QStringList units;
    for (int i = 0; i < combo->count(); ++i) units << combo->itemText(i);
    EXPECT_EQ(units, QStringList({"Line", "Other", "Rack"}));
    EXPECT_EQ(combo->currentText(), "Line");
    EXPECT_FALSE(At<QLineEdit>(*dialog, Dlg::kType)->text().isEmpty());

    // Switching to Rack: its 64 rows with the group name, row 0 selected.
    combo->setCurrentIndex(combo->findText("Rack"));
    dialog->OnSelchangeUnit();
    EXPECT_EQ(dialog->CurrentUnitId(), rackId);
    ASSERT_EQ(dialog->List()->GetRowCount(), 64);
    EXPECT_EQ(Cell(*dialog, 16, 1), "Pump_grp");
    EXPECT_EQ(Cell(*dialog, 15, 1), " ");
    EXPECT_EQ(Selected(*dialog), 0);

    // An unknown unit id gives no rows and the type text "Type Unknown". A unit id of -1 falls
    // back to the first unit offered, Line.
    auto unknown = Open(4242);
    EXPECT_EQ(unknown->List()->GetRowCount(), 0);
    EXPECT_EQ(At<QLineEdit>(*unknown, Dlg::kType)->text(), "Type Unknown");
    auto first = Open(-1);
    EXPECT_EQ(first->CurrentUnitId(), lineId);
}

// Up from slot 4 skips slot 3, which Check holds, and lands in the free slot 2. Down from 2 skips
// 3 again and returns to 4.
TEST_F(EventReactionList, MovesJumpOverTakenSlotsAndWrap) {
    auto dialog = Open(lineId, armId);
    Click(*dialog, Dlg::kUp);
    EXPECT_EQ(Cell(*dialog, 2, 2), "Arm");
    EXPECT_EQ(Cell(*dialog, 3, 2), "Check");
    EXPECT_EQ(Cell(*dialog, 4, 2), "Not Used");
    EXPECT_EQ(Selected(*dialog), 2);
    auto arm = Stored<TlvEventReaction>(armId, TlvModelMasks::kEventReactions);
    EXPECT_EQ(arm->index, 2);
    // The move keeps the event/reaction's tree node and its text.
    EXPECT_NE(arm->GetTreeItem(), nullptr);
    EXPECT_EQ(Tree().GetItemText(arm->GetTreeItem()).str(), "Arm");
    EXPECT_TRUE(Doc()->IsModified());
    Click(*dialog, Dlg::kDown);
    EXPECT_EQ(Cell(*dialog, 4, 2), "Arm");

    const int firstId = Store("First", lineId, 0, kTurnOnOutput, lampId);
    dialog->FillList(0);
    // With nothing above slot 0, Up wraps to the last slot, 31, and the moved event/reaction keeps
    // its id.
    Click(*dialog, Dlg::kUp);
    EXPECT_EQ(Cell(*dialog, 31, 2), "First");
    EXPECT_EQ(dialog->List()->GetItemParam(31, 0), firstId);

    // Every slot taken: no arrows, and Tab goes to "&Modify...".
    for (int slot = 0; slot < 32; ++slot)
        if (dialog->List()->GetItemParam(slot, 0) == -1)
            Store(("Er" + std::to_string(slot)).c_str(), lineId, slot, kTurnOnOutput, lampId);
    dialog->FillList(4);
    // With all 32 slots taken the arrows are disabled, so Tab from the list skips them.
    EXPECT_FALSE(At(*dialog, Dlg::kUpDown)->isEnabled());
    dialog->List()->setFocus();
    QTest::keyClick(dialog->List(), Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), At(*dialog, Dlg::kModify));
}

// With Arm selected, Add is off because the slot is taken, and Delete Group is off because Line
// has no named group.
TEST_F(EventReactionList, ButtonsAndTabFollowTheSelection) {
    auto dialog = Open(lineId, armId);
    const auto enabled = [&](int id) { return At(*dialog, id)->isEnabled(); };
    EXPECT_FALSE(enabled(Dlg::kAdd));
    EXPECT_TRUE(enabled(Dlg::kModify));
    EXPECT_TRUE(enabled(Dlg::kDelete));
    EXPECT_TRUE(enabled(Dlg::kUpDown));
    EXPECT_FALSE(enabled(Dlg::kDeleteGroup));
    EXPECT_TRUE(enabled(Dlg::kNameGroups));
    const struct {
        int row;
        Qt::KeyboardModifiers modifiers;
        int focus;
    } tabs[] = {{4, Qt::NoModifier, Dlg::kUp}, {5, Qt::NoModifier, Dlg::kAdd}, {5, Qt::ShiftModifier, Dlg::kUnitCombo}};
    for (const auto& tab : tabs) {
        Select(*dialog, tab.row);
        dialog->List()->setFocus();
        QTest::keyClick(dialog->List(), Qt::Key_Tab, tab.modifiers);
        EXPECT_EQ(dialog->focusWidget(), At(*dialog, tab.focus)) << tab.row;
    }
    Select(*dialog, 5);
    EXPECT_TRUE(enabled(Dlg::kAdd));
    EXPECT_FALSE(enabled(Dlg::kModify));
    EXPECT_FALSE(enabled(Dlg::kUpDown));

    auto rack = Open(rackId);
    // Slot 20 lies in Rack's named group 1, so Delete Group is enabled.
    Select(*rack, 20);
    EXPECT_TRUE(At(*rack, Dlg::kDeleteGroup)->isEnabled());

    // Escape closes the dialog from the list.
    rack->List()->setFocus();
    QTest::keyClick(rack->List(), Qt::Key_Escape);
    EXPECT_FALSE(rack->isVisible());
}

TEST_F(EventReactionList, AddAndModifyGoThroughTheEditor) {
    auto dialog = Open(lineId);
    // The editor stores a new event/reaction in the slot it is given, and marks the document as
    // it stores.
    registry->scripts[shell_dialogs::kEditEventReactionDialog.templateId] = [this](const DialogRequest& request) {
        // The script stores a new event/reaction in the slot passed as r.group, so the name shows
        // which slot it got. A modify re-stores Arm with armTarget as its item.
        const auto& r = testsupport::ArgsOf<EditEventReactionArgs>(request);
        int id = r.eventReactionId;
        if (r.add) id = Store(("New" + std::to_string(r.group)).c_str(), r.unitId, r.group, kTurnOnOutput, lampId);
        else Store("Arm", lineId, 4, kEnableEventReaction, armTarget, id);
        App().NoteDataChanged();
        *r.result = id;
        return DialogRegistry::kOk;
    };
    Select(*dialog, 5);
    Click(*dialog, Dlg::kAdd);
    const auto& request = registry->requests.back().As<EditEventReactionArgs>();
    EXPECT_EQ(request.unitId, lineId);
    EXPECT_EQ(request.group, 5);
    EXPECT_EQ(request.eventReactionId, -1);
    EXPECT_EQ(registry->requests.back().request.parent, dialog.get());
    EXPECT_EQ(Cell(*dialog, 5, 2), "New5");
    // After an add the selection moves to the next row, 6. At the last row, 31, it stays on 31.
    EXPECT_EQ(Selected(*dialog), 6);
    EXPECT_TRUE(Doc()->IsModified());

    Select(*dialog, 31);
    Click(*dialog, Dlg::kAdd);
    EXPECT_EQ(Cell(*dialog, 31, 2), "New31");
    EXPECT_EQ(Selected(*dialog), 31);

    // Arm now enables New5 instead of Check: both counts change.
    armTarget = IdOf("New5", TlvModelMasks::kEventReactions);
    Select(*dialog, 4);
    Click(*dialog, Dlg::kModify);
    EXPECT_EQ(registry->requests.back().As<EditEventReactionArgs>().eventReactionId, armId);
    // Re-pointing Arm moves a reference from Check in slot 3 to New5 in slot 5.
    EXPECT_EQ(Cell(*dialog, 3, 5), "0");
    EXPECT_EQ(Cell(*dialog, 5, 5), "1");
    EXPECT_EQ(Selected(*dialog), 4);

    // A Cancel in the editor changes nothing.
    registry->scripts.clear();
    registry->scripts[shell_dialogs::kEditEventReactionDialog.templateId] = [](const DialogRequest&) {
        return DialogRegistry::kCancel;
    };
    Select(*dialog, 7);
    Click(*dialog, Dlg::kAdd);
    EXPECT_EQ(Cell(*dialog, 7, 2), "Not Used");
}

// The Delete key works on the list like the button does. Check is refused with kReferenced because
// Arm enables it.
TEST_F(EventReactionList, DeleteRefusesReferencedEventReactions) {
    auto dialog = Open(lineId, checkId);
    QSignalSpy told(dialog.get(), &Dlg::unitReferenceCountChanged);
    QTest::keyClick(dialog->List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{Dlg::kReferenced});
    EXPECT_EQ(Cell(*dialog, 3, 2), "Check");

    const int references = UnitReferences(lineId);
    Select(*dialog, 4);
    Click(*dialog, Dlg::kDelete);
    EXPECT_EQ(Cell(*dialog, 4, 2), "Not Used");
    // Deleting Arm releases its reference on Check and one reference on the unit, and the unit is
    // announced once through the signal.
    EXPECT_EQ(Cell(*dialog, 3, 5), "0");
    EXPECT_EQ(Stored<TlvEventReaction>(armId, TlvModelMasks::kEventReactions), nullptr);
    EXPECT_EQ(UnitReferences(lineId), references - 1);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.front().front().toInt(), lineId);
    EXPECT_EQ(Selected(*dialog), 4);
    EXPECT_TRUE(Doc()->IsModified());
    // The node left the tree with it.
    const TlvTreeItem group = UnitCopy(lineId)->GetGroupTreeItem(TlvUnitGroupNode::EventReactions);
    EXPECT_EQ(ChildTexts(group), std::vector<std::string>{"Check"});
}

TEST_F(EventReactionList, DeleteGroupRemovesOnlyTheName) {
    auto dialog = Open(rackId);
    // Slot 3 lies in group 0, which has no name, so Delete Group leaves that entry at -1.
    Select(*dialog, 3);
    Click(*dialog, Dlg::kDeleteGroup);
    EXPECT_EQ(GroupIdOf(rackId, 0), -1);

    const int erId = Store("Pump", rackId, 20, kTurnOnOutput, -1);
    dialog->FillList(20);
    // While the group has an extra reference it counts as in use, and deleting it is refused with
    // kGroupReferenced.
    ReferenceGroup(pumpId, true);
    Click(*dialog, Dlg::kDeleteGroup);
    EXPECT_EQ(Messages(), std::vector<std::string>{Dlg::kGroupReferenced});
    EXPECT_EQ(Cell(*dialog, 20, 1), "Pump_grp");

    ReferenceGroup(pumpId, false);
    QSignalSpy told(dialog.get(), &Dlg::unitReferenceCountChanged);
    Click(*dialog, Dlg::kDeleteGroup);
    // Only the group name goes: all of rows 16 to 31 lose it, while Pump in slot 20 stays stored.
    for (int row = 16; row < 32; ++row) EXPECT_EQ(Cell(*dialog, row, 1), " ") << row;
    EXPECT_EQ(Cell(*dialog, 20, 2), "Pump");
    EXPECT_NE(Stored<TlvEventReaction>(erId, TlvModelMasks::kEventReactions), nullptr);
    EXPECT_EQ(GroupIdOf(rackId, 1), -1);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(Selected(*dialog), 20);
}

TEST_F(EventReactionList, GroupNamesAreStoredGroupByGroup) {
    // Slot 35 lies in group 2 (35 / 16), so the third entry is current, and its name is empty
    // because the group has no name yet.
    GroupDlg groups(App(), rackId, 35);
    groups.show();
    auto* list = At<QListWidget>(groups, GroupDlg::kGroupList);
    auto* name = At<QLineEdit>(groups, GroupDlg::kName);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "E/Rs000 to 015");
    EXPECT_EQ(list->item(3)->text(), "E/Rs048 to 063");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(name->text(), "");

    // Naming group 2, then switching to group 0.
    QSignalSpy told(&groups, &GroupDlg::unitReferenceCountChanged);
    const int references = UnitReferences(rackId);
    name->setText("Fans");
    // Changing the current row saves the name typed for the group being left. That is how "Fans"
    // gets an id, a stored name and one more unit reference.
    list->setCurrentRow(0);
    const int fansId = GroupIdOf(rackId, 2);
    ASSERT_NE(fansId, -1);
    EXPECT_EQ(Stored<TlvEventReactionGroup>(fansId, TlvModelMasks::kEventReactionGroups)->GetName().str(), "Fans");
    EXPECT_EQ(UnitReferences(rackId), references + 1);
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(groups.Changed());

    // The same name in other letter case for another group is refused.
    name->setText("FANS");
    // Names are compared without regard to letter case across groups. A refused name is cleared
    // and no group is created.
    EXPECT_FALSE(groups.SaveCurrentGroup());
    EXPECT_EQ(Messages(), std::vector<std::string>{"The name \"FANS\" is already assigned to an event/reaction group."});
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(GroupIdOf(rackId, 0), -1);

    // A change of letter case only renames the group; its id stays.
    list->setCurrentRow(1);
    EXPECT_EQ(name->text(), "Pump_grp");
    name->setText("PUMP_GRP");
    EXPECT_TRUE(groups.SaveCurrentGroup());
    EXPECT_EQ(GroupIdOf(rackId, 1), pumpId);
    EXPECT_EQ(Stored<TlvEventReactionGroup>(pumpId, TlvModelMasks::kEventReactionGroups)->GetName().str(), "PUMP_GRP");

    // Emptying the name removes the group, refused while it is in use.
    ReferenceGroup(pumpId, true);
    name->setText("");
    // While the group is in use, emptying its name is refused and the old name is put back in the
    // field.
    EXPECT_FALSE(groups.SaveCurrentGroup());
    EXPECT_EQ(Messages().back(), Dlg::kGroupReferenced);
    EXPECT_EQ(name->text(), "PUMP_GRP");
    ReferenceGroup(pumpId, false);
    name->setText("");
    // accept() saves the current group. With an empty name the group is removed, along with the
    // unit reference its naming added, and result 1 is QDialog::Accepted.
    groups.accept();
    EXPECT_EQ(groups.result(), 1);
    EXPECT_EQ(GroupIdOf(rackId, 1), -1);
    EXPECT_EQ(Stored<TlvEventReactionGroup>(pumpId, TlvModelMasks::kEventReactionGroups), nullptr);
    EXPECT_EQ(UnitReferences(rackId), references);
}

// Through the list dialog: "Close" refills the rows; Escape keeps what was stored by a switch,
// and the rows stay as they were.
TEST_F(EventReactionList, NameGroupsFromTheList) {
    auto dialog = Open(rackId);
    Select(*dialog, 20);
    WhenModal([](QWidget* modal) {
        At<QLineEdit>(*modal, GroupDlg::kName)->setText("Pumps");
        At<QPushButton>(*modal, GroupDlg::kClose)->click();
    });
    Click(*dialog, Dlg::kNameGroups);
    // The list passes its selected slot, so the group dialog opens on group 1, the group of slot
    // 20.
    EXPECT_EQ(registry->requests.back().As<EventReactionGroupArgs>().selectedSlot, 20);
    EXPECT_EQ(Cell(*dialog, 16, 1), "Pumps");
    EXPECT_EQ(Selected(*dialog), 20);

    Select(*dialog, 0);
    WhenModal([](QWidget* modal) {
        At<QLineEdit>(*modal, GroupDlg::kName)->setText("Early");
        At<QListWidget>(*modal, GroupDlg::kGroupList)->setCurrentRow(3);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click(*dialog, Dlg::kNameGroups);
    // Switching to row 3 had already stored "Early" as group 0's name. After Escape the list is
    // not refilled, so row 0 still shows a blank.
    EXPECT_NE(GroupIdOf(rackId, 0), -1);
    EXPECT_EQ(Cell(*dialog, 0, 1), " ");
}

// The owner with the signal of its own hears of the unit; through the registry.
TEST_F(EventReactionList, TheOwnerHearsOfReferenceCounts) {
    // The hub is the parent of the list dialog, which the registry opens for real because it has a
    // factory.
    TlvDlgConfigureIO hub(App(), lineId);
    QSignalSpy told(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged);
    WhenModal([](QWidget* modal) {
        auto* list = dynamic_cast<TlvListViewControl*>(FindControl(modal, Dlg::kList));
        list->clearSelection();
        list->SelectRow(4);
        At<QPushButton>(*modal, Dlg::kDelete)->click();
        At<QPushButton>(*modal, Dlg::kClose)->click();
    });
    // The modal deletes Arm and then closes. The hub passes on the unit id it was told, exactly
    // once.
    EXPECT_EQ(App().Dialogs().RunModal(shell_dialogs::kConfigureEventReactionsDialog, {lineId, -1}, &hub),
              DialogRegistry::kOk);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.front().front().toInt(), lineId);
}

TEST_F(EventReactionList, ChangesSurviveSavingAndReopening) {
    {
        auto dialog = Open(lineId, armId);
        // Gone is stored and then deleted through the list, so it must be absent from the
        // snapshot.
        Click(*dialog, Dlg::kUp);  // Arm to 2
        Store("Late", lineId, 9, kTurnOnOutput, lampId);
        dialog->FillList(9);
        Click(*dialog, Dlg::kDown);  // Late to 10
        Store("Gone", lineId, 12, kTurnOnOutput, lampId);
        dialog->FillList(12);
        Click(*dialog, Dlg::kDelete);
        GroupDlg groups(App(), lineId, 20);
        At<QLineEdit>(groups, GroupDlg::kName)->setText("Second");
        groups.accept();
        auto rack = Open(rackId, -1);
        Select(*rack, 16);
        Click(*rack, Dlg::kDeleteGroup);
    }
    const auto snapshot = [this] {
        std::vector<std::string> out;
        std::unique_ptr<TlvSelkinItem> item;
        // Every stored event/reaction is listed as name, slot and reference count, in the
        // database's iteration order.
        for (Data().GetFirstItem(item, TlvModelMasks::kEventReactions, false); item;
             Data().GetNextItem(item, TlvModelMasks::kEventReactions, false)) {
            const auto* er = dynamic_cast<TlvEventReaction*>(item.get());
            out.push_back(er->GetName().str() + "@" + std::to_string(er->index) + " refs " +
                          std::to_string(er->GetTotalReferenceCount()));
        }
        // Line's two groups; of Rack the group whose name was removed.
        for (const auto& [name, first, last] : {std::tuple{"Line", 0, 1}, std::tuple{"Rack", 1, 1}}) {
            std::unique_ptr<TlvSelkinItem> unit;
            Data().GetItemByName(unit, TlvTalvaneString(name), TlvModelMasks::kIoUnits);
            const auto* u = dynamic_cast<TlvIoUnit*>(unit.get());
            std::string groups = std::string(name) + ":";
            for (int g = first; g <= last; ++g) {
                std::unique_ptr<TlvSelkinItem> group;
                Data().GetItemById(group, u->GetEventReactionGroupId(g), TlvModelMasks::kEventReactionGroups);
                groups += " " + (group ? group->GetName().str() : std::string("-"));
            }
            out.push_back(groups);
        }
        out.push_back("Line refs " + std::to_string(UnitCopy(IdOf("Line", TlvModelMasks::kIoUnits))->GetTotalReferenceCount()));
        return out;
    };
    const std::vector<std::string> before = snapshot();
    // Arm still enables Check, so Check keeps 1 reference. Late moved from 9 to 10 because Down
    // found slot 10 free.
    EXPECT_EQ(before, (std::vector<std::string>{"Arm@2 refs 0", "Check@3 refs 1", "Late@10 refs 0",
                                                "Line: - Second", "Rack: -", "Line refs 8"}))
        << ::testing::PrintToString(before);
    const std::string path = Doc()->GetPathName();
    // The database is saved to its own path, closed, and reopened from that file. The second
    // snapshot must match the first field by field.
    ASSERT_EQ(Doc()->SaveTagDatabase(path), 1);
    CloseDocument();
    ASSERT_NE(OpenDocumentFile(path), nullptr);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
