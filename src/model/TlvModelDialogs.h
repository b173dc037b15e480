#pragma once
// The dialogs the model's commands run: the windows layer implements one entry per dialog,
// tests play them with a fake. Every entry runs its dialog modally (no parent or owner window:
// the model has none) and returns when it has closed. Where a dialog stores what it edited
// (a point, a changed unit, a loop, an event/reaction), it stores it in the I/O unit data set
// itself before it returns OK.

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/objects/TlvTypeMask.h"
#include "model/IoUnitEditing.h"

class TlvIoUnit;

// What the point editors are opened with, built by the model's point commands.
struct TlvPointDialogArgs {
    // The window that opens the editor; the model's commands have none (null).
    void* parent = nullptr;
    bool isAdd = false;
    int ioUnitId = -1;
    // Module position x points per module + channel.
    int pointIndex = 0;
    // The point edited; -1 when adding.
    int pointId = -1;
    // The older layout of the analog editor; set by the edit command for units without
    // modules, which the editors lay out flat all the same.
    bool altTemplate = false;
    // The point type and module definition the point must have (the module tree's add); empty
    // and -1 when the dialog lets the user choose.
    TlvTypeMask pointType;
    int moduleDefinitionId = -1;
    // The unit has modules: the editor shows the module and point type instead of the
    // direction list.
    bool modularLayout = false;
};

class TlvModelDialogs {
public:
    virtual ~TlvModelDialogs() = default;

    // "Edit I/O Unit". Add form (unit null): 1 on OK, with the unit the dialog built in
    // created. Edit form: changes the given unit and stores it. Other results: not OK.
    virtual int EditIoUnit(bool add, bool legacyLayout, TlvIoUnit* unit, std::unique_ptr<TlvIoUnit>& created) = 0;
    // "Edit I/O Unit", add form, starting from the values of start (type, watchdog, temperature
    // units, address) with the connection preset and the type locked: 1 on OK with the unit the
    // dialog built and stored in created. Without an editor it answers Cancel.
    virtual int EditIoUnitWithPresets(const TlvIoUnit& /*start*/, const IoUnitConnectionValues& /*connection*/,
                                      std::unique_ptr<TlvIoUnit>& /*created*/) {
        return 2;
    }
    // "Edit Digital Point" and "Edit Analog Point": 1 on OK, having stored the point, with its
    // id in pointId.
    virtual int EditDigitalPoint(const TlvPointDialogArgs& args, int& pointId) = 0;
    virtual int EditAnalogPoint(const TlvPointDialogArgs& args, int& pointId) = 0;
    // "Configure I/O Points", list form, with the point to select or -1.
    virtual void ConfigurePoints(int ioUnitId, int selectPointId) = 0;
    // "Configure I/O Points", module and point tree form: takes over the unit copy and may
    // replace it; returns the unit object it holds when it closes (the caller deletes it).
    virtual std::unique_ptr<TlvIoUnit> ConfigurePointsTree(int ioUnitId, std::unique_ptr<TlvIoUnit> unit) = 0;
    // "Configure I/O Units" with the unit to select or -1.
    virtual void ConfigureIoUnits(int selectUnitId) = 0;
    // "Edit PID Loop": 1 on OK with the dialog's result value in result.
    virtual int EditPidLoop(bool add, int ioUnitId, std::uint8_t loopPosition, int loopId, int& result) = 0;
    // "Configure PID Loops" with the loop to select or -1.
    virtual void ConfigurePidLoops(int ioUnitId, int selectLoopId) = 0;
    // "Edit Event/Reaction": 1 on OK with the event/reaction id the dialog reports in result.
    virtual int EditEventReaction(bool add, int ioUnitId, std::uint8_t group, int eventReactionId, int& result) = 0;
    // "Configure Event/Reactions" with the event/reaction to select or -1.
    virtual void ConfigureEventReactions(int ioUnitId, int selectId) = 0;

    // Not a dialog: marks the open tag database document modified and sets its data-changed
    // flag, after a command added something through a dialog.
    virtual void NoteDocumentChanged() = 0;
};

// The point dialog a unit gets: units built of module positions (UnitFamily::kModular) the
// module and point tree form, which takes the unit copy (what it holds when
// it closes is deleted here); every other unit the list form, with the point id to select or -1.
// Every opener (the unit list, the model's command, the tree) decides through this one rule.
using PointListOpener = std::function<void(int ioUnitId, int selectPointId)>;
using PointTreeOpener = std::function<std::unique_ptr<TlvIoUnit>(int ioUnitId, std::unique_ptr<TlvIoUnit> unit)>;
void OpenPointDialog(std::unique_ptr<TlvIoUnit> unit, int selectPointId, const PointListOpener& list,
                     const PointTreeOpener& tree);
// The same through the model's dialogs.
void OpenPointDialog(TlvModelDialogs& dialogs, std::unique_ptr<TlvIoUnit> unit, int selectPointId);
