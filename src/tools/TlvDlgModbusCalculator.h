#pragma once
// "Modbus Calculator": converts a memory-map address to the Modbus unit ID and register under
// which the device's Modbus server shows it, and back (CMM_Modbus's conversions). Two arrow
// buttons between the boxes pick the direction: the left one fills the address from the unit ID
// and register, the right one the unit ID and register from the address; the Left and Right keys
// do the same while a button of the pair has the focus. Talks to no device; Enter does nothing.

#include "app/TlvSelkinDialog.h"

class QLineEdit;
class QPushButton;

class TlvDlgModbusCalculator : public TlvSelkinDialog {
public:
    enum : int {
        kAddressId = 10201,
        kUnitId = 10202,
        kRegisterId = 10203,
        kToAddressId = 10204,   // the left arrow
        kToModbusId = 10205,    // the right arrow
        kPictureId = 9302,
    };
    static const DialogDefinition kSpec;
    static constexpr const char* kUnitIdRange = "Invalid input!\n\n2 <= Modbus Unit ID <= 247";
    static constexpr const char* kRegisterRange = "Invalid input!\n\n0 <= Register Address <= 65535";
    static constexpr const char* kAddressRange = "Invalid input!\n\n0xF0000000 <= MemMap Address <= 0xF1EBFFFE";
    static constexpr const char* kNotConverted = "Conversion not performed - invalid input";

    explicit TlvDlgModbusCalculator(DialogServices& app, QWidget* parent = nullptr);

    // What the arrows run.
    void ConvertToAddress();
    void ConvertToModbus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Refuses with a beep (empty box) or the message; focus to the box.
    bool Refuse(QLineEdit* box, const char* message, bool warningIcon = true);

    QLineEdit* m_address = nullptr;
    QLineEdit* m_unitId = nullptr;
    QLineEdit* m_register = nullptr;
    QPushButton* m_toAddress = nullptr;
    QPushButton* m_toModbus = nullptr;
};
