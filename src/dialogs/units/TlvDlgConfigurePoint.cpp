/*
 * Drives the list form of the I/O point configuration, with one row per channel of the shown unit.
 * BuildPointRow makes each row from the unit's point slots and stores either the point id,
 * kFreeRow or kTakenRow as the row's item data. The add, modify, delete and arrow-move commands
 * each write the store through CIoUnitData first. They then rebuild only the rows they touched,
 * including the partner row of a two-channel point, or refill the whole list after a module's
 * channels were filled. The column set follows the unit's kind, so FillPositions remakes the
 * columns and swaps the saved widths when that kind changes, and done saves the widths of the kind
 * last shown.
 */
#include "dialogs/units/TlvDlgConfigurePoint.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <cstdio>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "controls/WarningBeep.h"
#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "dialogs/units/TlvDlgMovePoint.h"
#include "model/CIoUnitData.h"
#include "model/EventReactionUses.h"
#include "model/IoPointPlacement.h"
#include "model/PidLoopUses.h"
#include "model/PointRowTexts.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPointMove.h"
#include "model/TlvTreeSink.h"

namespace {

// Bits tested in the low word of the unit's type key by KindOf and in word 2 of its type mask by
// OnMoveSelected; digital is tested first, so a unit with both bits counts as digital.
constexpr std::uint32_t kDigitalKind = UnitFamily::kDigital.low;
constexpr std::uint32_t kAnalogKind = UnitFamily::kAnalog.low;
// Units whose type mask meets this family are left out of the unit combo.
constexpr TlvTypeMask kHiddenUnits = UnitFamily::kNotInPointList.Mask();
// On units of this family a point moved by the arrows takes the module definition of its
// destination channel.
constexpr TlvTypeMask kModuleFollowing = UnitFamily::kModularDigital.Mask();

// Both kinds have seven columns and only the fourth differs, so BuildPointRow's texts[3] lands in
// "Units" or "Features" without knowing which set is shown.
std::vector<TlvListCommandDialog::Column> Columns(bool analog) {
    return {{61360, "Channel", 0},
            {61336, "Name", 1},
            {61342, "Type", 2},
            analog ? TlvListCommandDialog::Column{61361, "Units", 3} : TlvListCommandDialog::Column{61362, "Features", 3},
            {61356, "Enable", 4},
            {61334, "Ref Count", 5},
            {61335, "Description", 6}};
}

// The list refuses empty cells: an empty text is shown as a single blank.
std::string Cell(std::string text) { return text.empty() ? std::string(" ") : text; }

constexpr const char* kSelectToModify = "Please select an I/O point to modify.\n";
constexpr const char* kSelectToDelete = "Please select an I/O point to delete.\n";
constexpr const char* kStillReferenced = TlvIoPoint::kStillReferencedText;
constexpr const char* kSameUnitOnly =
    "The selected point is used in a PID Loop or\nEvent Reaction and can only be moved to a\nchannel on the same "
    "I/O Unit.  Continue?";

// Inclusive at both ends: InRange(799, 600, 799) is true, InRange(800, 600, 799) is false.
bool InRange(int id, int low, int high) { return id >= low && id <= high; }

}  // namespace

const DialogDefinition TlvDlgConfigurePoint::kSpec{701, 0, "Configure I/O Points", "Configure I/O Point", {}, 4008,
                                                   true};

