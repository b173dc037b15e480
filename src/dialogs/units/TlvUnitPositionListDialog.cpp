/*
 * Implements the base shared by unit position lists. The constructor creates the unit combo and a
 * read-only type box, and routes a user's choice in the combo to OnUnitChanged. BuildLayout
 * arranges the widgets and binds each button to the row states it needs. RowState derives those
 * states from the item datum in column 0. m_unitId is the shared notion of the shown unit: the
 * combo sets it, and ShownUnit fetches that unit anew from the store on every call. SetRow queues
 * in-order appends between BeginFill and EndFill and adds them in one batch.
 */
#include "dialogs/units/TlvUnitPositionListDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "model/CIoUnitData.h"
#include "model/IoPointPlacement.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

TlvUnitPositionListDialog::TlvUnitPositionListDialog(DialogServices& app, const DialogDefinition& spec,
                                                     const Ids& ids, std::vector<Column> columns, QWidget* parent)
    : TlvListCommandDialog(app, spec, ids.list, std::move(columns), parent), m_ids(ids), m_notifyParent(parent) {
    m_unitCombo = WithId(new QComboBox(this), ids.unitCombo);
    m_type = WithId(new QLineEdit(this), ids.type);
    m_type->setReadOnly(true);
    m_type->setFocusPolicy(Qt::NoFocus);
    // activated is emitted only on user interaction, so the setCurrentIndex call in FillUnitCombo
    // does not trigger a refill.
    connect(m_unitCombo, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_unitId = m_unitCombo->itemData(index).toInt();
        OnUnitChanged();
    });
}

void TlvUnitPositionListDialog::BuildLayout() {
    setWindowTitle(QString::fromLatin1(Spec().caption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* unitLabel = new QLabel(QStringLiteral("&I/O Unit:"), this);
    unitLabel->setBuddy(m_unitCombo);
    m_unitCombo->setMinimumWidth(200);
    m_unitCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_type->setMinimumWidth(240);
    top->addWidget(unitLabel);
    top->addWidget(m_unitCombo);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Type:"), this));
    top->addWidget(m_type, 1);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    List()->setMinimumSize(200, 120);
    body->addWidget(List(), 1);
    // In place of an up-down control: the upper arrow moves the item up the list, the lower
    // one down.
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    // Both arrows share one handler. backwards is true only for the up arrow, which moves the item
    // to a lower position.
    for (const auto& arrow : {std::pair{m_ids.up, Qt::UpArrow}, std::pair{m_ids.down, Qt::DownArrow}}) {
        auto* button = WithId(new QToolButton(this), arrow.first);
        button->setArrowType(arrow.second);
        connect(button, &QToolButton::clicked, this,
                [this, backwards = arrow.second == Qt::UpArrow] { OnMoveSelected(backwards); });
        arrows->addWidget(button);
    }
    arrows->addStretch(1);
    body->addLayout(arrows);
    m_commands = new QVBoxLayout;
    AddCommandButtons(m_commands, {{m_ids.add, "&Add...", [this] { OnAddCommand(); }},
                                   {m_ids.modify, "&Modify...", [this] { OnModifyCommand(); }},
                                   {m_ids.remove, "&Delete", [this] { OnDeleteCommand(); }},
                                   {m_ids.autoAdd, "Au&to Add", [this] { OnAutoAdd(); }},
                                   {m_ids.moveTo, "Mo&ve To...", [this] { OnMoveTo(); }}});
    m_commands->addStretch(1);
    body->addLayout(m_commands);
    layout->addLayout(body, 1);

    AddCloseRow(layout);

    // Each rule combines kRowSelected with the row kind the button acts on. The arrows also need
    // kRowMovable, which RowState sets only on item rows that CanMove accepts.
    const unsigned selected = kRowSelected;
    SetButtonRules({{m_ids.add, selected | kRowFree},
                    {m_ids.autoAdd, selected | kRowFree},
                    {m_ids.modify, selected | kRowHoldsItem},
                    {m_ids.remove, selected | kRowHoldsItem},
                    {m_ids.moveTo, selected | kRowHoldsItem},
                    {m_ids.up, selected | kRowHoldsItem | kRowMovable},
                    {m_ids.down, selected | kRowHoldsItem | kRowMovable}});
}

QString TlvUnitPositionListDialog::TypeText() const { return m_type->text(); }

// Entries are collected in the store's iteration order, which the comment below gives as
// case-insensitive name order. The combo is then refilled without sorting.
void TlvUnitPositionListDialog::FillUnitCombo(int unitId, const UnitFilter& offered, bool keepGiven) {
    struct Entry {
        std::string name;
        int id;
    };
    std::vector<Entry> entries;
    CIoUnitData& data = App().IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         data.GetNextItem(item, TlvModelMasks::kIoUnits, false))
        if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get()); unit && offered(*unit))
            entries.push_back({unit->GetName().str(), unit->GetId()});
    // The data set keeps its units in name order without regard to case, as the tree shows them.
    m_unitCombo->clear();
    for (const Entry& entry : entries) m_unitCombo->addItem(FromBytes(entry.name), entry.id);
    int index = m_unitCombo->findData(unitId);
    // For example, with the combo holding units 5 and 9 and unitId 7, entry 0 is selected. The
    // shown unit becomes 5, or stays 7 when keepGiven is set. If the combo is empty and keepGiven
    // is false, the shown unit becomes -1.
    if (index < 0) {
        index = 0;
        m_unitId = keepGiven && unitId >= 0 ? unitId
                   : m_unitCombo->count() > 0 ? m_unitCombo->itemData(0).toInt()
                                              : -1;
    } else {
        m_unitId = unitId;
    }
    // An empty combo gets index -1 so that no entry is current.
    m_unitCombo->setCurrentIndex(m_unitCombo->count() > 0 ? index : -1);
    ShowUnitType();
}

