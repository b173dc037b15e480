/*
 * Declares the pass-through page: its control ids, the spec and declaration it hands to
 * TlvFirmwarePage, the controls it builds, the bound settings values, and the parsed address list
 * with its position.
 */
#pragma once
// The firmware page for devices behind one of an Ethernet controller's serial ports: one update
// after the other on every address of its list.

#include <vector>

#include "tools/TlvFirmwarePage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CDlgEthernetPassthrough : public TlvFirmwarePage {
public:
    // Ids of this page's controls; those shared with the base page are also listed in
    // kDeclaration.
    enum : int {
        kInstructionId = 9751,
        kHostId = 9753,
        kPortId = 9755,
        kTimeoutId = 9757,
        kSerialPortId = 9759,
        kBaudId = 9761,
        kTwoWireId = 9762,
        kTypeId = 9764,
        kAddressesId = 9766,
        kFileId = 9767,
        kBrowseId = 9768,
        kLinkId = 9769,
        kAbortId = 9770,
        kReportId = 9771,
    };
    static const DialogDefinition kSpec;
    static const Declaration kDeclaration;
    // The host text is cut to this length both on bind and when read from settings.
    static constexpr int kMaxHostLength = 63;

    explicit CDlgEthernetPassthrough(DialogServices& app, QWidget* parent = nullptr);

    // The list from the last successful CheckStart.
    const std::vector<int>& Addresses() const { return m_addresses; }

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
    // Answers true, where the direct serial page answers false.
    bool TickAfterFailedPrecheck() const override { return true; }
    bool NextAddress(SerialFirmwareTransferRecord& record) override;
    void ReportShown() override;

private:
    QLineEdit* m_hostEdit = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_timeoutEdit = nullptr;
    QComboBox* m_serialPort = nullptr;
    QComboBox* m_baud = nullptr;
    QCheckBox* m_twoWireBox = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    // These defaults match the fallbacks ReadSettings uses.
    std::string m_host = "0.0.0.0";
    int m_port = 2001;
    int m_timeoutMs = 3000;
    int m_serialPortIndex = 0;
    int m_baudIndex = 0;
    int m_twoWire = 1;
    std::string m_addressText = "0";
    std::vector<int> m_addresses;
    // The index in m_addresses of the address the record now holds.
    std::size_t m_current = 0;
};