TlvDlgConfigurePoint::TlvDlgConfigurePoint(DialogServices& app, int unitId, int selectPointId, QWidget* parent)
    : TlvUnitPositionListDialog(app, kSpec,
                                {kUnitCombo, kType, kList, kUp, kDown, kAdd, kModify, kDelete, kAutoAdd, kMoveTo},
                                Columns(false), parent) {
    // The list and the buttons are made here, so this must come before the header, the Auto Add
    // button and the combo are touched below.
    BuildLayout();
    // The description takes the room the other columns leave: the list opens without scrolling
    // sideways, and the columns are widened to their texts when shown.
    List()->horizontalHeader()->setStretchLastSection(true);
    // Auto Add is never offered in this form; OnAutoAdd only beeps if the command arrives anyway.
    FindControl(this, kAutoAdd)->hide();
    FillUnitCombo(unitId, [](const TlvIoUnit& unit) { return !unit.GetTypeMask().Intersects(kHiddenUnits); });
    // The rows must exist before the search below, which selects a row; row 0 is selected
    // meanwhile.
    FillPositions(0);
    int row = -1;
    // Only taken slots are compared, so a free slot whose leftover value equals the id is never
    // chosen.
    if (const auto unit = ShownUnit(); unit && selectPointId != -1)
        for (int p = 0; p < unit->GetPointCount(); ++p)
            if (!unit->GetPointSlot(p).IsFree() && unit->GetPointSlot(p).value == selectPointId) {
                row = p;
                break;
            }
    // When the point was not found or -1 was passed, FindFreeRow searching from -1 picks a free
    // row; with no unit or no free row, row 0 from FillPositions stays selected.
    if (row < 0) {
        const auto unit = ShownUnit();
        row = unit ? FindFreeRow(unit->GetPointCount(), -1, false) : -1;
    }
    if (row > -1) SelectPosition(row);
    // Wide enough for a partner's message in the name column beside the other columns.
    resize(1100, 440);
}

TlvDlgConfigurePoint::~TlvDlgConfigurePoint() = default;

// Reads only the low bits of the type key; digital is tested first, so a key with both bits counts
// as digital.
TlvDlgConfigurePoint::Kind TlvDlgConfigurePoint::KindOf(const TlvIoUnit& unit) {
    const auto low = static_cast<std::uint32_t>(unit.GetTypeKey());
    if ((low & kDigitalKind) != 0) return Kind::Digital;
    if ((low & kAnalogKind) != 0) return Kind::Analog;
    return Kind::Neither;
}

// Returns the address of a static mask, so callers may compare the pointer itself; null for a unit
// of neither kind, which every command treats as nothing to do.
const TlvTypeMask* TlvDlgConfigurePoint::PointFilter(const TlvIoUnit& unit) {
    switch (KindOf(unit)) {
    case Kind::Digital: return &TlvModelMasks::kDigitalPoints;
    case Kind::Analog: return &TlvModelMasks::kAnalogPoints;
    default: return nullptr;
    }
}

// A negative id returns null without asking the store; otherwise the item found under the filter
// is converted by CIoUnitData::As.
std::unique_ptr<TlvIoPoint> TlvDlgConfigurePoint::ReadPoint(int pointId, const TlvTypeMask& filter) const {
    if (pointId < 0) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    App().IoUnitData().GetItemById(item, pointId, filter);
    return CIoUnitData::As<TlvIoPoint>(std::move(item));
}

// A digital point looks its module id up in the input or the output table, chosen by its own mask;
// any other point goes through AnalogDefinition. Example: a digital output whose id is not in the
// output table counts as width 1.
int TlvDlgConfigurePoint::ChannelWidth(const TlvIoPoint& point) const {
    const TlvDefinitionStore& definitions = App().Definitions();
    const TlvTypeMask& mask = point.GetTypeMask();
    const TlvIoModuleDefinition* definition = nullptr;
    if (mask.Intersects(TlvModelMasks::kDigitalPoints))
        definition = (mask.Intersects(TlvModelMasks::kDigitalInputPoint) ? definitions.DigitalInputModules()
                                                                          : definitions.DigitalOutputModules())
                         .FindById(point.GetModuleDefinitionId());
    else
        definition = point_texts::AnalogDefinition(definitions, point);
    return definition != nullptr ? definition->GetChannelCount() : 1;
}

// Before the columns exist there are no widths to save.
void TlvDlgConfigurePoint::SaveWidths(bool digitalColumns) {
    if (List()->GetColumnCount() == 0) return;
    SaveColumnWidths(kList, digitalColumns ? kDigitalWidths : kAnalogWidths, kListViewControl);
}

