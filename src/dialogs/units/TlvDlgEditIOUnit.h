#pragma once
// The I/O unit editor: adds a unit to the open tag database ("Add I/O Unit") or edits one
// ("Edit I/O Unit"): name, description, type, temperature units, watchdog, and either the
// unit's network addresses (port, address, secondary address, further addresses) or, for units
// kept by a serial address, the way the unit is reached (serial direct from a PC port, or
// through a controller's serial port). A stacked page shows one or the other.
//
// Nothing is stored before OK has checked everything. OK then stores the unit (a new unit of
// the type's class when adding), replaces the unit's device connection in place (keeping its
// time-out; a new one gets the default) and, for network units, the address list, and marks
// the document modified (see CommitIoUnitEdit). An edited unit whose values are all as the
// dialog opened with is not stored again: OK then changes nothing.
//
// A stored COM port or baud rate that the lists lack gets an entry of its own and is kept; the
// baud box also takes a typed rate (its leading digits count).

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "model/IoUnitEditing.h"

class QComboBox;
class QListWidget;
class QStackedWidget;
class TlvDataExchange;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;

class TlvDlgEditIOUnit : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kName = 1551, kInterval = 1557, kType = 1560, kTempLabel = 1554, kFahrenheit = 1567, kCelsius = 1568,
        kWatchdogNo = 1564, kWatchdogYes = 1565, kDescription = 1566, kSeconds = 1570, kAddressList = 1574,
        kAddAddress = 1575, kDeleteAddress = 1576, kModifyAddress = 1577, kPort = 1578, kHost = 1579,
        kSecondary = 1580, kSerialDirect = 1581, kPassThrough = 1582, kSerialPort = 1584, kBaud = 1586,
        kSerialAddress = 1588, kControllerAddress = 1594, kControllerPort = 1597, kTwoWire = 1598,
        kTempNote = 1569,
    };
    // Beside the temperature units: what switching them does to the unit's points.
    static constexpr const char* kTemperatureNote = "Temperature points' values are converted.";
    static constexpr const char* kIncompatibleType = "Incompatible I/O unit type";

    // unit: the unit to edit (changed in place and stored on OK), or in the add form the values
    // to start from (null: the defaults).
    TlvDlgEditIOUnit(DialogServices& app, QWidget* parent, bool add, TlvIoUnit* unit);
    ~TlvDlgEditIOUnit() override;

    // Add form, before the dialog is shown: how the new unit is reached, and whether its type
    // may be changed (a locked type's combo is disabled).
    void PresetConnection(const IoUnitConnectionValues& values);
    void LockType();

    // After OK in the add form: the unit the dialog stored (the caller takes it).
    std::unique_ptr<TlvIoUnit> TakeCreatedUnit() { return std::move(m_created); }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void LoadFromUnit();
    void ShowControlsForType(std::uint64_t key, bool passThrough);
    void FillSerialPortCombo(bool passThrough);
    void FillBaudCombo(bool passThrough);
    void UpdateAddressButtons();
    void OnAddAddress();
    void OnModifyAddress();
    void OnDeleteAddress();
    const TlvIoUnitAddressDefinition* SelectedType() const;
    // The selected type's key; the member's when no type is selected.
    std::uint64_t CurrentTypeKey() const;
    // What the dialog holds (after the controls were read into the members).
    IoUnitEditValues CurrentValues() const;
    // Step 6 of OK: an address box that must hold a host or address.
    bool CheckAddress(int controlId, bool beepWhenBlank);

    bool m_add;
    TlvIoUnit* m_unit;
    std::unique_ptr<TlvIoUnit> m_created;
    bool m_typeLocked = false;
    std::optional<IoUnitEditValues> m_opened;  // editing: the values the dialog opened with

    // The members the controls show.
    std::string m_name;
    std::string m_description;
    std::uint64_t m_typeKey = 0x10;
    int m_fahrenheit = 1;
    int m_watchdog = 0;
    float m_interval = 0.5f;
    int m_port = 2001;
    std::string m_host = "0.0.0.0";
    std::string m_secondary;
    int m_passThrough = 1;
    std::string m_controllerAddress = "0.0.0.0";
    int m_controllerPort = 2001;
    int m_controllerSerialPort = 2;
    int m_comPort = 1;
    int m_passThroughBaud = 230400;
    int m_serialBaud = 115200;
    int m_serialAddress = 0;
    int m_twoWire = 1;
    std::vector<std::string> m_furtherAddresses;

    std::unique_ptr<TlvDataExchange> m_exchange;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_addresses = nullptr;
};
