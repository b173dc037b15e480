/*
 * Tests the tag database's tree view. Each test starts from the DatabaseTree fixture, which fills
 * the store and then rebuilds the window so that the tree matches the store, as after an open. The
 * tests check the layout, images, item data and node kinds the build produces, and how inserts,
 * deletes and stale handles behave. They also check that Delete refuses what another object uses,
 * and that a unit goes with everything it owns across a save and reopen. The rest covers where
 * context menus open and what they enable, and which dialog each command opens with which ids.
 * Dialog requests and message boxes are recorded by the shell fixture (dialogs->requests,
 * ui.shown), and questions are answered from ui.answers.
 */
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "ShellTestSupport.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "model/EventReactionEditing.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvPidLoop.h"
#include "model/TlvIPAddress.h"

namespace {

using apptest::ShellFixture;
using platform::Answer;

// Five-word type masks handed to AddPoint and AddLoop to give each object its kind; the tests
// treat them only as distinct kinds and never read their bits.
const TlvTypeMask kDigitalIn{0xC0000000u, 0, 0, 0, 0};
const TlvTypeMask kDigitalOut{0x30000000u, 0, 0, 0, 0};
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
const TlvTypeMask kAnalogOut{0, 2, 0, 0, 0};
const TlvTypeMask kOlderLoop{0, 0x200, 0, 0, 0};
const TlvTypeMask kCurrentLoop{0, 4, 0, 0, 0};

// The unit and selection ids a request of the configuration dialogs carries, in the order the
// structs hold them.
std::vector<int> IdArguments(const DialogRequest& request) {
    // Tries each argument struct in turn and the first match decides the result; a request of any
    // other type yields an empty vector, which the command test pads with -77 so a missing id
    // shows up in the comparison.
    if (const auto* a = request.ArgumentsAs<ConfigureIoArgs>()) return {a->selectUnitId};
    if (const auto* a = request.ArgumentsAs<ConfigurePointsArgs>()) return {a->unitId, a->selectPointId};
    if (const auto* a = request.ArgumentsAs<ConfigurePointsTreeArgs>()) return {a->unitId};
    if (const auto* a = request.ArgumentsAs<ConfigureEventReactionsArgs>()) return {a->unitId, a->selectId};
    if (const auto* a = request.ArgumentsAs<ConfigurePidArgs>()) return {a->unitId, a->selectLoopId};
    if (const auto* a = request.ArgumentsAs<ConfigureTagsArgs>()) return {a->unitId};
    return {};
}

// A database with a digital unit (points, event/reactions) and a modular analog unit (points,
// PID loops of both kinds), its tree built by a fresh view as after an open.
class DatabaseTree : public ShellFixture {
protected:
    // Order matters here: ids are read only after each object is in the store, and Rebuild runs
    // last so the tree is built from everything added.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_NE(nullptr, NewDatabase("plant"));
        auto line = AddUnit<TlvDigitalIoUnit>("Line", apptest::kDigital16);
        // The Line unit's event/reaction flag is changed on the returned object and written back
        // with UpdateItem, which the rebuilt tree reads; the first test expects an Event/Reactions
        // group under Line because of it.
        line->SetHasEventReactionGroups(true);
        Data().UpdateItem(line.get());
        lineId = line->GetId();
        // Door sits at index 0 and Motor at index 3, and the fill test expects those indexes as
        // their node data.
        AddPoint<TlvDigitalPoint>("Door", lineId, 0, kDigitalIn, 600);
        motorId = AddPoint<TlvDigitalPoint>("Motor", lineId, 3, kDigitalOut, 600)->GetId();
        // Added out of index order (7, then 2), so the tree's order Early, Late shows it sorts by
        // index and not by insertion.
        AddEventReaction("Late", lineId, 7);
        AddEventReaction("Early", lineId, 2);

        auto rack = AddUnit<TlvAnalogIoUnit>("Rack", apptest::kAnalogRack64);
        rack->SetPrimaryAddress("10.0.0.9");
        rack->SetIpPort(2002);
        Data().UpdateItem(rack.get());
        rackId = rack->GetId();
        AddPoint<TlvAnalogPoint>("Temp", rackId, 5, kAnalogIn, 1001);
        AddPoint<TlvAnalogPoint>("Valve", rackId, 8, kAnalogOut, 2003);
        // Zeta at 5 is added before Alpha at 1, and the tree lists Alpha first; the insert test
        // later puts Mid at 3 between them.
        AddLoop("Zeta", rackId, 5, kOlderLoop);
        AddLoop("Alpha", rackId, 1, kCurrentLoop);
        Rebuild();
    }