void TlvDlgConfigurePoint::FillPositions(int selectRow) {
    const auto unit = ShownUnit();
    List()->DeleteAllRows();
    const Kind kind = unit ? KindOf(*unit) : Kind::Neither;
    // The columns are remade on first fill and whenever m_digitalColumns disagrees with a digital
    // or analog unit; a unit of neither kind never forces a remake once columns exist.
    const bool remake = List()->GetColumnCount() == 0 || (m_digitalColumns == 0 && kind == Kind::Digital) ||
                        (m_digitalColumns == 1 && kind == Kind::Analog);
    if (remake) {
        // The outgoing kind's widths are stored before its columns are replaced; on first fill
        // m_digitalColumns is -1 and nothing is saved.
        if (m_digitalColumns != -1) SaveWidths(m_digitalColumns == 1);
        SetColumnTable(Columns(kind == Kind::Analog));
        CreateColumns();
        // The width key follows the kind being shown, so each kind keeps its own stored layout.
        if (!RestoreColumnWidths(kList, kind == Kind::Digital ? kDigitalWidths : kAnalogWidths, kListViewControl)) {
            // Nothing stored yet: room for the partner's message in the name column; the
            // description fills the rest.
            const int widths[] = {60, 280, 110, 90, 70, 70, 140};
            // The column < 7 bound keeps the index inside the seven defaults.
            for (int column = 0; column < List()->GetColumnCount() && column < 7; ++column)
                List()->setColumnWidth(column, widths[column]);
        }
        m_digitalColumns = kind == Kind::Digital ? 1 : 0;
    }
    if (unit) {
        // The partners are looked up once for all rows.
        const TlvPartnerUnits partners(App().IoUnitData(), *unit);
        BeginFill();
        for (int p = 0; p < unit->GetPointCount(); ++p) {
            // A slot with no point yields null, and BuildPointRow then makes a free or
            // partner-taken row.
            const auto point = point_texts::SlotPoint(App().IoUnitData(), unit->GetPointSlot(p));
            BuildPointRow(*unit, point.get(), p, partners);
        }
        EndFill();
    }
    SelectPosition(selectRow);
}

// Rebuilds one row and makes a fresh partner lookup each time, so it reflects the store as it is
// after a command.
void TlvDlgConfigurePoint::BuildPointRow(const TlvIoPoint* point, int row) {
    const auto unit = ShownUnit();
    if (!unit) return;
    const TlvPartnerUnits partners(App().IoUnitData(), *unit);
    BuildPointRow(*unit, point, row, partners);
}

void TlvDlgConfigurePoint::BuildPointRow(const TlvIoUnit& unit, const TlvIoPoint* point, int row,
                                         const TlvPartnerUnits& partners) {
    char channel[16];
    // Two-digit channel numbers: row 7 shows "07", row 12 shows "12".
    std::snprintf(channel, sizeof channel, "%02u", static_cast<unsigned>(row));
    // Every cell starts as a single blank, because the list refuses empty cells and a free row
    // fills only the first two.
    std::vector<std::string> texts(7, " ");
    texts[0] = channel;
    int itemData = kFreeRow;
    if (point == nullptr) {
        texts[1] = "Not Used";
        // When the partner unit takes this channel, the call replaces "Not Used" with the
        // partner's message and returns 1; the row is then marked taken.
        if (partners.IsChannelUsedByPairedModule(row, texts[1]) == 1) itemData = kTakenRow;
    } else {
        const TlvTypeMask& mask = point->GetTypeMask();
        texts[1] = Cell(point->GetName().str());
        texts[2] = point_texts::KindText(mask);
        // The fourth cell gets features for digital points, units for analog points and stays
        // blank otherwise.
        if (mask.Intersects(TlvModelMasks::kDigitalPoints))
            texts[3] = point_texts::FeatureText(mask, false);
        else if (mask.Intersects(TlvModelMasks::kAnalogPoints))
            texts[3] = Cell(point_texts::UnitsText(*point, point_texts::AnalogDefinition(App().Definitions(), *point),
                                                   point_texts::IsFahrenheit(unit)));
        texts[4] = point->GetEnabled() ? "Enabled" : "Disabled";
        texts[5] = std::to_string(point->GetTotalReferenceCount());
        texts[6] = Cell(point->GetDescription().str());
        itemData = point->GetId();
    }
    SetRow(row, texts, itemData);
}

bool TlvDlgConfigurePoint::CanMove(int row) const {
    const auto unit = ShownUnit();
    // Movable when FindChannelForMove finds a channel searching forwards from the row.
    return unit && point_positions::FindChannelForMove(*unit, RowItems(), row, false) > -1;
}

std::vector<int> TlvDlgConfigurePoint::TabTargets(bool back) const {
    if (back) return {kUnitCombo};
    // The first column's item data tells the row's state: kTakenRow, kFreeRow or a point id.
    const int item = List()->GetItemParam(List()->GetSelectedRow(), 0);
    if (item == kTakenRow) return {kCloseId};
    if (item == kFreeRow) return {kAdd};
    return {kUp, kDown, kModify};
}

