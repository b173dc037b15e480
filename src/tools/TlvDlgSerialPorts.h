#pragma once
// Tools > Serial Ports...: which Linux device each COM port number opens. One row per COM port
// (COM1 to COM16, and any higher number already chosen); each row offers the serial devices
// present on this machine and takes a typed path. A row left at /dev/ttyS<n-1> stores nothing.
// OK stores the choices in the per-user settings and every later open uses them; Cancel
// changes nothing.

#include <QDialog>
#include <map>
#include <string>
#include <vector>

class DialogServices;
class QComboBox;
class QScrollArea;

class TlvDlgSerialPorts : public QDialog {
public:
    static constexpr const char* kCaption = "Serial Ports";
    static constexpr int kRowsShown = 16;

    // present: the devices offered in every row (PresentSerialDevices() by default).
    TlvDlgSerialPorts(DialogServices& app, std::vector<std::string> present, QWidget* parent = nullptr);
    TlvDlgSerialPorts(DialogServices& app, QWidget* parent = nullptr);

    // The device box of a COM port's row; null for a number without a row.
    QComboBox* DeviceBox(int comPort) const;

    void accept() override;

private:
    DialogServices& m_app;
    QScrollArea* m_rows = nullptr;
    std::map<int, QComboBox*> m_boxes;
};
