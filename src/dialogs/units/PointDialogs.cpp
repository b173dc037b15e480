/*
 * Registers the modal factories for the point dialogs, keyed by template id and fed positional
 * request arguments. The digital and analog editors share RunEditor. The scaling dialog needs a
 * scaling pointer and cancels without one. Calibration builds its target from the application's
 * store and device access settings plus the request's values and the looked-up unit name. Every
 * factory reports kOk only when exec() returned Accepted.
 */
#include "dialogs/units/PointDialogs.h"

#include <QString>
#include <string>

#include "app/CTalvaneMorvApp.h"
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

// The editor is built from slot 0 alone and gets no parent from the request. On OK it writes
// PointId() through slot 1, if a pointer was given there.
template <typename Editor>
int RunEditor(CTalvaneMorvApp& app, const DialogRequest& request) {
    Editor dialog(app, request.Arg<TlvPointDialogArgs>(0));
    const int answer = Answer(dialog.exec());
    if (answer == DialogRegistry::kOk)
        if (int* pointId = request.Arg<int*>(1, nullptr)) *pointId = dialog.PointId();
    return answer;
}

// Looks the unit up by id among I/O units only. An id with no unit, such as the default -1, yields
// an empty name.
std::string UnitName(CTalvaneMorvApp& app, int unitId) {
    std::unique_ptr<TlvSelkinItem> unit;
    app.IoUnitData().GetItemById(unit, unitId, TlvModelMasks::kIoUnits);
    return unit ? unit->GetName().str() : std::string();
}

}  // namespace

void RegisterPointDialogs(CTalvaneMorvApp& app) {
    DialogRegistry& registry = app.Dialogs();
    registry.RegisterModal(TlvDlgEditDigitalPoint::kSpec.templateId, [&app](const DialogRequest& request) {
        return RunEditor<TlvDlgEditDigitalPoint>(app, request);
    });
    registry.RegisterModal(TlvDlgEditAnalogPoint::kSpec.templateId, [&app](const DialogRequest& request) {
        return RunEditor<TlvDlgEditAnalogPoint>(app, request);
    });
    registry.RegisterModal(TlvDlgScaleAnalogReadings::kSpec.templateId, [&app](const DialogRequest& request) {
        auto* scaling = request.Arg<TlvAnalogScaling*>(0, nullptr);
        // Without a scaling set there is nothing to edit, so the factory answers kCancel and never
        // shows the dialog.
        if (scaling == nullptr) return DialogRegistry::kCancel;
        TlvDlgScaleAnalogReadings dialog(app, *scaling, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgAutoAdd::kSpec.templateId, [&app](const DialogRequest& request) {
        TlvDlgAutoAdd dialog(app, request.parent);
        return Answer(dialog.exec());
    });
    registry.RegisterModal(TlvDlgCalibrate::kSpec.templateId, [&app](const DialogRequest& request) {
        // Slot 0 is the point name as a QString converted to bytes. Slots 1 and 2 are module and
        // channel, slot 3 is the address text, slots 4 and 5 are the port and the time-out with
        // the defaults shown, and slot 6 is the unit id used for the name.
        const TlvCalibrationTarget target = MakeCalibrationTarget(
            app.Store(), app.DeviceAccess(), UnitName(app, request.Arg<int>(6, -1)),
            ToBytes(request.Arg<QString>(0)), request.Arg<int>(1, 0), request.Arg<int>(2, 0),
            request.Arg<std::string>(3), request.Arg<int>(4, 2001), request.Arg<int>(5, 10000));
        TlvDlgCalibrate dialog(app, target, request.parent);
        return Answer(dialog.exec());
    });
}
