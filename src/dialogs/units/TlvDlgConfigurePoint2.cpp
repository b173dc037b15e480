/*
 * Shows one modular I/O unit as a tree, with a top-level row for each module position and a row
 * under it for each of the module's channels. Each row keeps its kind, id, index and slot mask in
 * item data roles, and NodeOf reads them back as a Node. The dialog works on its own copy of the
 * unit, which TakeUnit hands back at the end. Module commands go through TlvDlgConfigureModule,
 * and point commands go through the point editors, the move dialog and CIoUnitData. After a point
 * editor or the move dialog runs, the unit is reloaded from the store, and each command then
 * rebuilds just the module or channel row it touched. Node ids decide the buttons: -1 is free, -2
 * is taken by the partner unit, and any other value is configured. Keys 1 to 6 on the tree switch
 * the grid lines that LineDelegate reads and the selection behaviour.
 */
#include "dialogs/units/TlvDlgConfigurePoint2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "controls/ResourceImages.h"
#include "controls/TextCodec.h"
#include "controls/WarningBeep.h"
#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/units/TlvDlgConfigureModule.h"
#include "dialogs/units/TlvDlgMovePoint.h"
#include "dialogs/units/TlvUnitPositionListDialog.h"
#include "model/CIoUnitData.h"
#include "model/EventReactionUses.h"
#include "model/IoPointPlacement.h"
#include "model/PidLoopUses.h"
#include "model/PointRowTexts.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvModulePlacement.h"
#include "model/TlvTreeSink.h"

