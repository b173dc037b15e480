/*
 * Implements the model's dialog interface by forwarding each request to the registry's RunModal,
 * with a dialog id from ShellDialogs.h and a braced argument list. The Edit methods turn a kOk
 * result into 1 and pass every other result through unchanged; the Configure methods ignore the
 * result. Values the dialog produces come back through pointers to the caller's ints, or through a
 * shared slot holding a unique_ptr. The dialog fills that slot, and the method moves its contents
 * into the caller's out-parameter after RunModal returns.
 */
#include "app/ShellModelDialogs.h"

#include "app/DialogRegistry.h"
#include "app/DialogServices.h"
#include "app/ShellDialogs.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"

// The slot is shared so the dialog's arguments and this method refer to the same unique_ptr.
int ShellModelDialogs::EditIoUnit(bool add, bool, TlvIoUnit* unit, std::unique_ptr<TlvIoUnit>& created) {
    auto slot = std::make_shared<std::unique_ptr<TlvIoUnit>>();
    const int result = m_services.Dialogs().RunModal(shell_dialogs::kEditIoUnitDialog, {add, unit, slot});
    // created is left as it was when the dialog put nothing in the slot.
    if (*slot) created = std::move(*slot);
    return result == DialogRegistry::kOk ? 1 : result;
}

int ShellModelDialogs::EditIoUnitWithPresets(const TlvIoUnit& start, const IoUnitConnectionValues& connection,
                                             std::unique_ptr<TlvIoUnit>& created) {
    auto slot = std::make_shared<std::unique_ptr<TlvIoUnit>>();
    // The dialog edits a clone of start, owned here and destroyed when this method returns, so
    // neither it nor the connection address may be kept past RunModal.
    const auto copy = CIoUnitData::As<TlvIoUnit>(start.CloneItem());
    const int result =
        m_services.Dialogs().RunModal(shell_dialogs::kEditIoUnitDialog, {true, copy.get(), slot, &connection});
    if (*slot) created = std::move(*slot);
    return result == DialogRegistry::kOk ? 1 : result;
}

int ShellModelDialogs::EditDigitalPoint(const TlvPointDialogArgs& args, int& pointId) {
    const int result = m_services.Dialogs().RunModal(shell_dialogs::kEditDigitalPointDialog, {args, &pointId});
    return result == DialogRegistry::kOk ? 1 : result;
}

int ShellModelDialogs::EditAnalogPoint(const TlvPointDialogArgs& args, int& pointId) {
    const int result = m_services.Dialogs().RunModal(shell_dialogs::kEditAnalogPointDialog, {args, &pointId});
    return result == DialogRegistry::kOk ? 1 : result;
}

void ShellModelDialogs::ConfigurePoints(int ioUnitId, int selectPointId) {
    m_services.Dialogs().RunModal(shell_dialogs::kConfigurePointsDialog, {ioUnitId, selectPointId});
}

// Ownership of unit moves into the shared holder for the dialog's run. Whatever the holder
// contains afterwards is returned, which may be a replacement or a null pointer if the dialog
// emptied it.
std::unique_ptr<TlvIoUnit> ShellModelDialogs::ConfigurePointsTree(int ioUnitId, std::unique_ptr<TlvIoUnit> unit) {
    auto held = std::make_shared<std::unique_ptr<TlvIoUnit>>(std::move(unit));
    m_services.Dialogs().RunModal(shell_dialogs::kConfigurePointsTreeDialog, {ioUnitId, held});
    return std::move(*held);
}

void ShellModelDialogs::ConfigureIoUnits(int selectUnitId) {
    m_services.Dialogs().RunModal(shell_dialogs::kConfigureIoDialog, {selectUnitId});
}

// loopPosition is widened to int for the argument list. The dialog's value goes into result
// through its pointer, separate from the returned answer.
int ShellModelDialogs::EditPidLoop(bool add, int ioUnitId, std::uint8_t loopPosition, int loopId, int& result) {
    const int answer = m_services.Dialogs().RunModal(shell_dialogs::kEditPidLoopDialog,
                           {add, ioUnitId, static_cast<int>(loopPosition), loopId, &result});
    return answer == DialogRegistry::kOk ? 1 : answer;
}

void ShellModelDialogs::ConfigurePidLoops(int ioUnitId, int selectLoopId) {
    m_services.Dialogs().RunModal(shell_dialogs::kConfigurePidDialog, {ioUnitId, selectLoopId});
}

// group is widened to int like loopPosition in EditPidLoop; result is filled the same way.
int ShellModelDialogs::EditEventReaction(bool add, int ioUnitId, std::uint8_t group, int eventReactionId,
                                         int& result) {
    const int answer = m_services.Dialogs().RunModal(shell_dialogs::kEditEventReactionDialog,
                           {add, ioUnitId, static_cast<int>(group), eventReactionId, &result});
    return answer == DialogRegistry::kOk ? 1 : answer;
}

void ShellModelDialogs::ConfigureEventReactions(int ioUnitId, int selectId) {
    m_services.Dialogs().RunModal(shell_dialogs::kConfigureEventReactionsDialog, {ioUnitId, selectId});
}

void ShellModelDialogs::NoteDocumentChanged() {
    m_services.NoteDataChanged();
}
