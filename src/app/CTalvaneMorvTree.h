#pragma once
// The open tag database as a tree: the document node, "I/O Units", one node per unit with its
// groups ("Points", "PIDs", "Event/Reactions", "Memory Map Values") and the point, PID loop and
// event/reaction nodes. Every node carries a datum that links it to the model (an object id, a
// point index, or -1 for groups); the model objects keep the handles of their nodes. The tree
// is the model's tree seam: whoever adds an object to the data set inserts its node here.
//
// The tree is also where the user edits the database: double-click or Enter opens a node's
// editor (after the input event has been handled; a double-click never expands or collapses),
// Delete deletes the selected object, and a right click on a node's icon or label shows the
// "Specific Items" or "Folder Items" menu.

#include <QMenu>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/TlvTreeControl.h"
#include "model/TlvTreeSink.h"

class DialogServices;
class CIoUnitData;
class TlvIoUnit;
class TlvIoPoint;
class TlvSelkinItem;

// The node kinds GetNodeKind tells.
enum TlvTreeNodeKind {
    TREENODE_NONE = -2,
    TREENODE_ROOT = 0,
    TREENODE_IOUNITS = 37,
    TREENODE_IOUNIT = 38,
    TREENODE_POINTS = 39,
    TREENODE_POINT = 40,
    TREENODE_ERGROUP = 41,
    TREENODE_ER = 42,
    TREENODE_PIDS = 43,
    TREENODE_PID = 44,
    TREENODE_MEMMAP = 53,
};

class CTalvaneMorvTree final : public TlvTreeControl, public TlvTreeSink {
public:
    // The tree commands (menu 133).
    enum Command {
        kModify = 32771,
        kConfigure = 32772,
        kDelete = 32773,
        kAdd = 32774,
        kCopy = 32775,
        kPaste = 32776,
        kCalibrate = 32781,
    };
    // Images of the tree's strip.
    enum Image {
        kFolderImage = 0,
        kOpenFolderImage = 1,
        kAnalogUnitImage = 5,
        kDigitalUnitImage = 6,
        kAnalogInputImage = 10,
        kDigitalOutputImage = 11,
        kPidLoopImage = 12,
        kEventReactionImage = 13,
        kDigitalInputImage = 21,
        kAnalogOutputImage = 22,
        kMixedUnitImage = 33,
        kMemMapImage = 38,
    };
    // Shows the context menu at a global position; tests put a recorder in its place.
    using MenuPresenter = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    CTalvaneMorvTree(DialogServices& services, QWidget* parent = nullptr);
    ~CTalvaneMorvTree() override;

    // --- the model's tree seam
    void InsertObjectNode(TlvSelkinObject* object) override;
    void SetItemText(TlvTreeItem item, const TlvTalvaneString& text) override {
        TlvTreeControl::SetItemText(item, text);
    }
    void DeleteObjectNode(TlvTreeItem item) override { DeleteItem(item); }

    // The sibling after which the object's node belongs: a node, kFirst or kLast.
    TlvTreeItem FindInsertAfter(const TlvSelkinItem& object);
    // The kind of the item (null: the selected item); for kinds 39 to 44 and 53 unitId receives
    // the id of the unit that owns the node.
    int GetNodeKind(int* unitId = nullptr, TlvTreeItem item = nullptr);

    // Builds the document node and "I/O Units" (registered with the data set) and, with fill,
    // inserts every unit's node and expands "I/O Units"; the document node ends selected.
    // Returns the document node.
    TlvTreeItem Build(const TlvTalvaneString& documentName, bool fill);

    // --- commands on the selected node
    void OnModify();
    void OnConfigure();
    void OnDelete();
    void OnAdd();
    void OnCopy();
    void OnPaste();
    void OnCalibrate();
    // Opens the node's editor or dialog now.
    void OnOpenNode(TlvTreeItem item);
    // Opens the selected node once the current input event has been handled.
    void PostOpenSelected();
    void RunCommand(int command);

    // The context menu for a right click at that point (client coordinates): shown only on a
    // node's icon or label, which is selected first.
    void OnRButtonDown(const QPoint& pos);
    // The context menu from the keyboard (the Menu key, Shift+F10): the selected node's menu,
    // below its label as the desktop places it.
    void OnContextMenuKey();
    // The menu a node of that kind gets, with its enabled items; null for kinds of 0 or below.
    std::unique_ptr<QMenu> MakeContextMenu(int kind, TlvTreeItem item);
    void SetMenuPresenter(MenuPresenter presenter) { m_menuPresenter = std::move(presenter); }
    // True when the point lies on an item's icon or label.
    bool IsOnIconOrLabel(const QPoint& pos) const;

    // Whether the Edit menu's Copy and Paste apply to the selected node.
    bool CanCopy();
    bool CanPaste();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CIoUnitData& Data() const;
    std::unique_ptr<TlvIoUnit> UnitCopy(int unitId) const;
    // Selects the node and shows its menu at that point of the viewport.
    void ShowContextMenu(TlvTreeItem item, const QPoint& pos);
    // The point at a unit's slot, looked up in the list that the unit's kind gives.
    std::unique_ptr<TlvIoPoint> PointAt(const TlvIoUnit& unit, int pointIndex) const;
    void InsertUnitChildren(TlvIoUnit& unit, TlvTreeItem unitNode);
    // Runs the editor of a node of kind 38, 40, 42 or 44 with that datum; its result (-1:
    // nothing done).
    int RunEditor(int kind, int unitId, int datum);
    void OpenPointDialog(int unitId, int selectPoint);
    void OpenDialog(int command, TlvTreeItem item);
    void MarkModified();
    // Tells the user why a command did nothing.
    void Refuse(const char* text);
    bool ClipboardHoldsUnits() const;

    // The PID loops and event/reactions of each unit, in position order, gathered once while
    // the whole tree is filled (so the fill walks each list once, not once per unit).
    struct FillItems {
        std::map<int, std::vector<std::unique_ptr<TlvSelkinItem>>> pidLoops;
        std::map<int, std::vector<std::unique_ptr<TlvSelkinItem>>> eventReactions;
    };
    static FillItems GatherFillItems(CIoUnitData& data);

    DialogServices& m_services;
    MenuPresenter m_menuPresenter;
    FillItems* m_fill = nullptr;
};
