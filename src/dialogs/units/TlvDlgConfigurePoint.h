#pragma once
// "Configure I/O Points", list form: every channel of one unit that is not built of module
// positions, one row per channel, whether a point is configured there or not. Points are added,
// edited, deleted and moved from here; every command writes the store at once and Close stores
// nothing more. Rows carry the point id, -1 for a free channel or -2 for a channel the shared
// rack's partner unit takes (shown with the partner's message, and offering no command).
//
// The fourth column is "Units" for analog units and "Features" for the others; the column
// widths are kept per kind ("Configure I/O Point List" for digital units, "... Analog" for the
// others), so switching the unit combo between kinds saves the old kind's widths and restores
// the new kind's.

#include <memory>
#include <string>
#include <vector>

#include "dialogs/units/TlvUnitPositionListDialog.h"
#include "framework/objects/TlvTypeMask.h"

class TlvIoPoint;
class TlvPartnerUnits;

class TlvDlgConfigurePoint : public TlvUnitPositionListDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kAdd = 1601, kModify = 1602, kDelete = 1603, kAutoAdd = 1604, kMoveTo = 1605, kUnitCombo = 1606,
        kList = 1607, kUp = 1609, kType = 1610, kDown = 1611,
    };
    static constexpr const char* kDigitalWidths = "Configure I/O Point List";
    static constexpr const char* kAnalogWidths = "Configure I/O Point List Analog";

    // selectPointId: the point whose row is selected at start; -1 selects the first free row.
    TlvDlgConfigurePoint(DialogServices& app, int unitId, int selectPointId, QWidget* parent = nullptr);
    ~TlvDlgConfigurePoint() override;

    // Rebuilds the rows (and the columns when the unit's kind changed) and selects the row.
    void FillPositions(int selectRow) override;
    void OnAutoAdd() override;
    void OnMoveTo() override;

    void done(int result) override;

protected:
    void OnAddCommand() override;
    void OnModifyCommand() override;
    void OnDeleteCommand() override;
    void OnMoveSelected(bool backwards) override;
    bool CanMove(int row) const override;
    // Tab from the list by the selected row: a free row to "&Add...", a row the partner takes to
    // "Close", a point to the arrows ("&Modify..." when they cannot move it); Shift+Tab to the
    // unit combo.
    std::vector<int> TabTargets(bool back) const override;

private:
    enum class Kind { Digital, Analog, Neither };
    static Kind KindOf(const TlvIoUnit& unit);
    // The point filter by the unit's kind; null for a unit of neither kind.
    static const TlvTypeMask* PointFilter(const TlvIoUnit& unit);
    std::unique_ptr<TlvIoPoint> ReadPoint(int pointId, const TlvTypeMask& filter) const;
    // The channel width of the point's module definition; missing counts as 1.
    int ChannelWidth(const TlvIoPoint& point) const;
    static int PartnerRow(int row) { return row % 2 == 0 ? row + 1 : row - 1; }
    // The row of the position, with the point or without.
    void BuildPointRow(const TlvIoUnit& unit, const TlvIoPoint* point, int row, const TlvPartnerUnits& partners);
    void BuildPointRow(const TlvIoPoint* point, int row);
    void SaveWidths(bool digitalColumns);
    void FocusList();
    // An event/reaction's point masks name the point at the position by its place, so it stays:
    // true, the user told which event/reaction holds it, when one does.
    bool RefuseMoveOfMaskedPoint(int index);

    // -1 until the columns are first made; then 1 for the digital columns, 0 for the others.
    int m_digitalColumns = -1;
};
