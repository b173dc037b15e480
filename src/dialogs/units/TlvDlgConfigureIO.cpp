/*
 * Shows one row per I/O unit in the store and runs the unit commands on the unit of the remembered
 * row. Each row carries its unit's id as item parameter. Every command reads a fresh copy of that
 * unit through UnitCopy instead of trusting the row's texts. The list keeps the store's iteration
 * order, so after an add, edit or import the row's new place comes from StoreIndexOf and the row
 * is inserted there. RowState turns the selected unit into state bits, and the button rules tie
 * each command and menu button to those bits. A unitReferenceCountChanged emitted by a child point
 * dialog rebuilds just that unit's row.
 */
#include "dialogs/units/TlvDlgConfigureIO.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "model/TlvTreeSink.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitEditing.h"
#include "model/IoUnitRemoval.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"

namespace {

const std::vector<TlvListCommandDialog::Column> kColumns{
    {61336, "Name", 0}, {61342, "Type", 1}, {61343, "Port", 2},
    {61344, "Address", 3}, {61345, "Watchdog", 4}, {61335, "Description", 5},
};

// The unit types that have PID loops.
constexpr TlvTypeMask kPidLoopUnitTypes = UnitFamily::kWithPidLoops.Mask();

}  // namespace

const DialogDefinition TlvDlgConfigureIO::kSpec{
    601, 0, "Configure I/O Units", "Configure I/O Unit", {"List I/O Units"}, 4001, true};

TlvDlgConfigureIO::TlvDlgConfigureIO(DialogServices& app, int selectUnitId, QWidget* parent)
    : TlvListCommandDialog(app, kSpec, kUnitList, kColumns, parent), m_selectUnitId(selectUnitId) {
    // BuildControls must come before BuildMenus, because BuildMenus looks up the five tool buttons
    // by id through MenuButton and attaches a popup to each.
    BuildControls();
    BuildMenus();
    const unsigned selected = kRowSelected;
    // Each rule ties a control to state bits that RowState reports for the selected row. For
    // example, PID Loops is tied to kRowSelected plus kHasPidLoops, while Modify and Delete need
    // only a selected row.
    SetButtonRules({{kModify, selected},
                    {kDelete, selected},
                    {kPoints, selected | kHasPoints},
                    {kEventReactions, selected | kHasEventReactions},
                    {kPidLoops, selected | kHasPidLoops},
                    {kModulesMenu, selected},
                    {kEventsMenu, selected},
                    {kScratchPadMenu, selected},
                    {kCommunicationsMenu, selected},
                    {kOthersMenu, selected}});
    CreateColumns();
    FillUnitList();
    // With -1, the first row is selected when the list has rows. Otherwise -1 is remembered, so
    // the commands see no unit.
    if (selectUnitId == -1) {
        if (List()->GetRowCount() > 0) List()->SelectRow(0);
        RememberRow(List()->GetRowCount() > 0 ? 0 : -1);
    } else {
        // Searches the rows for the requested unit id. If no row matches, nothing is selected and
        // no row is remembered.
        for (int row = 0; row < List()->GetRowCount(); ++row)
            if (List()->GetItemParam(row, 0) == selectUnitId) {
                List()->SelectRow(row);
                RememberRow(row);
                break;
            }
    }
    UpdateButtons();
    // The point dialogs are opened with this dialog as parent and emit this signal when a unit's
    // reference count changes. Only that unit's row is redrawn, so the rest of the list and its
    // order stay as they are.
    connect(this, &TlvDlgConfigureIO::unitReferenceCountChanged, this, [this](int unitId) { RebuildUnitRow(unitId); });
}

