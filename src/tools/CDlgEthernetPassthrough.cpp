/*
 * A firmware-update page for a device reached through one of an Ethernet controller's serial
 * ports. It adds the host, port, timeout, serial-port, baud and 2-wire rows plus an address-list
 * row, binds them to members with their ranges, and loads and saves them in the PASSTHROUGH
 * settings section. CheckStart parses the address text into m_addresses and resets m_current.
 * FillRecord then puts the first address into the record, and each NextAddress call moves it to
 * the next one. PrecheckConnection builds a pass-through connection from the record's values.
 */
#include "tools/CDlgEthernetPassthrough.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <cstdlib>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "memmap/client/SerialBaudRates.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "platform/IniFile.h"
#include "tools/engine/SerialAddressList.h"

namespace {

constexpr const char* kSection = "PASSTHROUGH";
// The cap on the address text, used both by the exchange and when reading settings.
constexpr int kMaxAddressText = 2048;

}  // namespace

const DialogDefinition CDlgEthernetPassthrough::kSpec{8851, 0, "", nullptr, {}, 0, false};
const TlvFirmwarePage::Declaration CDlgEthernetPassthrough::kDeclaration{
    kSpec,
    SerialFirmwareTransferRecord::kModePassThrough,
    "Make sure the Talvane device is connected to an Talvane controller through one of the controller's serial "
    "ports.",
    kSection,
    "Passthrough",
    kInstructionId, kTypeId, kFileId, kBrowseId, kLinkId, kReportId, kAbortId};

CDlgEthernetPassthrough::CDlgEthernetPassthrough(DialogServices& app, QWidget* parent)
    : TlvFirmwarePage(app, kDeclaration, parent) {
    // Because Build runs in this constructor, any virtual hooks it calls resolve to this class's
    // overrides.
    Build();
}

void CDlgEthernetPassthrough::AddConnectionRows(QGridLayout* grid, int& row) {
    m_hostEdit = AddEditRow(grid, row, "IP:", kHostId);
    m_portEdit = AddEditRow(grid, row, "Port:", kPortId);
    m_timeoutEdit = AddEditRow(grid, row, "Timeout:", kTimeoutId);
    // The selected index, 0 to 3, becomes record.controllerSerialPort.
    m_serialPort = AddComboRow(grid, row, "Serial Port:", kSerialPortId,
                               {"Serial 0", "Serial 1", "Serial 2", "Serial 3"});
    m_baud = AddComboRow(grid, row, "Baud:", kBaudId);
    // FillRecord turns the selected item's text back into the baud number.
    for (const int rate : kControllerSerialBauds) m_baud->addItem(QString::number(rate));
    m_twoWireBox = WithId(new QCheckBox(QStringLiteral("2-Wire"), this), kTwoWireId);
    grid->addWidget(m_twoWireBox, row++, 1);
}

void CDlgEthernetPassthrough::AddAddressRow(QGridLayout* grid, int& row) {
    m_addressEdit = AddEditRow(grid, row, "Serial Address (0-255):", kAddressesId);
}

void CDlgEthernetPassthrough::Bind(TlvDataExchange& exchange) {
    exchange.Text(kHostId, m_host, kMaxHostLength);
    // The port is limited to 1..65535 and the timeout to 10..60000 ms.
    exchange.Integer(kPortId, m_port, 1, 65535);
    exchange.Integer(kTimeoutId, m_timeoutMs, 10, 60000);
    exchange.ComboIndex(kSerialPortId, m_serialPortIndex);
    exchange.ComboIndex(kBaudId, m_baudIndex);
    exchange.Check(kTwoWireId, m_twoWire);
    exchange.Text(kAddressesId, m_addressText, kMaxAddressText);
}