namespace {

// kChannels, on a module row: the channels its module has (0 on a free position).
enum Role : int { kIsModule = Qt::UserRole, kId, kIndex, kMask, kChannels };
// Used by the header, the default widths, SetDimmed and every cell-clearing loop, so all of them
// must change together.
constexpr int kColumns = 7;
// For this module id only the even channels get rows.
constexpr int kPairedInputModule = TlvModulePlacement::kPairedInputModule;
constexpr const char* kStillReferenced = TlvIoPoint::kStillReferencedText;
constexpr const char* kSameUnitOnly =
    "The selected point is used in a PID Loop or\nEvent Reaction and can only be moved to a\nchannel on the same "
    "I/O Unit.  Continue?";

// The kind of a slot mask: 0 digital input, 1 digital output, 2 analog input, 3 analog output,
// -1 none.
int KindOf(const TlvTypeMask& mask) {
    // Tested in this order, so a mask meeting two kinds takes the first; the result indexes the
    // unknown-module names and picks icons.
    if (mask.Intersects(TlvModelMasks::kDigitalInputPoint)) return 0;
    if (mask.Intersects(TlvModelMasks::kDigitalOutputPoint)) return 1;
    if (mask.Intersects(TlvModelMasks::kAnalogInputPoint)) return 2;
    if (mask.Intersects(TlvModelMasks::kAnalogOutputPoint)) return 3;
    return -1;
}

// Cuts picture number index from the point-tree image strip.
QIcon Image(int index) {
    return StripIcon(resource_images::kPointTreeImages, index, resource_images::kPointTreeImageSize,
                     QColor(0x00, 0xFF, 0xFF));
}

// The formats used here are short: Numbered("[%02d] ", 3) gives "[03] ".
std::string Numbered(const char* format, int number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// npos takes the whole name when there is no colon; "Relay: AC" gives "Relay".
std::string BeforeColon(const std::string& name) { return name.substr(0, name.find(':')); }
// Empty without a colon, and blanks after the colon are skipped: "Input:  4-20 mA" gives "4-20
// mA".
std::string AfterColon(const std::string& name) {
    const auto colon = name.find(':');
    if (colon == std::string::npos) return std::string();
    const auto start = name.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? std::string() : name.substr(start);
}

// The mask goes in as five words because item data holds only QVariants; NodeOf rebuilds it only
// when all five are present.
void SetNode(QTreeWidgetItem* item, const TlvDlgConfigurePoint2::Node& node) {
    item->setData(0, kIsModule, node.isModule);
    item->setData(0, kId, node.id);
    item->setData(0, kIndex, node.index);
    QVariantList words;
    for (int w = 0; w < 5; ++w) words << node.mask.GetWord(w);
    item->setData(0, kMask, words);
}

void SetDimmed(QTreeWidgetItem* item, bool dimmed, const QPalette& palette) {
    // Dimmed rows take the disabled text colour; an empty QVariant gives the default colour back.
    const QBrush brush = dimmed ? palette.brush(QPalette::Disabled, QPalette::Text) : QBrush();
    for (int column = 0; column < kColumns; ++column) item->setData(column, Qt::ForegroundRole, dimmed ? QVariant(brush) : QVariant());
}

}  // namespace

// Draws the lines between columns and between rows while the dialog has them on.
class TlvDlgConfigurePoint2::LineDelegate : public QStyledItemDelegate {
public:
    // Parented to the dialog so it is deleted with it; it reads the line flags at every paint, so
    // a repaint is enough after they change.
    explicit LineDelegate(TlvDlgConfigurePoint2& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Column lines run down each cell's right edge and row lines along its bottom edge.
        if (m_dialog.ColumnLines()) painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        if (m_dialog.RowLines()) painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    TlvDlgConfigurePoint2& m_dialog;
};

const DialogDefinition TlvDlgConfigurePoint2::kSpec{
    3101, 0, "Configure I/O Points", "Configure I/O Point 2", {"Configure I/O Point 2 List"}, 4007, true};

TlvDlgConfigurePoint2::TlvDlgConfigurePoint2(DialogServices& app, int unitId, std::unique_ptr<TlvIoUnit> unit,
                                             QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_unitId(unitId), m_unit(std::move(unit)) {
    BuildControls();
    AddPersistentList(kTree, kSpec.listNames[0], kTreeList);
    if (m_unit) {
        m_name->setText(FromBytes(m_unit->GetName().str()));
        const TlvIoUnitAddressDefinition* type = m_unit->GetUnitDefinition();
        // The type box shows the unit definition's name, or "Type Unknown" when the unit has none.
        m_type->setText(type != nullptr ? FromBytes(type->GetName().str()) : QStringLiteral("Type Unknown"));
    } else {
        m_type->setText(QStringLiteral("Type Unknown"));
    }
    FillTree();
    m_tree->setFocus(Qt::OtherFocusReason);
    // The first module row starts selected, so the buttons have a row to reflect.
    if (m_tree->topLevelItemCount() > 0) m_tree->setCurrentItem(m_tree->topLevelItem(0));
    UpdateButtons();
}

TlvDlgConfigurePoint2::~TlvDlgConfigurePoint2() = default;

// Moves the unit out; afterwards m_unit is null and every command returns early.
std::unique_ptr<TlvIoUnit> TlvDlgConfigurePoint2::TakeUnit() { return std::move(m_unit); }

void TlvDlgConfigurePoint2::BuildControls() {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_name = WithId(new QLineEdit(this), kName);
    m_type = WithId(new QLineEdit(this), kType);
    for (auto* box : {m_name, m_type}) {
        // Read-only and never focused, so Tab passes over the name and type boxes.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    top->addWidget(new QLabel(QStringLiteral("I/O Unit:"), this));
    top->addWidget(m_name, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Type:"), this));
    top->addWidget(m_type, 1);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    m_tree = WithId(new QTreeWidget(this), kTree);
    m_tree->setColumnCount(kColumns);
    m_tree->setHeaderLabels({"Modules and Points", "Type", "Features / Subtype", "Units", "Enabled", "Ref Count",
                             "Description"});
    // The description takes the room the other columns leave: the tree opens without scrolling
    // sideways, and the columns are widened to their texts when shown.
    const int widths[kColumns] = {250, 90, 100, 70, 65, 65, 100};
    for (int column = 0; column < kColumns; ++column) m_tree->setColumnWidth(column, widths[column]);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setIndentation(22);
    m_tree->setIconSize(QSize(resource_images::kPointTreeImageSize, resource_images::kPointTreeImageSize));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setItemDelegate(new LineDelegate(*this));
    // The tree's keys are seen first by eventFilter, which handles the keys 1 to 6.
    m_tree->installEventFilter(this);
    m_tree->setMinimumSize(400, 200);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const Node node = NodeOf(item);
        // A row taken by the partner unit ignores double clicks; a free row runs Add, a configured
        // row runs Modify.
        if (node.id == -2) return;
        m_tree->setCurrentItem(item);
        if (node.id == -1) OnAdd();
        else if (node.id != -2) OnModify();
    });
    body->addWidget(m_tree, 1);

    auto* side = new QVBoxLayout;
    const auto button = [this](int id, const char* text, void (TlvDlgConfigurePoint2::*handler)()) {
        auto* push = WithId(new QPushButton(QString::fromLatin1(text), this), id);
        // No auto-default, so Enter does not press the side buttons; a null handler leaves the
        // button unconnected.
        push->setAutoDefault(false);
        if (handler != nullptr) connect(push, &QPushButton::clicked, this, handler);
        return push;
    };
    side->addWidget(button(kAdd, "&Add...", &TlvDlgConfigurePoint2::OnAdd));
    side->addWidget(button(kModify, "&Modify...", &TlvDlgConfigurePoint2::OnModify));
    side->addWidget(button(kDelete, "&Delete", &TlvDlgConfigurePoint2::OnDelete));
    // Auto Add is made, but it stays hidden and has no handler.
    QPushButton* autoAdd = button(kAutoAdd, "Au&to Add", nullptr);
    autoAdd->hide();
    side->addWidget(autoAdd);
    side->addWidget(button(kMoveTo, "Mo&ve To...", &TlvDlgConfigurePoint2::OnMoveTo));
    side->addSpacing(12);
    side->addWidget(button(kExpandAll, "Expand All", &TlvDlgConfigurePoint2::ExpandAll));
    side->addWidget(button(kCollapseAll, "Collapse All", &TlvDlgConfigurePoint2::CollapseAll));
    side->addStretch(1);
    QPushButton* calibrate = button(kCalibrate, "&Calibrate...", &TlvDlgConfigurePoint2::OnCalibrate);
    // Starts disabled; UpdateButtons enables it only for analog input points.
    calibrate->setEnabled(false);
    side->addWidget(calibrate);
    body->addLayout(side);
    layout->addLayout(body, 1);

    AddCloseRow(layout);
    resize(1100, 520);
}

TlvDlgConfigurePoint2::Node TlvDlgConfigurePoint2::NodeOf(const QTreeWidgetItem* item) {
    Node node;
    // A null item gives a default Node; a mask list of any length but five leaves the default
    // mask.
    if (item == nullptr) return node;
    node.isModule = item->data(0, kIsModule).toBool();
    node.id = item->data(0, kId).toInt();
    node.index = item->data(0, kIndex).toInt();
    const QVariantList words = item->data(0, kMask).toList();
    if (words.size() == 5)
        node.mask = TlvTypeMask(words[0].toUInt(), words[1].toUInt(), words[2].toUInt(), words[3].toUInt(),
                                words[4].toUInt());
    return node;
}

void TlvDlgConfigurePoint2::FillTree() {
    m_tree->clear();
    if (!m_unit) return;
    // The partners are looked up once for all module rows.
    const TlvPartnerUnits partners(App().IoUnitData(), *m_unit);
    for (int m = 0; m < m_unit->GetModuleCount(); ++m)
        BuildModule(new QTreeWidgetItem(m_tree), m, partners);
}

void TlvDlgConfigurePoint2::BuildModule(QTreeWidgetItem* item, int m, const TlvPartnerUnits& partners) {
    // The old channel rows are taken out and deleted, so a rebuild starts from nothing.
    qDeleteAll(item->takeChildren());
    const TypeMaskWithValue slot = m_unit->GetModuleSlot(m);
    const int kind = KindOf(slot.mask);
    const bool digital = kind == 0 || kind == 1;
    // A module counts as configured when its slot is taken, its mask has a known kind and, if
    // digital, its id lies from 600 to 799; otherwise the row shows free or partner-taken.
    const bool configured = !slot.IsFree() && kind >= 0 && (!digital || (slot.value >= 600 && slot.value <= 799));
    const std::string prefix = Numbered("[%02d] ", m);
    for (int column = 1; column < kColumns; ++column) item->setText(column, QString());
    int channels = 0;
    if (configured) {
        const TlvDefinitionStore& definitions = App().Definitions();
        const TlvIoModuleDefinition* definition = nullptr;
        switch (kind) {
        case 0: definition = definitions.DigitalInputModules().FindById(slot.value); break;
        case 1: definition = definitions.DigitalOutputModules().FindById(slot.value); break;
        case 2: definition = definitions.AnalogInputModules().FindById(slot.value); break;
        default: definition = definitions.AnalogOutputModules().FindById(slot.value); break;
        }
        // Digital ids from 700 up get the AC label and icon, lower ones DC.
        const bool ac = digital && slot.value >= 700;
        std::string label;
        if (definition != nullptr) {
            // Analog modules show only the name before the colon; the part after it appears in the
            // Subtype column of their point rows.
            label = digital ? definition->GetName().str() : BeforeColon(definition->GetName().str());
            channels = definition->GetChannelCount();
        } else {
            static const char* const kUnknown[] = {"Unknown Digital Input", "Unknown Digital Output",
                                                   "Unknown Analog Input", "Unknown Analog Output"};
            label = kUnknown[kind];
            if (digital) label += ac ? " AC" : " DC";
            // Without a definition the module is taken to have all the unit's per-module channels.
            channels = m_unit->GetPointsPerModule();
        }
        item->setText(0, FromBytes(prefix + label));
        // Digital input DC/AC use icons 0/1 and output DC/AC 2/3 (kind * 2 + AC); analog input and
        // output use 4 and 5.
        item->setIcon(0, Image(digital ? kind * 2 + (ac ? 1 : 0) : kind + 2));
        item->setText(1, QString::fromLatin1(point_texts::KindText(slot.mask).c_str()));
        SetDimmed(item, false, palette());
        SetNode(item, {true, slot.value, m, slot.mask});
    } else {
        std::string message;
        // GetPartnerUse returns 1 and writes the partner's message when the partner unit takes
        // this position.
        const bool taken = partners.GetPartnerUse(m, message) == 1;
        item->setText(0, FromBytes(prefix + (taken ? message : std::string("Not Used"))));
        item->setIcon(0, Image(6));
        SetDimmed(item, true, palette());
        SetNode(item, {true, taken ? -2 : -1, m, TlvTypeMask()});
    }
    // Set in both branches, so a free position records 0 channels for RebuildPoint.
    item->setData(0, kChannels, channels);
    const int perModule = m_unit->GetPointsPerModule();
    const bool paired = kind == 0 && slot.value == kPairedInputModule;
    // Each of the module's channels gets a row, and so does every point the unit holds beyond
    // them: a unit made from a device image gives every digital point the generic module,
    // which has one channel, and places the points on the channels they were read from.
    for (int i = m * perModule; i < (m + 1) * perModule; ++i) {
        // For the paired input module only even channels get rows: position 1 with 8 per module
        // gives rows for 8, 10, 12 and 14.
        if (paired && i % 2 == 1) continue;
        // Channels beyond the module's own count get a row only while a point stands on them.
        if (i >= m * perModule + channels && m_unit->GetPointSlot(i).IsFree()) continue;
        auto* point = new QTreeWidgetItem(item);
        // Rows that BuildPoint refuses are deleted again at once.
        if (!BuildPoint(point, i)) delete point;
    }
}

bool TlvDlgConfigurePoint2::BuildPoint(QTreeWidgetItem* item, int i) {
    const int perModule = m_unit->GetPointsPerModule();
    const TypeMaskWithValue module = m_unit->GetModuleSlot(m_unit->GetModuleOfPoint(i));
    const TypeMaskWithValue slot = m_unit->GetPointSlot(i);
    // The label counts from 0 within the module: channel 13 with 8 per module shows "5  ".
    const std::string label = Numbered("%d  ", perModule > 0 ? i % perModule : i);
    // An empty slot mask skips the store lookup.
    const auto point = slot.mask.IsEmpty() ? nullptr : point_texts::SlotPoint(App().IoUnitData(), slot);
    for (int column = 1; column < kColumns; ++column) item->setText(column, QString());
    // A point with module definition id -1 gets no row.
    if (point && point->GetModuleDefinitionId() == -1) return false;
    if (point) {
        const TlvTypeMask& own = point->GetTypeMask();
        item->setText(0, FromBytes(label + point->GetName().str()));
        // Point icons are 14 to 17 by kind, and a mask of no kind counts as kind 0.
        item->setIcon(0, Image(14 + std::max(KindOf(slot.mask), 0)));
        SetDimmed(item, false, palette());
        // The node id of a point row is its module definition id, so any non-negative value reads
        // as configured.
        SetNode(item, {false, point->GetModuleDefinitionId(), i, slot.mask});
        if (slot.mask.Intersects(TlvModelMasks::kDigitalPoints)) {
            item->setText(2, QString::fromLatin1(point_texts::FeatureText(own, true).c_str()));
        } else if (slot.mask.Intersects(TlvModelMasks::kAnalogPoints)) {
            const TlvAnalogModuleDefinition* definition = point_texts::AnalogDefinition(App().Definitions(), *point);
            // The subtype is the analog definition's name after the colon.
            if (definition != nullptr) item->setText(2, FromBytes(AfterColon(definition->GetName().str())));
            item->setText(3, FromBytes(point_texts::UnitsText(*point, definition, point_texts::IsFahrenheit(*m_unit))));
        }
        item->setText(4, point->GetEnabled() ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        item->setText(5, QString::number(point->GetTotalReferenceCount()));
        item->setText(6, FromBytes(point->GetDescription().str()));
        return true;
    }
    // A free channel under a free module gets no row.
    if (module.IsFree()) return false;
    item->setText(0, FromBytes(label + "Not Used"));
    // Free channels use icons 18 to 21, chosen by the module's kind.
    item->setIcon(0, Image(18 + std::max(KindOf(module.mask), 0)));
    SetDimmed(item, true, palette());
    SetNode(item, {false, -1, i, TlvTypeMask()});
    return true;
}

void TlvDlgConfigurePoint2::RebuildModule(int modulePosition) {
    QTreeWidgetItem* item = FindModuleNode(modulePosition);
    if (item == nullptr || !m_unit) return;
    // The expansion state survives BuildModule, which clears the children.
    const bool expanded = item->isExpanded();
    BuildModule(item, modulePosition, TlvPartnerUnits(App().IoUnitData(), *m_unit));
    item->setExpanded(expanded);
}

void TlvDlgConfigurePoint2::RebuildPoint(QTreeWidgetItem* item) {
    if (item == nullptr || !m_unit) return;
    const Node node = NodeOf(item);
    // A channel beyond the module's own keeps a row only while a point stands on it.
    const QTreeWidgetItem* module = item->parent();
    // std::max guards against a unit with no points per module.
    const int channel = node.index % std::max(m_unit->GetPointsPerModule(), 1);
    // A free channel beyond the module's own channels loses its row; the item is deleted and must
    // not be used after this call.
    if (module != nullptr && channel >= module->data(0, kChannels).toInt() && m_unit->GetPointSlot(node.index).IsFree()) {
        delete item;
        return;
    }
    // BuildPoint refused the row, so the channel is shown as free instead of vanishing.
    if (!BuildPoint(item, node.index)) {
        // A point without a module definition gets no row; the channel shows as free.
        SetNode(item, {false, -1, node.index, TlvTypeMask()});
        item->setText(0, FromBytes(Numbered("%d  ", node.index % std::max(m_unit->GetPointsPerModule(), 1)) +
                                   "Not Used"));
        SetDimmed(item, true, palette());
    }
}

QTreeWidgetItem* TlvDlgConfigurePoint2::FindModuleNode(int modulePosition) const {
    // A linear search by each row's stored index, not by row number.
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row)
        if (NodeOf(m_tree->topLevelItem(row)).index == modulePosition) return m_tree->topLevelItem(row);
    return nullptr;
}

QTreeWidgetItem* TlvDlgConfigurePoint2::FindPointNode(int pointIndex) const {
    if (!m_unit) return nullptr;
    // Only the children of the module that holds the point are searched.
    QTreeWidgetItem* module = FindModuleNode(m_unit->GetModuleOfPoint(pointIndex));
    for (int child = 0; module != nullptr && child < module->childCount(); ++child)
        if (NodeOf(module->child(child)).index == pointIndex) return module->child(child);
    return nullptr;
}

bool TlvDlgConfigurePoint2::IsModuleEmpty(int modulePosition) const {
    // False without a unit, so Delete stays off.
    return m_unit && m_unit->CountModulePoints(modulePosition) == 0;
}

void TlvDlgConfigurePoint2::UpdateButtons() {
    QTreeWidgetItem* item = m_tree->currentItem();
    const Node node = NodeOf(item);
    const bool any = item != nullptr;
    // Partner-taken (-2) and free (-1) rows enable neither Modify, Move nor Delete.
    const bool used = any && node.id >= 0;
    const auto enable = [this](int id, bool on) { FindControl(this, id)->setEnabled(on); };
    enable(kAdd, any && node.id == -1);
    enable(kModify, used);
    enable(kMoveTo, used && !node.isModule);
    // A module can be deleted only while no point stands on it.
    enable(kDelete, used && (!node.isModule || IsModuleEmpty(node.index)));
    enable(kCalibrate, used && !node.isModule && node.mask.Intersects(TlvModelMasks::kAnalogInputPoint));
}

void TlvDlgConfigurePoint2::SelectNode(bool module, int index) {
    QTreeWidgetItem* item = module ? FindModuleNode(index) : FindPointNode(index);
    // When the channel row is gone, the module row is selected instead.
    if (item == nullptr && !module && m_unit) item = FindModuleNode(m_unit->GetModuleOfPoint(index));
    m_tree->setFocus(Qt::OtherFocusReason);
    if (item != nullptr) m_tree->setCurrentItem(item);
    UpdateButtons();
}

void TlvDlgConfigurePoint2::ReloadUnit() {
    std::unique_ptr<TlvSelkinItem> item;
    App().IoUnitData().GetItemById(item, m_unitId, TlvModelMasks::kIoUnits);
    // When the store cannot supply the unit, the copy held is kept: the tree still needs one.
    if (auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item))) m_unit = std::move(unit);
}

std::unique_ptr<TlvIoPoint> TlvDlgConfigurePoint2::RowPoint(const Node& node) const {
    if (!m_unit || node.isModule) return nullptr;
    TypeMaskWithValue slot = m_unit->GetPointSlot(node.index);
    // The row's own mask, when it has one, overrides the slot's mask for the lookup.
    if (!node.mask.IsEmpty()) slot.mask = node.mask;
    return point_texts::SlotPoint(App().IoUnitData(), slot);
}

void TlvDlgConfigurePoint2::NotifyParent(int unitId) {
    // Forwarded through the parent widget, which receives unit-change notices.
    TlvUnitPositionListDialog::NotifyUnitChanged(parentWidget(), unitId);
}

void TlvDlgConfigurePoint2::OnAdd() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_unit) {
        // With nothing selected, Add only beeps.
        WarningBeep();
        return;
    }
    const Node node = NodeOf(item);
    if (node.isModule) {
        TlvDlgConfigureModule dialog(App(), true, *m_unit, node.index, this);
        // The module dialog works on the held copy; the row is rebuilt only when it is accepted.
        if (dialog.exec() == QDialog::Accepted) RebuildModule(node.index);
    } else {
        const TypeMaskWithValue module = m_unit->GetModuleSlot(m_unit->GetModuleOfPoint(node.index));
        TlvIoPoint fresh(1, &App().ModelContext());
        // The point type follows the mask and id of the module holding the channel; the editor's
        // result is ignored, and the unit is reloaded and the row rebuilt either way.
        fresh.RunAddDialogForType(module.mask, module.value, m_unitId, node.index,
                                  [this](int unitId) { NotifyParent(unitId); });
        ReloadUnit();
        RebuildPoint(item);
    }
    SelectNode(node.isModule, node.index);
}

