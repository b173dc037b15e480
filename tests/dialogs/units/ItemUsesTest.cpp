// Items of the rich sample that other items use, renamed, retyped, moved and deleted through
// each command that can: a rename is followed by every user, anything else is refused with a
// message (naming the user where the item's editor or list knows it), and after a save and a
// reopen every user still names the item it named, of the kind it had.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "model/EventReactionEditing.h"
#include "model/TlvEventReaction.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModulePlacement.h"
#include "model/TlvPidLoop.h"

namespace {

using namespace dialogtest;

// Fixture whose action helpers each run one command against the open sample and return the text of
// the messages it showed, so a case can compare that text and then the uses read back from the
// file.
class ItemUses : public DialogFixture {
protected:
    // The point, PID loop and event dialog sets are registered after the base setup and before any
    // case opens an editor through the application.
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterPointDialogs(App());
        RegisterPidDialogs(App());
        RegisterEventDialogs(App());
    }

public:  // the cases call these
    // The lookup's return value is ignored: the pointer starts null and stays null unless
    // GetItemByName fills it from the list the mask selects.
    std::unique_ptr<TlvSelkinItem> Named(const std::string& name, const TlvTypeMask& list) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name.c_str()), list);
        return item;
    }
    // The analog list is searched first and the digital one second, so a name found among analog
    // points is returned without looking at digital ones. A name in neither list gives null.
    std::unique_ptr<TlvIoPoint> Point(const std::string& name) {
        for (const TlvTypeMask& list : {TlvModelMasks::kAnalogPoints, TlvModelMasks::kDigitalPoints})
            if (auto point = CIoUnitData::As<TlvIoPoint>(Named(name, list))) return point;
        return nullptr;
    }
    std::unique_ptr<TlvPidLoop> Loop(const std::string& name) {
        return CIoUnitData::As<TlvPidLoop>(Named(name, TlvModelMasks::kPidLoops));
    }
    std::unique_ptr<TlvEventReaction> EventReaction(const std::string& name) {
        return CIoUnitData::As<TlvEventReaction>(Named(name, TlvModelMasks::kEventReactions));
    }
    // Every shown message is joined with no separator. Because the case loop clears the shown list
    // before the action, the text holds only what that action said.
    std::string Told() const {
        std::string text;
        for (const std::string& shown : Messages()) text += shown;
        return text;
    }

    // The editor the command opens gets the change, then OK (and Cancel when OK left it open).
    void InEditor(const std::function<void(QWidget*)>& change, const std::function<void()>& open) {
        // The watch must be set before open() runs, because the editor runs modally and open()
        // returns only after the handler has closed it. If OK is refused, for example over a used
        // name, the editor stays visible. Cancel then closes it, and the refusal message remains
        // in Told.
        WhenModal([change](QWidget* editor) {
            change(editor);
            static_cast<QDialog*>(editor)->accept();
            if (editor->isVisible()) static_cast<QDialog*>(editor)->reject();
        });
        open();
    }
    // The control found under that id is cast to QLineEdit without a check, so the id must name a
    // line edit in that editor.
    static void TypeName(QWidget* editor, int control, const std::string& name) {
        static_cast<QLineEdit*>(FindControl(editor, control))->setText(QString::fromStdString(name));
    }
    std::string RenamePoint(const std::string& name, const std::string& newName) {
        const auto point = Point(name);
        // The analog and digital editors number their name box separately, so the point's type
        // mask decides which id is used. Any point outside the analog mask is treated as digital.
        const int field = point->GetTypeMask().Intersects(TlvModelMasks::kAnalogPoints)
                              ? int{TlvDlgEditAnalogPoint::kName}
                              : int{TlvDlgEditDigitalPoint::kName};
        // The editor is opened as the tree opens it, by the point's unit and its index within that
        // unit.
        InEditor([&](QWidget* e) { TypeName(e, field, newName); },
                 [&] { point->RunEditDialog(point->GetIoUnitId(), point->GetPointIndex()); });
        return Told();
    }
    // "Input" (0) or "Output" (1) in the analog editor's Type list, as a choice in the list.
    std::string SetDirection(const std::string& name, int direction) {
        const auto point = Point(name);
        InEditor(
            [direction](QWidget* e) {
                // The kDirection control is cast to QComboBox, so it must be a combo box in the
                // analog editor.
                auto* type = static_cast<QComboBox*>(FindControl(e, TlvDlgEditAnalogPoint::kDirection));
                type->setCurrentIndex(direction);
                // setCurrentIndex does not emit activated, which Qt sends only for a user's
                // choice. Emitting it by hand makes the editor see the change as chosen.
                Q_EMIT type->activated(direction);
            },
            [&] { point->RunEditDialog(point->GetIoUnitId(), point->GetPointIndex()); });
        return Told();
    }
    std::string RenameUnit(const std::string& name, const std::string& newName) {
        auto unit = UnitNamed(name);
        // This editor is built on the stack and never shown, so no modal watch is needed. accept()
        // runs its OK handling directly, and any refusal reaches the shown messages.
        TlvDlgEditIOUnit editor(App(), nullptr, false, unit.get());
        TypeName(&editor, TlvDlgEditIOUnit::kName, newName);
        editor.accept();
        return Told();
    }
    std::string RenameLoop(const std::string& name, const std::string& newName) {
        const auto loop = Loop(name);
        InEditor([&](QWidget* e) { TypeName(e, TlvDlgEditPID::kName, newName); },
                 [&] { loop->Edit(loop->ioUnitId, loop->GetLoopIndex()); });
        return Told();
    }
    std::string RenameEventReaction(const std::string& name, const std::string& newName) {
        const auto er = EventReaction(name);
        InEditor([&](QWidget* e) { TypeName(e, TlvDlgEditEventReaction::kName, newName); },
                 [&] { er->RunEditDialog(er->ioUnitId, static_cast<std::uint8_t>(er->index / 16)); });
        return Told();
    }
    // The group names dialog's change, by its result (an empty name removes the name).
    std::string NameGroup(const std::string& unitName, int group, const std::string& stored, const std::string& name) {
        EventReactionEditing editing(Data(), &App().Definitions());
        // Each result is mapped to a short word the case table compares. Done maps to an empty
        // string, which the loop reads as done without a word, so the users are then expected to
        // follow the rename.
        switch (editing.SaveGroupName(UnitNamed(unitName)->GetId(), group, stored, name)) {
        case EventReactionEditing::Result::Done: return {};
        case EventReactionEditing::Result::NameUsed: return "name used";
        case EventReactionEditing::Result::Referenced: return "referenced";
        default: return "other";
        }
    }
    std::string DeleteEventReaction(const std::string& name) {
        EventReactionEditing editing(Data(), &App().Definitions());
        int target = -1;
        // Only a Referenced result gives a word. Any other result returns an empty string, and the
        // target the call fills in is not read.
        return editing.Delete(EventReaction(name)->GetId(), target) == EventReactionEditing::Result::Referenced
                   ? "referenced"
                   : "";
    }

    // A command of the points dialog of a unit in its list form, on the point's row.
    std::string InPointList(const std::string& name, int control) {
        const auto point = Point(name);
        // The list form is opened on the point's unit with the point's id.
        TlvDlgConfigurePoint dialog(App(), point->GetIoUnitId(), point->GetId());
        // The selection is cleared first so that only the point's row is selected when the command
        // runs.
        dialog.List()->clearSelection();
        dialog.List()->SelectRow(point->GetPointIndex());
        QTest::keyClick(dialog.List(), Qt::Key_Control);  // a key press takes the row
        auto* button = static_cast<QAbstractButton*>(FindControl(&dialog, control));
        // Any dialog the command opens, such as Move To, is cancelled at once, so a refusal can
        // come only from the command's own check.
        WhenModal([](QWidget* other) { static_cast<QDialog*>(other)->reject(); });  // a Move To dialog
        button->click();
        QCoreApplication::processEvents();  // the watch must not outlive a command that opened nothing
        return Told();
    }
    // The same in the tree form.
    std::string InPointTree(const std::string& name, int control) {
        const auto point = Point(name);
        auto unit = UnitCopy(point->GetIoUnitId());
        // Clamping to 1 keeps the division below from dividing by zero when the unit reports no
        // points per module.
        const int perModule = std::max(unit->GetPointsPerModule(), 1);
        const int index = point->GetPointIndex();
        // The unit copy moves into the dialog here, so perModule and index are read from it
        // beforehand.
        TlvDlgConfigurePoint2 dialog(App(), point->GetIoUnitId(), std::move(unit));
        // The row is found by module and place: index 9 with 4 points per module selects child 1
        // of top-level item 2.
        dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(index / perModule)->child(index % perModule));
        WhenModal([](QWidget* other) { static_cast<QDialog*>(other)->reject(); });
        static_cast<QAbstractButton*>(FindControl(&dialog, control))->click();
        QCoreApplication::processEvents();
        return Told();
    }
    std::string DeleteInLoopList(const std::string& name) {
        const auto loop = Loop(name);
        TlvDlgConfigurePID dialog(App(), loop->ioUnitId, loop->GetId());
        dialog.List()->clearSelection();
        // The row is chosen by the loop's stored loopIndex, then taken by the key press as in the
        // points list.
        dialog.List()->SelectRow(loop->loopIndex);
        QTest::keyClick(dialog.List(), Qt::Key_Control);
        static_cast<QAbstractButton*>(FindControl(&dialog, TlvDlgConfigurePID::kDelete))->click();
        return Told();
    }

    // The event/reaction's event watches the points its must-on mask names, by their places.
    void WatchByMask(const std::string& name, std::uint16_t mustOn) {
        auto er = EventReaction(name);
        ASSERT_NE(er, nullptr);
        // The references the stored event/reaction held are removed before its event changes, so
        // none of them outlive the old event.
        er->UpdateItemReferences(false);
        er->eventDefinitionId = 11;  // "Points Match Masks"
        // With no event item, the event names its points only through the mask, so Uses lists them
        // as "mask" entries.
        er->eventItemId = -1;
        // The must-on bits go in the low half; 0x1 names the point in slot 0 of the unit.
        er->eventValue = mustOn;
        Data().UpdateItem(er.get());
        // The references are registered again from the copy read back after the update, so they
        // match what is stored.
        EventReaction(name)->UpdateItemReferences(true);
    }

    // A new event/reaction of the unit, in its first slot, whose event counts the quadrature
    // point (as Limit_Count's does) and which has no reaction.
    void CountWith(const std::string& unitName, const std::string& name, const std::string& pointName) {
        // A clone of Limit_Count's event/reaction supplies the counting event definition, and the
        // lines below change every other field the case depends on.
        auto er = CIoUnitData::As<TlvEventReaction>(EventReaction("Limit_Count")->CloneItem());
        ASSERT_NE(er, nullptr);
        er->SetName(TlvTalvaneString(name.c_str()));
        er->SetTreeItem(0);
        er->ioUnitId = UnitNamed(unitName)->GetId();
        // Index 0 with the unit's id puts the new event/reaction in the unit's first slot.
        er->index = 0;
        er->eventItemId = Point(pointName)->GetId();
        er->reactionDefinitionId = 14;  // "No Reaction"
        er->reactionItemId = -1;
        int id = -1;
        // Both GetNextId and AddItem return zero on failure, which fails the setup before any
        // references are registered.
        ASSERT_NE(Data().GetNextId(id, TlvModelMasks::kEventReactions), 0);
        er->SetId(id);
        ASSERT_NE(Data().AddItem(er.get()), 0);
        EventReaction(name)->UpdateItemReferences(true);
    }
    // Another digital input module model at the module position, as "Edit Module" puts it.
    std::string ChangeInputModule(const std::string& unitName, int position, int moduleId) {
        auto unit = UnitNamed(unitName);
        const TlvModulePlacement placement(App().Definitions(), *unit, position);
        // The placement is applied as a digital input module of the model found by id. Any refusal
        // is shown through ui and returned by Told.
        placement.Apply(Data(), ui, DialogServices::kCaption, *unit, TlvModulePlacement::kDigitalInput,
                        App().Definitions().DigitalInputModules().FindById(moduleId));
        return Told();
    }

    // Every use the tag database holds, "<user> <role> <item> <item's kind words>", sorted.
    std::vector<std::string> Uses() {
        std::vector<std::string> uses;
        // An id below zero, an empty filter or an unfound item prints "?". Otherwise the item's
        // name is followed by both words of its type mask in hex, so a retype changes the string
        // even when the name does not.
        const auto item = [this](int id, const TlvTypeMask& list) {
            std::unique_ptr<TlvSelkinItem> found;
            if (id < 0 || list.IsEmpty() || !Data().GetItemById(found, id, list) || !found) return std::string("?");
            std::ostringstream text;
            text << found->GetName().str() << std::hex;
            for (int w = 0; w < 2; ++w) text << ' ' << found->GetTypeMask().GetWord(w);
            return text.str();
        };
        const auto add = [&uses](const std::string& user, const char* role, const std::string& used) {
            uses.push_back(user + ' ' + role + ' ' + used);
        };
        // All users are cloned before any is examined, since the walk reuses one pointer as its
        // cursor.
        std::vector<std::unique_ptr<TlvSelkinItem>> users;
        for (const TlvTypeMask& list : {TlvModelMasks::kEventReactions, TlvModelMasks::kPidLoops}) {
            std::unique_ptr<TlvSelkinItem> walked;
            for (Data().GetFirstItem(walked, list, false); walked; Data().GetNextItem(walked, list, false))
                users.push_back(walked->CloneItem());
        }
        for (const auto& user : users) {
            const std::string name = user->GetName().str();
            if (const auto* er = dynamic_cast<const TlvEventReaction*>(user.get())) {
                const TlvEventDefinition* ev = er->FindEventDefinition();
                const TlvReactionDefinition* re = er->FindReactionDefinition();
                // An item is listed only when its definition is found and an item id is set; -1
                // means the operand names no item.
                if (ev && er->eventItemId != -1)
                    add(name, "event", item(er->eventItemId, TlvEventReaction::OperandItemFilter(ev->GetOperandMask())));
                if (re && er->reactionItemId != -1)
                    add(name, "reaction",
                        item(er->reactionItemId, TlvEventReaction::OperandItemFilter(re->GetOperandMask())));
                // Point masks: must-on in the low half, must-off in the high half.
                std::uint32_t masked = 0;
                if (ev && ev->GetValueKind() == TlvEventReaction::kPointMasks) masked |= er->eventValue;
                if (re && re->GetValueKind() == TlvEventReaction::kPointMasks) masked |= er->reactionValue;
                const auto unit = UnitCopy(er->ioUnitId);
                for (int slot = 0; unit && slot < 16; ++slot)
                    if (((masked | masked >> 16) >> slot & 1u) != 0) {
                        const TypeMaskWithValue entry = unit->GetPointSlot(slot);
                        // A free slot is recorded as "free", so a point moved into or out of a
                        // masked slot changes the uses.
                        add(name, "mask", entry.IsFree() ? std::string("free") : item(entry.value, entry.mask));
                    }
            } else if (const auto* loop = dynamic_cast<const TlvPidLoop*>(user.get())) {
                // Only point and loop sources name an item; any other kind of source adds nothing.
                const auto source = [&](int kind, std::uint32_t id, const char* role) {
                    const int used = static_cast<int>(id);
                    if (kind == TlvPidLoop::kFromPoint) add(name, role, item(used, TlvModelMasks::kAnalogPoints));
                    if (kind == TlvPidLoop::kFromPidLoop) add(name, role, item(used, TlvModelMasks::kPidLoops));
                };
                source(loop->inputSource, loop->input, "input");
                source(loop->setpointSource, loop->setpoint, "setpoint");
                // The output point is looked up in the analog or digital list, according to the
                // output type mask the loop stores.
                if (loop->outputSource == TlvPidLoop::kFromPoint)
                    add(name, "output",
                        item(loop->outputPointId, loop->outputTypeMask.Intersects(TlvModelMasks::kAnalogPoints)
                                                      ? TlvModelMasks::kAnalogPoints
                                                      : TlvModelMasks::kDigitalPoints));
            }
        }
        // Sorting makes the comparison independent of the order in which the walk met the users.
        std::sort(uses.begin(), uses.end());
        return uses;
    }
};