void CDlgEthernetPassthrough::ReadSettings(const platform::IniFile& file) {
    m_host = file.Get(kSection, "ControllerIpOrHostname", "0.0.0.0").substr(0, kMaxHostLength);
    m_port = NumberOr(file.Get(kSection, "ControllerEthernetPort", "2001"), 2001);
    // Saved text that matches no item gives a negative index, which CheckStart refuses.
    m_serialPortIndex = IndexByText(m_serialPort, file.Get(kSection, "SerialPort", "Serial 0"));
    m_baudIndex = IndexByText(m_baud, file.Get(kSection, "BaudRate", "115200"));
    const QString twoWire = QString::fromStdString(file.Get(kSection, "2Wire", "YES"));
    // "YES" in any case checks the box; any other text, "Y" included, clears it.
    m_twoWire = twoWire.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    m_timeoutMs = NumberOr(file.Get(kSection, "SerialTimeout", "3000"), 3000);
    m_addressText = file.Get(kSection, "SerialAddress", "0").substr(0, kMaxAddressText);
}

void CDlgEthernetPassthrough::WriteSettings(platform::IniFile& file) {
    // Settings are saved from the controls' current texts, not from the bound members.
    file.Set(kSection, "ControllerIpOrHostname", m_hostEdit->text().toLatin1().toStdString());
    file.Set(kSection, "ControllerEthernetPort", m_portEdit->text().toStdString());
    file.Set(kSection, "SerialPort", SelectedText(m_serialPort));
    file.Set(kSection, "BaudRate", SelectedText(m_baud));
    file.Set(kSection, "2Wire", m_twoWireBox->isChecked() ? "YES" : "NO");
    file.Set(kSection, "SerialTimeout", m_timeoutEdit->text().toStdString());
    file.Set(kSection, "SerialAddress", m_addressEdit->text().toLatin1().toStdString());
}

bool CDlgEthernetPassthrough::CheckStart() {
    if (m_serialPortIndex < 0) return Refuse(m_serialPort);
    if (m_baudIndex < 0) return Refuse(m_baud);
    // An empty list is refused; any other failed parse shows the parser's own message as a warning
    // and puts focus back on the address field.
    const SerialAddressList list = SerialAddressList::Parse(m_addressText);
    if (list.result == SerialAddressList::Result::Empty) return Refuse(m_addressEdit);
    if (list.result != SerialAddressList::Result::Ok) {
        App().Ui().Message(list.Message(), DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        m_addressEdit->setFocus();
        return false;
    }
    // The parsed list is kept, and the sequence restarts at its first address.
    m_addresses = list.addresses;
    m_current = 0;
    return true;
}

void CDlgEthernetPassthrough::FillRecord(SerialFirmwareTransferRecord& record) {
    record.controllerHost = m_host;
    record.controllerPort = m_port;
    record.controllerSerialPort = m_serialPortIndex;
    // Relies on CheckStart having succeeded and filled m_addresses.
    record.serialAddress = m_addresses.front();
    // For example, the item text "115200" becomes 115200.
    record.baud = std::atoi(SelectedText(m_baud).c_str());
    record.twoWire = m_twoWire != 0;
    record.timeoutMs = m_timeoutMs;
}

std::string CDlgEthernetPassthrough::StartLine() const {
    return "Updating " + SelectedDeviceText() + " on serial port " + std::to_string(Record().controllerSerialPort) +
           " at address " + std::to_string(Record().serialAddress);
}

std::unique_ptr<TlvDeviceConnection> CDlgEthernetPassthrough::PrecheckConnection() const {
    const SerialFirmwareTransferRecord& r = Record();
    return std::make_unique<TlvPassThroughConnection>("TempPassThruConnection", static_cast<unsigned>(r.timeoutMs),
                                                      r.controllerHost, r.controllerPort, r.serialAddress,
                                                      r.controllerSerialPort, r.baud, r.twoWire);
}

bool CDlgEthernetPassthrough::NextAddress(SerialFirmwareTransferRecord& record) {
    // With the list {1, 5, 9}, FillRecord uses 1; the calls that follow give 5, then 9, then
    // false.
    if (m_current + 1 >= m_addresses.size()) return false;
    record.serialAddress = m_addresses[++m_current];
    return true;
}

void CDlgEthernetPassthrough::ReportShown() {
    // The control at kReportId is taken as a QPlainTextEdit and scrolled to its end.
    if (auto* report = static_cast<QPlainTextEdit*>(FindControl(this, kReportId))) report->moveCursor(QTextCursor::End);
}
