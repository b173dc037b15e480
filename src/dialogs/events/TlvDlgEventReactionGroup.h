#pragma once
// "Name E/R Groups": the groups of 16 event/reaction slots of one I/O unit in a list box, and
// the name of the selected one in an edit. The name typed is stored when another group is
// selected and on "Close" (EventReactionEditing::SaveGroupName): a new name creates the group
// item, a changed one renames it, an emptied one removes it. A name another group bears is
// refused and the stored name shown again. "Close" ends with 1 once the name is stored, Escape
// and the close box with 2; names stored before stay in both cases.

#include <QObject>
#include <functional>
#include <string>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"
#include "model/EventReactionEditing.h"

class QListWidget;
class TlvAlphaNumericEditControl;

struct EventReactionGroupArgs {
    int unitId = -1;
    int selectedSlot = -1;
    bool* changed = nullptr;  // set to whether a group changed
    std::function<void(int unitId)> unitReferenceCountChanged{};  // told when the unit's reference count changed
};

class TlvDlgEventReactionGroup : public TlvSelkinDialog {
    Q_OBJECT

public:
    static const DialogSpec<EventReactionGroupArgs> kSpec;
    enum ControlId : int { kGroupList = 1102, kName = 1103, kClose = 1 };
    static constexpr int kNameLength = 50;
    // The result of Escape and the close box ("Close" gives 1).
    static constexpr int kEscapeResult = 2;
    static constexpr const char* kNameUsedBefore = "The name \"";
    static constexpr const char* kNameUsedAfter = "\" is already assigned to an event/reaction group.";

    // selectedRow: the slot selected in the list dialog (-1: none).
    TlvDlgEventReactionGroup(DialogServices& app, int ioUnitId, int selectedRow, QWidget* parent = nullptr);
    ~TlvDlgEventReactionGroup() override;

    // Whether a group item was created, renamed or removed.
    bool Changed() const { return m_changed; }
    int CurrentGroup() const { return m_currentGroup; }
    const std::string& StoredName() const { return m_storedName; }
    std::uint32_t GetControlHelpId(int controlId) const override;

    void FillGroupList();
    // Stores the edit's name for the current group; false when it was refused.
    bool SaveCurrentGroup();

    // "Close": stores the name, then ends with 1; stays open after a refusal.
    void accept() override;
    // Escape and the close box: 2.
    void reject() override;

Q_SIGNALS:
    void unitReferenceCountChanged(int ioUnitId);

private:
    void OnSelchangeGroup();
    void ShowGroup(int groupIndex);

    EventReactionEditing m_editing;
    int m_unitId;
    int m_selectedRow;
    int m_groupCount = 0;
    int m_currentGroup = -1;
    std::string m_storedName;
    // The stored name as the box shows it.
    bool m_changed = false;
    QListWidget* m_list = nullptr;
    TlvAlphaNumericEditControl* m_name = nullptr;
};
