#pragma once
// "Configure Event/Reactions": the event/reaction slots of one I/O unit, one row per slot. The
// dialog adds and modifies event/reactions through the editor, deletes them, moves one to the
// nearest free slot above or below (two arrow buttons), names the groups of 16 slots through
// "Name E/R Groups" and removes a group's name. Every change is stored at once
// (EventReactionEditing), updates the tree and marks the document modified; closing undoes
// nothing.
//
// A row's item datum is the id of the event/reaction in its slot, -1 for a free slot.
// unitReferenceCountChanged tells the owner (the "Configure I/O Units" dialog) that a unit's
// reference count changed: after a deletion, an add by the editor, a group named or removed.

#include <QObject>
#include <memory>

#include "app/TlvListCommandDialog.h"
#include "model/EventReactionEditing.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TlvEventReaction;

class TlvDlgConfigureER : public TlvListCommandDialog {
    Q_OBJECT

public:
    static const DialogDefinition kSpec;
    enum ControlId : int {
        kUnitCombo = 1002,
        kType = 1003,
        kList = 1004,
        kAdd = 1005,
        kModify = 1006,
        kDelete = 1007,
        kNameGroups = 1008,
        kDeleteGroup = 1009,
        kUpDown = 1010,
        kUp = 1011,
        kDown = 1012,
        kClose = 1,
    };

    static constexpr const char* kSelectToModify = "Please select an event/reaction to modify.\n";
    static constexpr const char* kSelectToDelete = "Please select an event/reaction to delete.\n";
    static constexpr const char* kReferenced = EventReactionEditing::kStillReferencedText;
    static constexpr const char* kGroupReferenced =
        "You cannot delete an Event Reaction Group  with a\nreference count greater than zero.\n";

    // ioUnitId: the unit shown (-1: the first unit with event/reactions); selectId: the
    // event/reaction whose row is selected at start, or -1.
    TlvDlgConfigureER(DialogServices& app, int ioUnitId, int selectId, QWidget* parent = nullptr);
    ~TlvDlgConfigureER() override;

    int CurrentUnitId() const { return m_unitId; }
    std::uint32_t GetControlHelpId(int controlId) const override;

    // --- operations
    void FillUnitCombo(int ioUnitId);
    void FillList(int rowToSelect);
    // Rebuilds the row of the event/reaction when it belongs to the current unit.
    void RefreshEventReactionRow(int eventReactionId);
    void MoveEventReaction(bool upward);
    void EditEventReaction(bool add);
    void OnDeleteGroup();
    void OnNameGroups();
    void OnSelchangeUnit();

Q_SIGNALS:
    void unitReferenceCountChanged(int ioUnitId);

protected:
    unsigned RowState(int row) const override;
    void OnAddCommand() override { EditEventReaction(true); }
    void OnModifyCommand() override { EditEventReaction(false); }
    void OnDeleteCommand() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab from the list by the selected row: a free row to "&Add...", else to "&Modify..." when
    // the unit has no free slot, else to the arrows; Shift+Tab to the unit combo.
    std::vector<int> TabTargets(bool back) const override;

private:
    enum : unsigned {
        kFreeRow = kFirstDialogState,
        kTakenRow = kFirstDialogState << 1,
        kUnitHasFreeSlot = kFirstDialogState << 2,
        kNamedGroup = kFirstDialogState << 3,
    };

    void BuildControls();
    // Replaces row slot with the cells of the event/reaction (null: a free slot).
    void SetRow(int slot, const TlvEventReaction* er);
    void SelectAndFocus(int row);
    void ShowTypeText();
    void Tell(const char* text);
    bool UnitHasFreeSlot() const;

    EventReactionEditing m_editing;
    int m_unitId;
    int m_previousUnitId = -1;
    QComboBox* m_unitCombo = nullptr;
    QLineEdit* m_type = nullptr;
    QWidget* m_upDown = nullptr;
};