void TlvDlgConfigurePoint2::OnModify() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_unit) return;
    const Node node = NodeOf(item);
    if (node.isModule) {
        TlvDlgConfigureModule dialog(App(), false, *m_unit, node.index, this);
        dialog.exec();
        // Rebuilt whatever the dialog returned.
        RebuildModule(node.index);
    } else {
        const auto point = RowPoint(node);
        if (!point) return;
        point->RunEditDialog(m_unitId, node.index);
        // The editor may have written the unit's table; the rows follow the store.
        ReloadUnit();
        RebuildPoint(item);
    }
    SelectNode(node.isModule, node.index);
}

void TlvDlgConfigurePoint2::OnDelete() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_unit) return;
    const Node node = NodeOf(item);
    CIoUnitData& data = App().IoUnitData();
    if (node.isModule) {
        // Only a configured, empty module is cleared; the copy is then written to the store.
        if (node.id < 0 || !IsModuleEmpty(node.index)) return;
        m_unit->SetModuleSlot(node.index, TypeMaskWithValue{});
        data.UpdateItem(m_unit.get());
        RebuildModule(node.index);
        App().NoteDataChanged();
    } else {
        const auto point = RowPoint(node);
        if (!point) return;
        // A PID loop holding the point is refused first, with a message naming the loop; any other
        // reference is refused next.
        if (const std::string loop = PidLoopUsingPoint(data, point->GetId(), point->GetTypeMask()); !loop.empty()) {
            App().Ui().Message(PointHeldByPidLoopText(loop), DialogServices::kCaption, platform::MessageIcon::Warning,
                               platform::Buttons::Ok);
            return;
        }
        if (point->GetTotalReferenceCount() > 0) {
            App().Ui().Message(kStillReferenced, DialogServices::kCaption, platform::MessageIcon::Warning,
                               platform::Buttons::Ok);
            return;
        }
        std::unique_ptr<TlvSelkinItem> removed;
        // Removed under the row's mask, the same type the row was built from.
        data.RemoveItemById(removed, point->GetId(), node.mask);
        if (!removed) return;
        if (TlvTreeSink* tree = App().ModelContext().tree; tree != nullptr && removed->GetTreeItem())
            tree->DeleteObjectNode(removed->GetTreeItem());
        // The copy is changed directly and written back; no reload follows.
        m_unit->ReleasePointSlot(point->GetTypeMask(), node.index, point->GetModuleDefinitionId());
        data.UpdateItem(m_unit.get());
        NotifyParent(m_unitId);
        // Resets the row to free before the rebuild, which may delete a channel beyond the
        // module's own.
        SetNode(item, {false, -1, node.index, TlvTypeMask()});
        RebuildPoint(item);
        App().NoteObjectRemoved(removed.get());
        App().NoteDataChanged();
    }
    SelectNode(node.isModule, node.index);
}

