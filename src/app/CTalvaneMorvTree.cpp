/*
 * Shows the open database as a tree: the document node, an I/O units folder, and one node per unit
 * with group folders for points, PID loops, event/reactions and memory-map values. It turns
 * clicks, keys and menu commands on those nodes into editors, configuration dialogs, deletions and
 * clipboard actions. A node's datum is a unit's id, a point's slot index on its unit, a loop's or
 * event/reaction's id, or -1 for folders. GetNodeKind derives a node's kind from its depth and
 * from the group nodes each unit records. Items taken from the store are written back with
 * UpdateItem once their tree handles change.
 */
#include "app/CTalvaneMorvTree.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <vector>

#include "app/DialogRegistry.h"
#include "app/DialogServices.h"
#include "model/IoUnitPaste.h"
#include "app/ShellDialogs.h"
#include "app/ShellImages.h"
#include "controls/StringTable.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "model/CIoUnitData.h"
#include "model/EventReactionEditing.h"
#include "model/IoUnitRemoval.h"
#include "model/TlvEventReaction.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

namespace {

using Masks = TlvModelMasks;

constexpr TlvTypeMask kUnitWithPoints = UnitFamily::kWithPoints.Mask();
constexpr TlvTypeMask kUnitWithPidLoops = UnitFamily::kWithPidLoops.Mask();
constexpr TlvTypeMask kUnitWithMemMapValues = UnitFamily::kListed.Mask();
// An item whose mask meets this has no position among its siblings and is always added without
// sorting.
constexpr TlvTypeMask kUnplaced{0, 0, 0, 0x80000000u, 0};
constexpr TlvTypeMask kTwoChannelPoint = TlvModelMasks::kPairedPoint;

// Folder nodes carry this datum; RunEditor rejects any negative datum, so folders never open an
// editor.
constexpr int kGroupDatum = -1;
// The calibrate dialog receives this as milliseconds, which is ten seconds.
constexpr int kCalibrateTimeoutMs = 10000;

// True when the two masks share any bit.
bool Meets(const TlvTypeMask& mask, const TlvTypeMask& filter) { return mask.Intersects(filter); }

// The position of an object among its siblings and the unit that owns it; false for objects
// that are not positioned.
bool PositionOf(const TlvSelkinItem& object, int& position, int& owner) {
    const TlvTypeMask& mask = object.GetTypeMask();
    if (Meets(mask, kUnplaced)) return false;
    if (const auto* er = dynamic_cast<const TlvEventReaction*>(&object); er && Meets(mask, Masks::kEventReactions)) {
        position = er->GetIndex();
        owner = er->ioUnitId;
        return true;
    }
    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&object); loop && Meets(mask, Masks::kPidLoops)) {
        position = loop->GetLoopIndex();
        owner = loop->ioUnitId;
        return true;
    }
    if (const auto* point = dynamic_cast<const TlvIoPoint*>(&object);
        point && (Meets(mask, Masks::kDigitalPoints) || Meets(mask, Masks::kAnalogPoints))) {
        position = point->GetPointIndex();
        owner = point->GetIoUnitId();
        return true;
    }
    return false;
}

// The unit a PID loop or an event/reaction belongs to; -1 for other items.
int OwnerOf(const TlvSelkinItem& item) {
    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&item)) return loop->ioUnitId;
    if (const auto* er = dynamic_cast<const TlvEventReaction*>(&item)) return er->ioUnitId;
    return -1;
}

// Any analog point that is not an input gets the output image, and likewise for digital points.
int PointImage(const TlvTypeMask& mask, bool analog) {
    if (analog)
        return Meets(mask, Masks::kAnalogInputPoint) ? CTalvaneMorvTree::kAnalogInputImage
                                                     : CTalvaneMorvTree::kAnalogOutputImage;
    return Meets(mask, Masks::kDigitalInputPoint) ? CTalvaneMorvTree::kDigitalInputImage
                                                  : CTalvaneMorvTree::kDigitalOutputImage;
}

}  // namespace