    // Closes the window and builds the tree again from the store, as opening does.
    void Rebuild() {
        // The old window is detached and deleted, and the document's node is cleared, so no handle
        // into the old tree survives before the frame creates a new window.
        Doc()->GetWindow()->setParent(nullptr);
        delete Doc()->GetWindow();
        Doc()->SetDocumentNode(nullptr);
        Frame().CreateDocumentWindow(*Doc());
        // The document asked for no fill any more: fill the tree as a freshly opened database.
        Tree().DeleteAllItems();
        // The node Build returns becomes the document node, which later tests use as the root.
        Doc()->SetDocumentNode(Tree().Build(TlvTalvaneString("plant"), true));
    }

    // Each helper looks one level further down by child text (Units folder, unit, group, name);
    // the tests expect nullptr when a name is not found.
    TlvTreeItem UnitNode(const char* name) { return Child(UnitsNode(), name); }
    TlvTreeItem Group(const char* unit, const char* group) { return Child(UnitNode(unit), group); }
    TlvTreeItem Node(const char* unit, const char* group, const char* name) {
        return Child(Group(unit, group), name);
    }
    // SelectItem must accept the item, otherwise the helper records a fatal failure, which catches
    // a null or stale handle.
    void Select(TlvTreeItem item) { ASSERT_TRUE(Tree().SelectItem(item)); }

    // Stays -1 until SetUp copies the ids assigned by the store.
    int lineId = -1;
    int rackId = -1;
    int motorId = -1;
};

TEST_F(DatabaseTree, FillShowsGroupsAndChildrenInOrderWithTheirImagesAndData) {
    EXPECT_EQ((std::vector<std::string>{"Line", "Rack"}), ChildTexts(UnitsNode()));
    // Line shows three groups and Rack two, so the groups a unit gets depend on its type.
    EXPECT_EQ((std::vector<std::string>{"Points", "Event/Reactions", "Memory Map Values"}), ChildTexts(UnitNode("Line")));
    // The modular analog type has no memory-map values.
    EXPECT_EQ((std::vector<std::string>{"Points", "PIDs"}), ChildTexts(UnitNode("Rack")));
    EXPECT_EQ((std::vector<std::string>{"Door", "Motor"}), ChildTexts(Group("Line", "Points")));
    EXPECT_EQ((std::vector<std::string>{"Early", "Late"}), ChildTexts(Group("Line", "Event/Reactions")));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Zeta"}), ChildTexts(Group("Rack", "PIDs")));

    // One row per node: its image, its selected image and its data. Folders carry -1, units their
    // id and points their index (Motor is 3, not motorId), and -99 skips the data check for the
    // loop and event/reaction rows.
    struct Case {
        TlvTreeItem item;
        int image;
        int selectedImage;
        int datum;
    } cases[] = {
        {Doc()->GetDocumentNode(), 0, 1, -1},
        {UnitsNode(), 0, 1, -1},
        {UnitNode("Line"), 6, 6, lineId},
        {UnitNode("Rack"), 5, 5, rackId},
        {Group("Line", "Points"), 0, 1, -1},
        {Node("Line", "Points", "Door"), 21, 21, 0},
        {Node("Line", "Points", "Motor"), 11, 11, 3},
        {Node("Rack", "Points", "Temp"), 10, 10, 5},
        {Node("Rack", "Points", "Valve"), 22, 22, 8},
        {Group("Rack", "PIDs"), 0, 1, -1},
        {Node("Rack", "PIDs", "Zeta"), 12, 12, -99},
        {Group("Line", "Event/Reactions"), 0, 1, -1},
        {Node("Line", "Event/Reactions", "Late"), 13, 13, -99},
        {Group("Line", "Memory Map Values"), 38, 38, -1},
    };
    // Every failure message carries the node's text so the failing row can be told apart.
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.item);
        EXPECT_EQ(c.image, Tree().GetItemImage(c.item)) << Tree().GetItemText(c.item).str();
        EXPECT_EQ(c.selectedImage, Tree().GetItemSelectedImage(c.item)) << Tree().GetItemText(c.item).str();
        if (c.datum != -99) {
            EXPECT_EQ(c.datum, Tree().GetItemData(c.item)) << Tree().GetItemText(c.item).str();
        }
    }
    // The stored objects keep their node handles.
    auto unit = UnitCopy(rackId);
    EXPECT_EQ(UnitNode("Rack"), unit->GetTreeItem());
    EXPECT_EQ(Group("Rack", "PIDs"), unit->GetGroupTreeItem(TlvUnitGroupNode::PidLoops));
}