void TlvDlgConfigureIO::BuildControls() {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addWidget(List(), 1);
    auto* side = new QVBoxLayout;
    AddCommandButtons(side, {
                                {kAdd, "&Add...", [this] { OnAddCommand(); }},
                                {kModify, "&Modify...", [this] { OnModifyCommand(); }},
                                {kDelete, "&Delete", [this] { OnDeleteCommand(); }},
                                {kImportCopy, "Import/&Copy...", [this] { OnImportCopy(); }},
                                {kPoints, "&I/O Points...", [this] { OnPoints(); }},
                                {kPidLoops, "&PID Loops...", [this] { OnPidLoops(); }},
                                {kEventReactions, "&Event/Reactions...", [this] { OnEventReactionsCommand(); }},
                                {kMotionSetup, "Motion &Setup...", {}},
                            });
    // Neither is offered: event/reactions are configured from the tree, motion has no dialog.
    FindControl(this, kEventReactions)->hide();
    // The hidden buttons still exist with their ids, so FindControl and the button rules can still
    // reach them.
    FindControl(this, kMotionSetup)->hide();
    side->addSpacing(12);
    // Creates the five menu buttons in this order. Each gets the control id that BuildMenus and
    // MenuButton later use to find it.
    for (const auto& menu : {std::pair{kModulesMenu, "Modules"}, std::pair{kEventsMenu, "Events"},
                             std::pair{kScratchPadMenu, "Scratch Pad"}, std::pair{kCommunicationsMenu, "Communications"},
                             std::pair{kOthersMenu, "Others"}}) {
        auto* tool = WithId(new QToolButton(this), menu.first);
        tool->setText(QString::fromLatin1(menu.second));
        // InstantPopup opens the attached menu on the first click; there is no separate arrow to
        // press.
        tool->setPopupMode(QToolButton::InstantPopup);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        side->addWidget(tool);
    }
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body, 1);

    // The close row goes under the list and button column, outside the horizontal body.
    AddCloseRow(layout);
    resize(760, 360);
}

void TlvDlgConfigureIO::BuildMenus() {
    const TlvOptionSwitches& options = App().Options();
    // Keyed by the command's menu value rather than by control id, so each feature command finds
    // its popup from its own menu field.
    std::map<int, QMenu*> menus;
    const std::pair<int, TlvUnitFeatureCommand::Menu> buttons[] = {
        {kModulesMenu, TlvUnitFeatureCommand::Modules}, {kEventsMenu, TlvUnitFeatureCommand::Events},
        {kScratchPadMenu, TlvUnitFeatureCommand::ScratchPad},
        {kCommunicationsMenu, TlvUnitFeatureCommand::Communications}, {kOthersMenu, TlvUnitFeatureCommand::Others}};
    for (const auto& [id, menu] : buttons) {
        auto* popup = new QMenu(this);
        MenuButton(id)->setMenu(popup);
        menus[menu] = popup;
    }
    // Commands whose option switch is off are skipped entirely, so their menus never show them.
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        if (command.option == TlvUnitFeatureCommand::NokiaOption && !options.nokiaEnabled) continue;
        if (command.option == TlvUnitFeatureCommand::BrevantOption && !options.brevantEnabled) continue;
        // A menu value that is not one of the five buttons gets a sub-popup of the Communications
        // menu. It is created the first time such a command appears, and later commands with the
        // same value reuse it.
        if (menus.find(command.menu) == menus.end()) {
            // The sub-popup of the communications menu.
            menus[command.menu] = menus[TlvUnitFeatureCommand::Communications]->addMenu(QStringLiteral("Nokia - M2M"));
        }
        QAction* action = menus[command.menu]->addAction(QString::fromLatin1(command.text));
        action->setData(command.commandId);
        // The command id is captured by value, so each action runs its own command even after the
        // loop variable moves on.
        connect(action, &QAction::triggered, this, [this, id = command.commandId] { OnFeatureCommand(id); });
        if (command.separatorAfter) menus[command.menu]->addSeparator();
    }
    // Listed for the switch's sake; it has no dialog, so it is shown disabled.
    if (options.gateDoorLockEnabled)
        menus[TlvUnitFeatureCommand::Others]->addAction(QStringLiteral("Gate/Door Lock..."))->setEnabled(false);
}

QToolButton* TlvDlgConfigureIO::MenuButton(int controlId) const {
    return qobject_cast<QToolButton*>(FindControl(this, controlId));
}

std::vector<int> TlvDlgConfigureIO::TabTargets(bool back) const {
    return {back ? static_cast<int>(kHelpButtonId) : static_cast<int>(kAdd)};
}