// Returns null when no unit is shown. Otherwise it returns a fresh fetch by id, narrowed by As, so
// each caller owns its own object.
std::unique_ptr<TlvIoUnit> TlvUnitPositionListDialog::ShownUnit() const {
    if (m_unitId < 0) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    App().IoUnitData().GetItemById(item, m_unitId, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

// "Type Unknown" appears when the unit cannot be fetched. A missing definition leaves the box
// empty, unless this is a unit change and the dialog opts in through UnknownTypeAfterChange.
void TlvUnitPositionListDialog::ShowUnitType(bool unitChanged) {
    const auto unit = ShownUnit();
    if (!unit) {
        m_type->setText(QString::fromLatin1(kTypeUnknown));
        return;
    }
    const TlvIoUnitAddressDefinition* type = unit->GetUnitDefinition();
    m_type->setText(type != nullptr  ? FromBytes(type->GetName().str())
                    : unitChanged && UnknownTypeAfterChange() ? QString::fromLatin1(kTypeUnknown)
                                     : QString());
}

void TlvUnitPositionListDialog::OnUnitChanged() {
    FillPositions(0);
    ShowUnitType(true);
}

// Column 0's datum decides the row kind: -1 is free, -2 is taken, and 0 or above holds an item.
// Any other negative value adds no bit.
unsigned TlvUnitPositionListDialog::RowState(int row) const {
    unsigned state = TlvListCommandDialog::RowState(row);
    const int item = List()->GetItemParam(row, 0);
    if (item == kFreeRow) state |= kRowFree;
    else if (item == kTakenRow) state |= kRowTaken;
    else if (item >= 0) state |= kRowHoldsItem;
    // Movable is tested only for item rows, so CanMove never sees free or taken rows.
    if ((state & kRowHoldsItem) != 0 && CanMove(row)) state |= kRowMovable;
    return state;
}

// Scrolling to the top before scrolling to the selected row shows the list from its start whenever
// the selection fits on the first page.
void TlvUnitPositionListDialog::OnInitDialog() {
    List()->scrollToTop();
    const int row = List()->GetSelectedRow();
    if (row >= 0) List()->scrollTo(List()->model()->index(row, 0));
}

// Taken rows (-2) and clicks outside any row do nothing.
void TlvUnitPositionListDialog::OnListDoubleClick(int row) {
    if (row < 0) return;
    const int item = List()->GetItemParam(row, 0);
    if (item == kFreeRow) OnAddCommand();
    else if (item >= 0) OnModifyCommand();
}

// The result is a snapshot of column 0's item data, one per row, which FindFreeRow searches.
std::vector<int> TlvUnitPositionListDialog::RowItems() const {
    std::vector<int> items(static_cast<std::size_t>(List()->GetRowCount()));
    for (int row = 0; row < List()->GetRowCount(); ++row)
        items[static_cast<std::size_t>(row)] = List()->GetItemParam(row, 0);
    return items;
}

int TlvUnitPositionListDialog::FindFreeRow(int count, int start, bool backwards) const {
    return point_positions::FindFreeRow(RowItems(), count, start, backwards);
}

void TlvUnitPositionListDialog::BeginFill() {
    m_filling = true;
    m_pendingRows.clear();
}

void TlvUnitPositionListDialog::EndFill() {
    m_filling = false;
    AppendRows(m_pendingRows);
    m_pendingRows.clear();
}

// While filling, a row equal to the list count plus the queued count is the next append and is
// queued. For example, with an empty list and three queued rows, row 3 is queued. Row 1 instead
// flushes the three queued rows and then replaces row 1.
void TlvUnitPositionListDialog::SetRow(int row, const std::vector<std::string>& texts, int itemData) {
    if (row < 0) return;
    if (m_filling) {
        if (row == List()->GetRowCount() + static_cast<int>(m_pendingRows.size())) {
            m_pendingRows.emplace_back(texts, itemData);
            return;
        }
        // EndFill clears m_filling, so it is set again to keep batching later in-order rows.
        EndFill();  // out of order: what was kept goes first
        m_filling = true;
    }
    // Replacing a row means deleting it and then inserting at the same index. A row at or past the
    // count is only inserted.
    if (row < List()->GetRowCount()) List()->DeleteRow(row);
    InsertRow(row, texts, itemData);
}

// The selection is cleared first so that only this row stays selected. With an empty list nothing
// is selected, but the row is still remembered and the buttons are updated.
void TlvUnitPositionListDialog::SelectPosition(int row) {
    List()->clearSelection();
    if (List()->GetRowCount() > 0) List()->SelectRow(row);
    RememberSelectedRow();
    UpdateButtons();
}

void TlvUnitPositionListDialog::NotifyUnitChanged(QWidget* target, int unitId) {
    if (target == nullptr) return;
    // The signal is looked up by its normalized signature. A DirectConnection invocation runs the
    // target's connected slots synchronously before this method returns.
    if (target->metaObject()->indexOfSignal("unitReferenceCountChanged(int)") < 0) return;
    QMetaObject::invokeMethod(target, "unitReferenceCountChanged", Qt::DirectConnection, Q_ARG(int, unitId));
}
