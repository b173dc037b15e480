#pragma once
// "Scale Analog Readings": custom scaling of an analog point from two reference pairs of an
// actual reading (in the module's units) and the scaled value it stands for, in units the
// user names. OK checks the entry (ApplyCustomScale) and writes the units, the pairs and the
// zero and full scale into the analog editor's scaling set; Cancel leaves it untouched.

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"
#include "model/TlvAnalogScaling.h"

struct ScaleAnalogReadingsArgs {
    TlvAnalogScaling* scaling = nullptr;  // edited in place on OK; without one nothing opens
};

class TlvDlgScaleAnalogReadings : public TlvSelkinDialog {
public:
    static const DialogSpec<ScaleAnalogReadingsArgs> kSpec;
    enum : int {
        kUnits = 2401, kLowerActual = 2402, kLowerScaled = 2403, kLowerActualUnits = 2404,
        kLowerScaledUnits = 2405, kUpperActual = 2406, kUpperScaled = 2407, kUpperActualUnits = 2408,
        kUpperScaledUnits = 2409,
    };

    TlvDlgScaleAnalogReadings(DialogServices& app, TlvAnalogScaling& scaling, QWidget* parent = nullptr);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The units text follows into both scaled-unit fields.
    void OnKillFocusUnits();

    TlvAnalogScaling& m_scaling;
};
