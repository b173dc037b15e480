/*
 * Lists one unit's event/reaction slots, one row per slot; column 0's item param holds the
 * event/reaction id, or -1 for a free slot. Button rules, tab order and double-click all branch on
 * that param. Edits go through m_editing, whose hooks reach the document. Add and modify run the
 * Edit Event/Reaction dialog through the registry, and Name Groups runs the group dialog. After a
 * change only the affected rows are rebuilt, including the rows of the old and new reaction
 * targets. The unit combo holds only units with event/reaction groups, and choosing another unit
 * refills the list.
 */
#include "dialogs/events/TlvDlgConfigureER.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/events/EventReactionDocumentHooks.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "model/CIoUnitData.h"
#include "model/TlvEventReaction.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

namespace {

const std::vector<TlvListCommandDialog::Column> kColumns{
    {0, "Number", 0},   {0, "Group Name", 1}, {0, "Name", 2},        {0, "Event", 3},
    {0, "Reaction", 4}, {0, "Ref Count", 5},  {0, "Description", 6},
};

// A row's group is row / kSlotsPerGroup, so rows 0 to kSlotsPerGroup-1 form group 0.
constexpr int kSlotsPerGroup = EventReactionEditing::kSlotsPerGroup;

// The list is not repainted while its rows are rebuilt.
class UpdatesOff {
public:
    // The destructor turns updates back on on every exit path of the scope.
    explicit UpdatesOff(QWidget* widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~UpdatesOff() { m_widget->setUpdatesEnabled(true); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* m_widget;
};

}  // namespace

const DialogDefinition TlvDlgConfigureER::kSpec{
    1001, 0, "Configure Event/Reactions", "Configure Event/Reaction", {"List Event/Reactions"}, 8001, true};

TlvDlgConfigureER::TlvDlgConfigureER(DialogServices& app, int ioUnitId, int selectId, QWidget* parent)
    : TlvListCommandDialog(app, kSpec, kList, kColumns, parent),
      m_editing(app.IoUnitData(), &app.Definitions(), EventReactionDocumentHooks(app)),
      m_unitId(ioUnitId) {
    // Set after m_editing is built so its list and group operations re-emit unit reference count
    // changes from this dialog.
    m_editing.Hooks().unitReferenceCountChanged = [this](int unitId) { Q_EMIT unitReferenceCountChanged(unitId); };
    BuildControls();
    // Each command's rule is a mask of RowState bits: Add needs a free row, Modify and Delete a
    // taken one, the arrows also a free slot somewhere in the unit, and Delete Group a named
    // group.
    SetButtonRules({{kAdd, kRowSelected | kFreeRow},
                    {kModify, kRowSelected | kTakenRow},
                    {kDelete, kRowSelected | kTakenRow},
                    {kUpDown, kRowSelected | kTakenRow | kUnitHasFreeSlot},
                    {kDeleteGroup, kRowSelected | kNamedGroup}});
    CreateColumns();
    // Room for the definition names and the description; stored widths replace these.
    const int widths[] = {60, 110, 130, 170, 170, 70, 200};
    // Seven widths for seven columns; the bound of 7 keeps the index inside the array.
    for (int column = 0; column < List()->GetColumnCount() && column < 7; ++column)
        List()->setColumnWidth(column, widths[column]);
    // The commands act on the list's selection as it changes.
    connect(List(), &QTableWidget::itemSelectionChanged, this, [this] { RememberSelectedRow(); });

    // No row is remembered until the list is filled.
    RememberRow(-1);
    FillUnitCombo(ioUnitId);
    {
        UpdatesOff off(List());
        FillList(0);
    }
    // -1 selects nothing extra; otherwise the first row whose param equals selectId is selected.
    if (selectId != -1)
        for (int row = 0; row < List()->GetRowCount(); ++row)
            if (List()->GetItemParam(row, 0) == selectId) {
                List()->clearSelection();
                List()->SelectRow(row);
                RememberRow(row);
                break;
            }
    UpdateButtons();
}

TlvDlgConfigureER::~TlvDlgConfigureER() = default;

void TlvDlgConfigureER::BuildControls() {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* unitLabel = new QLabel(QStringLiteral("&I/O Unit:"), this);
    // The id ties the control to GetControlHelpId and the button rules.
    m_unitCombo = WithId(new QComboBox(this), kUnitCombo);
    m_unitCombo->setMinimumWidth(200);
    m_unitCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    unitLabel->setBuddy(m_unitCombo);
    // activated fires only on a user choice, so the setCurrentIndex calls in FillUnitCombo do not
    // refill the list.
    connect(m_unitCombo, &QComboBox::activated, this, [this] { OnSelchangeUnit(); });
    auto* typeLabel = new QLabel(QStringLiteral("Type:"), this);
    m_type = WithId(new QLineEdit(this), kType);
    m_type->setReadOnly(true);
    m_type->setFocusPolicy(Qt::NoFocus);
    m_type->setMinimumWidth(240);
    top->addWidget(unitLabel);
    top->addWidget(m_unitCombo);
    top->addSpacing(16);
    top->addWidget(typeLabel);
    top->addWidget(m_type);
    top->addStretch(1);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    List()->setMinimumSize(200, 120);
    body->addWidget(List(), 1);
    auto* side = new QVBoxLayout;
    AddCommandButtons(side, {
                                {kAdd, "&Add...", [this] { OnAddCommand(); }},
                                {kModify, "&Modify...", [this] { OnModifyCommand(); }},
                                {kDelete, "&Delete", [this] { OnDeleteCommand(); }},
                                {kNameGroups, "&Name Groups...", [this] { OnNameGroups(); }},
                                {kDeleteGroup, "Delete &Group", [this] { OnDeleteGroup(); }},
                            });
    side->addSpacing(12);
    // The up/down control: the upper arrow moves up, the lower one down.
    m_upDown = WithId(new QWidget(this), kUpDown);
    auto* arrows = new QVBoxLayout(m_upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto& arrow : {std::pair{kUp, Qt::UpArrow}, std::pair{kDown, Qt::DownArrow}}) {
        auto* button = WithId(new QToolButton(m_upDown), arrow.first);
        button->setArrowType(arrow.second);
        button->setAutoRaise(false);
        // Each arrow captures its direction by value: the kUp button moves up, the other down.
        connect(button, &QToolButton::clicked, this, [this, up = arrow.first == kUp] { MoveEventReaction(up); });
        arrows->addWidget(button);
    }
    side->addWidget(m_upDown, 0, Qt::AlignLeft);
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);