// The uses with one name changed wherever it stands whole.
std::vector<std::string> Renamed(std::vector<std::string> uses, const std::string& from, const std::string& to) {
    // Each use is split on whitespace and only whole words equal to the old name are replaced. A
    // name that merely contains it, or a hex kind word, stays as it is, and words are rejoined
    // with single spaces.
    for (std::string& use : uses) {
        std::istringstream words(use);
        std::string word, out;
        while (words >> word) out += (out.empty() ? "" : " ") + (word == from ? to : word);
        use = out;
    }
    // The uses are sorted again because a new name can change where its entries fall in the order.
    std::sort(uses.begin(), uses.end());
    return uses;
}

// Both point editors show this text, followed by the point's kind and a full stop.
const std::string kPointNameUsed = "This name already exists. Please enter a\nunique name for the ";

TEST_F(ItemUses, EveryUseOutlivesRenamesRetypesMovesAndDeletesOfTheItemItUses) {
    // Each case names what it checks, optional extra wiring, the action, the expected message text
    // and, for a rename that is done, the old and new names.
    const struct Case {
        const char* what;
        std::function<void(ItemUses&)> wire;  // beyond the sample's own uses
        std::function<std::string(ItemUses&)> act;
        std::string told;                   // empty: done without a word
        const char* from = "";              // a rename done: the users follow
        const char* to = "";
    } cases[] = {
        // --- renames: the users follow
        {"digital point an event watches, its editor", {},
         [](ItemUses& f) { return f.RenamePoint("Door_Closed", "Door_Shut"); }, "", "Door_Closed", "Door_Shut"},
        {"analog point events and reactions use, its editor", {},
         [](ItemUses& f) { return f.RenamePoint("Valve_Position", "Valve_Travel"); }, "", "Valve_Position",
         "Valve_Travel"},
        {"analog point a loop reads, its editor", {},
         [](ItemUses& f) { return f.RenamePoint("Tank_Temp", "Tank_Heat"); }, "", "Tank_Temp", "Tank_Heat"},
        {"loop another loop reads, its editor", {},
         [](ItemUses& f) { return f.RenameLoop("Room_Loop", "Room_Control"); }, "", "Room_Loop", "Room_Control"},
        {"event/reaction others use, its editor", {},
         [](ItemUses& f) { return f.RenameEventReaction("Flow_High", "Flow_Over"); }, "", "Flow_High", "Flow_Over"},
        {"group a reaction uses, the group names", {},
         [](ItemUses& f) { return f.NameGroup("Tank_Analog", 1, "Tank_Spare", "Tank_Reserve"); }, "", "Tank_Spare",
         "Tank_Reserve"},
        // --- renames to a name the file reader would refuse beside another item's
        {"digital point named as an event/reaction", {},
         [](ItemUses& f) { return f.RenamePoint("Door_Closed", "Limit_Count"); }, kPointNameUsed + "digital point.\n"},
        {"analog point named as a group", {},
         [](ItemUses& f) { return f.RenamePoint("Flow_In", "tank_alarms"); }, kPointNameUsed + "analog point.\n"},
        {"event/reaction named as a point", {},
         [](ItemUses& f) { return f.RenameEventReaction("Flow_High", "Valve_Position"); },
         "This name already exists. Please enter a\nunique name for the event/reaction.\n"},
        {"unit named as a group", {}, [](ItemUses& f) { return f.RenameUnit("Tank_Analog", "Line_Group"); },
         "This name already exists. Please enter a\nunique name for the I/O unit.\n"},
        {"group named as a point", {},
         [](ItemUses& f) { return f.NameGroup("Tank_Analog", 1, "Tank_Spare", "Flow_In"); }, "name used"},
        {"loop named as an event/reaction", {},
         [](ItemUses& f) { return f.RenameLoop("Room_Loop", "Flow_High"); },
         "This PID Loop name already exists."},
        // --- renames to another item's name in other letter case: the reader compares names
        // without regard to case, so the next open would drop one of the two
        {"unit named as another unit in other case", {},
         [](ItemUses& f) { return f.RenameUnit("Tank_Analog", "demo_rack"); },
         "This name already exists. Please enter a\nunique name for the I/O unit.\n"},
        {"digital point named as another point in other case", {},
         [](ItemUses& f) { return f.RenamePoint("Door_Closed", "VALVE_POSITION"); }, kPointNameUsed + "digital point.\n"},
        {"loop named as another loop in other case", {},
         [](ItemUses& f) { return f.RenameLoop("Room_Loop", "trim_loop"); }, "This PID Loop name already exists."},
        {"event/reaction named as another in other case", {},
         [](ItemUses& f) { return f.RenameEventReaction("Flow_High", "LIMIT_COUNT"); },
         "This name already exists. Please enter a\nunique name for the event/reaction.\n"},
        {"group named as another group in other case", {},
         [](ItemUses& f) { return f.NameGroup("Tank_Analog", 1, "Tank_Spare", "LINE_GROUP"); }, "name used"},
        // --- an item's own name in other letter case is a rename
        {"unit renamed in other case", {}, [](ItemUses& f) { return f.RenameUnit("Tank_Analog", "TANK_ANALOG"); }, "",
         "Tank_Analog", "TANK_ANALOG"},
        {"analog point renamed in other case", {},
         [](ItemUses& f) { return f.RenamePoint("Tank_Temp", "TANK_TEMP"); }, "", "Tank_Temp", "TANK_TEMP"},
        {"loop renamed in other case", {}, [](ItemUses& f) { return f.RenameLoop("Room_Loop", "room_loop"); }, "",
         "Room_Loop", "room_loop"},
        // --- retypes
        {"analog output reactions drive, made an input", {},
         [](ItemUses& f) { return f.SetDirection("Valve_Position", 0); },
         "This I/O point is used by the event/reaction Flow_High.\nIt keeps its type while the event/reaction uses it."},
        {"analog input an event watches, made an output", {},
         [](ItemUses& f) { return f.SetDirection("Flow_In", 1); },
         "This I/O point is used by the event/reaction Flow_High.\nIt keeps its type while the event/reaction uses it."},
        {"analog output a loop drives, made an input", {},
         [](ItemUses& f) { return f.SetDirection("Fan_Speed", 0); },
         "This I/O point is the output of the PID loop Room_Loop.\nIt stays an output while the loop uses it."},
        {"quadrature input an event counts, its module changed",
         [](ItemUses& f) { f.CountWith("Rack_Modular", "Shaft_Count", "Shaft_Encoder"); },
         [](ItemUses& f) { return f.ChangeInputModule("Rack_Modular", 2, 620); },
         "This I/O point is used by the event/reaction Shaft_Count.\nIt keeps its type while the event/reaction uses it."},
        // --- moves of a point an event's masks name by its place
        {"masked point, the list's arrow", [](ItemUses& f) { f.WatchByMask("Always_Idle", 0x1); },
         [](ItemUses& f) { return f.InPointList("Door_Closed", TlvDlgConfigurePoint::kDown); },
         "This I/O point is named by the point masks of the event/reaction Always_Idle.\n"
         "It cannot be moved while the event/reaction uses it."},
        {"masked point, the list's Move To", [](ItemUses& f) { f.WatchByMask("Always_Idle", 0x1); },
         [](ItemUses& f) { return f.InPointList("Door_Closed", TlvDlgConfigurePoint::kMoveTo); },
         "This I/O point is named by the point masks of the event/reaction Always_Idle.\n"
         "It cannot be moved while the event/reaction uses it."},
        {"masked point, the tree's Move To", [](ItemUses& f) { f.WatchByMask("Always_Idle", 0x1); },
         [](ItemUses& f) { return f.InPointTree("Door_Closed", TlvDlgConfigurePoint2::kMoveTo); },
         "This I/O point is named by the point masks of the event/reaction Always_Idle.\n"
         "It cannot be moved while the event/reaction uses it."},
        // --- deletes through the lists
        {"point an event watches, the points list", {},
         [](ItemUses& f) { return f.InPointList("Door_Closed", TlvDlgConfigurePoint::kDelete); },
         TlvIoPoint::kStillReferencedText},
        {"masked point, the points list", [](ItemUses& f) { f.WatchByMask("Always_Idle", 0x1); },
         [](ItemUses& f) {
             f.EventReaction("Door_Open")->UpdateItemReferences(false);  // the mask alone holds it
             return f.InPointList("Door_Closed", TlvDlgConfigurePoint::kDelete);
         },
         TlvIoPoint::kStillReferencedText},
        {"loop another loop reads, the loop list", {}, [](ItemUses& f) { return f.DeleteInLoopList("Room_Loop"); },
         "This PID loop's output is used by the PID loop Trim_Loop.\nIt cannot be deleted while that loop uses it."},
        {"event/reaction others use, the event/reaction list", {},
         [](ItemUses& f) { return f.DeleteEventReaction("Flow_High"); }, "referenced"},
        {"group a reaction uses, the group names", {},
         [](ItemUses& f) { return f.NameGroup("Tank_Analog", 1, "Tank_Spare", ""); }, "referenced"},
    };
    // Every case starts from a freshly opened copy of the sample, so no case sees another case's
    // changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseDocument();
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
        // Wiring runs before the uses are read, so the uses it adds are part of what must survive.
        if (c.wire) c.wire(*this);
        const std::vector<std::string> before = Uses();
        // Clearing the shown messages keeps any message from the wiring out of the action's text.
        ui.shown.clear();

        EXPECT_EQ(c.act(*this), c.told);
        // The uses are compared only after a save and a reopen, so the check covers what the file
        // reader rebuilds rather than the state in memory.
        SaveAndReopen();
        // A silent action is a rename that went through, so the users must name the new name. A
        // refused action must leave every use exactly as it was.
        EXPECT_EQ(Uses(), c.told.empty() ? Renamed(before, c.from, c.to) : before);
    }
}

}  // namespace
