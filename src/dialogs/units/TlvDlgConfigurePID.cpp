/*
 * Lists the PID loop positions of the unit chosen in the unit combo, with one row per position.
 * Each row's parameter is the loop's id, or kFreeRow where no loop sits. Rows are built by
 * scanning all PID loops in the store and placing each one by its loopIndex. Add and Modify run
 * the loop editor modally and refill. Delete first asks PidLoopDeletionRefusal and then removes
 * the loop and its tree node. The arrow moves re-store a loop under a new loopIndex and update
 * just the two affected rows.
 */
#include "dialogs/units/TlvDlgConfigurePID.h"

#include <QComboBox>
#include <cstdio>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "controls/WarningBeep.h"
#include "dialogs/units/TlvDlgMovePID.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"

namespace {

std::vector<TlvListCommandDialog::Column> Columns() {
    return {{0, "#", 0},          {61336, "Name", 1},   {61225, "Input", 2},      {61610, "Setpoint", 3},
            {61226, "Output", 4}, {61355, "Mode", 5},   {61356, "Enable", 6},     {61334, "Ref Count", 7},
            {61335, "Description", 8}};
}

// The list refuses empty cells: an empty text is shown as a single blank.
std::string Cell(std::string text) { return text.empty() ? std::string(" ") : text; }

}  // namespace

const DialogDefinition TlvDlgConfigurePID::kSpec{851, 0, "Configure PID Loops", "Configure PID", {"List PIDs"}, 6501,
                                                 true};

TlvDlgConfigurePID::TlvDlgConfigurePID(DialogServices& app, int unitId, int selectLoopId, QWidget* parent)
    : TlvUnitPositionListDialog(app, kSpec,
                                {kUnitCombo, kType, kList, kUp, kDown, kAdd, kModify, kDelete, kAutoAdd, kMoveTo},
                                Columns(), parent) {
    BuildLayout();
    // Neither is offered: loops move with the arrows.
    FindControl(this, kAutoAdd)->hide();
    FindControl(this, kMoveTo)->hide();
    CreateColumns();
    // A unit without loop positions is not offered; opened for one, it shows no rows.
    FillUnitCombo(unitId, [](const TlvIoUnit& unit) { return unit.GetPidLoopCount() > 0; }, true);
    // Starts on position 0. A requested loop id found in the rows then moves the selection to its
    // position.
    FillPositions(0);
    if (selectLoopId != -1)
        if (const int row = RowOf(selectLoopId); row >= 0) SelectPosition(row);
    resize(900, 420);
}

TlvDlgConfigurePID::~TlvDlgConfigurePID() = default;

int TlvDlgConfigurePID::PositionCount() const {
    const auto unit = ShownUnit();
    // A negative loop count from the unit is clamped to 0, so no rows are built.
    return unit ? std::max(unit->GetPidLoopCount(), 0) : 0;
}

std::unique_ptr<TlvPidLoop> TlvDlgConfigurePID::ReadLoop(int loopId) const {
    if (loopId < 0) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    App().IoUnitData().GetItemById(item, loopId, TlvModelMasks::kPidLoops);
    return CIoUnitData::As<TlvPidLoop>(std::move(item));
}

int TlvDlgConfigurePID::RowOf(int loopId) const {
    for (int row = 0; row < List()->GetRowCount(); ++row)
        if (List()->GetItemParam(row, 0) == loopId) return row;
    return -1;
}

void TlvDlgConfigurePID::FillPositions(int selectRow) {
    List()->DeleteAllRows();
    // Without a unit in the combo, the list stays empty.
    if (UnitId() == -1) return;
    const int count = PositionCount();
    // The first loop met at a position wins.
    std::vector<std::unique_ptr<TlvPidLoop>> positions(static_cast<std::size_t>(count));
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kPidLoops, false); item;
         data.GetNextItem(item, TlvModelMasks::kPidLoops, false)) {
        auto loop = CIoUnitData::As<TlvPidLoop>(std::move(item));
        // A loop whose index is beyond the unit's count is ignored, as is a second loop at a
        // position already filled.
        if (loop && loop->ioUnitId == UnitId() && loop->loopIndex < count && !positions[loop->loopIndex])
            positions[loop->loopIndex] = std::move(loop);
    }
    BeginFill();
    for (int p = 0; p < count; ++p) {
        const TlvPidLoop* loop = positions[static_cast<std::size_t>(p)].get();
        // Each position gets a row. Empty positions carry kFreeRow, which Add and TabTargets use
        // to recognise a free slot.
        SetRow(p, RowTexts(loop, p), loop != nullptr ? loop->GetId() : kFreeRow);
    }
    EndFill();
    // The requested row falls back to 0 when out of range. Deleting keeps the row count, so
    // FillPositions(row) stays on the freed position.
    SelectPosition(selectRow >= 0 && selectRow < count ? selectRow : 0);
}