void TlvDlgConfigurePoint2::OnMoveTo() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_unit) return;
    const Node node = NodeOf(item);
    if (node.isModule) return;
    const auto point = RowPoint(node);
    if (!point) return;
    // The point masks of an event/reaction name the point by its place.
    if (const std::string holder = EventReactionMaskingPosition(App().IoUnitData(), m_unitId, node.index);
        !holder.empty()) {
        App().Ui().Message(PositionHeldByEventReactionText(holder), DialogServices::kCaption,
                           platform::MessageIcon::Warning, platform::Buttons::Ok);
        return;
    }
    const bool sameUnitOnly = IsPointUsedByLoopOrEvent(App().IoUnitData(), point->GetId(), point->GetTypeMask());
    if (sameUnitOnly && App().Ui().Message(kSameUnitOnly, DialogServices::kCaption, platform::MessageIcon::Question,
                                           platform::Buttons::OkCancel) != platform::Answer::Ok)
        return;
    // The move dialog gets the type of the slot the point leaves.
    TlvDlgMovePoint dialog(App(), m_unitId, point->GetId(), m_unit->GetPointSlot(node.index).mask, sameUnitOnly, this);
    if (dialog.exec() == QDialog::Accepted) {
        ReloadUnit();
        RebuildPoint(item);
        // The source row is rebuilt first; a move within this unit also rebuilds the destination
        // module.
        if (dialog.DestinationUnitId() == m_unitId) RebuildModule(m_unit->GetModuleOfPoint(dialog.NewIndex()));
    }
    // Selection stays on the old channel, or its module row when that channel's row was removed.
    SelectNode(false, node.index);
}

