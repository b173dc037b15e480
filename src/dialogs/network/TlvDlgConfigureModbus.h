#pragma once
// The Modbus page: the word order of 32-bit floats the device's Modbus server presents.
// Configuration mode (7701, "Configure Modbus") edits the unit's TlvModbusObject and offers, under
// "Advanced", a calculator between a Modbus unit ID plus register address and the memory-map
// address they reach; the pane (7702) reads and writes the device and never shows the calculator.

#include <QSize>

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TlvDlgConfigureModbus : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kListId = 8601,
        kRefreshId = 8602,
        kApplyId = 8603,
        kUsedId = 8604,
        kMemMapEditId = 8607,
        kUnitIdEditId = 8608,
        kRegisterEditId = 8609,
        kConvertId = 8610,  // the two arrow buttons
        kToggleId = 8611,
        kGroupId = 8612,
        kPictureId = 8613,
        kMemMapLabelId = 8614,
        kUnitIdLabelId = 8615,
        kRegisterLabelId = 8616,
    };

    TlvDlgConfigureModbus(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

    // "Advanced" / "Basic": shows or hides the calculator; hiding returns the dialog to the size
    // it had before it was shown.
    void OnToggleCalculator();
    // direction > 0: unit ID and register to the memory-map address; < 0: the other way.
    void OnConvert(int direction);

    bool CalculatorShown() const { return m_calculatorShown; }
    QPushButton* ToAddressButton() const { return m_toAddress; }
    QPushButton* ToModbusButton() const { return m_toModbus; }

protected:
    std::string UnusedQuestion() const override;

private:
    void ShowCalculator();
    void BuildCalculator();

    bool m_calculatorShown = false;
    QSize m_basicSize;
    QGroupBox* m_group = nullptr;
    QPushButton* m_toggle = nullptr;
    QPushButton* m_toAddress = nullptr;
    QPushButton* m_toModbus = nullptr;
    QLineEdit* m_memMap = nullptr;
    QLineEdit* m_unitId = nullptr;
    QLineEdit* m_register = nullptr;
};