CTalvaneMorvTree::CTalvaneMorvTree(DialogServices& services, QWidget* parent)
    : TlvTreeControl(parent), m_services(services) {
    setObjectName(QStringLiteral("c1000"));
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

CTalvaneMorvTree::~CTalvaneMorvTree() = default;

CIoUnitData& CTalvaneMorvTree::Data() const { return m_services.IoUnitData(); }

// Null when the id names no unit or the item is not a TlvIoUnit.
std::unique_ptr<TlvIoUnit> CTalvaneMorvTree::UnitCopy(int unitId) const {
    std::unique_ptr<TlvSelkinItem> item;
    Data().GetItemById(item, unitId, Masks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

// pointIndex is a slot index, not an id. The slot mask picks the analog or digital list, but the
// unit's type overrides it. An analog unit always looks in the analog list and a digital unit in
// the digital list; only a mixed unit follows the slot.
std::unique_ptr<TlvIoPoint> CTalvaneMorvTree::PointAt(const TlvIoUnit& unit, int pointIndex) const {
    if (pointIndex < 0) return nullptr;
    const TypeMaskWithValue slot = unit.GetPointSlot(pointIndex);
    if (slot.IsFree()) return nullptr;
    const TlvTypeMask& unitType = unit.GetTypeMask();
    bool analog = Meets(slot.mask, Masks::kAnalogPoints);
    if (Meets(unitType, Masks::kAnalogUnitTypes))
        analog = true;
    else if (Meets(unitType, Masks::kDigitalUnitTypes))
        analog = false;
    std::unique_ptr<TlvSelkinItem> item;
    Data().GetItemById(item, slot.value, analog ? Masks::kAnalogPoints : Masks::kDigitalPoints);
    return CIoUnitData::As<TlvIoPoint>(std::move(item));
}

// ---------------------------------------------------------------------------------------------
// Building and keeping the tree

TlvTreeItem CTalvaneMorvTree::Build(const TlvTalvaneString& documentName, bool fill) {
    CreateImageList(shell_images::kTreeImages, 18, 18, 34, qRgb(0x80, 0x00, 0x80));
    const TlvTreeItem documentNode = InsertItem(documentName, kRoot, kLast, kFolderImage, kOpenFolderImage, kGroupDatum);
    const TlvTreeItem unitsNode = InsertItem(TlvTalvaneString(LoadResourceString(strings::kIoUnitsNode)), documentNode,
                                             kFirst, kFolderImage, kOpenFolderImage, kGroupDatum);
    Data().SetListTreeItem(unitsNode, Masks::kIoUnits);
    ExpandItem(documentNode);
    if (fill) {
        FillItems gathered = GatherFillItems(Data());
        m_fill = &gathered;
        std::unique_ptr<TlvSelkinItem> item;
        // The walk resumes after the current unit's id instead of calling GetNextItem, in the same
        // way as the owned-item walk, because inserting a unit queries the store's lists again.
        for (Data().GetFirstItem(item, Masks::kIoUnits, false); item;) {
            const int id = item->GetId();
            InsertObjectNode(item.get());
            // Writes the node handles set during insertion back to the stored unit.
            Data().UpdateItem(item.get());
            Data().GetItemAfter(item, id, Masks::kIoUnits, false);
        }
        m_fill = nullptr;
        ExpandItem(unitsNode);
        scrollToTop();
        SelectItem(documentNode);
    }
    return documentNode;
}

// Units get only an image. Loops, event/reactions and points get the group node of their owning
// unit as parent, and if that unit cannot be found, nothing is inserted. Placed owned items go
// after their sorted sibling. Units and unplaced items go into their list's node, after the
// previous item in the list when that item is shown, otherwise first.
void CTalvaneMorvTree::InsertObjectNode(TlvSelkinObject* object) {
    if (!object) return;
    auto* item = dynamic_cast<TlvSelkinItem*>(object);
    const TlvTypeMask mask = item ? item->GetTypeMask() : TlvTypeMask();
    const bool placed = !Meets(mask, kUnplaced);

    int image = kFolderImage;
    int owner = -1;
    bool owned = false;
    TlvUnitGroupNode group = TlvUnitGroupNode::Points;
    if (Meets(mask, Masks::kDigitalUnitTypes)) {
        image = kDigitalUnitImage;
    } else if (Meets(mask, Masks::kAnalogUnitTypes)) {
        image = kAnalogUnitImage;
    } else if (Meets(mask, Masks::kMixedUnitTypes)) {
        image = kMixedUnitImage;
    } else if (auto* er = dynamic_cast<TlvEventReaction*>(item); er && Meets(mask, Masks::kEventReactions)) {
        image = kEventReactionImage;
        owned = true;
        owner = er->ioUnitId;
        group = TlvUnitGroupNode::EventReactions;
    } else if (auto* loop = dynamic_cast<TlvPidLoop*>(item); loop && Meets(mask, Masks::kPidLoops)) {
        image = kPidLoopImage;
        owned = true;
        owner = loop->ioUnitId;
        group = TlvUnitGroupNode::PidLoops;
    } else if (auto* point = dynamic_cast<TlvIoPoint*>(item); point && Meets(mask, Masks::kDigitalPoints)) {
        image = PointImage(mask, false);
        owned = true;
        owner = point->GetIoUnitId();
    } else if (point && Meets(mask, Masks::kAnalogPoints)) {
        image = PointImage(mask, true);
        owned = true;
        owner = point->GetIoUnitId();
    }

    TlvTreeItem parent = nullptr;
    TlvTreeItem after = kLast;
    if (owned) {
        const auto unit = UnitCopy(owner);
        if (!unit) return;
        parent = unit->GetGroupTreeItem(group);
    }
    if (owned && placed) {
        after = FindInsertAfter(*item);
    } else if (item) {
        parent = nullptr;
        Data().GetListTreeItem(parent, mask);
        std::unique_ptr<TlvSelkinItem> before;
        Data().GetItemBefore(before, item->GetId(), mask, false);
        // A previous item whose node is not live cannot serve as an anchor, so the new node goes
        // first.
        after = before && IsLive(before->GetTreeItem()) ? before->GetTreeItem() : kFirst;
    }
    const bool isPoint = Meets(mask, Masks::kDigitalPoints) || Meets(mask, Masks::kAnalogPoints);
    // A placed point's datum is its slot index, matching what InsertUnitChildren stores; every
    // other node uses the object's id.
    const int datum = isPoint && placed && item ? static_cast<TlvIoPoint*>(item)->GetPointIndex() : object->GetId();

    auto* unit = placed ? dynamic_cast<TlvIoUnit*>(object) : nullptr;
    if (!unit) {
        object->SetTreeItem(InsertItem(object->GetName(), parent, after, image, image, datum));
        viewport()->update();
        return;
    }
    // A unit's branch is built before it joins the tree, so the view takes it in at once.
    const TlvTreeItem node = CreateDetachedItem(object->GetName(), image, image, datum);
    object->SetTreeItem(node);
    InsertUnitChildren(*unit, node);
    // If attaching fails, the node is removed and every group handle is cleared, so the unit keeps
    // no handles to deleted nodes.
    if (!AttachItem(node, parent, after)) {
        DeleteItem(node);
        object->SetTreeItem(nullptr);
        for (const auto group : {TlvUnitGroupNode::Points, TlvUnitGroupNode::PidLoops,
                                 TlvUnitGroupNode::EventReactions, TlvUnitGroupNode::MemMapValues})
            unit->SetGroupTreeItem(group, nullptr);
    }
    viewport()->update();
}

// Each list is walked once. The next item is fetched before the current one is moved into the map,
// so the walk survives the move. Items are grouped by owning unit and stably sorted by position.
// For example, a unit's loops at positions 3, 1 and 2 come out as 1, 2, 3, and equal positions
// keep their list order. Items without a position count as 0 and come first.
CTalvaneMorvTree::FillItems CTalvaneMorvTree::GatherFillItems(CIoUnitData& data) {
    FillItems gathered;
    const auto gather = [&data](const TlvTypeMask& list, auto& byUnit) {
        std::map<int, std::vector<std::pair<int, std::unique_ptr<TlvSelkinItem>>>> positioned;
        std::unique_ptr<TlvSelkinItem> item;
        data.GetFirstItem(item, list, false);
        while (item) {
            std::unique_ptr<TlvSelkinItem> next;
            data.GetNextItem(next, list, false);
            int position = 0;
            int owner = OwnerOf(*item);
            PositionOf(*item, position, owner);
            positioned[owner].emplace_back(position, std::move(item));
            item = std::move(next);
        }
        for (auto& [unit, items] : positioned) {
            std::stable_sort(items.begin(), items.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            auto& ordered = byUnit[unit];
            for (auto& entry : items) ordered.push_back(std::move(entry.second));
        }
    };
    gather(Masks::kPidLoops, gathered.pidLoops);
    gather(Masks::kEventReactions, gathered.eventReactions);
    return gathered;
}

// Group folders go in as points, then PID loops (only under units that have points), then
// event/reactions, then memory-map values. Each folder goes after the previous one.
void CTalvaneMorvTree::InsertUnitChildren(TlvIoUnit& unit, TlvTreeItem unitNode) {
    const TlvTypeMask& mask = unit.GetTypeMask();
    TlvTreeItem lastGroup = nullptr;
    const auto addGroup = [&](TlvUnitGroupNode which, unsigned textId, int image, int selectedImage) {
        lastGroup = InsertItem(TlvTalvaneString(LoadResourceString(textId)), unitNode, lastGroup ? lastGroup : kFirst,
                               image, selectedImage, kGroupDatum);
        unit.SetGroupTreeItem(which, lastGroup);
        return lastGroup;
    };
    // The owned items of one list that name this unit, each after FindInsertAfter's sibling. The
    // walk is resumed after each item because FindInsertAfter walks the same list. While the
    // whole tree is filled, the items gathered for the unit go in in their order instead.
    const auto addOwned = [&](const TlvTypeMask& list, TlvTreeItem groupNode, int image) {
        if (m_fill) {
            auto& byUnit = list == Masks::kPidLoops ? m_fill->pidLoops : m_fill->eventReactions;
            const auto it = byUnit.find(unit.GetId());
            if (it == byUnit.end()) return;
            TlvTreeItem previous = kFirst;
            for (const auto& owned : it->second) {
                previous = InsertItem(owned->GetName(), groupNode, previous, image, image, owned->GetId());
                owned->SetTreeItem(previous);
                Data().UpdateItem(owned.get());
            }
            return;
        }
        std::unique_ptr<TlvSelkinItem> item;
        for (Data().GetFirstItem(item, list, false); item;) {
            const int id = item->GetId();
            if (OwnerOf(*item) == unit.GetId()) {
                const TlvTreeItem after = FindInsertAfter(*item);
                item->SetTreeItem(InsertItem(item->GetName(), groupNode, after, image, image, id));
                Data().UpdateItem(item.get());
            }
            Data().GetItemAfter(item, id, list, false);
        }
    };

    if (Meets(mask, kUnitWithPoints)) {
        const TlvTreeItem points = addGroup(TlvUnitGroupNode::Points, strings::kPointsNode, kFolderImage, kOpenFolderImage);
        TlvTreeItem previous = kFirst;
        // Points follow slot order, and a node's datum is its slot index. A two-channel point is
        // skipped at its odd slot, so a pair filling slots 2 and 3 is shown once, at 2.
        for (int i = 0; i < unit.GetPointSlotCount(); ++i) {
            const TypeMaskWithValue slot = unit.GetPointSlot(i);
            if (slot.IsFree()) continue;
            const bool analog = Meets(slot.mask, Masks::kAnalogPoints);
            std::unique_ptr<TlvSelkinItem> item;
            Data().GetItemById(item, slot.value, analog ? Masks::kAnalogPoints : Masks::kDigitalPoints);
            if (!item) continue;
            // A slot whose item cannot be found is skipped without removing anything.
            if (Meets(item->GetTypeMask(), kTwoChannelPoint) && i % 2 == 1) continue;
            previous = InsertItem(item->GetName(), points, previous, PointImage(item->GetTypeMask(), analog),
                                  PointImage(item->GetTypeMask(), analog), i);
            item->SetTreeItem(previous);
            Data().UpdateItem(item.get());
        }
        if (Meets(mask, kUnitWithPidLoops)) {
            const TlvTreeItem pids = addGroup(TlvUnitGroupNode::PidLoops, strings::kPidsNode, kFolderImage, kOpenFolderImage);
            addOwned(Masks::kPidLoops, pids, kPidLoopImage);
        }
    }
    if (unit.GetHasEventReactionGroups()) {
        const TlvTreeItem ers = addGroup(TlvUnitGroupNode::EventReactions, strings::kEventReactionsNode, kFolderImage,
                                         kOpenFolderImage);
        addOwned(Masks::kEventReactions, ers, kEventReactionImage);
    }
    if (Meets(mask, kUnitWithMemMapValues))
        addGroup(TlvUnitGroupNode::MemMapValues, strings::kMemMapValuesNode, kMemMapImage, kMemMapImage);
}

// Returns the shown sibling with the same owner and the largest position below the object's. With
// siblings at 1, 4 and 6 and the object at 5, the result is the node at 4. Position 0, or no
// smaller sibling, gives kFirst, and an empty list gives kLast.
TlvTreeItem CTalvaneMorvTree::FindInsertAfter(const TlvSelkinItem& object) {
    int position = 0;
    int owner = -1;
    PositionOf(object, position, owner);
    if (position == 0) return kFirst;
    const TlvTypeMask mask = object.GetTypeMask();
    std::unique_ptr<TlvSelkinItem> item;
    Data().GetFirstItem(item, mask, false);
    if (!item) return kLast;
    TlvTreeItem best = nullptr;
    int bestPosition = -1;
    for (; item; Data().GetNextItem(item, mask, false)) {
        int p = 0;
        int o = -1;
        // The test p <= bestPosition keeps only a larger candidate, so the final best is the
        // closest lower sibling.
        if (!PositionOf(*item, p, o) || o != owner || p >= position || p <= bestPosition) continue;
        // Only an item shown in this tree can be a sibling to insert after.
        if (!IsLive(item->GetTreeItem()) || item->GetId() == object.GetId()) continue;
        best = item->GetTreeItem();
        bestPosition = p;
    }
    return best ? best : kFirst;
}

// With no item given, the selected one is used. A node without a parent is the root. At depth one,
// only the registered units folder is known. A child of that folder is a unit, and its datum is
// the unit id.
int CTalvaneMorvTree::GetNodeKind(int* unitId, TlvTreeItem item) {
    if (!item) item = GetSelectedItem();
    if (!IsLive(item)) return TREENODE_NONE;
    const TlvTreeItem parent = GetParentItem(item);
    if (!parent) return TREENODE_ROOT;
    TlvTreeItem unitsNode = nullptr;
    Data().GetListTreeItem(unitsNode, Masks::kIoUnits);
    if (!GetParentItem(parent)) return item == unitsNode ? TREENODE_IOUNITS : TREENODE_NONE;
    if (parent == unitsNode) {
        if (unitId) *unitId = GetItemData(item);
        return TREENODE_IOUNIT;
    }
    struct Rule {
        TlvUnitGroupNode group;
        int groupKind;
        int childKind;
    };
    static constexpr Rule kRules[] = {
        {TlvUnitGroupNode::EventReactions, TREENODE_ERGROUP, TREENODE_ER},
        {TlvUnitGroupNode::PidLoops, TREENODE_PIDS, TREENODE_PID},
        {TlvUnitGroupNode::Points, TREENODE_POINTS, TREENODE_POINT},
        {TlvUnitGroupNode::MemMapValues, TREENODE_MEMMAP, TREENODE_NONE},
    };
    std::unique_ptr<TlvSelkinItem> entry;
    // Every unit's group nodes are compared with the item and its parent. *unitId is overwritten
    // for each unit scanned, so after a TREENODE_NONE result it holds the last unit's id, not -1.
    for (Data().GetFirstItem(entry, Masks::kIoUnits, false); entry; Data().GetNextItem(entry, Masks::kIoUnits, false)) {
        const auto* unit = dynamic_cast<const TlvIoUnit*>(entry.get());
        if (!unit) continue;
        if (unitId) *unitId = unit->GetId();
        for (const Rule& rule : kRules) {
            const TlvTreeItem group = unit->GetGroupTreeItem(rule.group);
            if (!group) continue;
            if (item == group) return rule.groupKind;
            // Children of a memory-map group map to no kind; the scan then carries on and ends in
            // TREENODE_NONE.
            if (parent == group && rule.childKind != TREENODE_NONE) return rule.childKind;
        }
    }
    return TREENODE_NONE;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CTalvaneMorvTree::RunCommand(int command) {
    switch (command) {
        case kModify: OnModify(); break;
        case kConfigure: OnConfigure(); break;
        case kDelete: OnDelete(); break;
        case kAdd: OnAdd(); break;
        case kCopy: OnCopy(); break;
        case kPaste: OnPaste(); break;
        case kCalibrate: OnCalibrate(); break;
        default: break;
    }
}

// Returns -1 for a folder datum or a missing object; otherwise it returns the editor's own result.
// For a point, datum is the slot index; for a loop or event/reaction, it is the id.
int CTalvaneMorvTree::RunEditor(int kind, int unitId, int datum) {
    if (datum < 0) return -1;
    CIoUnitData& data = Data();
    switch (kind) {
        case TREENODE_IOUNIT: {
            const auto unit = UnitCopy(datum);
            return unit ? unit->RunEditDialog() : -1;
        }
        case TREENODE_POINT: {
            const auto unit = UnitCopy(unitId);
            const auto point = unit ? PointAt(*unit, datum) : nullptr;
            return point ? point->RunEditDialog(unitId, point->GetPointIndex()) : -1;
        }
        case TREENODE_ER: {
            std::unique_ptr<TlvSelkinItem> item;
            data.GetItemById(item, datum, Masks::kEventReactions);
            const auto er = CIoUnitData::As<TlvEventReaction>(std::move(item));
            return er ? er->RunEditDialog(unitId, er->GetIndex()) : -1;
        }
        case TREENODE_PID: {
            std::unique_ptr<TlvSelkinItem> item;
            data.GetItemById(item, datum, Masks::kPidLoops);
            const auto loop = CIoUnitData::As<TlvPidLoop>(std::move(item));
            return loop ? loop->Edit(unitId, loop->GetLoopIndex()) : -1;
        }
        default: return -1;
    }
}

void CTalvaneMorvTree::OpenPointDialog(int unitId, int selectPoint) {
    TlvModelDialogs* dialogs = m_services.ModelContext().dialogs;
    // Without the model's dialog service nothing opens; the unit is passed on even when it was not
    // found.
    if (dialogs) ::OpenPointDialog(*dialogs, UnitCopy(unitId), selectPoint);
}

// The datum and parent are read before the editor runs, because the editor may replace the node.
// Afterwards the parent's children are searched for the same datum.
void CTalvaneMorvTree::OnOpenNode(TlvTreeItem item) {
    if (!IsLive(item)) return;
    const int datum = GetItemData(item);
    const TlvTreeItem parent = GetParentItem(item);
    int unitId = -1;
    const int kind = GetNodeKind(&unitId, item);
    TlvModelDialogs* dialogs = m_services.ModelContext().dialogs;
    switch (kind) {
        case TREENODE_IOUNITS:
            if (dialogs) dialogs->ConfigureIoUnits(-1);
            break;
        case TREENODE_POINTS: OpenPointDialog(unitId, -1); break;
        case TREENODE_ERGROUP:
            if (dialogs) dialogs->ConfigureEventReactions(unitId, -1);
            break;
        case TREENODE_PIDS:
            if (dialogs) dialogs->ConfigurePidLoops(unitId, -1);
            break;
        case TREENODE_MEMMAP: {
            m_services.Dialogs().RunModal(shell_dialogs::kConfigureTagsDialog, {unitId}, this);
            break;
        }
        case TREENODE_IOUNIT:
        case TREENODE_POINT:
        case TREENODE_ER:
        case TREENODE_PID: {
            if (RunEditor(kind, unitId, datum) == -1) break;
            // The editor may have replaced the node: select the child that shows the same object.
            for (TlvTreeItem child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
                if (GetItemData(child) != datum) continue;
                SelectItem(child);
                EnsureItemVisible(child);
                break;
            }
            break;
        }
        default: break;
    }
}

// The zero-delay timer lets the current mouse or key event finish before a modal dialog opens. The
// handle is captured, and OnOpenNode checks that it is still live.
void CTalvaneMorvTree::PostOpenSelected() {
    const TlvTreeItem item = GetSelectedItem();
    if (!item) return;
    QTimer::singleShot(0, this, [this, item] { OnOpenNode(item); });
}

void CTalvaneMorvTree::OnModify() {
    // Only item nodes are opened from Modify; folders have no editor.
    const int kind = GetNodeKind();
    if (kind == TREENODE_IOUNIT || kind == TREENODE_POINT || kind == TREENODE_ER || kind == TREENODE_PID)
        OnOpenNode(GetSelectedItem());
}

void CTalvaneMorvTree::OnConfigure() {
    const TlvTreeItem item = GetSelectedItem();
    int unitId = -1;
    const int kind = GetNodeKind(&unitId, item);
    const int datum = GetItemData(item);
    TlvModelDialogs* dialogs = m_services.ModelContext().dialogs;
    if (!dialogs) return;
    switch (kind) {
        case TREENODE_IOUNITS: dialogs->ConfigureIoUnits(-1); break;
        case TREENODE_IOUNIT: dialogs->ConfigureIoUnits(datum); break;
        case TREENODE_POINTS: OpenPointDialog(unitId, -1); break;
        case TREENODE_POINT: {
            // The node holds the point's position; the list form selects by the point's id.
            const auto unit = UnitCopy(unitId);
            // The node holds the slot index; the slot's value is the point's id that the list form
            // expects. A free slot or a missing unit selects nothing (-1).
            const TypeMaskWithValue slot = unit && datum >= 0 ? unit->GetPointSlot(datum) : TypeMaskWithValue{};
            OpenPointDialog(unitId, slot.IsFree() ? -1 : slot.value);
            break;
        }
        case TREENODE_ERGROUP: dialogs->ConfigureEventReactions(unitId, -1); break;
        case TREENODE_ER: dialogs->ConfigureEventReactions(unitId, datum); break;
        case TREENODE_PIDS: dialogs->ConfigurePidLoops(unitId, -1); break;
        case TREENODE_PID: dialogs->ConfigurePidLoops(unitId, datum); break;
        default: break;
    }
}

void CTalvaneMorvTree::OnAdd() {
    int unitId = -1;
    const int kind = GetNodeKind(&unitId);
    TlvModelDialogs* dialogs = m_services.ModelContext().dialogs;
    switch (kind) {
        case TREENODE_IOUNITS: {
            // The values a new unit starts from; the unit editor stores the unit it builds and
            // inserts its node.
            TlvIoUnit unit(1, 0, 0, false, 0.5f, true, true, 0, 2001, 16, 4096, 500, &m_services.ModelContext());
            unit.RunAddDialog();
            break;
        }
        case TREENODE_POINTS: OpenPointDialog(unitId, -1); break;
        case TREENODE_ERGROUP:
            if (dialogs) dialogs->ConfigureEventReactions(unitId, -1);
            break;
        case TREENODE_PIDS:
            if (dialogs) dialogs->ConfigurePidLoops(unitId, -1);
            break;
        default: break;
    }
}

// The node is removed and the document marked modified only when the store removal succeeded;
// every refusal returns early.
void CTalvaneMorvTree::OnDelete() {
    const TlvTreeItem item = GetSelectedItem();
    int unitId = -1;
    const int kind = GetNodeKind(&unitId, item);
    const int datum = GetItemData(item);
    CIoUnitData& data = Data();
    bool removed = false;
    switch (kind) {
        case TREENODE_IOUNIT: {
            const auto unit = UnitCopy(datum);
            if (!unit) return;
            // A unit without configured points is deleted without asking.
            if (unit->CountConfiguredPoints() > 0 &&
                m_services.Ui().Message(LoadResourceString(strings::kDeleteUnitQuestion), DialogServices::kCaption,
                                   platform::MessageIcon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
                return;
            // Removal of the unit and everything that depends on it happens in the store helper,
            // which reports success as 1.
            removed = RemoveIoUnitWithDependents(m_services.Store(), datum) == 1;
            break;
        }
        case TREENODE_POINT: {
            auto unit = UnitCopy(unitId);
            const auto point = unit ? PointAt(*unit, datum) : nullptr;
            if (!point) return;
            // As in the point lists: a point that a loop or an event/reaction uses stays.
            if (point->GetTotalReferenceCount() > 0) return Refuse(TlvIoPoint::kStillReferencedText);
            std::unique_ptr<TlvSelkinItem> gone;
            data.RemoveItemById(gone, point->GetId(), point->GetTypeMask());
            removed = gone != nullptr;
            if (removed) {
                // The freed slot is released on the unit with the point's mask and module
                // definition, and the unit is written back.
                unit->ReleasePointSlot(point->GetTypeMask(), datum, point->GetModuleDefinitionId());
                data.UpdateItem(unit.get());
            }
            break;
        }
        case TREENODE_ER: {
            // As in the event/reaction list: one that another uses stays, and a deleted one lets
            // go of what it used and of its unit.
            EventReactionEditing editing(data, &m_services.Definitions());
            int target = -1;
            const EventReactionEditing::Result result = editing.Delete(datum, target);
            if (result == EventReactionEditing::Result::Referenced)
                return Refuse(EventReactionEditing::kStillReferencedText);
            removed = result == EventReactionEditing::Result::Done;
            break;
        }
        case TREENODE_PID: {
            std::unique_ptr<TlvSelkinItem> stored;
            data.GetItemById(stored, datum, Masks::kPidLoops);
            if (stored && stored->GetTotalReferenceCount() > 0) return Refuse(TlvPidLoop::kStillReferencedText);
            std::unique_ptr<TlvSelkinItem> gone;
            data.RemoveItemById(gone, datum, Masks::kPidLoops);
            removed = gone != nullptr;
            // A removed loop also lowers the owning unit's reference count, and the unit is stored
            // again.
            if (removed)
                if (auto unit = UnitCopy(unitId)) {
                    unit->RemoveReference(-1);
                    data.UpdateItem(unit.get());
                }
            break;
        }
        default: return;
    }
    if (!removed) return;
    DeleteItem(item);
    MarkModified();
}

void CTalvaneMorvTree::OnCalibrate() {
    const TlvTreeItem item = GetSelectedItem();
    int unitId = -1;
    if (GetNodeKind(&unitId, item) != TREENODE_POINT) return;
    const auto unit = UnitCopy(unitId);
    if (!unit) return;
    const int pointIndex = GetItemData(item);
    // The slot index splits into module and point: with 8 points per module, index 13 gives module
    // 1, point 5.
    const int perModule = unit->GetPointsPerModule();
    m_services.Dialogs().RunModal(shell_dialogs::kCalibrateDialog,
                             {QString::fromLatin1(GetItemText(item).str().c_str()), pointIndex / perModule,
                              pointIndex % perModule, unit->GetPrimaryAddress().str(),
                              static_cast<int>(unit->GetIpPort()), kCalibrateTimeoutMs, unitId});
}

// The Edit menu and the context menu reach Copy and Paste here. Copy puts a unit on the
// clipboard through the model; Paste adds the clipboard's unit as a new one (IoUnitPaste.h).
void CTalvaneMorvTree::OnCopy() {
    const TlvTreeItem item = GetSelectedItem();
    if (GetNodeKind(nullptr, item) != TREENODE_IOUNIT) return;
    // The unit id is the datum of a unit node.
    if (const auto unit = UnitCopy(GetItemData(item))) unit->CopyToClipboard();
}

void CTalvaneMorvTree::OnPaste() {
    const int kind = GetNodeKind();
    if (kind != TREENODE_IOUNITS && kind != TREENODE_IOUNIT) return;
    const platform::Clipboard* clipboard = m_services.GetClipboard();
    if (!clipboard) return;
    // The document is marked modified only for a pasted unit; a cancelled or failed paste changes
    // nothing here.
    if (PasteIoUnitFromClipboard(*clipboard, m_services.ModelContext(), m_services.Ui()).outcome == IoUnitPasteOutcome::Pasted)
        MarkModified();
}

void CTalvaneMorvTree::Refuse(const char* text) {
    m_services.Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

void CTalvaneMorvTree::MarkModified() {
    m_services.MarkModified();
}

bool CTalvaneMorvTree::ClipboardHoldsUnits() const {
    const platform::Clipboard* clipboard = m_services.GetClipboard();
    return clipboard && clipboard->HasData(TlvCopyPasteItems::kClipboardFormat);
}

bool CTalvaneMorvTree::CanCopy() { return GetNodeKind() == TREENODE_IOUNIT; }

bool CTalvaneMorvTree::CanPaste() {
    const int kind = GetNodeKind();
    // Paste needs both a units node (the folder or a unit) and unit data on the clipboard.
    return (kind == TREENODE_IOUNITS || kind == TREENODE_IOUNIT) && ClipboardHoldsUnits();
}

// ---------------------------------------------------------------------------------------------
// Input

std::unique_ptr<QMenu> CTalvaneMorvTree::MakeContextMenu(int kind, TlvTreeItem item) {
    // Kinds of zero or below get no menu, and ShowContextMenu then shows nothing.
    if (kind <= 0) return nullptr;
    const bool folder =
        kind == TREENODE_IOUNITS || kind == TREENODE_POINTS || kind == TREENODE_ERGROUP || kind == TREENODE_PIDS;
    auto menu = std::make_unique<QMenu>(folder ? QStringLiteral("Folder Items") : QStringLiteral("Specific Items"));
    const auto add = [&](int command, const char* text, bool enabled) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(command);
        action->setObjectName(QStringLiteral("cmd%1").arg(command));
        // The command number is stored on the action so RunCommand can dispatch it. The status tip
        // is set only when the prompt table has one.
        if (const CommandPrompt prompt = LoadCommandPrompt(static_cast<unsigned>(command)); prompt.statusTip)
            action->setStatusTip(QString::fromLatin1(prompt.statusTip));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    if (folder) {
        add(kAdd, "Add...", true);
        add(kConfigure, "Configure...", true);
        // Delete is disabled on every folder. Paste is enabled on a folder only for the units
        // folder.
        add(kDelete, "Delete", false);
        menu->addSeparator();
        add(kPaste, "Paste", kind == TREENODE_IOUNITS && ClipboardHoldsUnits());
    } else {
        add(kModify, "Modify...", true);
        add(kConfigure, "Configure...", true);
        add(kDelete, "Delete", true);
        // Calibrate is offered only for analog input points, recognised by the node's image.
        add(kCalibrate, "Calibrate...", kind == TREENODE_POINT && GetItemImage(item) == kAnalogInputImage);
        menu->addSeparator();
        add(kCopy, "Copy", kind == TREENODE_IOUNIT);
        add(kPaste, "Paste", kind == TREENODE_IOUNIT && ClipboardHoldsUnits());
    }
    return menu;
}

// The hit area runs from the row's left edge across the icon plus 4 pixels, the label and 8 more
// pixels. With an 18-pixel icon and a 60-pixel label, points up to 90 pixels from the left edge
// count.
bool CTalvaneMorvTree::IsOnIconOrLabel(const QPoint& pos) const {
    const QTreeWidgetItem* target = itemAt(pos);
    if (!target) return false;
    const QRect row = visualItemRect(target);
    const int iconWidth = target->icon(0).isNull() ? 0 : iconSize().width() + 4;
    const int right = row.left() + iconWidth + fontMetrics().horizontalAdvance(target->text(0)) + 8;
    return pos.x() >= row.left() && pos.x() <= right;
}

void CTalvaneMorvTree::OnRButtonDown(const QPoint& pos) {
    // Clicks on the blank part of a row bring up no menu.
    if (!IsOnIconOrLabel(pos)) return;
    ShowContextMenu(HandleOf(itemAt(pos)), pos);
}

void CTalvaneMorvTree::OnContextMenuKey() {
    const TlvTreeItem item = GetSelectedItem();
    QTreeWidgetItem* node = ItemOf(item);
    if (!node) return;
    // The row is scrolled into view first, so its rectangle is on screen. The menu opens at the
    // start of the label, on the row's bottom edge.
    scrollToItem(node);
    const QRect row = visualItemRect(node);
    const int iconWidth = node->icon(0).isNull() ? 0 : iconSize().width() + 4;
    ShowContextMenu(item, QPoint(row.left() + iconWidth, row.bottom()));
}

void CTalvaneMorvTree::ShowContextMenu(TlvTreeItem item, const QPoint& pos) {
    // The node is selected first because every command acts on the selected node.
    SelectItem(item);
    const int kind = GetNodeKind(nullptr, item);
    auto menu = MakeContextMenu(kind, item);
    if (!menu) return;
    const QPoint global = viewport()->mapToGlobal(pos);
    // When a presenter is set, it shows the menu instead of the blocking exec().
    if (m_menuPresenter)
        m_menuPresenter(*menu, global);
    else
        menu->exec(global);
}

void CTalvaneMorvTree::mousePressEvent(QMouseEvent* event) {
    // The right button never reaches the base handler; the menu is handled on press.
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->position().toPoint());
        event->accept();
        return;
    }
    TlvTreeControl::mousePressEvent(event);
}

void CTalvaneMorvTree::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TlvTreeControl::mouseDoubleClickEvent(event);
        return;
    }
    // The base handler is not called for a left double-click; opening is deferred through
    // PostOpenSelected.
    event->accept();
    PostOpenSelected();
}

void CTalvaneMorvTree::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the menu for the selected node, like the Menu key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        OnContextMenuKey();
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Delete:
            OnDelete();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PostOpenSelected();
            event->accept();
            return;
        default: TlvTreeControl::keyPressEvent(event);
    }
}

// A right click has been handled when the button went down; the Menu key arrives here.
void CTalvaneMorvTree::contextMenuEvent(QContextMenuEvent* event) {
    // Context-menu events from the mouse are only accepted, because the right-button press has
    // already shown the menu.
    if (event->reason() == QContextMenuEvent::Keyboard) OnContextMenuKey();
    event->accept();
}