void TlvDlgConfigurePoint::FocusList() { List()->setFocus(Qt::OtherFocusReason); }

// Only a warning beep.
void TlvDlgConfigurePoint::OnAutoAdd() { WarningBeep(); }

void TlvDlgConfigurePoint::OnAddCommand() {
    // Uses the row remembered by the base class rather than reading the selection again.
    const int row = RememberedRow();
    const auto unit = ShownUnit();
    if (!unit) return;
    TlvIoPoint fresh(1, &App().ModelContext());
    // The new point's id, or a negative value when nothing was stored; unit changes made by the
    // editor reach the opener through NotifyUnitChanged.
    const int pointId = fresh.RunAddDialog(UnitId(), row, [this](int unitId) { NotifyUnitChanged(unitId); });
    if (pointId > -1) {
        const TlvTypeMask* filter = PointFilter(*unit);
        const auto point = filter != nullptr ? ReadPoint(pointId, *filter) : nullptr;
        // The row is rebuilt even when the point cannot be read back, so it then shows free.
        BuildPointRow(point.get(), row);
        if (point) {
            const int id = point->GetModuleDefinitionId();
            const int width = ChannelWidth(*point);
            if (point->GetTypeMask().Intersects(TlvModelMasks::kDigitalPoints)) {
                // A two-channel digital point also shows on its partner row; only module ids 600
                // to 799 have the module's channels filled and the whole list refilled.
                if (width == 2) {
                    BuildPointRow(point.get(), PartnerRow(row));
                    if (InRange(id, 600, 799)) {
                        point->FillModuleChannels();
                        FillPositions(row);
                    }
                } else if (width == 4) {
                    if (InRange(id, 600, 799)) point->FillModuleChannels();
                    FillPositions(row);
                }
            } else if (point_texts::AnalogDefinition(App().Definitions(), *point) != nullptr &&
                       InRange(id, 1000, 1199) && width == 2) {
                point->FillModuleChannels();
                FillPositions(row);
            }
        }
        // Selection moves to the next free row after the added one; with none left it stays on the
        // added row.
        const int next = FindFreeRow(unit->GetPointCount(), row, false);
        SelectPosition(next > -1 ? next : row);
    }
    UpdateButtons();
    FocusList();
}