void TlvDlgConfigureIO::OnInitDialog() {
    // Focus goes to the list only when the dialog was opened for a particular unit and that unit's
    // row was found.
    if (m_selectUnitId != -1 && RememberedRow() >= 0) List()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<TlvIoUnit> TlvDlgConfigureIO::UnitCopy(int unitId) const {
    // A negative id yields null without a store lookup. This covers the -1 that RememberedItem
    // gives when no row is remembered.
    if (unitId < 0) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    App().IoUnitData().GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

void TlvDlgConfigureIO::AddUnitRow(const TlvIoUnit& unit, int row) {
    const auto cells = IoUnitRowTexts(unit, App().Store());
    // The row's item parameter is the unit id. RebuildUnitRow and the constructor's search compare
    // against it.
    InsertRow(row, std::vector<std::string>(cells.begin(), cells.end()), unit.GetId());
}

int TlvDlgConfigureIO::FillUnitList() {
    List()->DeleteAllRows();
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    // One batch: a database of many units fills its list at once.
    std::vector<std::pair<std::vector<std::string>, int>> rows;
    // Walks the store in its own order. Items that are not TlvIoUnit are skipped, and all rows are
    // appended in one batch.
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false))
        if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get())) {
            const auto cells = IoUnitRowTexts(*unit, App().Store());
            rows.emplace_back(std::vector<std::string>(cells.begin(), cells.end()), unit->GetId());
        }
    AppendRows(rows);
    // Returns 1 when at least one unit was listed and 0 when the list is empty.
    return List()->GetRowCount() > 0 ? 1 : 0;
}

int TlvDlgConfigureIO::StoreIndexOf(int unitId) {
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    int index = 0;
    // Counts items in the same iteration FillUnitList uses, so the count gives the row a unit
    // occupies. For example, the third unit the store yields returns 2.
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false), ++index)
        if (item->GetId() == unitId) return index;
    return -1;
}

unsigned TlvDlgConfigureIO::RowState(int row) const {
    const auto unit = UnitCopy(List()->GetItemParam(row, 0));
    // A row whose unit cannot be read only counts as selected. Points, PID loops and
    // event/reactions then stay disabled.
    if (!unit) return kRowSelected;
    unsigned state = kRowSelected;
    if (unit->GetPointSlotCount() > 0) state |= kHasPoints;
    if (unit->GetHasEventReactionGroups()) state |= kHasEventReactions;
    // The PID flag depends on the unit's type mask sharing a bit with the PID-loop unit family,
    // not on how many loops it currently has.
    if (unit->GetTypeMask().Intersects(kPidLoopUnitTypes)) state |= kHasPidLoops;
    return state;
}

