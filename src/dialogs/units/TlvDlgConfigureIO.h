#pragma once
// "Configure I/O Units": lists every I/O unit of the open tag database and is the entry to what
// is configured per unit: adding, modifying and deleting units, the unit's points and PID loops,
// importing and copying units, and through five menu buttons the feature dialogs
// (TlvUnitFeatureCommands.h). Every command changes the store at once; closing stores nothing.
//
// A point dialog opened from here that adds a point to a unit emits unitReferenceCountChanged
// with the unit's id (it finds this dialog as its parent); the unit's row is then rebuilt.

#include <QObject>

#include "app/TlvListCommandDialog.h"

class QToolButton;
class TlvIoUnit;

class TlvDlgConfigureIO : public TlvListCommandDialog {
    Q_OBJECT

public:
    static const DialogDefinition kSpec;
    enum : int {
        kAdd = 1501, kModify = 1502, kDelete = 1503, kPoints = 1504, kPidLoops = 1505, kEventReactions = 1506,
        kUnitList = 1507, kMotionSetup = 1508, kImportCopy = 1509, kOthersMenu = 1517, kModulesMenu = 1518,
        kEventsMenu = 1519, kScratchPadMenu = 1520, kCommunicationsMenu = 1521,
    };
    static constexpr int kGateDoorLockCommand = 32823;

    // selectUnitId: the unit whose row is selected at start; -1 selects the first row.
    TlvDlgConfigureIO(DialogServices& app, int selectUnitId, QWidget* parent = nullptr);

    // Runs a feature command on the remembered row's unit (nothing without one).
    void OnFeatureCommand(int commandId);
    // The five menu buttons, in the order Modules, Events, Scratch Pad, Communications, Others.
    QToolButton* MenuButton(int controlId) const;

    // Rebuilds the list; 0 when the store has no unit.
    int FillUnitList();

Q_SIGNALS:
    void unitReferenceCountChanged(int unitId);

protected:
    unsigned RowState(int row) const override;
    void OnAddCommand() override;
    void OnModifyCommand() override;
    void OnDeleteCommand() override;
    void OnInitDialog() override;
    // Tab from the list to "&Add...", Shift+Tab to "&Help".
    std::vector<int> TabTargets(bool back) const override;

private:
    enum : unsigned { kHasPoints = kFirstDialogState, kHasPidLoops = kFirstDialogState << 1,
                      kHasEventReactions = kFirstDialogState << 2 };

    void BuildControls();
    void BuildMenus();
    std::unique_ptr<TlvIoUnit> UnitCopy(int unitId) const;
    // The row the unit has in the store's order; -1 when it is not stored.
    int StoreIndexOf(int unitId);
    void AddUnitRow(const TlvIoUnit& unit, int row);
    void RebuildUnitRow(int unitId);
    void OnPoints();
    void OnPidLoops();
    void OnEventReactionsCommand();
    void OnImportCopy();

    int m_selectUnitId;
};