void TlvDlgConfigurePoint2::OnCalibrate() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_unit) return;
    const Node node = NodeOf(item);
    const int perModule = std::max(m_unit->GetPointsPerModule(), 1);
    // The point's name is the row label after the channel number.
    const QString label = item->text(0);
    // The name follows the first blank of the label: "3  Pump" gives "Pump".
    const int blank = label.indexOf(' ');
    const QString name = blank < 0 ? QString() : label.mid(blank).trimmed();
    // The unit id goes along, so that the unit's stored connection (serial units too) is used.
    App().Dialogs().RunModal(shell_dialogs::kCalibrateDialog,
                             {name, node.index / perModule, node.index % perModule, m_unit->GetPrimaryAddress().str(),
                              static_cast<int>(m_unit->GetIpPort()), 10000, m_unitId});
}

void TlvDlgConfigurePoint2::ExpandAll() {
    // Only the module rows are expanded; channel rows have no children.
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) m_tree->topLevelItem(row)->setExpanded(true);
}

void TlvDlgConfigurePoint2::CollapseAll() {
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) m_tree->topLevelItem(row)->setExpanded(false);
}

bool TlvDlgConfigurePoint2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        // Keys 1 and 2 switch column lines, 3 and 4 row lines, 5 and 6 row or cell selection; each
        // is consumed and the view repainted, and other keys pass on.
        case Qt::Key_1: m_columnLines = true; break;
        case Qt::Key_2: m_columnLines = false; break;
        case Qt::Key_3: m_rowLines = true; break;
        case Qt::Key_4: m_rowLines = false; break;
        case Qt::Key_5: m_tree->setSelectionBehavior(QAbstractItemView::SelectRows); break;
        case Qt::Key_6: m_tree->setSelectionBehavior(QAbstractItemView::SelectItems); break;
        default: return TlvSelkinDialog::eventFilter(watched, event);
        }
        m_tree->viewport()->update();
        return true;
    }
    return TlvSelkinDialog::eventFilter(watched, event);
}