std::string TlvDlgConfigurePID::SourceText(std::int32_t source, std::uint32_t reference) const {
    if (source == TlvPidLoop::kFromHost) return "Host";
    // A source other than host or point is shown blank. So is a point id that no longer resolves.
    if (source != TlvPidLoop::kFromPoint) return " ";
    std::unique_ptr<TlvSelkinItem> point;
    App().IoUnitData().GetItemById(point, static_cast<int>(reference), TlvModelMasks::kAnalogPoints);
    return point ? Cell(point->GetName().str()) : " ";
}

std::vector<std::string> TlvDlgConfigurePID::RowTexts(const TlvPidLoop* loop, int position) const {
    char number[16];
    // The position shown with two digits: position 3 gives "03".
    std::snprintf(number, sizeof number, "%02u", static_cast<unsigned>(position));
    // Nine blank cells, one per column, so a free position shows only its number and "Not Used".
    std::vector<std::string> texts(9, " ");
    texts[0] = number;
    if (loop == nullptr) {
        texts[1] = "Not Used";
        return texts;
    }
    texts[1] = Cell(loop->GetName().str());
    texts[2] = SourceText(loop->inputSource, loop->input);
    texts[3] = SourceText(loop->setpointSource, loop->setpoint);
    if (loop->outputSource == TlvPidLoop::kFromHost) {
        texts[4] = "Brick Variable";
    } else if (loop->outputSource == TlvPidLoop::kFromPoint && !loop->outputTypeMask.IsEmpty()) {
        std::unique_ptr<TlvSelkinItem> point;
        App().IoUnitData().GetItemById(point, loop->outputPointId, loop->outputTypeMask);
        if (point) texts[4] = Cell(point->GetName().str());
    }
    // Only mode 1 reads as Manual; every other value shows Automatic.
    texts[5] = loop->mode == 1 ? "Manual" : "Automatic";
    texts[6] = loop->communicationEnabled != 0 ? "Enabled" : "Disabled";
    texts[7] = std::to_string(loop->GetTotalReferenceCount());
    texts[8] = Cell(loop->GetDescription().str());
    return texts;
}

// The row argument is ignored. Moving is offered whenever FindFreeRow, scanning forward from 0,
// finds a free row.
bool TlvDlgConfigurePID::CanMove(int /*row*/) const { return FindFreeRow(PositionCount(), 0, false) > -1; }

std::vector<int> TlvDlgConfigurePID::TabTargets(bool back) const {
    if (back) return {kUnitCombo};
    // On a free position Tab goes to Add. On a loop it goes to the arrows only if some position is
    // free to move into.
    if (List()->GetItemParam(List()->GetSelectedRow(), 0) == kFreeRow) return {kAdd};
    if (FindFreeRow(PositionCount(), 0, false) > -1) return {kUp, kDown, kModify};
    return {kModify};
}

void TlvDlgConfigurePID::FocusList() { List()->setFocus(Qt::OtherFocusReason); }

void TlvDlgConfigurePID::MarkModified() {
    App().NoteDataChanged();
}

int TlvDlgConfigurePID::RunEditor(bool add, int position, int loopId) {
    int result = -1;
    const int answer = App().Dialogs().RunModal(shell_dialogs::kEditPidLoopDialog,
                                                {add, UnitId(), position, loopId, &result, NotifyParent()}, this);
    // The loop id comes back through result, but is trusted only when the editor closed with OK.
    // Anything else counts as cancelled (-1).
    return answer == DialogRegistry::kOk ? result : -1;
}