    AddCloseRow(layout);
    resize(1100, 440);
}

// The up/down control and both of its arrows share help 8009; any other id gets 0.
std::uint32_t TlvDlgConfigureER::GetControlHelpId(int controlId) const {
    switch (controlId) {
    case kUnitCombo: return 8002;
    case kList: return 8003;
    case kAdd: return 8004;
    case kModify: return 8005;
    case kDelete: return 8006;
    case kNameGroups: return 8007;
    case kDeleteGroup: return 8008;
    case kUpDown:
    case kUp:
    case kDown: return 8009;
    default: return 0;
    }
}

void TlvDlgConfigureER::FillUnitCombo(int ioUnitId) {
    m_unitCombo->clear();
    int remembered = -1;
    std::unique_ptr<TlvSelkinItem> item;
    CIoUnitData& data = App().IoUnitData();
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false)) {
        const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get());
        if (unit == nullptr || !unit->GetHasEventReactionGroups()) continue;
        // The index the unit will get once added, i.e. the current count.
        if (unit->GetId() == ioUnitId) remembered = m_unitCombo->count();
        m_unitCombo->addItem(FromBytes(unit->GetName().str()), unit->GetId());
    }
    // A negative id falls back to the first listed unit, or -1 when no unit has event/reaction
    // groups.
    if (ioUnitId < 0) {
        if (m_unitCombo->count() > 0) m_unitCombo->setCurrentIndex(0);
        m_unitId = m_unitCombo->count() > 0 ? m_unitCombo->itemData(0).toInt() : -1;
    } else {
        // A unit id not found in the combo shows the first entry, and m_unitId is still set to the
        // id passed in.
        m_unitCombo->setCurrentIndex(remembered >= 0 ? remembered : (m_unitCombo->count() > 0 ? 0 : -1));
        m_unitId = ioUnitId;
    }
    ShowTypeText();
}

void TlvDlgConfigureER::ShowTypeText() { m_type->setText(FromBytes(m_editing.TypeText(m_unitId))); }