void TlvDlgConfigureIO::OnAddCommand() {
    // A throw-away unit with starting values for the add dialog. If it is stored, its id is used
    // to find where the new row goes.
    TlvIoUnit unit(1, 0, 0, false, 0.5f, true, true, 0, 2001, 16, 4096, 500, &App().ModelContext());
    if (unit.RunAddDialog() == 1) {
        // The new row is placed where the store ordered the unit, not at the end. A unit the store
        // cannot find gets no row.
        const int row = StoreIndexOf(unit.GetId());
        if (row >= 0) {
            AddUnitRow(unit, row);
            List()->clearSelection();
            List()->SelectRow(row);
            RememberRow(row);
        }
    }
    // Focus and button states are refreshed even when the add dialog was cancelled.
    List()->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

void TlvDlgConfigureIO::OnModifyCommand() {
    if (RememberedRow() < 0) return;
    const int unitId = RememberedItem();
    auto copy = UnitCopy(unitId);
    if (!copy) return;
    const int result = copy->RunEditDialog();
    // The edited copy is released before the store is read again. The new row is therefore built
    // from what was stored, not from the copy.
    copy.reset();
    if (result >= 0) {
        const auto stored = UnitCopy(unitId);
        // The old row is removed and the unit reinserted at its current store index, because the
        // store's order decides where the row belongs.
        List()->DeleteRow(RememberedRow());
        const int row = stored ? StoreIndexOf(unitId) : -1;
        if (row >= 0) {
            AddUnitRow(*stored, row);
            List()->clearSelection();
            List()->SelectRow(row);
            RememberRow(row);
        } else {
            // If the unit is no longer found after the edit, no row stays remembered, so the
            // buttons tied to a selection disable.
            RememberRow(-1);
        }
    }
    List()->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

void TlvDlgConfigureIO::OnDeleteCommand() {
    if (RememberedRow() < 0) {
        App().Ui().Message("An I/O unit must be selected for deletion.\n", DialogServices::kCaption,
                           platform::MessageIcon::Information, platform::Buttons::Ok);
        return;
    }
    const int unitId = RememberedItem();
    const auto copy = UnitCopy(unitId);
    if (!copy) return;
    // Confirmation is asked only for a unit with configured points. A unit without any is deleted
    // at once.
    if (copy->CountConfiguredPoints() > 0 &&
        App().Ui().Message("Are you sure you want to delete this I/O Unit?", DialogServices::kCaption,
                           platform::MessageIcon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    std::unique_ptr<TlvIoUnit> removed;
    if (RemoveIoUnitWithDependents(App().Store(), unitId, &removed) == 1) {
        // The unit's node is removed from the tree only when a tree exists and the removed unit
        // had a node.
        if (TlvTreeSink* tree = App().ModelContext().tree; tree != nullptr && removed->GetTreeItem())
            tree->DeleteObjectNode(removed->GetTreeItem());
        List()->DeleteRow(RememberedRow());
        // Selection moves up one row. Deleting row 3 of 5 selects row 2. Deleting row 0 keeps row
        // 0, which now shows the unit that followed.
        if (List()->GetRowCount() == 0) RememberRow(-1);
        else if (RememberedRow() > 0) RememberRow(RememberedRow() - 1);
        if (RememberedRow() >= 0) {
            List()->clearSelection();
            List()->SelectRow(RememberedRow());
        }
        List()->setFocus(Qt::OtherFocusReason);
    }
    App().NoteDataChanged();
    UpdateButtons();
}

void TlvDlgConfigureIO::OnPoints() {
    // The point dialogs open with this dialog as parent, so that it hears of point changes.
    OpenPointDialog(
        UnitCopy(RememberedItem()), -1,
        [this](int unitId, int select) {
            // This callback opens the list form of the points dialog for the unit, with the
            // requested selection.
            App().Dialogs().RunModal(shell_dialogs::kConfigurePointsDialog, {unitId, select}, this);
        },
        [this](int unitId, std::unique_ptr<TlvIoUnit> copy) {
            // The tree form keeps the copy and may replace it; what it holds afterwards comes back.
            const auto held = std::make_shared<std::unique_ptr<TlvIoUnit>>(std::move(copy));
            App().Dialogs().RunModal(shell_dialogs::kConfigurePointsTreeDialog, {unitId, held}, this);
            // Returns whatever unit copy the tree form holds after it closes, which may differ
            // from the one handed in.
            return std::move(*held);
        });
}

void TlvDlgConfigureIO::OnPidLoops() {
    const int unitId = RememberedItem();
    if (unitId == -1) return;
    // The -1 asks the PID dialog for no particular loop to be preselected.
    App().Dialogs().RunModal(shell_dialogs::kConfigurePidDialog, {unitId, -1}, this);
}

void TlvDlgConfigureIO::OnEventReactionsCommand() {
    const int unitId = RememberedItem();
    // The event/reactions dialog opens only if the unit can still be read from the store.
    if (unitId == -1 || !UnitCopy(unitId)) return;
    App().Dialogs().RunModal(shell_dialogs::kConfigureEventReactionsDialog, {unitId, -1}, this);
}

void TlvDlgConfigureIO::OnImportCopy() {
    const int unitId = RememberedItem();
    // The list is refilled after the import dialog closes, because imported or copied units are
    // written into the store.
    App().Dialogs().RunModal(tool_dialogs::kImportCopyDialog, {0}, this);
    FillUnitList();
    // Imported units take their places in the store's order, so the row number kept from before
    // may now name another unit: the commands go on acting on the unit chosen before, or on none.
    const int row = unitId >= 0 ? StoreIndexOf(unitId) : -1;
    // If the previously chosen unit has gone, -1 is remembered and nothing is selected.
    if (row >= 0) List()->SelectRow(row);
    RememberRow(row);
    UpdateButtons();
}

void TlvDlgConfigureIO::OnFeatureCommand(int commandId) {
    const TlvUnitFeatureCommand* command = FindUnitFeatureCommand(commandId);
    const int unitId = RememberedItem();
    if (command == nullptr || unitId == -1) return;
    auto copy = UnitCopy(unitId);
    if (!copy) return;
    // The raw pointer stays valid for the whole modal run, because the copy lives until this
    // method returns.
    App().Dialogs().RunModal(command->spec, {copy.get()}, this, DialogMode::Configuration);
}

void TlvDlgConfigureIO::RebuildUnitRow(int unitId) {
    for (int row = 0; row < List()->GetRowCount(); ++row) {
        // Only the first row carrying the unit id is rebuilt. If the unit can no longer be read,
        // the old row is left as it is.
        if (List()->GetItemParam(row, 0) != unitId) continue;
        const auto unit = UnitCopy(unitId);
        if (!unit) return;
        const bool selected = List()->GetSelectedRow() == row;
        List()->DeleteRow(row);
        AddUnitRow(*unit, row);
        // The selection is restored on the same row, because the row was rebuilt in place.
        if (selected) List()->SelectRow(row);
        return;
    }
}
