/*
 * Registers the modal factories for the point dialogs. The two editors and calibration are keyed
 * by shell_dialogs constants, and the scaling and auto-add dialogs by their own specs. Each
 * factory takes a typed argument struct. Answer maps Accepted to kOk and anything else to kCancel,
 * and the callers read the results through pointers in the struct.
 */
#include "dialogs/units/PointDialogsRegistration.h"

#include <QString>
#include <string>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/TextCodec.h"
#include "dialogs/units/TlvDlgAutoAdd.h"
#include "dialogs/units/TlvDlgCalibrate.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgScaleAnalogReadings.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

namespace {

int Answer(int result) { return result == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel; }

// The editor is built only from args.point and gets no parent. PointId() is copied out only on OK
// and only when args.pointId is set.
template <typename Editor>
int RunEditor(DialogServices& app, const EditPointArgs& args) {
    Editor dialog(app, args.point);
    const int answer = Answer(dialog.exec());
    if (answer == DialogRegistry::kOk && args.pointId) *args.pointId = dialog.PointId();
    return answer;
}

// The lookup is limited to the I/O units mask. An unknown id gives an empty name rather than
// failing.
std::string UnitName(DialogServices& app, int unitId) {
    std::unique_ptr<TlvSelkinItem> unit;
    app.IoUnitData().GetItemById(unit, unitId, TlvModelMasks::kIoUnits);
    return unit ? unit->GetName().str() : std::string();
}

}  // namespace

void RegisterPointDialogs(DialogServices& app) {
    DialogRegistry& registry = app.Dialogs();
    // Both editor handlers take only the argument struct, with no request, because RunEditor needs
    // no parent.
    registry.RegisterModal(shell_dialogs::kEditDigitalPointDialog, [&app](const EditPointArgs& args) {
        return RunEditor<TlvDlgEditDigitalPoint>(app, args);
    });
    registry.RegisterModal(shell_dialogs::kEditAnalogPointDialog, [&app](const EditPointArgs& args) {
        return RunEditor<TlvDlgEditAnalogPoint>(app, args);
    });
    registry.RegisterModal(TlvDlgScaleAnalogReadings::kSpec, [&app](const ScaleAnalogReadingsArgs& args,
                                                                    const DialogRequest& request) {
        // A missing scaling set cancels at once, without showing a dialog.
        if (args.scaling == nullptr) return DialogRegistry::kCancel;
        TlvDlgScaleAnalogReadings dialog(app, *args.scaling, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgAutoAdd::kSpec, [&app](const NoDialogArgs&, const DialogRequest& request) {
        TlvDlgAutoAdd dialog(app, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(shell_dialogs::kCalibrateDialog, [&app](const CalibrateArgs& args, const DialogRequest& request) {
        // The unit is found by id only to supply its name. Every other target field comes straight
        // from CalibrateArgs, with the point name converted to bytes.
        const TlvCalibrationTarget target =
            MakeCalibrationTarget(app.Store(), app.DeviceAccess(), UnitName(app, args.unitId), ToBytes(args.pointName),
                                  args.module, args.channel, args.address, args.port, args.timeoutMs);
        TlvDlgCalibrate dialog(app, target, request.parent);
        return Answer(dialog.exec());
    });
}