// GetNodeKind returns the node's kind and writes the owning unit's id through its first argument;
// rows with -1 skip that check because the root and the Units folder have no unit.
TEST_F(DatabaseTree, NodeKindsAsATable) {
    struct Case {
        TlvTreeItem item;
        int kind;
        int unit;
    } cases[] = {
        {Doc()->GetDocumentNode(), TREENODE_ROOT, -1},
        {UnitsNode(), TREENODE_IOUNITS, -1},
        {UnitNode("Rack"), TREENODE_IOUNIT, rackId},
        {Group("Rack", "Points"), TREENODE_POINTS, rackId},
        {Node("Rack", "Points", "Temp"), TREENODE_POINT, rackId},
        {Group("Line", "Event/Reactions"), TREENODE_ERGROUP, lineId},
        {Node("Line", "Event/Reactions", "Late"), TREENODE_ER, lineId},
        {Group("Rack", "PIDs"), TREENODE_PIDS, rackId},
        {Node("Rack", "PIDs", "Alpha"), TREENODE_PID, rackId},
        {Group("Line", "Memory Map Values"), TREENODE_MEMMAP, lineId},
    };
    for (const Case& c : cases) {
        int unit = -1;
        EXPECT_EQ(c.kind, Tree().GetNodeKind(&unit, c.item)) << Tree().GetItemText(c.item).str();
        if (c.unit != -1) {
            EXPECT_EQ(c.unit, unit) << Tree().GetItemText(c.item).str();
        }
    }
    // With no current item, the no-argument GetNodeKind reports TREENODE_NONE, and a null item
    // yields the kNoItemData sentinel.
    Tree().setCurrentItem(nullptr);
    EXPECT_EQ(TREENODE_NONE, Tree().GetNodeKind());
    EXPECT_EQ(TlvTreeControl::kNoItemData, Tree().GetItemData(nullptr));
}

TEST_F(DatabaseTree, InsertedObjectsFindTheirPlaceAndStaleHandlesFindNothing) {
    // Loop 3 lands between loops 1 and 5; a loop of either kind is a PID loop.
    auto loop = AddLoop("Mid", rackId, 3, kOlderLoop);
    // InsertObjectNode sets the loop's own tree handle, which the data check below reads back; a
    // loop's node data is its id, whereas a point's is its index.
    Tree().InsertObjectNode(loop.get());
    Data().UpdateItem(loop.get());
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Mid", "Zeta"}), ChildTexts(Group("Rack", "PIDs")));
    EXPECT_EQ(loop->GetId(), Tree().GetItemData(loop->GetTreeItem()));
    // Index 0 goes first; an event/reaction goes under its group by index.
    auto first = AddEventReaction("Zero", lineId, 0);
    Tree().InsertObjectNode(first.get());
    auto middle = AddEventReaction("Between", lineId, 5);
    Tree().InsertObjectNode(middle.get());
    EXPECT_EQ((std::vector<std::string>{"Zero", "Early", "Between", "Late"}),
              ChildTexts(Group("Line", "Event/Reactions")));

    // An object of a unit that does not exist inserts nothing.
    auto orphan = AddLoop("Orphan", 4711, 2, kCurrentLoop);
    Tree().InsertObjectNode(orphan.get());
    EXPECT_EQ(nullptr, orphan->GetTreeItem());

    // After DeleteItem the handle is still held, and each accessor must turn it away: no data,
    // kind NONE, and SetItemText false.
    const TlvTreeItem stale = Node("Rack", "PIDs", "Mid");
    ASSERT_TRUE(Tree().DeleteItem(stale));
    EXPECT_EQ(TlvTreeControl::kNoItemData, Tree().GetItemData(stale));
    EXPECT_EQ(TREENODE_NONE, Tree().GetNodeKind(nullptr, stale));
    // The qualified call picks TlvTreeControl's own SetItemText regardless of any override in the
    // derived tree.
    EXPECT_FALSE(Tree().TlvTreeControl::SetItemText(stale, TlvTalvaneString("x")));
}

