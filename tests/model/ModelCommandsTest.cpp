/*
 * Exercises the model's dialog-driven commands for points, units, PID loops and event reactions
 * against a fake dialog layer. `FakeDialogs` logs each dialog it opens as a string in `opened`,
 * answers 1 for OK or 2 for Cancel depending on `ok`, and on OK its point dialogs build and store
 * a point in the data set. The `Commands` fixture wires the fake dialogs, the recording tree and
 * UI hooks into the context, and stores units 1 to 4 (digital, analog rack, mixed, digital rack).
 * Each test then checks the command's return value, the logged dialog calls with their arguments,
 * and what reached the stored units, the tree, notify callbacks and message hooks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModelTestSupport.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvPidLoop.h"
#include "support/RecordingUiHooks.h"

using modeltest::ModelTest;

namespace {

// Plays the model's dialogs: records what was opened and answers OK or Cancel; on OK the
// point dialogs store a point the way the real ones do.
class FakeDialogs : public TlvModelDialogs {
public:
    // Must point at the fixture's data set before a point dialog or a unit edit with `changeUnit`
    // runs, since both write through it.
    CIoUnitData* data = nullptr;
    const TlvAppContext* context = nullptr;
    bool ok = true;
    std::vector<std::string> opened;
    // Ids handed to added points in order: the first add yields 100, the next 101, and so on.
    int nextPointId = 100;
    // Written into `result` by the PID and event-reaction dialogs. The commands return it, which
    // is why successful calls yield 42.
    int reportedId = 42;
    int documentChanges = 0;
    // On a unit edit with OK, this mutates the unit and the change is stored with `UpdateItem`.
    std::function<void(TlvIoUnit*)> changeUnit;
    // Moved out on a unit add, so it is empty after the first add unless refilled.
    std::unique_ptr<TlvIoUnit> builtUnit;

    // Logs "unit add" or "unit edit". A cancel returns 2 before anything is created or changed.
    // The second flag is ignored.
    int EditIoUnit(bool add, bool, TlvIoUnit* unit, std::unique_ptr<TlvIoUnit>& created) override {
        opened.push_back(add ? "unit add" : "unit edit");
        if (!ok) return 2;
        if (add) created = std::move(builtUnit);
        if (!add && changeUnit) {
            changeUnit(unit);
            data->UpdateItem(unit);
        }
        return 1;
    }
    // Logs kind, add or edit, unit id, position and incoming point id, e.g. "digital add 1 3 -1".
    // On OK, an add takes the next id and an edit keeps `args.pointId`. The point is named "P"
    // plus that id, later seen as tree text "P100". It gets an input mask, then is added or
    // updated, and a failed store reports 2.
    int StorePoint(const TlvPointDialogArgs& args, int& pointId, bool digital) {
        opened.push_back(std::string(digital ? "digital " : "analog ") + (args.isAdd ? "add " : "edit ") +
                         std::to_string(args.ioUnitId) + " " + std::to_string(args.pointIndex) + " " +
                         std::to_string(args.pointId));
        if (!ok) return 2;
        pointId = args.isAdd ? nextPointId++ : args.pointId;
        std::unique_ptr<TlvIoPoint> point;
        if (digital)
            point = std::make_unique<TlvDigitalPoint>("P", args.ioUnitId, args.pointIndex, nullptr, 1, context);
        else
            point = std::make_unique<TlvAnalogPoint>("P", args.ioUnitId, args.pointIndex, nullptr, 1, context);
        point->SetName(("P" + std::to_string(pointId)).c_str());
        point->SetId(pointId);
        point->SetTypeMask(digital ? TlvModelMasks::kDigitalInputPoint : TlvModelMasks::kAnalogInputPoint);
        point->SetTreeItem(reinterpret_cast<TlvTreeItem>(0x55));
        if (args.isAdd ? data->AddItem(point.get()) != 1 : data->UpdateItem(point.get()) != 1) return 2;
        return 1;
    }
    int EditDigitalPoint(const TlvPointDialogArgs& args, int& pointId) override { return StorePoint(args, pointId, true); }
    int EditAnalogPoint(const TlvPointDialogArgs& args, int& pointId) override { return StorePoint(args, pointId, false); }
    void ConfigurePoints(int unitId, int select) override {
        opened.push_back("points list " + std::to_string(unitId) + " " + std::to_string(select));
    }
    // Hands the given copy straight back, logging whether one was passed.
    std::unique_ptr<TlvIoUnit> ConfigurePointsTree(int unitId, std::unique_ptr<TlvIoUnit> unit) override {
        opened.push_back("points tree " + std::to_string(unitId) + (unit ? " with copy" : ""));
        return unit;
    }
    void ConfigureIoUnits(int select) override { opened.push_back("units " + std::to_string(select)); }
    int EditPidLoop(bool add, int unitId, std::uint8_t position, int loopId, int& result) override {
        opened.push_back(std::string("pid ") + (add ? "add " : "edit ") + std::to_string(unitId) + " " +
                         std::to_string(position) + " " + std::to_string(loopId));
        result = reportedId;
        return ok ? 1 : 2;
    }
    void ConfigurePidLoops(int unitId, int select) override {
        opened.push_back("pid list " + std::to_string(unitId) + " " + std::to_string(select));
    }
    int EditEventReaction(bool add, int unitId, std::uint8_t group, int id, int& result) override {
        opened.push_back(std::string("er ") + (add ? "add " : "edit ") + std::to_string(unitId) + " " +
                         std::to_string(group) + " " + std::to_string(id));
        result = reportedId;
        return ok ? 1 : 2;
    }
    void ConfigureEventReactions(int unitId, int select) override {
        opened.push_back("er list " + std::to_string(unitId) + " " + std::to_string(select));
    }
    // Counts change notices so tests can tell which commands raise one.
    void NoteDocumentChanged() override { ++documentChanges; }
};

class Commands : public ModelTest {
protected:
    FakeDialogs dialogs;
    testsupport::RecordingUiHooks ui;

    // The context must see the fake dialogs, tree and UI hooks before any command runs, because
    // the commands reach them only through it.
    Commands() {
        dialogs.data = &data;
        dialogs.context = &context;
        context.dialogs = &dialogs;
        context.tree = &tree;
        context.ui = &ui;
        Store<TlvDigitalIoUnit>("Digital", 1, modeltest::kDigital16);
        Store<TlvAnalogIoUnit>("Analog", 2, modeltest::kAnalogRack64);
        Store<TlvDigitalAnalogIoUnit>("Mixed", 3, modeltest::kMixed512);
        Store<TlvDigitalIoUnit>("Rack", 4, modeltest::kDigitalRack64);
    }

    // Each stored unit gets a tree handle (0x44) before being added to the data set.
    template <typename Unit>
    void Store(const char* name, int id, std::uint64_t key) {
        auto unit = MakeUnit<Unit>(name, id, key);
        unit->SetTreeItem(reinterpret_cast<TlvTreeItem>(0x44));
        ASSERT_EQ(data.AddItem(unit.get()), 1);
    }
};

}  // namespace

TEST_F(Commands, PointAddRecordsThePointInItsUnitAndNotifies) {
    TlvIoPoint command(1, &context);
    std::vector<int> notified;
    const auto notify = [&](int unitId) { notified.push_back(unitId); };

    // Digital unit 1 opens the digital dialog. Id 100 lands in slot 3 with the digital input mask,
    // and unit 1 is notified.
    EXPECT_EQ(command.RunAddDialog(1, 3, notify), 100);
    auto unit = Fetch<TlvIoUnit>(1, TlvModelMasks::kIoUnits);
    EXPECT_EQ(unit->GetPointSlot(3).value, 100);
    EXPECT_EQ(unit->GetPointSlot(3).mask, TlvModelMasks::kDigitalInputPoint);
    EXPECT_EQ(notified, std::vector<int>{1});
    // No notify callback is passed here, so unit 2 stays out of `notified`.
    EXPECT_EQ(command.RunAddDialog(2, 0), 101);  // analog unit: analog dialog
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"digital add 1 3 -1", "analog add 2 0 -1"}));

    // No dialog: mixed unit, position equal to the point count, a missing unit.
    dialogs.opened.clear();
    // The plain add opens no dialog for a mixed unit (3), for position 16 on a 16-point unit, or
    // for an unknown unit (9).
    EXPECT_EQ(command.RunAddDialog(3, 0, notify), -1);
    EXPECT_EQ(command.RunAddDialog(1, unit->GetPointCount(), notify), -1);
    EXPECT_EQ(command.RunAddDialog(9, 0, notify), -1);
    EXPECT_TRUE(dialogs.opened.empty());

    // Mixed units get points by type; cancel returns -1 and notifies nobody.
    EXPECT_EQ(command.RunAddDialogForType(TlvModelMasks::kAnalogInputPoint, 7, 3, 5, notify), 102);
    EXPECT_EQ(Fetch<TlvIoUnit>(3, TlvModelMasks::kIoUnits)->GetPointSlot(5).value, 102);
    // A mask with only word 0 bit 1 set yields -1.
    EXPECT_EQ(command.RunAddDialogForType(TlvTypeMask(0x1, 0, 0, 0, 0), -1, 3, 6, notify), -1);
    dialogs.ok = false;
    EXPECT_EQ(command.RunAddDialog(1, 4, notify), -1);
    // Only the two successful adds that passed a callback notified: unit 1 and unit 3.
    EXPECT_EQ(notified, (std::vector<int>{1, 3}));
}

TEST_F(Commands, PointEditAndConfigure) {
    TlvIoPoint command(1, &context);
    ASSERT_EQ(command.RunAddDialog(1, 2), 100);
    auto point = Fetch<TlvDigitalPoint>(100, TlvModelMasks::kDigitalPoints);
    // The fetched copy gets the context before its edit command runs.
    point->SetContext(&context);
    // A missing unit returns 0, unlike the -1 of the other refusals.
    EXPECT_EQ(point->RunEditDialog(9, 2), 0);   // no unit
    // Position 16 is one past the last point of a kDigital16 unit.
    EXPECT_EQ(point->RunEditDialog(1, 16), -1);  // outside the unit
    EXPECT_EQ(point->RunEditDialog(1, 5), -1);   // an empty entry
    // The edit dialog receives the stored id 100, and the tree text becomes the stored name.
    EXPECT_EQ(point->RunEditDialog(1, 2), 100);
    EXPECT_EQ(dialogs.opened.back(), "digital edit 1 2 100");
    EXPECT_EQ(tree.texts.back(), "P100");
    dialogs.ok = false;
    EXPECT_EQ(point->RunEditDialog(1, 2), -1);

    dialogs.opened.clear();
    // -1 opens the units list. Non-modular unit 1 opens the points list. Modular rack unit 4 opens
    // the points tree with a copy of the unit. Unknown unit 9 opens nothing.
    command.RunConfigureDialog(-1);
    command.RunConfigureDialog(1);
    command.RunConfigureDialog(4);
    command.RunConfigureDialog(9);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"units -1", "points list 1 -1", "points tree 4 with copy"}));
}

TEST_F(Commands, UnitAddAndEdit) {
    auto unit = Fetch<TlvIoUnit>(1, TlvModelMasks::kIoUnits);
    unit->SetContext(&context);
    dialogs.ok = false;
    // A cancelled edit returns -1 and leaves the tree text untouched.
    EXPECT_EQ(unit->RunEditDialog(), -1);
    EXPECT_TRUE(tree.texts.empty());
    dialogs.ok = true;
    dialogs.changeUnit = [](TlvIoUnit* u) { u->SetName("Renamed"); };
    // With OK, the rename reaches both the tree text and the stored unit.
    EXPECT_EQ(unit->RunEditDialog(), 1);
    EXPECT_EQ(tree.texts, std::vector<std::string>{"Renamed"});
    EXPECT_EQ(Fetch<TlvIoUnit>(1, TlvModelMasks::kIoUnits)->GetName().str(), "Renamed");

    TlvIoUnit fresh(1, 8, 0, false, 0.5f, true, false, 0, 2001, 16, 4096, 500, &context);
    dialogs.builtUnit = MakeUnit<TlvAnalogIoUnit>("Built", 7, modeltest::kAnalogRack64);
    // The add takes its name and point count (64) from the unit the dialog built.
    EXPECT_EQ(fresh.RunAddDialog(), 1);
    EXPECT_EQ(fresh.GetName().str(), "Built");
    EXPECT_EQ(fresh.GetPointCount(), 64);
}

TEST_F(Commands, PidLoopCommands) {
    TlvPidLoop loop(1, &context);
    loop.SetId(8);
    // A digital unit gets one message and -1 without any dialog.
    EXPECT_EQ(loop.RunAddDialog(1, 0), -1);  // digital unit: no loops
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "This I/O unit does not support PID loops.");
    EXPECT_EQ(loop.RunAddDialog(9, 0), -1);
    // Mixed unit 3 opens the PID dialog at position 2 and returns the dialog's reported id.
    EXPECT_EQ(loop.RunAddDialog(3, 2), 42);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"pid add 3 2 -1"});

    dialogs.opened.clear();
    // Only the current kind opens: not the older kind (0x200), nor any other kind.
    const std::pair<TlvTypeMask, int> kinds[] = {
        {TlvTypeMask(0, 4, 0, 0, 0), 42}, {TlvTypeMask(0, 0x200, 0, 0, 0), -1}, {TlvTypeMask(0, 8, 0, 0, 0), -1}};
    for (const auto& [kind, result] : kinds) {
        loop.SetTypeMask(kind);
        // Only the word-1 value 4 opens the dialog, passing the loop's own id 8. The values 0x200
        // and 8 return -1 with no dialog.
        EXPECT_EQ(loop.Edit(3, 1), result);
    }
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"pid edit 3 1 8"}));
    dialogs.ok = false;
    loop.SetTypeMask(TlvTypeMask(0, 4, 0, 0, 0));
    EXPECT_EQ(loop.Edit(3, 1), -1);

    dialogs.opened.clear();
    // -1 opens the units list, and a unit id opens that unit's PID list.
    loop.ShowConfigureDialog(-1);
    loop.ShowConfigureDialog(3);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"units -1", "pid list 3 -1"}));
}

TEST_F(Commands, EventReactionCommands) {
    TlvEventReaction er(1, &context);
    er.SetId(12);
    auto unit = Fetch<TlvIoUnit>(3, TlvModelMasks::kIoUnits);
    // The unit's event-reaction count is raised to 32 and stored, so the bounds checks below use
    // 32.
    unit->SetEventReactionCount(32);
    ASSERT_EQ(data.UpdateItem(unit.get()), 1);
    const int count = 32;
    // Positions -1 and 33 and unknown unit 9 are all refused before any dialog opens.
    EXPECT_EQ(er.RunAddDialog(3, -1), -1);
    EXPECT_EQ(er.RunAddDialog(3, count + 1), -1);
    EXPECT_EQ(er.RunAddDialog(9, 0), -1);
    EXPECT_TRUE(dialogs.opened.empty());
    // Position 32, equal to the count, is accepted and raises exactly one change notice.
    EXPECT_EQ(er.RunAddDialog(3, count), 42);
    EXPECT_EQ(dialogs.documentChanges, 1);
    EXPECT_EQ(er.RunEditDialog(3, 1), 42);
    dialogs.ok = false;
    EXPECT_EQ(er.RunAddDialog(3, 0), -1);
    EXPECT_EQ(er.RunEditDialog(3, 1), -1);
    // Neither the successful edit nor the cancelled calls raised a further notice.
    EXPECT_EQ(dialogs.documentChanges, 1);
    er.RunConfigureDialog(-1);
    er.RunConfigureDialog(3);
    // The group reaches the dialog as a byte, so 32 & 0xFF is still 32. Edits pass the reaction's
    // id 12.
    const std::vector<std::string> expected = {"er add 3 " + std::to_string(count & 0xFF) + " -1", "er edit 3 1 12",
                                               "er add 3 0 -1", "er edit 3 1 12", "units -1", "er list 3 -1"};
    EXPECT_EQ(dialogs.opened, expected);
}
