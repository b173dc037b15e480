// Values of analog points that the device could not take or that would change their meaning:
// an output's watchdog value outside its scale, and temperature points of a unit switched
// between Celsius and Fahrenheit.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/ControlIds.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "framework/util/ConversionUtils.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"

namespace {

using namespace dialogtest;
using Analog = TlvDlgEditAnalogPoint;
using UnitEditor = TlvDlgEditIOUnit;

class PointValues : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterPointDialogs(App());
    }
    template <typename T = QWidget>
    static T* Control(QWidget* dialog, int id) {
        return static_cast<T*>(FindControl(dialog, id));
    }
    static void SetText(QWidget* dialog, int id, const char* text) { Control<QLineEdit>(dialog, id)->setText(text); }
    static void Select(QWidget* dialog, int id, const QString& text) {
        auto* box = Control<QComboBox>(dialog, id);
        const int at = box->findText(text);
        // A failed ASSERT here returns only from Select, not from the test, so the test goes on
        // with the combo box unchanged.
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    static TlvPointDialogArgs Args(int unitId, int index, int pointId = -1) {
        TlvPointDialogArgs args;
        // A negative point id means a new point; any id of zero or more opens the editor over that
        // stored point.
        args.isAdd = pointId < 0;
        args.ioUnitId = unitId;
        args.pointIndex = index;
        args.pointId = pointId;
        return args;
    }
    std::unique_ptr<TlvAnalogPoint> Stored(int id) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, TlvModelMasks::kAnalogPoints);
        return CIoUnitData::As<TlvAnalogPoint>(std::move(item));
    }
    // A point as its editor stores it on a unit in those temperature units.
    int AddThroughEditor(int unitId, int index, const char* name, const char* module, const char* defaultValue) {
        // Builds the dialog in add mode (no point id) at the given index. EXPECT_EQ is used rather
        // than ASSERT_EQ because gtest's ASSERT macros return void and cannot be used in a
        // function returning int; a refused accept is still reported and the id is returned.
        Analog dialog(App(), Args(unitId, index));
        SetText(&dialog, Analog::kName, name);
        Select(&dialog, Analog::kModules, module);
        Control<QRadioButton>(&dialog, Analog::kDefaultYes)->setChecked(true);
        SetText(&dialog, Analog::kDefaultValue, defaultValue);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
        return dialog.PointId();
    }
    // Switches the stored unit's temperature units in its editor.
    void SwitchUnit(const char* name, bool fahrenheit) {
        auto unit = UnitNamed(name);
        UnitEditor dialog(App(), nullptr, false, unit.get());
        // The unit editor is expected to show its temperature note, since this unit holds
        // temperature points.
        EXPECT_FALSE(FindControl(&dialog, UnitEditor::kTempNote)->isHidden());
        EXPECT_EQ(Control<QLabel>(&dialog, UnitEditor::kTempNote)->text(), UnitEditor::kTemperatureNote);
        Control<QRadioButton>(&dialog, fahrenheit ? UnitEditor::kFahrenheit : UnitEditor::kCelsius)->setChecked(true);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    }
};

TEST_F(PointValues, AnAnalogOutputsWatchdogValueMustLieInItsScale) {
    const auto unit = AddTypedUnit("Ana", kEthernetAnalog);
    Analog dialog(App(), Args(unit->GetId(), 2));
    // In Qt, setCurrentIndex does not emit activated, so the signal is sent by hand. This lets the
    // dialog's handler run as if a user had picked direction index 1.
    Control<QComboBox>(&dialog, Analog::kDirection)->setCurrentIndex(1);
    Q_EMIT Control<QComboBox>(&dialog, Analog::kDirection)->activated(1);
    SetText(&dialog, Analog::kName, "Valve");
    Select(&dialog, Analog::kModules, "QM-085 / QM-086: 4 - 20 mA");
    Control<QRadioButton>(&dialog, Analog::kWatchdogYes)->setChecked(true);
    SetText(&dialog, Analog::kWatchdogValue, "999");
    dialog.accept();
    // The range in the message comes from the chosen 4 - 20 mA module. A value of 999 lies outside
    // it, so accept is refused.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The watchdog value for this point is outside the scaled range of\n"
                                                   "  4.000000 to 20.000000."});
    std::unique_ptr<TlvSelkinItem> none;
    // GetFirstItem may report success with a null item, so a stored point is detected only when
    // both are true. Nothing may be stored by a refused accept.
    EXPECT_FALSE(Data().GetFirstItem(none, TlvModelMasks::kAnalogPoints, false) && none);

    // The lower bound is inclusive: 4 passes where 999 failed.
    SetText(&dialog, Analog::kWatchdogValue, "4");  // the end of the scale is in it
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const auto stored = Stored(dialog.PointId());
    EXPECT_TRUE(stored->GetWatchdogEnabled());
    EXPECT_EQ(stored->GetWatchdogValue(), 4.0f);
}