TEST_F(DatabaseTree, DeleteKeyOnAPointAtOnceAndOnAGroupNothing) {
    // Delete on a group node does nothing and leaves the document unmodified; the same key on a
    // point deletes it at once without a message.
    Select(Group("Line", "Points"));
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_EQ(2u, ChildTexts(Group("Line", "Points")).size());
    EXPECT_FALSE(Doc()->IsModified());

    Select(Node("Line", "Points", "Motor"));
    QTest::keyClick(&Tree(), Qt::Key_Delete);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(std::vector<std::string>{"Door"}, ChildTexts(Group("Line", "Points")));
    // Deleting Motor frees slot 3 of the stored unit, and the title gains the '*' that marks a
    // modified document.
    EXPECT_TRUE(UnitCopy(lineId)->GetPointSlot(3).IsFree());
    EXPECT_EQ(0, Data().HasItems(TlvTypeMask(0, 0, 0, 0, 0)));
    EXPECT_EQ("plant*", Doc()->GetTitle());
}

// Delete in the tree refuses, as the lists do, what a loop or an event/reaction uses, and a save
// and reopen keeps every use; an event/reaction that nothing uses goes and lets go of what it used.
TEST_F(DatabaseTree, DeleteRefusesWhatSomethingUsesAndTheFileKeepsEveryUse) {
    // Every row is a node that another object uses; Delete must show exactly the row's message and
    // leave the node in place.
    ASSERT_NE(nullptr, OpenSample("rich.vnx", "rich.vnx"));
    struct Case {
        const char* unit;
        const char* group;
        const char* name;
        const char* message;
        bool usedByLoop;  // counted only where loops count the items they use
    } cases[] = {
        {"Line_Digital", "Points", "Door_Closed", TlvIoPoint::kStillReferencedText, false},  // an event's
        {"Line_Digital", "Points", "Motor_On", TlvIoPoint::kStillReferencedText, false},     // a reaction's
        {"Line_Digital", "Event/Reactions", "Limit_Count", EventReactionEditing::kStillReferencedText, false},
        {"Tank_Analog", "Event/Reactions", "Flow_High", EventReactionEditing::kStillReferencedText, false},
        {"New_Style", "Points", "Room_Temp", TlvIoPoint::kStillReferencedText, true},
        {"New_Style", "PIDs", "Room_Loop", TlvPidLoop::kStillReferencedText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TlvTreeItem node = Node(c.unit, c.group, c.name);
        ASSERT_NE(nullptr, node);
        std::unique_ptr<TlvSelkinItem> item;
        // Searches each list in turn until the name is found; the item is needed to read its
        // reference count.
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints,
                                        TlvModelMasks::kEventReactions, TlvModelMasks::kPidLoops})
            if (!item) Data().GetItemByName(item, TlvTalvaneString(c.name), list);
        ASSERT_NE(nullptr, item);
        // A loop-used row whose item reports no references is skipped rather than expected to
        // refuse.
        if (c.usedByLoop && item->GetTotalReferenceCount() == 0) continue;
        Select(node);
        // Cleared before each attempt so exactly one message per row can be asserted.
        ui.shown.clear();
        Tree().OnDelete();
        ASSERT_EQ(1u, ui.shown.size());
        EXPECT_EQ(c.message, ui.shown[0].text);
        EXPECT_NE(nullptr, Node(c.unit, c.group, c.name));
    }
    // No refusal modified the document.
    EXPECT_FALSE(Doc()->IsModified());

    // Limit_Count used Conveyor_Count and Motor_On; once Door_Open, which used it, is gone, it
    // goes too, and so may the counter it watched.
    for (const char* name : {"Door_Open", "Limit_Count"}) {
        Select(Node("Line_Digital", "Event/Reactions", name));
        ui.shown.clear();
        Tree().OnDelete();
        EXPECT_TRUE(ui.shown.empty()) << name;
        EXPECT_EQ(nullptr, Node("Line_Digital", "Event/Reactions", name));
    }
    // Once Limit_Count is gone nothing uses Conveyor_Count, so it too goes without a message.
    Select(Node("Line_Digital", "Points", "Conveyor_Count"));
    Tree().OnDelete();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(nullptr, Node("Line_Digital", "Points", "Conveyor_Count"));

    // SaveTagDatabase returns 1 on success; reopening the file shows each deletion and each kept
    // use survived.
    ASSERT_EQ(1, Doc()->SaveTagDatabase(PathOf("rich.vnx")));
    ASSERT_NE(nullptr, App().OpenDocumentFile(PathOf("rich.vnx")));
    EXPECT_EQ((std::vector<std::string>{"Door_Closed", "Motor_On"}), ChildTexts(Group("Line_Digital", "Points")));
    EXPECT_EQ((std::vector<std::string>{"Tank_Chain", "Flow_High", "Ramp_Stop"}),  // by slot
              ChildTexts(Group("Tank_Analog", "Event/Reactions")));
    EXPECT_NE(nullptr, Node("New_Style", "PIDs", "Room_Loop"));
    EXPECT_NE(nullptr, Node("New_Style", "Points", "Room_Temp"));
}