void TlvDlgConfigureER::FillList(int rowToSelect) {
    // There is no early return, so the wait cursor is always restored below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto unit = m_editing.Unit(m_unitId);
    // Without a unit that has groups, the list keeps its old rows.
    if (unit && unit->GetHasEventReactionGroups()) {
        List()->DeleteAllRows();
        const std::vector<int> slots = m_editing.SlotIds(m_unitId);
        std::vector<std::pair<std::vector<std::string>, int>> rows;
        rows.reserve(slots.size());
        for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
            const int id = slots[static_cast<std::size_t>(slot)];
            const auto er = id == -1 ? nullptr : m_editing.EventReaction(id);
            const EventReactionEditing::RowTexts cells = m_editing.RowTextsOf(*unit, slot, er.get());
            // An id whose event/reaction is not found is stored as -1, so the row counts as free.
            rows.emplace_back(std::vector<std::string>(cells.begin(), cells.end()), er ? id : -1);
        }
        AppendRows(rows);
        List()->clearSelection();
        List()->SelectRow(rowToSelect);
        RememberSelectedRow();
        UpdateButtons();
    }
    QApplication::restoreOverrideCursor();
}

void TlvDlgConfigureER::SetRow(int slot, const TlvEventReaction* er) {
    const auto unit = m_editing.Unit(m_unitId);
    // Out-of-range slots and a missing unit leave the list untouched.
    if (!unit || slot < 0 || slot >= List()->GetRowCount()) return;
    const EventReactionEditing::RowTexts cells = m_editing.RowTextsOf(*unit, slot, er);
    // Delete and insert at the same index replace the row in place, keeping the order.
    List()->DeleteRow(slot);
    InsertRow(slot, {cells.begin(), cells.end()}, er ? er->GetId() : -1);
}

void TlvDlgConfigureER::RefreshEventReactionRow(int eventReactionId) {
    const auto er = m_editing.EventReaction(eventReactionId);
    // A target on another unit has no row in this list.
    if (!er || er->ioUnitId != m_unitId) return;
    SetRow(er->index, er.get());
}

