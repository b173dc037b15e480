/*
 * A firmware-update page for a device on a computer serial port. It builds a COM-port combo
 * listing COM1 to COM255, a baud combo, a timeout row and a single address row, and keeps them in
 * the SERIAL settings section. CheckStart only refuses combo selections that settings could not
 * match. FillRecord maps the combo index to a COM number, and PrecheckConnection opens a serial
 * connection from the filled record.
 */
#include "tools/CDlgSerialDirect.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstdlib>

#include "memmap/client/SerialBaudRates.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "platform/IniFile.h"

namespace {

constexpr const char* kSection = "SERIAL";

}  // namespace

const DialogDefinition CDlgSerialDirect::kSpec{8801, 0, "", nullptr, {}, 0, false};
const TlvFirmwarePage::Declaration CDlgSerialDirect::kDeclaration{
    kSpec,
    SerialFirmwareTransferRecord::kModeSerial,
    "Make sure the Talvane device is connected to the computer's serial port via a serial cable and an RS-485 "
    "adapter.",
    kSection,
    "Serial",
    kInstructionId, kTypeId, kFileId, kBrowseId, kLinkId, kReportId, kAbortId};

CDlgSerialDirect::CDlgSerialDirect(DialogServices& app, QWidget* parent)
    : TlvFirmwarePage(app, kDeclaration, parent) {
    Build();
}

void CDlgSerialDirect::AddConnectionRows(QGridLayout* grid, int& row) {
    m_comPort = AddComboRow(grid, row, "PC Serial Port:", kComPortId);
    // Item i holds COM(i+1); FillRecord adds the 1 back.
    for (int port = 1; port <= kComPorts; ++port) m_comPort->addItem(QStringLiteral("COM%1").arg(port));
    m_baud = AddComboRow(grid, row, "Baud Rate:", kBaudId);
    for (const int rate : kPcSerialBauds) m_baud->addItem(QString::number(rate));
    m_timeoutEdit = AddEditRow(grid, row, "Timeout (milliseconds):", kTimeoutId);
}

void CDlgSerialDirect::AddAddressRow(QGridLayout* grid, int& row) {
    m_addressEdit = AddEditRow(grid, row, "Serial Address (0-255):", kAddressId);
}

void CDlgSerialDirect::Bind(TlvDataExchange& exchange) {
    exchange.ComboIndex(kComPortId, m_comIndex);
    exchange.ComboIndex(kBaudId, m_baudIndex);
    exchange.Integer(kTimeoutId, m_timeoutMs, 10, 60000);
    // The address is bound to 0..255, and the timeout to 10..60000 ms.
    exchange.Integer(kAddressId, m_address, 0, 255);
}

void CDlgSerialDirect::ReadSettings(const platform::IniFile& file) {
    m_comIndex = IndexByText(m_comPort, file.Get(kSection, "ComPort", "COM1"));
    m_baudIndex = IndexByText(m_baud, file.Get(kSection, "BaudRate", "115200"));
    m_timeoutMs = NumberOr(file.Get(kSection, "SerialTimeout", "3000"), 3000);
    // The stored address falls back to 0.
    m_address = NumberOr(file.Get(kSection, "SerialAddress", "0"), 0);
}

void CDlgSerialDirect::WriteSettings(platform::IniFile& file) {
    file.Set(kSection, "ComPort", SelectedText(m_comPort));
    file.Set(kSection, "BaudRate", SelectedText(m_baud));
    file.Set(kSection, "SerialTimeout", m_timeoutEdit->text().toStdString());
    // The edits' raw texts are saved, not the bound values.
    file.Set(kSection, "SerialAddress", m_addressEdit->text().toStdString());
}

bool CDlgSerialDirect::CheckStart() {
    // A negative index means the saved text matched no item.
    if (m_comIndex < 0) return Refuse(m_comPort);
    if (m_baudIndex < 0) return Refuse(m_baud);
    return true;
}

void CDlgSerialDirect::FillRecord(SerialFirmwareTransferRecord& record) {
    // Index 2 gives COM3.
    record.comPort = m_comIndex + 1;
    record.baud = std::atoi(SelectedText(m_baud).c_str());
    record.timeoutMs = m_timeoutMs;
    record.serialAddress = m_address;
}

std::string CDlgSerialDirect::StartLine() const {
    return "Updating " + SelectedDeviceText() + " on PC serial port " + std::to_string(Record().comPort) +
           " at address " + std::to_string(Record().serialAddress);
}

std::unique_ptr<TlvDeviceConnection> CDlgSerialDirect::PrecheckConnection() const {
    const SerialFirmwareTransferRecord& r = Record();
    return std::make_unique<TlvSerialConnection>("TempSerialConnection", static_cast<unsigned>(r.timeoutMs),
                                                 r.serialAddress, r.comPort, r.baud);
}