void TlvDlgConfigurePID::OnAddCommand() {
    const int row = RememberedRow();
    if (row < 0) return;
    // A nonzero answer from CheckItemPosition stops the add before the editor opens.
    if (App().CheckItemPosition(TlvPidLoop::kCurrentKindMask, UnitId(), row) != 0)
        return;
    const int loopId = RunEditor(true, row, -1);
    if (loopId < 0) return;
    FillPositions(0);
    const int added = RowOf(loopId);
    // After an add, the selection jumps to the next free position after the new loop, so repeated
    // Adds fill the positions in order. If none is left, the new loop stays selected.
    const int next = added >= 0 ? FindFreeRow(PositionCount(), added, false) : -1;
    SelectPosition(next > -1 ? next : added);
    MarkModified();
    FindControl(this, kAdd)->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

void TlvDlgConfigurePID::OnModifyCommand() {
    const int row = RememberedRow();
    const int item = RememberedItem();
    if (row < 0 || item < 0) {
        App().Ui().Message(kSelectToModify, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    // The editor marks the document itself when it stores the loop; OK on an unchanged loop
    // stores nothing.
    const int loopId = RunEditor(false, row, item);
    if (loopId < 0) return;
    FillPositions(0);
    SelectPosition(RowOf(loopId));
    FocusList();
    UpdateButtons();
}

void TlvDlgConfigurePID::OnDeleteCommand() {
    const int row = RememberedRow();
    if (row < 0) {
        App().Ui().Message(kSelectToDelete, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    const auto loop = ReadLoop(RememberedItem());
    if (!loop) return;
    // A non-empty refusal text blocks the deletion and is shown as it stands.
    if (const std::string refusal = PidLoopDeletionRefusal(App().IoUnitData(), *loop); !refusal.empty()) {
        App().Ui().Message(refusal, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        FocusList();
        return;
    }
    const std::unique_ptr<TlvSelkinItem> removed = RemovePidLoop(App().IoUnitData(), loop->GetId());
    if (!removed) return;
    if (TlvTreeSink* tree = App().ModelContext().tree; tree != nullptr && removed->GetTreeItem())
        tree->DeleteObjectNode(removed->GetTreeItem());
    // The unit is reported changed and the removed loop announced before the list is rebuilt.
    NotifyUnitChanged(UnitId());
    App().NoteObjectRemoved(removed.get());
    App().NoteDataChanged();
    FillPositions(row);
    FocusList();
}

void TlvDlgConfigurePID::OnMoveSelected(bool backwards) {
    // Moves act on the list's current selection, not on the remembered row.
    const int row = List()->GetSelectedRow();
    if (row < 0) return;
    auto loop = ReadLoop(List()->GetItemParam(row, 0));
    if (!loop) return;
    const int target = FindFreeRow(PositionCount(), row, backwards);
    if (target < 0) return;
    // The target position passes the same CheckItemPosition test as an add.
    if (App().CheckItemPosition(TlvPidLoop::kCurrentKindMask, UnitId(), target) != 0) return;
    CIoUnitData& data = App().IoUnitData();
    TlvTreeSink* tree = App().ModelContext().tree;
    std::unique_ptr<TlvSelkinItem> removed;
    // The loop is removed and added again rather than edited, because its position is part of what
    // is stored.
    data.RemoveItemById(removed, loop->GetId(), TlvModelMasks::kPidLoops);
    if (!removed) return;
    if (tree != nullptr && loop->GetTreeItem()) tree->DeleteObjectNode(loop->GetTreeItem());
    loop->loopIndex = static_cast<std::uint8_t>(target);
    // The old tree node was deleted above, so the tree item is cleared before the loop is
    // re-added. Only when a tree exists does a new node get inserted, followed by UpdateItem.
    loop->SetTreeItem(nullptr);
    data.AddItem(loop.get());
    if (tree != nullptr) {
        tree->InsertObjectNode(loop.get());
        data.UpdateItem(loop.get());
    }
    App().NoteDataChanged();
    // Only the two affected rows are rewritten, without a full refill: the old position becomes
    // "Not Used" and the target shows the loop.
    SetRow(row, RowTexts(nullptr, row), kFreeRow);
    SetRow(target, RowTexts(loop.get(), target), loop->GetId());
    SelectPosition(target);
}

// Auto Add is hidden in this dialog; if it is triggered anyway, it only beeps.
void TlvDlgConfigurePID::OnAutoAdd() { WarningBeep(); }

void TlvDlgConfigurePID::OnMoveTo() {
    TlvDlgMovePID dialog(App(), this);
    dialog.exec();
}
