#pragma once
// The base of the dialogs that list the positions of one I/O unit (its point channels, its PID
// loop positions) with one row per position, whatever stands there: a unit combo box (the units
// a dialog's filter offers, sorted by name) with the unit type's name beside it, the list, the
// dialog's command buttons, two arrow buttons that move the selected item up or down the list,
// and Close and Help.
//
// Every row carries as item datum the id of the item at the position, kFreeRow when the
// position is free or kTakenRow when it is free but not usable (a partner unit takes it). The
// row states the buttons are enabled by follow from that datum; a dialog tells which items the
// arrows can move. Free positions are searched cyclically over the unit's positions.
//
// A dialog opened from the "Configure I/O Units" dialog tells it when a unit's items changed
// (NotifyUnitChanged): the parent hears unitReferenceCountChanged.

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/TlvListCommandDialog.h"

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class TlvIoUnit;

class TlvUnitPositionListDialog : public TlvListCommandDialog {
public:
    static constexpr int kFreeRow = -1;
    static constexpr int kTakenRow = -2;
    static constexpr int kCloseId = 1;
    static constexpr const char* kTypeUnknown = "Type Unknown";

    // The control ids of the parts every such dialog has.
    struct Ids {
        int unitCombo;
        int type;
        int list;
        int up;
        int down;
        // The position commands.
        int add;
        int modify;
        int remove;
        int autoAdd;
        int moveTo;
    };

    // The unit shown; -1 when no unit can be shown.
    int UnitId() const { return m_unitId; }
    QComboBox* UnitCombo() const { return m_unitCombo; }
    QString TypeText() const;
    // Runs the arrows' command: backwards moves the item up the list (to a lower position).
    void MoveSelected(bool backwards) { OnMoveSelected(backwards); }
    virtual void OnAutoAdd() {}
    virtual void OnMoveTo() {}

protected:
    enum : unsigned {
        kRowHoldsItem = kFirstDialogState,
        kRowFree = kFirstDialogState << 1,
        kRowTaken = kFirstDialogState << 2,
        kRowMovable = kFirstDialogState << 3,
    };

    TlvUnitPositionListDialog(DialogServices& app, const DialogDefinition& spec, const Ids& ids,
                              std::vector<Column> columns, QWidget* parent);

    // Lays the dialog out: the unit combo and type box on top, the list with the arrows and the
    // column of the position commands beside it (Add, Modify, Delete, Auto Add, Move To), Close
    // and Help below. Add and Auto Add act on a free row; Modify, Delete and Move To on a row
    // holding an item; the arrows on an item they can move.
    void BuildLayout();
    QVBoxLayout* CommandColumn() const { return m_commands; }

    // Fills the combo with the offered units of the store (sorted by name) and selects the
    // unit's entry; when it has none, entry 0, whose unit becomes the one shown (-1 when the
    // combo is empty), unless keepGiven: then a given unit (id 0 or above) stays the one shown.
    // Sets the type box.
    using UnitFilter = std::function<bool(const TlvIoUnit&)>;
    void FillUnitCombo(int unitId, const UnitFilter& offered, bool keepGiven = false);
    // The type box: the name of the shown unit's type definition; "Type Unknown" when the unit is
    // gone. When no definition matches: empty, except after a change of unit in a dialog that
    // names an unmatched type (UnknownTypeAfterChange).
    void ShowUnitType(bool unitChanged = false);
    // Whether a unit chosen in the combo whose type has no definition reads "Type Unknown"
    // (the PID loop list does; the point list keeps the box empty).
    virtual bool UnknownTypeAfterChange() const { return false; }
    std::unique_ptr<TlvIoUnit> ShownUnit() const;

    // Rebuilds every row and selects the row (row 0 when it is out of range).
    virtual void FillPositions(int selectRow) = 0;
    // The arrows' command on the remembered row.
    virtual void OnMoveSelected(bool /*backwards*/) {}
    // Whether the arrows can move the item of the row.
    virtual bool CanMove(int /*row*/) const { return false; }
    // The unit combo chose another unit: the rows are rebuilt with row 0 and the type box set.
    virtual void OnUnitChanged();

    unsigned RowState(int row) const override;
    // Shows the list from its first row down to the selected one.
    void OnInitDialog() override;
    // A row taken by the partner does nothing; a free row adds, an item row modifies.
    void OnListDoubleClick(int row) override;

    // The item data of every row, in row order.
    std::vector<int> RowItems() const;
    // The first free row from start on (tested first), cyclic over count positions; rows
    // beyond the list count as free. -1 when none.
    int FindFreeRow(int count, int start, bool backwards) const;
    // Replaces the row (or appends it at the end) with the texts and the item datum. Between
    // BeginFill and EndFill, rows appended in order are kept and added in one batch by EndFill
    // (a unit of thousands of positions fills at once).
    void SetRow(int row, const std::vector<std::string>& texts, int itemData);
    void BeginFill();
    void EndFill();
    // Selects only the row, remembers it and updates the buttons.
    void SelectPosition(int row);
    // Tells the opening "Configure I/O Units" dialog that the unit's items changed.
    void NotifyUnitChanged(int unitId) { NotifyUnitChanged(m_notifyParent, unitId); }
    QWidget* NotifyParent() const { return m_notifyParent; }

public:
    // Emits unitReferenceCountChanged on the target when it has that signal (the "Configure
    // I/O Units" dialog); any other target, or none, hears nothing.
    static void NotifyUnitChanged(QWidget* target, int unitId);

private:
    Ids m_ids;
    QWidget* m_notifyParent;
    QComboBox* m_unitCombo = nullptr;
    QLineEdit* m_type = nullptr;
    QVBoxLayout* m_commands = nullptr;
    int m_unitId = -1;
    bool m_filling = false;
    std::vector<std::pair<std::vector<std::string>, int>> m_pendingRows;
};
