/*
 * Declares the direct serial page: its control ids, spec and declaration, the widgets it builds,
 * and the bound values. With only one address, it does not override NextAddress.
 */
#pragma once
// The firmware page for a device on a computer serial port (through an RS-485 adapter).

#include "tools/TlvFirmwarePage.h"

class QComboBox;
class QLineEdit;

class CDlgSerialDirect : public TlvFirmwarePage {
public:
    enum : int {
        kInstructionId = 9701,
        kComPortId = 9703,
        kBaudId = 9705,
        kTimeoutId = 9707,
        kTypeId = 9708,
        kAddressId = 9710,
        kFileId = 9711,
        kBrowseId = 9712,
        kLinkId = 9713,
        kReportId = 9714,
        kAbortId = 9715,
    };
    static const DialogDefinition kSpec;
    static const Declaration kDeclaration;
    // COM1..COM255, as the connection editor offers (the serial client refuses 256).
    static constexpr int kComPorts = 255;

    explicit CDlgSerialDirect(DialogServices& app, QWidget* parent = nullptr);

protected:
    void AddConnectionRows(QGridLayout* grid, int& row) override;
    void AddAddressRow(QGridLayout* grid, int& row) override;
    void Bind(TlvDataExchange& exchange) override;
    void ReadSettings(const platform::IniFile& file) override;
    void WriteSettings(platform::IniFile& file) override;
    bool CheckStart() override;
    void FillRecord(SerialFirmwareTransferRecord& record) override;
    std::string StartLine() const override;
    std::unique_ptr<TlvDeviceConnection> PrecheckConnection() const override;
    // The pass-through page answers true here.
    bool TickAfterFailedPrecheck() const override { return false; }

private:
    QComboBox* m_comPort = nullptr;
    QComboBox* m_baud = nullptr;
    QLineEdit* m_timeoutEdit = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    // A zero-based index into the COM list; FillRecord adds 1.
    int m_comIndex = 0;
    int m_baudIndex = 0;
    int m_timeoutMs = 3000;
    // Bound to the range 0..255.
    int m_address = 0;
};