TEST_F(DatabaseTree, DeletingAUnitWithPointsAsksAndTakesEverythingOfTheUnit) {
    // A memory-map tag and an extra IP address are tied to Rack, so the test can see the unit's
    // deletion take them too.
    App().Store().MemMapTags().Add(std::make_unique<TlvMemMapTag>());
    App().Store().MemMapTags().GetAt(0)->SetIoUnitId(rackId);
    App().Store().Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(rackId, "10.0.0.10"));

    Select(UnitNode("Rack"));
    // Answering No shows the question once and keeps the unit; the Yes below removes the unit, its
    // tag and its address.
    ui.answers = {Answer::No};
    Tree().OnDelete();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Are you sure you want to delete this I/O Unit?", ui.shown[0].text);
    EXPECT_NE(nullptr, UnitNode("Rack"));

    ui.answers = {Answer::Yes};
    Tree().OnDelete();
    EXPECT_EQ(std::vector<std::string>{"Line"}, ChildTexts(UnitsNode()));
    EXPECT_TRUE(App().Store().MemMapTags().OfUnit(rackId).empty());
    EXPECT_TRUE(App().Store().Objects<TlvIPAddress>().OfUnit(rackId).empty());

    // Saved and read again, nothing of the unit is left.
    ASSERT_EQ(1, Doc()->SaveTagDatabase(PathOf("plant.vnx")));
    ASSERT_NE(nullptr, App().OpenDocumentFile(PathOf("plant.vnx")));
    EXPECT_EQ(std::vector<std::string>{"Line"}, ChildTexts(UnitsNode()));
    // Only Rack held analog points and PID loops, so after reopening both lists must be empty, and
    // GetFirstItem leaves item null.
    for (const TlvTypeMask& list : {TlvModelMasks::kPidLoops, TlvModelMasks::kAnalogPoints}) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetFirstItem(item, list, false);
        EXPECT_EQ(nullptr, item);
    }

    // A unit without configured points goes without a question.
    auto empty = AddUnit<TlvDigitalIoUnit>("Empty", apptest::kDigital16);
    Tree().InsertObjectNode(empty.get());
    Data().UpdateItem(empty.get());
    Select(UnitNode("Empty"));
    ui.shown.clear();
    Tree().OnDelete();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(nullptr, UnitNode("Empty"));
}

