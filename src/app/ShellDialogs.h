#pragma once
// The dialogs the shell's commands open through the dialog registry (DialogRegistry), each
// described once with the argument struct its requests carry. The dialogs' own code registers
// their factories under these definitions.

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/DialogRegistry.h"
#include "model/TlvModelDialogs.h"

class QWidget;
class TlvIoUnit;
struct IoUnitConnectionValues;

using PointsTreeUnit = std::shared_ptr<std::unique_ptr<TlvIoUnit>>;
using CreatedUnit = std::shared_ptr<std::unique_ptr<TlvIoUnit>>;

struct ConfigureIoArgs {
    int selectUnitId = -1;
};
struct ConfigurePointsArgs {
    int unitId = -1;
    int selectPointId = -1;
};
struct ConfigurePointsTreeArgs {
    int unitId = -1;
    PointsTreeUnit unit{};  // the unit copy the dialog keeps and may replace; the caller deletes what it holds afterwards
};
struct ConfigurePidArgs {
    int unitId = -1;
    int selectLoopId = -1;
};
struct ConfigureEventReactionsArgs {
    int unitId = -1;  // -1: the first unit with event/reactions
    int selectId = -1;
};
// Opened with the tree as parent.
struct ConfigureTagsArgs {
    int unitId = -1;
};
struct CalibrateArgs {
    QString pointName{};  // as the tree shows it
    int module = 0;
    int channel = 0;
    std::string address{};  // the unit's own address text
    int port = 2001;
    int timeoutMs = 10000;
    int unitId = -1;  // its stored connection, named like the unit, is the road to the device
};
struct SendConfigurationArgs {
    int unitId = -1;  // the unit of the tree's selected unit node, or -1
};
struct EditIoUnitArgs {
    bool add = false;
    TlvIoUnit* unit = nullptr;  // the unit to edit; in the add form the values to start from, or null
    CreatedUnit created{};        // an add stores the unit it built here
    const IoUnitConnectionValues* preset = nullptr;  // add form: the connection preset; the type is then locked
};
// Both point editors.
struct EditPointArgs {
    TlvPointDialogArgs point{};
    int* pointId = nullptr;  // the point id the dialog stored
};
struct EditPidLoopArgs {
    bool add = false;
    int unitId = -1;
    int position = 0;
    int loopId = -1;        // -1 when adding
    int* result = nullptr;  // the dialog's result value
    QWidget* addedLoopWindow = nullptr;  // the window told of an added loop (the opener's own opener)
};
struct EditEventReactionArgs {
    bool add = false;
    int unitId = -1;
    int group = 0;
    int eventReactionId = -1;  // -1 when adding
    int* result = nullptr;     // the id the dialog reports
    std::function<void(int unitId)> unitReferenceCountChanged{};  // told when an add raised the unit's count
};

namespace shell_dialogs {

inline constexpr DialogSpec<ConfigureIoArgs> kConfigureIoDialog{601, 0, "Configure I/O Units", nullptr, {}, 0, true};
inline constexpr DialogSpec<ConfigurePointsArgs> kConfigurePointsDialog{701, 0, "Configure I/O Points", nullptr, {}, 0, true};
inline constexpr DialogSpec<ConfigurePointsTreeArgs> kConfigurePointsTreeDialog{3101, 0, "Configure I/O Points", nullptr, {}, 0, true};
inline constexpr DialogSpec<ConfigurePidArgs> kConfigurePidDialog{851, 0, "Configure PID Loops", nullptr, {}, 0, true};
inline constexpr DialogSpec<ConfigureEventReactionsArgs> kConfigureEventReactionsDialog{1001, 0, "Configure Event/Reactions", nullptr, {}, 0,
                                                                 true};
inline constexpr DialogSpec<ConfigureTagsArgs> kConfigureTagsDialog{5601, 0, "Configure Memory Map Tags", nullptr, {}, 0, true};
inline constexpr DialogSpec<CalibrateArgs> kCalibrateDialog{5801, 0, "Calibrate Analog Input", nullptr, {}, 0, false};
inline constexpr DialogSpec<SendConfigurationArgs> kSendConfigurationDialog{5551, 0, "Send Configuration to Talvane Device", nullptr,
                                                           {}, 0, true};
inline constexpr DialogSpec<EditIoUnitArgs> kEditIoUnitDialog{656, 0, "Edit I/O Unit", nullptr, {}, 0, false};
inline constexpr DialogSpec<EditPointArgs> kEditDigitalPointDialog{2053, 0, "Edit Digital Point", nullptr, {}, 0, false};
inline constexpr DialogSpec<EditPointArgs> kEditAnalogPointDialog{754, 0, "Edit Analog Point", nullptr, {}, 0, false};
inline constexpr DialogSpec<EditPidLoopArgs> kEditPidLoopDialog{904, 0, "Edit PID Loop", nullptr, {}, 0, false};
inline constexpr DialogSpec<EditEventReactionArgs> kEditEventReactionDialog{1051, 0, "Edit Event/Reaction", nullptr, {}, 0, false};

}  // namespace shell_dialogs