void TlvDlgConfigureER::SelectAndFocus(int row) {
    List()->clearSelection();
    if (row >= 0) List()->SelectRow(row);
    RememberRow(row);
    List()->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

// Scans every row; a -1 param marks a free slot.
bool TlvDlgConfigureER::UnitHasFreeSlot() const {
    for (int row = 0; row < List()->GetRowCount(); ++row)
        if (List()->GetItemParam(row, 0) == -1) return true;
    return false;
}

unsigned TlvDlgConfigureER::RowState(int row) const {
    unsigned state = TlvListCommandDialog::RowState(row);
    if (row < 0) return state;
    state |= List()->GetItemParam(row, 0) == -1 ? kFreeRow : kTakenRow;
    if (UnitHasFreeSlot()) state |= kUnitHasFreeSlot;
    // A named group is one with a group id other than -1 for this row's group.
    if (const auto unit = m_editing.Unit(m_unitId); unit && unit->GetEventReactionGroupId(row / kSlotsPerGroup) != -1)
        state |= kNamedGroup;
    return state;
}

void TlvDlgConfigureER::Tell(const char* text) {
    App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
}

void TlvDlgConfigureER::MoveEventReaction(bool upward) {
    const int row = List()->GetSelectedRow();
    const int id = row < 0 ? -1 : List()->GetItemParam(row, 0);
    if (id == -1) return;
    int target = -1;
    // Only Done changes the list: the old row becomes free and the target row, reported by Move,
    // gets the moved event/reaction and the selection.
    if (m_editing.Move(id, upward, target) != EventReactionEditing::Result::Done) return;
    SetRow(row, nullptr);
    const auto er = m_editing.EventReaction(id);
    SetRow(target, er.get());
    List()->clearSelection();
    List()->SelectRow(target);
    RememberRow(target);
    UpdateButtons();
}

void TlvDlgConfigureER::EditEventReaction(bool add) {
    // Modify needs a remembered row and warns without one; Add without a row returns silently.
    const int row = RememberedRow();
    int id = -1;
    int oldTarget = -1;
    if (!add) {
        if (row < 0) {
            Tell(kSelectToModify);
            return;
        }
        const auto er = m_editing.EventReaction(List()->GetItemParam(row, 0));
        if (!er) return;
        id = er->GetId();
        oldTarget = er->GetReactionTargetId();
    } else if (row < 0) {
        return;
    }
    // Any non-zero answer from the position check stops the edit before the editor opens.
    if (App().CheckItemPosition(TlvModelMasks::kEventReactions, m_unitId, row) != 0)
        return;

    // The editor marks the document itself when it stores; OK on an unchanged event/reaction
    // stores nothing.
    int stored = -1;
    // The slot index is passed masked to its low 8 bits, e.g. row 300 goes as 44.
    if (App().Dialogs().RunModal(shell_dialogs::kEditEventReactionDialog,
                                 {add, m_unitId, row & 0xFF, id, &stored,
                                  [this](int unitId) { Q_EMIT unitReferenceCountChanged(unitId); }},
                                 this) != DialogRegistry::kOk)
        return;

    const auto er = m_editing.EventReaction(stored);
    SetRow(row, er.get());
    const int newTarget = er ? er->GetReactionTargetId() : -1;
    // Changing the reaction target rebuilds both target rows, since RowTextsOf reads their current
    // state.
    if (newTarget != oldTarget) {
        if (oldTarget != -1) RefreshEventReactionRow(oldTarget);
        if (newTarget != -1) RefreshEventReactionRow(newTarget);
    }
    int next = row;
    // After an add the next row is selected, unless the row is the last: adding at row 4 selects
    // row 5.
    if (add && row != List()->GetRowCount() - 1) ++next;
    SelectAndFocus(next);
}

void TlvDlgConfigureER::OnDeleteCommand() {
    const int row = RememberedRow();
    if (row < 0) {
        Tell(kSelectToDelete);
        return;
    }
    const int id = List()->GetItemParam(row, 0);
    if (id == -1) return;
    int target = -1;
    // Only Referenced is reported to the user; results other than Done end silently.
    switch (m_editing.Delete(id, target)) {
    case EventReactionEditing::Result::Referenced: Tell(kReferenced); return;
    case EventReactionEditing::Result::Done: break;
    default: return;
    }
    // The target's row is rebuilt because the deletion changed its state.
    if (target != -1) RefreshEventReactionRow(target);
    SetRow(row, nullptr);
    SelectAndFocus(row);
}

void TlvDlgConfigureER::OnDeleteGroup() {
    const int row = RememberedRow();
    if (row >= 0) {
        const int group = row / kSlotsPerGroup;
        switch (m_editing.DeleteGroup(m_unitId, group)) {
        case EventReactionEditing::Result::Referenced: Tell(kGroupReferenced); return;
        case EventReactionEditing::Result::Done: {
            // The group's rows are group*kSlotsPerGroup up to the end of the group, clamped to the
            // row count.
            const int last = std::min(List()->GetRowCount(), (group + 1) * kSlotsPerGroup);
            for (int slot = group * kSlotsPerGroup; slot < last; ++slot) {
                const int id = List()->GetItemParam(slot, 0);
                const auto er = id == -1 ? nullptr : m_editing.EventReaction(id);
                SetRow(slot, er.get());
            }
            break;
        }
        default: break;
        }
    }
    // With no remembered row, -1 clears the selection.
    SelectAndFocus(row);
}

void TlvDlgConfigureER::OnNameGroups() {
    if (!m_editing.Unit(m_unitId)) return;
    const int row = RememberedRow();
    bool changed = false;
    // The list is refilled only when the group dialog ends with kOk and reports a change.
    if (App().Dialogs().RunModal(TlvDlgEventReactionGroup::kSpec,
                                 {m_unitId, row, &changed,
                                  [this](int unitId) { Q_EMIT unitReferenceCountChanged(unitId); }},
                                 this) == DialogRegistry::kOk &&
        changed) {
        // The user's row stays selected.
        UpdatesOff off(List());
        FillList(row);
    }
    // FillList may have remembered a new row, so the remembered row is read again.
    SelectAndFocus(RememberedRow());
}

void TlvDlgConfigureER::OnSelchangeUnit() {
    m_previousUnitId = m_unitId;
    const int index = m_unitCombo->currentIndex();
    m_unitId = index < 0 ? -1 : m_unitCombo->itemData(index).toInt();
    // Choosing the same unit again does not refill the list.
    if (m_unitId != m_previousUnitId) {
        UpdatesOff off(List());
        FillList(0);
    }
    ShowTypeText();
}

std::vector<int> TlvDlgConfigureER::TabTargets(bool back) const {
    // Backward tab goes to the unit combo. Forward tab goes to Add on a free row, to Modify when
    // the unit has no free slot (the arrows are disabled then), and otherwise to the arrows and
    // then Modify.
    if (back) return {kUnitCombo};
    const int row = RememberedRow();
    if (row >= 0 && List()->GetItemParam(row, 0) == -1) return {kAdd};
    if (!UnitHasFreeSlot()) return {kModify};
    return {kUp, kDown, kModify};
}

bool TlvDlgConfigureER::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List()->viewport() && event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The selection is remembered again first, because the first click of the double click may
        // have changed it.
        RememberSelectedRow();
        const int row = RememberedRow();
        if (row >= 0) {
            if (List()->GetItemParam(row, 0) == -1) OnAddCommand();
            else OnModifyCommand();
        }
        // The double click is consumed even when it landed on no row.
        return true;
    }
    return TlvListCommandDialog::eventFilter(watched, event);
}