TEST_F(PointValues, SwitchingTemperatureUnitsConvertsTheTemperaturePoints) {
    auto unit = AddTypedUnit("Oven", kEthernetAnalog, "192.0.2.10");
    // The unit is set to Celsius first, so the points added below take Celsius ranges (the
    // thermocouple's 0 to 700). UpdateItem writes this back, because the editors read the stored
    // unit.
    static_cast<TlvAnalogIoUnit&>(*unit).SetFahrenheit(false);
    Data().UpdateItem(unit.get());
    const int oven = AddThroughEditor(unit->GetId(), 0, "OvenTemp", "QM-018 / QM-019: Type J Thermocouple", "20.5");
    const int level = AddThroughEditor(unit->GetId(), 1, "Level", "QM-023: 0 - 10 VDC", "2.5");
    {
        auto point = Stored(oven);
        point->SetWatchdogValue(100.0f);
        Data().UpdateItem(point.get());
    }

    SwitchUnit("Oven", true);
    auto hot = Stored(oven);
    EXPECT_EQ(hot->GetUnits().str(), "Degrees F");
    // 0 °C becomes 32 °F, and 700 °C becomes 700 × 9/5 + 32 = 1292 °F.
    EXPECT_FLOAT_EQ(hot->GetZeroScale(), 32.0f);
    EXPECT_FLOAT_EQ(hot->GetFullScale(), 1292.0f);
    EXPECT_FLOAT_EQ(hot->GetDefaultValue(), CelsiusToFahrenheit(20.5f));
    EXPECT_FLOAT_EQ(hot->GetWatchdogValue(), 212.0f);
    // Entries 0 and 3 of the custom scaling values carry the zero and full scale, and they are
    // converted with them.
    const auto& pairs = hot->GetCustomScalingValues();
    EXPECT_FLOAT_EQ(pairs[0], 32.0f);
    EXPECT_FLOAT_EQ(pairs[3], 1292.0f);
    // A point whose units are no temperature keeps its values.
    EXPECT_EQ(Stored(level)->GetUnits().str(), "VDC");
    EXPECT_FLOAT_EQ(Stored(level)->GetDefaultValue(), 2.5f);
    // The editor opens it as it is stored, and OK keeps it.
    {
        // The point is reopened by id after the switch. Accepting without changes must not convert
        // its values a second time.
        Analog edit(App(), Args(unit->GetId(), 0, oven));
        EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kUnits)->text(), "Degrees F");
        edit.accept();
        ASSERT_EQ(edit.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(Stored(oven)->GetDefaultValue(), CelsiusToFahrenheit(20.5f));
    }

    SwitchUnit("Oven", false);
    auto back = Stored(oven);
    EXPECT_EQ(back->GetUnits().str(), "Degrees C");
    EXPECT_FLOAT_EQ(back->GetZeroScale(), 0.0f);
    EXPECT_FLOAT_EQ(back->GetFullScale(), 700.0f);
    // The Fahrenheit round trip adds float rounding, so the values are compared with a tolerance
    // rather than exactly.
    EXPECT_NEAR(back->GetDefaultValue(), 20.5f, 1e-4f);
    EXPECT_NEAR(back->GetWatchdogValue(), 100.0f, 1e-4f);
}

// A file written before the points followed their unit: the unit is in Fahrenheit, the point
// still in Celsius. Its editor shows the range in Fahrenheit and the values with it.
TEST_F(PointValues, APointLeftInTheOtherUnitsOpensWithItsValuesConverted) {
    auto unit = AddTypedUnit("Old", kEthernetAnalog);
    static_cast<TlvAnalogIoUnit&>(*unit).SetFahrenheit(false);
    Data().UpdateItem(unit.get());
    const int id = AddThroughEditor(unit->GetId(), 0, "Kept", "QM-018 / QM-019: Type J Thermocouple", "20.5");
    // The unit is switched straight in storage, bypassing the unit editor, so the point is left in
    // Celsius.
    static_cast<TlvAnalogIoUnit&>(*unit).SetFahrenheit(true);
    Data().UpdateItem(unit.get());

    // The editor converts the stale Celsius point on opening, and accept stores the Fahrenheit
    // values.
    Analog edit(App(), Args(unit->GetId(), 0, id));
    EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kUnits)->text(), "Degrees F");
    edit.accept();
    ASSERT_EQ(edit.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    const auto stored = Stored(id);
    EXPECT_EQ(stored->GetUnits().str(), "Degrees F");
    EXPECT_FLOAT_EQ(stored->GetFullScale(), 1292.0f);
    EXPECT_FLOAT_EQ(stored->GetDefaultValue(), CelsiusToFahrenheit(20.5f));
}

}  // namespace