TEST_F(DatabaseTree, ContextMenuOnlyOnIconOrLabel) {
    std::vector<std::pair<QString, std::vector<bool>>> shown;
    // The presenter replaces showing the menu and records its title and the enabled flags of every
    // non-separator action.
    Tree().SetMenuPresenter([&shown](QMenu& menu, const QPoint&) {
        std::vector<bool> enabled;
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) enabled.push_back(a->isEnabled());
        shown.emplace_back(menu.title(), enabled);
    });
    // The tree is shown and events are processed so the rows have geometry for visualItemRect.
    Tree().resize(400, 400);
    Tree().show();
    QApplication::processEvents();
    Select(UnitsNode());
    QTreeWidgetItem* temp = Tree().ItemOf(Node("Rack", "Points", "Temp"));
    // Rack and its Points group are expanded so that Temp has a visible row.
    Tree().ItemOf(UnitNode("Rack"))->setExpanded(true);
    Tree().ItemOf(Group("Rack", "Points"))->setExpanded(true);
    const QRect row = Tree().visualItemRect(temp);

    // A right-click near the row's right end, past the label, opens no menu and leaves the
    // selection unchanged.
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, QPoint(row.right() - 2, row.center().y()));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(UnitsNode(), Tree().GetSelectedItem());

    // A right-click just inside the row's left edge hits the icon: it selects Temp and then shows
    // its menu.
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, QPoint(row.left() + 4, row.center().y()));
    EXPECT_EQ(Node("Rack", "Points", "Temp"), Tree().GetSelectedItem());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QStringLiteral("Specific Items"), shown[0].first);
    // Modify, Configure, Delete, Calibrate (an analog input), Copy, Paste.
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false, false}), shown[0].second);

    // Right-clicking the document node selects it, but no menu is recorded because the root has
    // none.
    const QRect root = Tree().visualItemRect(Tree().ItemOf(Doc()->GetDocumentNode()));
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, QPoint(root.left() + 4, root.center().y()));
    EXPECT_EQ(Doc()->GetDocumentNode(), Tree().GetSelectedItem());
    EXPECT_EQ(1u, shown.size());
}

