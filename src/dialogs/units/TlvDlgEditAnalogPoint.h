#pragma once
// "Add Analog Point" / "Edit Analog Point": input or output, the analog module and range (or,
// on a unit with modules, the range of the module in the position), the engineering units
// with zero and full scale (the module's, or custom ones from "Scale Analog Readings"), the
// default value and the output watchdog value. OK stores the point; the caller places it in
// its unit. An edit that changes nothing stores nothing.
//
// A temperature range follows the unit's temperature units. The default value must lie
// between zero and full scale, whichever is the larger; while the point has a default value
// its row shows, so a refused value can be corrected.

#include "dialogs/units/TlvPointEditor.h"
#include "model/TlvAnalogScaling.h"

class TlvAnalogModuleDefinition;
class TlvAnalogPoint;

class TlvDlgEditAnalogPoint : public TlvPointEditor {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kName = 1651, kAutoAdd = 1652, kDescription = 1653, kModuleLabel = 1655, kModules = 1656, kUnitsLabel = 1657,
        kUnits = 1658, kZeroLabel = 1659, kZero = 1660, kFullLabel = 1661, kFull = 1662, kScalingGroup = 1663,
        kDefaultScaling = 1664, kCustomScaling = 1665, kDefaultLabel = 1666, kDefaultYes = 1667, kDefaultNo = 1668,
        kDefaultValue = 1669, kWatchdogLabel = 1670, kWatchdogYes = 1671, kWatchdogNo = 1672, kWatchdogValue = 1673,
        kEnable = 1674, kSecurity = 1675, kDirectionLabel = 1677, kPointTypeCaption = 1678, kModuleCaption = 1679,
        kTypeCaption = 1680, kDirection = 1681,
    };

    TlvDlgEditAnalogPoint(DialogServices& app, const TlvPointDialogArgs& args);
    ~TlvDlgEditAnalogPoint() override;

    // The scaling set the custom scaling dialog works on.
    TlvAnalogScaling& Scaling() { return m_scaling; }
    const TlvAnalogModuleDefinition* Module() const { return m_module; }

    void OnDefaultScaling();
    void OnCustomScaling();
    void accept() override;

private:
    void BuildControls();
    void Initialise();
    void FillModuleList(int direction, const TlvDefinition* preselect);
    bool UnitIsFahrenheit() const;
    void UpdateScaling();
    void UpdateDefaultValueControls();
    void UpdateWatchdogControls();
    void OnSelChangeType(int item);
    void OnSelChangeModule();
    bool Checked(int controlId) const;
    // The values of the dialog into the point (a copy of the stored one when editing).
    bool CollectPoint(TlvAnalogPoint& point);
    bool StorePoint(TlvAnalogPoint& point);

    TlvAnalogModuleDefinition* m_module = nullptr;
    TlvAnalogScaling m_scaling;
    int m_security = 0;
    float m_defaultValue = 0.0f;
    float m_watchdogValue = 0.0f;
    bool m_hasDefault = false;  // the stored point's default flag
};