void TlvDlgConfigurePoint::OnModifyCommand() {
    const int row = RememberedRow();
    if (row < 0) {
        App().Ui().Message(kSelectToModify, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    const auto unit = ShownUnit();
    const TlvTypeMask* filter = unit ? PointFilter(*unit) : nullptr;
    if (filter == nullptr) return;
    const auto point = ReadPoint(RememberedItem(), *filter);
    if (!point) return;
    const bool digital = point->GetTypeMask().Intersects(TlvModelMasks::kDigitalPoints);
    // Read before the editor runs, so a point that shrinks from two channels to one can free its
    // old partner row afterwards.
    const bool wasPair = digital && ChannelWidth(*point) == 2;
    // A non-negative id means the editor stored the point; anything else leaves the rows alone.
    const int pointId = point->RunEditDialog(UnitId(), row);
    if (pointId >= 0) {
        if (const auto edited = ReadPoint(pointId, *filter)) {
            BuildPointRow(edited.get(), row);
            const int width = ChannelWidth(*edited);
            if (digital) {
                if (width == 2) BuildPointRow(edited.get(), PartnerRow(row));
                else if (wasPair) BuildPointRow(nullptr, PartnerRow(row));
                // Digital points share the module setting only for ids 600 to 799; analog points
                // share it whenever they are two channels wide.
                if (InRange(edited->GetModuleDefinitionId(), 600, 799)) edited->ShareModuleSetting();
            } else if (width == 2) {
                edited->ShareModuleSetting();
            }
        }
        SelectPosition(row);
    }
    UpdateButtons();
    FocusList();
}

void TlvDlgConfigurePoint::OnDeleteCommand() {
    const int row = RememberedRow();
    if (row < 0) {
        App().Ui().Message(kSelectToDelete, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    }
    auto unit = ShownUnit();
    const TlvTypeMask* filter = unit ? PointFilter(*unit) : nullptr;
    if (filter == nullptr) return;
    const auto point = ReadPoint(RememberedItem(), *filter);
    if (!point) return;
    CIoUnitData& data = App().IoUnitData();
    // A point held by a PID loop is refused first, with a message naming the loop; any other
    // reference is refused next with the generic text.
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
    // Removal goes through the same filter as the lookup; when the store gives nothing back,
    // nothing else changes.
    data.RemoveItemById(removed, point->GetId(), *filter);
    if (!removed) return;
    // The tree node goes only when the model has a tree sink and the removed item has a node.
    if (TlvTreeSink* tree = App().ModelContext().tree; tree != nullptr && removed->GetTreeItem())
        tree->DeleteObjectNode(removed->GetTreeItem());
    // The slot is released using the point read before removal, then the unit is written back and
    // the opener told.
    unit->ReleasePointSlot(point->GetTypeMask(), point->GetPointIndex(), point->GetModuleDefinitionId());
    data.UpdateItem(unit.get());
    NotifyUnitChanged(UnitId());
    BuildPointRow(nullptr, row);
    // A two-channel digital point also frees its partner row.
    if (point->GetTypeMask().Intersects(TlvModelMasks::kDigitalPoints) && ChannelWidth(*point) == 2)
        BuildPointRow(nullptr, PartnerRow(row));
    SelectPosition(row);
    // The removal is reported with the removed item, which lives until the method returns.
    App().NoteObjectRemoved(removed.get());
    App().NoteDataChanged();
    FocusList();
}

void TlvDlgConfigurePoint::OnMoveSelected(bool backwards) {
    // Uses the current selection, not the remembered row.
    const int row = List()->GetSelectedRow();
    auto unit = ShownUnit();
    if (!unit || row < 0) return;
    const TlvTypeMask& type = unit->GetTypeMask();
    const TlvTypeMask* filter = nullptr;
    // The filter comes from word 2 of the unit's type mask, not from the type key that KindOf
    // reads.
    if ((type.GetWord(2) & kDigitalKind) != 0) filter = &TlvModelMasks::kDigitalPoints;
    else if ((type.GetWord(2) & kAnalogKind) != 0) filter = &TlvModelMasks::kAnalogPoints;
    if (filter == nullptr) return;
    auto point = ReadPoint(List()->GetItemParam(row, 0), *filter);
    // A point that an event/reaction masks by position stays where it is.
    if (!point || RefuseMoveOfMaskedPoint(point->GetPointIndex())) return;
    int width = 1;
    // A digital point needs its module definition to know its width and is not moved without one;
    // analog points always move as one channel.
    if (filter == &TlvModelMasks::kDigitalPoints) {
        const TlvDefinitionStore& definitions = App().Definitions();
        const TlvIoModuleDefinition* definition =
            (point->GetTypeMask().Intersects(TlvModelMasks::kDigitalInputPoint) ? definitions.DigitalInputModules()
                                                                                : definitions.DigitalOutputModules())
                .FindById(point->GetModuleDefinitionId());
        if (definition == nullptr) return;
        width = definition->GetChannelCount();
    }
    int destination = -1;
    // Two-channel points move as a pair, and an empty result is reported to the user.
    if (width == 2) {
        destination = point_positions::FindChannelPairForMove(*unit, row, backwards);
        if (destination < 0) {
            App().Ui().Message(TlvPointMove::kNeedsPairText, DialogServices::kCaption,
                               platform::MessageIcon::Warning, platform::Buttons::Ok);
            return;
        }
        // An odd channel is rounded down to its pair's first channel: 5 becomes 4, and the point
        // then takes 4 and 5.
        if (destination % 2 == 1) --destination;
    } else {
        destination = point_positions::FindChannelForMove(*unit, RowItems(), row, backwards);
        // -1 means no channel in that direction; the move stops without a message.
        if (destination == -1) return;
    }
    // A non-zero answer stops the move before the store or the unit is touched.
    if (App().CheckItemPosition(*filter, UnitId(), destination) != 0) return;

    CIoUnitData& data = App().IoUnitData();
    TlvTreeSink* tree = App().ModelContext().tree;
    std::unique_ptr<TlvSelkinItem> removed;
    // The point is taken out of the store and added back under its new index; the old slot is
    // released before the new one is assigned.
    data.RemoveItemById(removed, point->GetId(), *filter);
    if (!removed) return;
    if (tree != nullptr && point->GetTreeItem()) tree->DeleteObjectNode(point->GetTreeItem());
    unit->ReleasePointSlot(point->GetTypeMask(), point->GetPointIndex(), point->GetModuleDefinitionId());
    point->SetPointIndex(destination);
    if (type.Intersects(kModuleFollowing))
        if (const TlvIoModuleDefinition* module = unit->GetModuleDefinition(destination))
            point->SetModuleDefinitionId(module->GetId());
    // The node handle was deleted above, so it is cleared before the point is stored again.
    point->SetTreeItem(0);
    data.AddItem(point.get());
    if (tree != nullptr) {
        tree->InsertObjectNode(point.get());
        // The point is written again once its new tree node exists.
        data.UpdateItem(point.get());
    }
    unit->AssignPointSlot(point->GetTypeMask(), point->GetId(), destination, point->GetModuleDefinitionId());
    data.UpdateItem(unit.get());
    App().NoteDataChanged();

    // The old rows are freed and the new ones filled; destination is even for a pair, so
    // destination + 1 is its partner.
    BuildPointRow(nullptr, row);
    BuildPointRow(point.get(), destination);
    if (width == 2) {
        BuildPointRow(nullptr, PartnerRow(row));
        BuildPointRow(point.get(), destination + 1);
    }
    SelectPosition(destination);
}

void TlvDlgConfigurePoint::OnMoveTo() {
    const int row = RememberedRow();
    const auto unit = ShownUnit();
    const int pointId = RememberedItem();
    if (!unit || row < 0 || pointId < 0) return;
    // The selected row doubles as the point index for the event/reaction check.
    if (RefuseMoveOfMaskedPoint(row)) return;
    const TlvTypeMask slotMask = unit->GetPointSlot(row).mask;
    const bool sameUnitOnly = IsPointUsedByLoopOrEvent(App().IoUnitData(), pointId, slotMask);
    // A point used by a PID loop or an event/reaction may only move within this unit, and the user
    // must agree to that first.
    if (sameUnitOnly && App().Ui().Message(kSameUnitOnly, DialogServices::kCaption, platform::MessageIcon::Question,
                                           platform::Buttons::OkCancel) != platform::Answer::Ok)
        return;
    TlvDlgMovePoint dialog(App(), UnitId(), pointId, slotMask, sameUnitOnly, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const bool pair = dialog.ChannelCount() == 2;
    // The old rows are freed whatever the destination, since the point has left them.
    BuildPointRow(nullptr, row);
    if (pair) BuildPointRow(nullptr, PartnerRow(row));
    // New rows are built only when the point stayed on this unit; a move elsewhere leaves only the
    // freed rows here.
    if (dialog.DestinationUnitId() == UnitId()) {
        // The filter is chosen from the moved point's type, with digital as the fallback.
        const TlvTypeMask filter =
            dialog.PointType().Intersects(TlvModelMasks::kAnalogPoints) ? TlvModelMasks::kAnalogPoints
                                                                         : TlvModelMasks::kDigitalPoints;
        const auto moved = ReadPoint(dialog.PointId(), filter);
        const int destination = dialog.NewIndex();
        BuildPointRow(moved.get(), destination);
        if (pair) BuildPointRow(moved.get(), PartnerRow(destination));
    }
    // Selection returns to the old row, not to the destination.
    SelectPosition(row);
}

bool TlvDlgConfigurePoint::RefuseMoveOfMaskedPoint(int index) {
    // An empty name means no event/reaction masks this position.
    const std::string holder = EventReactionMaskingPosition(App().IoUnitData(), UnitId(), index);
    if (holder.empty()) return false;
    App().Ui().Message(PositionHeldByEventReactionText(holder), DialogServices::kCaption,
                       platform::MessageIcon::Warning, platform::Buttons::Ok);
    return true;
}

void TlvDlgConfigurePoint::done(int result) {
    // Widths are saved only when columns were made and a unit is still shown, before the base
    // class closes the dialog.
    if (m_digitalColumns != -1 && ShownUnit()) SaveWidths(m_digitalColumns == 1);
    TlvUnitPositionListDialog::done(result);
}
