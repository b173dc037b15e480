#pragma once
// The device connection editor: adds a device (a new Ethernet, serial or pass-through
// connection) or changes a listed one in place. It only fills or creates the connection;
// listing and choosing it are the caller's business.
//
// Every value is checked before OK, and the dialog stays open with its message on a bad one:
// time-out 10..1000000 ms, ports 1..65535, serial addresses 0..255, a valid host or address,
// and no tab or line break in the name or the host (the device list file cannot hold them).
// In Modify mode the type cannot change, and a stored COM port or baud rate that the lists lack
// gets an entry of its own, so OK never changes it silently.

#include <QString>
#include <memory>
#include <string>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TlvDeviceConnection;

struct DeviceConnectionArgs {
    TlvDeviceConnection* connection = nullptr;  // the connection to change; null: add one
    std::string name{};  // add: the name the editor starts with
    std::shared_ptr<TlvDeviceConnection>* created = nullptr;  // add: receives the new connection on OK
};

class TlvDlgInspectDeviceConnection : public TlvSelkinDialog {
public:
    static const DialogSpec<DeviceConnectionArgs> kSpec;
    static constexpr int kMaxComPort = 255;  // the serial client opens no higher port

    enum : int {
        kEthernetType = 9651, kSerialType = 9652, kPassThroughType = 9653,
        kName = 9654, kTimeout = 9655, kAddress = 9656, kPort = 9657, kSerialAddress = 9658,
        kControllerAddress = 9659, kBaud = 9660, kComPort = 9661, kControllerPortNumber = 9662,
        kControllerSerialAddress = 9663, kControllerSerialPort = 9664, kControllerBaud = 9665, kTwoWire = 9676,
    };

    // connection: the one to modify, or null to add a new one.
    TlvDlgInspectDeviceConnection(DialogServices& app, TlvDeviceConnection* connection, QWidget* parent = nullptr);

    // The device name shown when the dialog opens (Add mode: a typed name).
    void SetDeviceName(const QString& name);
    // After OK in Add mode: the new connection (the caller takes it).
    std::shared_ptr<TlvDeviceConnection> TakeNewConnection() { return std::move(m_created); }
    // 0 Ethernet, 1 serial, 2 pass-through.
    int ConnectionType() const;

    void accept() override;

private:
    void BuildControls();
    void LoadConnection();
    void EnableForType();
    // Reads a decimal integer in min..max; else shows the range message, focuses the box and
    // returns false.
    bool ReadInteger(int controlId, int min, int max, int& value);
    bool CheckText(int controlId, bool host);
    static void SelectNumber(QComboBox* box, int number, const QString& text);

    TlvDeviceConnection* m_connection;
    std::shared_ptr<TlvDeviceConnection> m_created;
    QButtonGroup* m_types = nullptr;
};
