#pragma once
// The dialogs the shell's commands open through the dialog registry (DialogRegistry), each
// described once. The dialogs' own code registers their factories under the template ids. The
// arguments each request carries, in order:
//
// - kConfigureIoDialog: int unit id to select or -1.
// - kConfigurePointsDialog: int unit id, int point id to select or -1.
// - kConfigurePointsTreeDialog: int unit id, PointsTreeUnit (the unit copy the dialog keeps and
//   may replace; the caller deletes what it holds afterwards).
// - kConfigurePidDialog: int unit id, int PID loop id to select or -1.
// - kConfigureEventReactionsDialog: int unit id, int event/reaction id to select or -1.
// - kConfigureTagsDialog (parent: the tree): int unit id.
// - kCalibrateDialog: QString point name as the tree shows it, int module, int channel,
//   std::string the unit's own address text, int port, int time-out in milliseconds, int the
//   unit id (its stored connection, named like the unit, is the road to the device).
// - kSendConfigurationDialog: int the unit of the tree's selected unit node, or -1.
// - kEditIoUnitDialog: bool add, TlvIoUnit* the unit to edit (in the add form: the values to
//   start from, or null), CreatedUnit (an add stores the unit it built there), and optionally
//   const IoUnitConnectionValues* (add form: the connection preset; the type is then locked).
// - kEditDigitalPointDialog, kEditAnalogPointDialog: TlvPointDialogArgs, int* the point id
//   the dialog stored.
// - kEditPidLoopDialog: bool add, int unit id, int loop position, int loop id (-1 when
//   adding), int* the dialog's result value, and optionally QWidget* the window told of an
//   added loop (the opener's own opener).
// - kEditEventReactionDialog: bool add, int unit id, int group, int event/reaction id (-1
//   when adding), int* the id the dialog reports.

#include <memory>

#include "app/DialogDefinition.h"

class TlvIoUnit;

using PointsTreeUnit = std::shared_ptr<std::unique_ptr<TlvIoUnit>>;
using CreatedUnit = std::shared_ptr<std::unique_ptr<TlvIoUnit>>;

namespace shell_dialogs {

inline constexpr DialogDefinition kConfigureIoDialog{601, 0, "Configure I/O Units", nullptr, {}, 0, true};
inline constexpr DialogDefinition kConfigurePointsDialog{701, 0, "Configure I/O Points", nullptr, {}, 0, true};
inline constexpr DialogDefinition kConfigurePointsTreeDialog{3101, 0, "Configure I/O Points", nullptr, {}, 0, true};
inline constexpr DialogDefinition kConfigurePidDialog{851, 0, "Configure PID Loops", nullptr, {}, 0, true};
inline constexpr DialogDefinition kConfigureEventReactionsDialog{1001, 0, "Configure Event/Reactions", nullptr, {}, 0,
                                                                 true};
inline constexpr DialogDefinition kConfigureTagsDialog{5601, 0, "Configure Memory Map Tags", nullptr, {}, 0, true};
inline constexpr DialogDefinition kCalibrateDialog{5801, 0, "Calibrate Analog Input", nullptr, {}, 0, false};
inline constexpr DialogDefinition kSendConfigurationDialog{5551, 0, "Send Configuration to Talvane Device", nullptr,
                                                           {}, 0, true};
inline constexpr DialogDefinition kEditIoUnitDialog{656, 0, "Edit I/O Unit", nullptr, {}, 0, false};
inline constexpr DialogDefinition kEditDigitalPointDialog{2053, 0, "Edit Digital Point", nullptr, {}, 0, false};
inline constexpr DialogDefinition kEditAnalogPointDialog{754, 0, "Edit Analog Point", nullptr, {}, 0, false};
inline constexpr DialogDefinition kEditPidLoopDialog{904, 0, "Edit PID Loop", nullptr, {}, 0, false};
inline constexpr DialogDefinition kEditEventReactionDialog{1051, 0, "Edit Event/Reaction", nullptr, {}, 0, false};

}  // namespace shell_dialogs
