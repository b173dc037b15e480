#pragma once
// The dialogs the model's commands run, opened through the application's dialog registry with
// the descriptions and arguments of ShellDialogs.h. A dialog's result counts as OK only when it
// is DialogRegistry::kOk; the registry's placeholder answers Cancel.

#include "model/TlvModelDialogs.h"

class DialogServices;

class ShellModelDialogs final : public TlvModelDialogs {
public:
    explicit ShellModelDialogs(DialogServices& services) : m_services(services) {}

    int EditIoUnit(bool add, bool legacyLayout, TlvIoUnit* unit, std::unique_ptr<TlvIoUnit>& created) override;
    int EditIoUnitWithPresets(const TlvIoUnit& start, const IoUnitConnectionValues& connection,
                              std::unique_ptr<TlvIoUnit>& created) override;
    int EditDigitalPoint(const TlvPointDialogArgs& args, int& pointId) override;
    int EditAnalogPoint(const TlvPointDialogArgs& args, int& pointId) override;
    void ConfigurePoints(int ioUnitId, int selectPointId) override;
    std::unique_ptr<TlvIoUnit> ConfigurePointsTree(int ioUnitId, std::unique_ptr<TlvIoUnit> unit) override;
    void ConfigureIoUnits(int selectUnitId) override;
    int EditPidLoop(bool add, int ioUnitId, std::uint8_t loopPosition, int loopId, int& result) override;
    void ConfigurePidLoops(int ioUnitId, int selectLoopId) override;
    int EditEventReaction(bool add, int ioUnitId, std::uint8_t group, int eventReactionId, int& result) override;
    void ConfigureEventReactions(int ioUnitId, int selectId) override;
    void NoteDocumentChanged() override;

private:
    DialogServices& m_services;
};
