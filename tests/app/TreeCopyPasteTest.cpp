#include <QAction>

#include "ShellTestSupport.h"
#include "framework/objects/TlvCopyPasteItems.h"

namespace {

using Masks = TlvModelMasks;

// A database with a modular analog unit: two points and a PID loop on them.
class TreeCopyPaste : public apptest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_NE(nullptr, NewDatabase("plant"));
        auto rack = AddUnit<TlvAnalogIoUnit>("Rack", apptest::kAnalogRack64);
        rackId = rack->GetId();
        AddPoint<TlvAnalogPoint>("Temp", rackId, 5, Masks::kAnalogInputPoint, 1001);
        AddPoint<TlvAnalogPoint>("Valve", rackId, 8, Masks::kAnalogOutputPoint, 2003);
        AddLoop("Loop", rackId, 0, TlvTypeMask(0, 4, 0, 0, 0));
        rack = CIoUnitData::As<TlvAnalogIoUnit>(UnitCopy(rackId));
        Tree().InsertObjectNode(rack.get());
        Data().UpdateItem(rack.get());
        Doc()->SetModifiedFlag(false);
    }
    void Select(TlvTreeItem item) { ASSERT_TRUE(Tree().SelectItem(item)); }
    TlvTreeItem UnitNode(const char* name) { return Child(UnitsNode(), name); }

    int rackId = -1;
};

TEST_F(TreeCopyPaste, EditCopyAndPasteShowTheNewUnitWithItsGroups) {
    Select(UnitNode("Rack"));
    Frame().OnCommand(CMainFrame::kEditCopy);
    ASSERT_TRUE(clipboard.HasData(TlvCopyPasteItems::kClipboardFormat));
    EXPECT_FALSE(Doc()->IsModified());

    // Paste is enabled on the unit and "I/O Units" nodes once the clipboard holds a unit.
    Select(UnitsNode());
    Frame().UpdateCommandUi();
    ASSERT_TRUE(Frame().Action(CMainFrame::kEditPaste)->isEnabled());
    Frame().OnCommand(CMainFrame::kEditPaste);

    EXPECT_TRUE(Doc()->IsModified());
    const TlvTreeItem copy = UnitNode("Rack_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ChildTexts(copy), (std::vector<std::string>{"Points", "PIDs"}));
    EXPECT_EQ(ChildTexts(Child(copy, "Points")), (std::vector<std::string>{"Temp_1", "Valve_1"}));
    EXPECT_EQ(ChildTexts(Child(copy, "PIDs")), (std::vector<std::string>{"Loop_1"}));
    // The stored unit keeps its node.
    int unitId = -1;
    EXPECT_EQ(Tree().GetNodeKind(&unitId, copy), TREENODE_IOUNIT);
    EXPECT_EQ(UnitCopy(unitId)->GetTreeItem(), copy);

    // From a unit node the bundle becomes a new unit too; on a point node nothing happens.
    Select(UnitNode("Rack"));
    Tree().RunCommand(CTalvaneMorvTree::kPaste);
    EXPECT_NE(UnitNode("Rack_2"), nullptr);
    Select(Child(Child(UnitNode("Rack"), "Points"), "Temp"));
    Tree().RunCommand(CTalvaneMorvTree::kPaste);
    EXPECT_EQ(ChildTexts(UnitsNode()).size(), 3u);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
