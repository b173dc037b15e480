/*
 * Builds the controls of all three connection kinds at once, fills them with defaults and, when
 * editing, with the given connection's values, then enables only the group of the checked kind;
 * each radio click enables again. The radio button ids run 0, 1, 2, and the connection's kind
 * number is one more than its button id. accept checks the name, the time-out and the chosen
 * kind's fields in that order and stops at the first bad one, leaving the dialog open. Only when
 * every check passes does it write the values into the existing connection, or build a new
 * connection that waits in m_created until TakeNewConnection.
 */
#include "inspect/TlvDlgInspectDeviceConnection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/client/SerialBaudRates.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/IoUnitChecks.h"

namespace {

// Selected in both baud boxes for a new device; SelectNumber appends it when the rate list lacks
// it.
constexpr int kDefaultBaud = 230400;
// An index into the controller port box, whose item n is "Serial n", so a new device starts on
// Serial 2.
constexpr int kDefaultControllerSerialPort = 2;

// Every control that belongs to one connection type, labels included.
constexpr int kEthernetControls[] = {9666, 9656, 9667, 9657};
constexpr int kSerialControls[] = {9668, 9661, 9669, 9660, 9675, 9658};
// Label ids sit beside field ids, so each label greys out with its field; the 2-Wire box is in the
// pass-through group.
constexpr int kPassThroughControls[] = {9670, 9659, 9671, 9662, 9672, 9664, 9673, 9665, 9674, 9663, 9676};

// The cast is unchecked, so each id passed must belong to a control of the named type.
QLineEdit* Edit(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
QComboBox* Box(QWidget* dialog, int id) { return static_cast<QComboBox*>(FindControl(dialog, id)); }

// Only tab, CR and LF are checked here; CheckText tests for other control characters separately
// with HasControlCharacter.
bool HoldsLineBreakOrTab(const QString& text) {
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The connection and the device list file keep names as Latin-1 bytes; any other character
// would be stored as '?'.
bool HoldsNonLatin1(const QString& text) {
    // Only the success flag is used; the converted bytes are thrown away.
    std::string bytes;
    return !TryToBytes(text, bytes);
}

}  // namespace

const DialogSpec<DeviceConnectionArgs> TlvDlgInspectDeviceConnection::kSpec{8751, 0, "Device Connection Details", nullptr, {}, 0, false};

TlvDlgInspectDeviceConnection::TlvDlgInspectDeviceConnection(DialogServices& app, TlvDeviceConnection* connection,
                                                             QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_connection(connection) {
    // The title follows the mode: a connection passed in means Modify, null means Add.
    setWindowTitle(connection ? QStringLiteral("Modify Device") : QStringLiteral("Add New Device"));
    // The controls must exist before LoadConnection finds them by id, and EnableForType reads the
    // radio button that LoadConnection checks.
    BuildControls();
    LoadConnection();
    EnableForType();
}

void TlvDlgInspectDeviceConnection::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Device Name:"), this), 0, 0);
    top->addWidget(WithId(new QLineEdit(this), kName), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Timeout (msec):"), this), 1, 0);
    top->addWidget(WithId(new QLineEdit(QStringLiteral("3000"), this), kTimeout), 1, 1);
    layout->addLayout(top);

    // Each radio button joins the group with id i (0..2); ConnectionType returns that id.
    m_types = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
    } types[] = {{kEthernetType, "Direct Connection to Ethernet Device"},
                 {kSerialType, "Direct Connection to Serial Device"},
                 {kPassThroughType, "Pass-Through Ethernet Controller to Serial Device"}};
    // The label goes in column 0 with its own id so the id lists can enable it; the field goes in
    // column 1.
    auto addLabelled = [this](QGridLayout* grid, int row, int labelId, const char* label, QWidget* field) {
        grid->addWidget(WithId(new QLabel(QString::fromLatin1(label), this), labelId), row, 0);
        grid->addWidget(field, row, 1);
    };
    for (int i = 0; i < 3; ++i) {
        auto* radio = WithId(new QRadioButton(QString::fromLatin1(types[i].text), this), types[i].id);
        m_types->addButton(radio, i);
        layout->addWidget(radio);
        auto* grid = new QGridLayout;
        // The 24-pixel left margin indents each kind's fields under its radio button.
        grid->setContentsMargins(24, 0, 0, 6);
        if (i == 0) {
            addLabelled(grid, 0, 9666, "IP Address or Hostname:", WithId(new QLineEdit(this), kAddress));
            addLabelled(grid, 1, 9667, "Ethernet Port:", WithId(new QLineEdit(QStringLiteral("2001"), this), kPort));
        } else if (i == 1) {
            auto* com = WithId(new QComboBox(this), kComPort);
            // Item data holds the port number, so index 0 is COM1 and SelectNumber looks ports up
            // by number.
            for (int port = 1; port <= kMaxComPort; ++port) com->addItem(QStringLiteral("COM%1").arg(port), port);
            addLabelled(grid, 0, 9668, "PC Serial Port:", com);
            auto* baud = WithId(new QComboBox(this), kBaud);
            for (int rate : kPcSerialBauds) baud->addItem(QString::number(rate), rate);
            addLabelled(grid, 1, 9669, "PC Baud Rate:", baud);
            addLabelled(grid, 2, 9675, "Serial Device Address (0-255):",
                        WithId(new QLineEdit(QStringLiteral("0"), this), kSerialAddress));
        } else {
            addLabelled(grid, 0, 9670, "IP Address or Hostname:", WithId(new QLineEdit(this), kControllerAddress));
            addLabelled(grid, 1, 9671, "Ethernet Port:",
                        WithId(new QLineEdit(QStringLiteral("2001"), this), kControllerPortNumber));
            auto* port = WithId(new QComboBox(this), kControllerSerialPort);
            for (int n = 0; n < 4; ++n) port->addItem(QStringLiteral("Serial %1").arg(n), n);
            addLabelled(grid, 2, 9672, "Controller Serial Port:", port);
            auto* baud = WithId(new QComboBox(this), kControllerBaud);
            for (int rate : kControllerSerialBauds) baud->addItem(QString::number(rate), rate);
            addLabelled(grid, 3, 9673, "Controller Baud Rate:", baud);
            addLabelled(grid, 4, 9674, "Serial Device Address (0-255):",
                        WithId(new QLineEdit(QStringLiteral("0"), this), kControllerSerialAddress));
            auto* twoWire = WithId(new QCheckBox(QStringLiteral("2-Wire RS-485"), this), kTwoWire);
            // A new pass-through device starts as 2-wire; LoadConnection overrides this when
            // editing.
            twoWire->setChecked(true);
            grid->addWidget(twoWire, 5, 1);
        }
        layout->addLayout(grid);
    }
    // The clicked id is ignored because EnableForType reads the checked id itself.
    connect(m_types, &QButtonGroup::idClicked, this, [this](int) { EnableForType(); });

    AddClosingButtons(layout, false);
}

// Looks the item up by its data, not its text. A value the list lacks gets a new last item that is
// then selected, so OK writes it back unchanged: a stored baud of 250000 missing from
// kPcSerialBauds is appended and shown.
void TlvDlgInspectDeviceConnection::SelectNumber(QComboBox* box, int number, const QString& text) {
    int index = box->findData(number);
    if (index < 0) {
        box->addItem(text, number);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void TlvDlgInspectDeviceConnection::LoadConnection() {
    // Every kind's boxes get defaults first, so the disabled groups show sensible values too;
    // Modify then overrides only its own kind.
    Box(this, kComPort)->setCurrentIndex(0);
    SelectNumber(Box(this, kBaud), kDefaultBaud, QString::number(kDefaultBaud));
    Box(this, kControllerSerialPort)->setCurrentIndex(kDefaultControllerSerialPort);
    SelectNumber(Box(this, kControllerBaud), kDefaultBaud, QString::number(kDefaultBaud));
    if (!m_connection) {
        // Add mode starts on Ethernet.
        m_types->button(0)->setChecked(true);
        return;
    }
    Edit(this, kName)->setText(QString::fromLatin1(m_connection->GetName()));
    Edit(this, kTimeout)->setText(QString::number(m_connection->GetTimeout()));
    const int type = m_connection->GetConnectionType();
    // A kind number with no button (for example 4) checks no button, so ConnectionType returns 0
    // and accept later finds the mismatch and closes without changes.
    if (QAbstractButton* button = m_types->button(type - 1)) button->setChecked(true);
    // The connection keeps its kind: the other kinds' fields would have nowhere to go.
    for (QAbstractButton* button : m_types->buttons()) button->setEnabled(false);
    if (type == TlvDeviceConnection::kTypeEthernet) {
        // The static_cast relies on the kind number matching the connection's concrete class.
        const auto& ethernet = static_cast<const TlvEthernetConnection&>(*m_connection);
        Edit(this, kAddress)->setText(QString::fromLatin1(ethernet.GetIPAddress()));
        Edit(this, kPort)->setText(QString::number(ethernet.GetPort()));
    } else if (type == TlvDeviceConnection::kTypeSerial) {
        const auto& serial = static_cast<const TlvSerialConnection&>(*m_connection);
        SelectNumber(Box(this, kComPort), serial.GetComPort(), QStringLiteral("COM%1").arg(serial.GetComPort()));
        SelectNumber(Box(this, kBaud), serial.GetBaudRate(), QString::number(serial.GetBaudRate()));
        Edit(this, kSerialAddress)->setText(QString::number(serial.GetSerialAddress()));
    } else if (type == TlvDeviceConnection::kTypePassThrough) {
        const auto& pass = static_cast<const TlvPassThroughConnection&>(*m_connection);
        Edit(this, kControllerAddress)->setText(QString::fromLatin1(pass.GetIPAddress()));
        Edit(this, kControllerPortNumber)->setText(QString::number(pass.GetPort()));
        SelectNumber(Box(this, kControllerSerialPort), pass.GetControllerPort(),
                     QStringLiteral("Serial %1").arg(pass.GetControllerPort()));
        SelectNumber(Box(this, kControllerBaud), pass.GetBaudRate(), QString::number(pass.GetBaudRate()));
        Edit(this, kControllerSerialAddress)->setText(QString::number(pass.GetSerialAddress()));
        static_cast<QCheckBox*>(FindControl(this, kTwoWire))->setChecked(pass.IsTwoWire());
    }
}

void TlvDlgInspectDeviceConnection::SetDeviceName(const QString& name) { Edit(this, kName)->setText(name); }

// checkedId is -1 when no button is checked; clamping turns that into 0, Ethernet.
int TlvDlgInspectDeviceConnection::ConnectionType() const { return std::max(0, m_types->checkedId()); }

void TlvDlgInspectDeviceConnection::EnableForType() {
    const int type = ConnectionType();
    // Controls that FindControl cannot find are skipped.
    const auto enable = [this](const auto& ids, bool on) {
        for (int id : ids)
            if (QWidget* control = FindControl(this, id)) control->setEnabled(on);
    };
    enable(kEthernetControls, type == 0);
    enable(kSerialControls, type == 1);
    enable(kPassThroughControls, type == 2);
}

bool TlvDlgInspectDeviceConnection::ReadInteger(int controlId, int min, int max, int& value) {
    QLineEdit* edit = Edit(this, controlId);
    const QString text = edit->text().trimmed();
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (ok && number >= min && number <= max) {
        value = static_cast<int>(number);
        return true;
    }
    char message[96];
    std::snprintf(message, sizeof message, "Please enter an integer between %d and %d.", min, max);
    App().Ui().Message(message, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

// The checks run in order and only the first failure is reported. host is true for address fields:
// only those must be non-empty and pass ValidateHostOrAddress, and only a name gets the Latin-1
// check.
bool TlvDlgInspectDeviceConnection::CheckText(int controlId, bool host) {
    QLineEdit* edit = Edit(this, controlId);
    std::string error;
    if (HoldsLineBreakOrTab(edit->text()))
        error = host ? "The IP address or host name cannot hold a tab or a line break."
                     : "The device name cannot hold a tab or a line break.";
    else if (HasControlCharacter(edit->text().toLatin1().toStdString()))
        // The tag database keeps connections too, and its writer refuses any control character.
        error = host ? "The IP address or host name cannot hold a control character."
                     : "The device name cannot hold a control character.";
    else if (!host && HoldsNonLatin1(edit->text()))
        error = "The device name can only hold Western European (Latin-1) characters.";
    else if (host && edit->text().isEmpty())
        // The device list file cannot hold an empty address field: one such connection would stop
        // the whole list from being saved.
        error = "Please enter the IP address or host name of the device.";
    else if (host && !ValidateHostOrAddress(edit->text().toLatin1().toStdString(), error)) {
        // error holds the check's own text
    } else {
        // Every check for this field passed.
        return true;
    }
    // The box gets focus and its text is selected before the message, so the user can retype as
    // soon as it closes.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    App().Ui().Message(error, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    return false;
}

void TlvDlgInspectDeviceConnection::accept() {
    QLineEdit* nameEdit = Edit(this, kName);
    // An empty name only beeps and focuses the box; no message is shown.
    if (nameEdit->text().isEmpty()) {
        QApplication::beep();
        nameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!CheckText(kName, false)) return;
    int timeout = 0;
    if (!ReadInteger(kTimeout, 10, 1000000, timeout)) return;
    // CheckText has already confirmed the name is Latin-1, so no character is lost in this
    // conversion.
    const std::string name = nameEdit->text().toLatin1().toStdString();
    const int type = ConnectionType();
    // The kind buttons are disabled in Modify mode, so a mismatch here only comes from a stored
    // kind that has no button.
    if (m_connection && m_connection->GetConnectionType() != type + 1) {
        reject();  // a kind this editor does not know: nothing to apply
        return;
    }

    if (type == 0) {
        int port = 0;
        // The host is checked before the port, so a bad host is reported even when the port is
        // also bad.
        if (!CheckText(kAddress, true) || !ReadInteger(kPort, 1, 65535, port)) return;
        const std::string host = Edit(this, kAddress)->text().toLatin1().toStdString();
        if (m_connection) {
            auto& ethernet = static_cast<TlvEthernetConnection&>(*m_connection);
            ethernet.SetIPAddress(host);
            ethernet.SetPort(static_cast<unsigned>(port));
        } else {
            // The new connection is only held here; listing it is up to whoever calls
            // TakeNewConnection.
            m_created = std::make_shared<TlvEthernetConnection>(name, static_cast<unsigned>(timeout), host, port);
        }
    } else if (type == 1) {
        int address = 0;
        if (!ReadInteger(kSerialAddress, 0, 255, address)) return;
        // COM port and baud come from the item data, which also covers an entry SelectNumber
        // appended.
        const int com = Box(this, kComPort)->currentData().toInt();
        const int baud = Box(this, kBaud)->currentData().toInt();
        if (m_connection) {
            auto& serial = static_cast<TlvSerialConnection&>(*m_connection);
            serial.SetSerialAddress(static_cast<unsigned>(address));
            serial.SetComPort(static_cast<unsigned>(com));
            serial.SetBaudRate(static_cast<unsigned>(baud));
        } else {
            m_created = std::make_shared<TlvSerialConnection>(name, static_cast<unsigned>(timeout), address, com, baud);
        }
    } else {
        int port = 0, address = 0;
        // Short-circuit order: host, then port, then serial address; only the first bad field is
        // reported.
        if (!CheckText(kControllerAddress, true) || !ReadInteger(kControllerPortNumber, 1, 65535, port) ||
            !ReadInteger(kControllerSerialAddress, 0, 255, address))
            return;
        const std::string host = Edit(this, kControllerAddress)->text().toLatin1().toStdString();
        const int serialPort = Box(this, kControllerSerialPort)->currentData().toInt();
        const int baud = Box(this, kControllerBaud)->currentData().toInt();
        const bool twoWire = static_cast<QCheckBox*>(FindControl(this, kTwoWire))->isChecked();
        if (m_connection) {
            auto& pass = static_cast<TlvPassThroughConnection&>(*m_connection);
            pass.SetIPAddress(host);
            pass.SetPort(static_cast<unsigned>(port));
            pass.SetSerialAddress(static_cast<unsigned>(address));
            pass.SetControllerPort(serialPort);
            pass.SetBaudRate(baud);
            pass.SetTwoWire(twoWire);
        } else {
            m_created = std::make_shared<TlvPassThroughConnection>(name, static_cast<unsigned>(timeout), host, port,
                                                                   address, serialPort, baud, twoWire);
        }
    }
    // A failing branch has already returned, so a refused OK leaves the connection's name and
    // time-out untouched as well as its other fields.
    if (m_connection) {
        m_connection->SetName(name);
        m_connection->SetTimeout(static_cast<unsigned>(timeout));
    }
    // The base accept runs only after every value has been applied.
    TlvSelkinDialog::accept();
}