// From the keyboard (Shift+F10, and the Menu key, for which the desktop sends a keyboard
// context-menu event) the selected node's menu opens below its label, wherever the mouse is.
TEST_F(DatabaseTree, ContextMenuFromTheKeyboardAtTheSelectedNode) {
    std::vector<std::pair<QString, QPoint>> shown;
    Tree().SetMenuPresenter([&shown](QMenu& menu, const QPoint& at) { shown.emplace_back(menu.title(), at); });
    Tree().resize(400, 400);
    Tree().show();
    QApplication::processEvents();
    Tree().ItemOf(UnitNode("Rack"))->setExpanded(true);
    Tree().ItemOf(Group("Rack", "Points"))->setExpanded(true);
    Select(Node("Rack", "Points", "Temp"));
    const QRect row = Tree().visualItemRect(Tree().ItemOf(Node("Rack", "Points", "Temp")));

    // Shift+F10 and a keyboard context-menu event sent from (390, 390), far from the row, must
    // both open Temp's menu.
    QTest::keyClick(&Tree(), Qt::Key_F10, Qt::ShiftModifier);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(390, 390), Tree().mapToGlobal(QPoint(390, 390)));
    QApplication::sendEvent(&Tree(), &menuKey);
    ASSERT_EQ(2u, shown.size());
    for (const auto& [title, at] : shown) {
        EXPECT_EQ(QStringLiteral("Specific Items"), title);
        // The menu point is mapped back into viewport coordinates: x within the row's first 40
        // pixels and y on the row's bottom edge, below the label.
        const QPoint local = Tree().viewport()->mapFromGlobal(at);
        EXPECT_TRUE(local.x() >= row.left() && local.x() < row.left() + 40 && local.y() == row.bottom()) << local.x() << "," << local.y();
    }
    EXPECT_EQ(Node("Rack", "Points", "Temp"), Tree().GetSelectedItem());

    // F10 alone is the menu bar's, and the document node has no menu.
    QTest::keyClick(&Tree(), Qt::Key_F10);
    Select(Doc()->GetDocumentNode());
    QTest::keyClick(&Tree(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(2u, shown.size());
}

TEST_F(DatabaseTree, MenusByKind) {
    struct Case {
        TlvTreeItem item;
        const char* title;
        std::vector<bool> enabled;
    } cases[] = {
        {UnitsNode(), "Folder Items", {true, true, false, false}},
        {Group("Rack", "Points"), "Folder Items", {true, true, false, false}},
        {Group("Line", "Event/Reactions"), "Folder Items", {true, true, false, false}},
        {UnitNode("Rack"), "Specific Items", {true, true, true, false, true, false}},
        {Node("Rack", "Points", "Valve"), "Specific Items", {true, true, true, false, false, false}},
        {Group("Line", "Memory Map Values"), "Specific Items", {true, true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        // The menus are built directly, without a click. Folder menus have four actions and
        // specific menus six, in the order Modify, Configure, Delete, Calibrate, Copy, Paste.
        // Calibrate is enabled for neither a unit nor Valve, an analog output, and Paste is
        // disabled throughout.
        auto menu = Tree().MakeContextMenu(Tree().GetNodeKind(nullptr, c.item), c.item);
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(QString::fromLatin1(c.title), menu->title());
        std::vector<bool> enabled;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) enabled.push_back(a->isEnabled());
        EXPECT_EQ(c.enabled, enabled) << Tree().GetItemText(c.item).str();
    }
    // The root kind yields no menu at all, which is why clicks and keys on the document node show
    // nothing.
    EXPECT_EQ(nullptr, Tree().MakeContextMenu(TREENODE_ROOT, Doc()->GetDocumentNode()));
}

TEST_F(DatabaseTree, EachCommandOpensItsDialogWithItsArguments) {
    struct Case {
        TlvTreeItem item;
        int command;  // 0: open (double-click, Enter)
        int templateId;
        std::vector<int> args;
    } cases[] = {
        {UnitsNode(), 0, 601, {-1}},
        {UnitsNode(), CTalvaneMorvTree::kConfigure, 601, {-1}},
        {UnitsNode(), CTalvaneMorvTree::kAdd, 656, {}},
        {UnitNode("Rack"), 0, 656, {}},
        {UnitNode("Rack"), CTalvaneMorvTree::kModify, 656, {}},
        {UnitNode("Rack"), CTalvaneMorvTree::kConfigure, 601, {rackId}},
        {Group("Line", "Points"), 0, 701, {lineId, -1}},
        {Group("Rack", "Points"), CTalvaneMorvTree::kAdd, 3101, {rackId}},
        // The list form selects the point by its id.
        {Node("Line", "Points", "Motor"), CTalvaneMorvTree::kConfigure, 701, {lineId, motorId}},
        {Node("Line", "Points", "Motor"), 0, 2053, {}},
        {Node("Rack", "Points", "Temp"), CTalvaneMorvTree::kModify, 754, {}},
        {Group("Line", "Event/Reactions"), 0, 1001, {lineId, -1}},
        {Node("Line", "Event/Reactions", "Late"), 0, 1051, {}},
        {Group("Rack", "PIDs"), CTalvaneMorvTree::kAdd, 851, {rackId, -1}},
        {Node("Rack", "PIDs", "Alpha"), 0, 904, {}},
        {Node("Rack", "PIDs", "Zeta"), 0, 904, {}},
        {Group("Line", "Memory Map Values"), 0, 5601, {lineId}},
        {Group("Line", "Memory Map Values"), CTalvaneMorvTree::kConfigure, 0, {}},
        {Doc()->GetDocumentNode(), 0, 0, {}},
    };
    for (const Case& c : cases) {
        dialogs->requests.clear();
        Select(c.item);
        // Command 0 goes through OnOpenNode, as a double-click or Enter does, and the other
        // commands through RunCommand.
        if (c.command == 0)
            Tree().OnOpenNode(c.item);
        else
            Tree().RunCommand(c.command);
        const std::string label = Tree().GetItemText(c.item).str() + " " + std::to_string(c.command);
        // A template id of 0 means the command must open no dialog, as with Configure on the
        // memory-map group and opening the root.
        if (c.templateId == 0) {
            EXPECT_TRUE(dialogs->requests.empty()) << label;
            continue;
        }
        ASSERT_EQ(1u, dialogs->requests.size()) << label;
        EXPECT_EQ(c.templateId, dialogs->requests[0].templateId) << label;
        std::vector<int> args = IdArguments(dialogs->requests[0].request);
        // Resizing trims the extra ids a struct holds and pads missing ones with -77, so a row
        // lists only the ids it cares about.
        args.resize(c.args.size(), -77);
        EXPECT_EQ(c.args, args) << label;
    }
    // The memory-map tags dialog has the tree as its parent.
    Select(Group("Line", "Memory Map Values"));
    dialogs->requests.clear();
    Tree().OnOpenNode(Group("Line", "Memory Map Values"));
    EXPECT_EQ(&Tree(), dialogs->requests.at(0).request.parent);
}

TEST_F(DatabaseTree, CalibrateGetsModuleAndChannelOfThePoint) {
    // Line's address is set here and written back, because the fixture gave only Rack an address.
    auto line = UnitCopy(lineId);
    line->SetPrimaryAddress("10.0.0.7");
    Data().UpdateItem(line.get());
    struct Case {
        TlvTreeItem item;
        int module;
        int channel;
        std::string address;
        int port;
    } cases[] = {
        {Node("Rack", "Points", "Temp"), 5 / UnitCopy(rackId)->GetPointsPerModule(),
         5 % UnitCopy(rackId)->GetPointsPerModule(), "10.0.0.9", 2002},
        {Node("Line", "Points", "Motor"), 3, 0, "10.0.0.7", 2001},  // not modular: module = index
    };
    for (const Case& c : cases) {
        dialogs->requests.clear();
        Select(c.item);
        Tree().RunCommand(CTalvaneMorvTree::kCalibrate);
        ASSERT_EQ(1u, dialogs->requests.size());
        const auto& r = dialogs->requests[0].As<CalibrateArgs>();
        EXPECT_EQ(5801, dialogs->requests[0].templateId);
        EXPECT_EQ(QString::fromLatin1(Tree().GetItemText(c.item).str().c_str()), r.pointName);
        EXPECT_EQ(c.module, r.module);
        EXPECT_EQ(c.channel, r.channel);
        EXPECT_EQ(c.address, r.address);
        EXPECT_EQ(c.port, r.port);
        // The calibrate request always carries a 10000 ms timeout, whichever point it is for.
        EXPECT_EQ(10000, r.timeoutMs);
    }
}

TEST_F(DatabaseTree, DoubleClickAndEnterOpenAfterTheEventAndEditsReselect) {
    // An editor that replaces the unit's node, as a rename does.
    auto registry = std::make_unique<DialogRegistry>();
    int opened = 0;
    // The editor deletes and reinserts Rack's node, as a rename does, so the handle selected
    // before the edit no longer exists afterwards.
    registry->RegisterModal(shell_dialogs::kEditIoUnitDialog, [&](const EditIoUnitArgs&) {
        ++opened;
        auto unit = UnitCopy(rackId);
        Tree().DeleteItem(unit->GetTreeItem());
        Tree().InsertObjectNode(unit.get());
        Data().UpdateItem(unit.get());
        return DialogRegistry::kOk;
    });
    App().ReplaceDialogRegistry(std::move(registry));
    Tree().resize(400, 400);
    Tree().show();
    const TlvTreeItem before = UnitNode("Rack");
    Select(before);
    QTest::keyClick(&Tree(), Qt::Key_Return);
    // Return only schedules the open; the dialog runs once events are processed, and then
    // selection follows the new node.
    EXPECT_EQ(0, opened);  // not while the key is being handled
    QApplication::processEvents();
    EXPECT_EQ(1, opened);
    const TlvTreeItem after = UnitNode("Rack");
    EXPECT_NE(before, after);
    EXPECT_EQ(after, Tree().GetSelectedItem());

    const QRect row = Tree().visualItemRect(Tree().ItemOf(after));
    const bool expanded = Tree().IsItemExpanded(after);
    // A double-click on the reinserted node opens the editor again and leaves the node's expansion
    // as it was.
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, QPoint(row.left() + 4, row.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(2, opened);
    EXPECT_EQ(expanded, Tree().IsItemExpanded(UnitNode("Rack")));
}

TEST_F(DatabaseTree, EditMenuRoutesCopyAndPasteByTheSelectedNode) {
    Select(UnitNode("Line"));
    // The actions reflect the selection only after UpdateCommandUi runs, so it is called after
    // each Select.
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().Action(CMainFrame::kEditCopy)->isEnabled());
    EXPECT_FALSE(Frame().Action(CMainFrame::kEditPaste)->isEnabled());  // nothing on the clipboard
    EXPECT_FALSE(Frame().Action(CMainFrame::kEditCut)->isEnabled());
    Select(Node("Line", "Points", "Door"));
    Frame().UpdateCommandUi();
    // Copy is enabled for a unit but not for a point.
    EXPECT_FALSE(Frame().Action(CMainFrame::kEditCopy)->isEnabled());
}

}  // namespace
