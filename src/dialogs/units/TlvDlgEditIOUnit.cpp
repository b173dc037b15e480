/*
 * Adds or edits an I/O unit: its name, description, type, temperature scale and watchdog, plus
 * either a network page (port, primary and secondary address, further addresses) or a serial
 * connection page (a direct COM port, or Ethernet pass-through via a controller). The constructor
 * copies the unit into member fields, builds the controls, binds most of them to those members
 * through a TlvDataExchange, loads them and shows the page for the unit's type key. Changing the
 * type or the connection radio calls ShowControlsForType, which switches the page and refills the
 * port and baud lists from the members. On OK, accept saves the controls into the members,
 * compares the result with the snapshot taken in OnInitDialog, checks names and addresses, and
 * passes the values to CommitIoUnitEdit.
 */
#include "dialogs/units/TlvDlgEditIOUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "controls/FixedPitchFont.h"
#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/FillComboWithObjectNames.h"
#include "controls/FitComboDropWidth.h"
#include "controls/TextCodec.h"
#include "controls/TlvAlphaNumericEditControl.h"
#include "controls/WarningBeep.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

namespace {

// Length limits for the text bindings in BuildControls.
constexpr int kMaxName = 50;
constexpr int kMaxDescription = 127;
constexpr int kMaxAddressText = 255;
// The direct list offers COM1 to COM8 and the pass-through list offers Serial 0 to Serial 3, with
// the port number as each entry's item datum.
constexpr int kComPorts = 8;
constexpr int kControllerPorts = 4;
// A stored rate missing from this table is appended by SelectOrAdd. For example, 14400 becomes a
// thirteenth entry and is selected.
constexpr int kBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800, 115200, 230400};

// Connection page controls that only one arrangement shows (headings, the controller's
// address, port and wiring).
constexpr int kPassThroughOnly[] = {1591, 1595, TlvDlgEditIOUnit::kControllerAddress, 1596,
                                    TlvDlgEditIOUnit::kControllerPort, TlvDlgEditIOUnit::kTwoWire};
// The "Computer" heading, which shares its grid cell with the pass-through "Controller" heading,
// so only one of the two is visible.
constexpr int kDirectOnly[] = {1590};
// Shown only for types in UnitFamily::kTemperatureUnits.
constexpr int kTemperatureControls[] = {TlvDlgEditIOUnit::kTempLabel, TlvDlgEditIOUnit::kCelsius,
                                        TlvDlgEditIOUnit::kFahrenheit, TlvDlgEditIOUnit::kTempNote};

// The casts are unchecked, so the id must name a control of that class.
QLineEdit* Edit(const QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
QComboBox* Box(const QWidget* dialog, int id) { return static_cast<QComboBox*>(FindControl(dialog, id)); }

// With the default id of -1 the label gets no id and cannot be found again by FindControl.
QLabel* Label(QWidget* parent, const char* text, int id = -1) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    if (id >= 0) WithId(label, id);
    return label;
}

// A label whose '&' letter moves the focus to its control.
QLabel* Buddy(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    return label;
}

// A sunken horizontal rule placed beside the "Controller" and "Device" headings.
QFrame* Line(QWidget* parent, int id) {
    auto* line = WithId(new QFrame(parent), id);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Selects the entry with that item datum, adding one with the text when the list lacks it.
void SelectOrAdd(QComboBox* box, int value, const QString& text) {
    // Example: a COM box holds data 1 to 8 and value is 12, so "COM12" is added at index 8 and
    // selected.
    int index = box->findData(value);
    if (index < 0) {
        box->addItem(text, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

}  // namespace

const DialogDefinition TlvDlgEditIOUnit::kSpec{656, 0, "Edit I/O Unit", "Edit I/O Unit", {}, 4501, false};

// LoadFromUnit must run before BuildControls, because the address list is filled from
// m_furtherAddresses and the bindings take their first values from the members. Load then copies
// the members into the controls.
TlvDlgEditIOUnit::TlvDlgEditIOUnit(DialogServices& app, QWidget* parent, bool add, TlvIoUnit* unit)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_add(add), m_unit(unit) {
    if (unit != nullptr) LoadFromUnit();
    BuildControls();
    m_exchange->Load();
    // The 64-bit type key is split into its low and high 32 bits for the lookup. A key that no
    // definition has leaves the type box with no selection.
    if (const auto* type = App().Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(m_typeKey),
                                                                          static_cast<std::uint32_t>(m_typeKey >> 32)))
        Box(this, kType)->setCurrentIndex(FindComboDefinition(Box(this, kType), type));
    else
        Box(this, kType)->setCurrentIndex(-1);
    // The type can be changed only while adding and only when LockType has not been called.
    Box(this, kType)->setEnabled(m_add && !m_typeLocked);
    // The interval edit and its "second(s)" label show only when the watchdog is on. The Yes and
    // No handlers in BuildControls keep this in step afterwards.
    FindControl(this, kInterval)->setVisible(m_watchdog == 1);
    FindControl(this, kSeconds)->setVisible(m_watchdog == 1);
    // Called again after the type is selected, using the loaded pass-through choice, so the right
    // page shows even when no type matched.
    ShowControlsForType(m_typeKey, m_passThrough == 1);
    UpdateAddressButtons();
}

TlvDlgEditIOUnit::~TlvDlgEditIOUnit() = default;

// The common fields are read in add mode too. Both analog and digital-analog units carry the
// Fahrenheit setting.
void TlvDlgEditIOUnit::LoadFromUnit() {
    const TlvIoUnit& unit = *m_unit;
    m_typeKey = unit.GetTypeKey();
    m_name = unit.GetName().str();
    m_description = unit.GetDescription().str();
    if (const auto* analog = dynamic_cast<const TlvAnalogIoUnit*>(&unit)) m_fahrenheit = analog->GetFahrenheit();
    if (const auto* mixed = dynamic_cast<const TlvDigitalAnalogIoUnit*>(&unit)) m_fahrenheit = mixed->GetFahrenheit();
    m_port = unit.GetIpPort();
    m_host = unit.GetPrimaryAddress().str();
    m_secondary = unit.GetSecondaryAddress().str();
    m_watchdog = unit.GetWatchdogEnabled() ? 1 : 0;
    m_interval = unit.GetWatchdogSeconds();
    // A new unit stops here, so no address list or device connection is copied from the given
    // unit.
    if (m_add) return;

    CVNXStorage& store = App().Store();
    // For network-address types, the further addresses are the unit's stored IP addresses other
    // than the primary one. An address equal to the primary is skipped.
    if (UnitFamily::kAddressTexts.Has(m_typeKey)) {
        for (const TlvIPAddress* address : store.Objects<TlvIPAddress>().OfUnit(unit.GetId()))
            if (address->GetAddress() != m_host) m_furtherAddresses.push_back(address->GetAddress());
        return;
    }
    // A unit kept by its serial address keeps it also without a stored connection.
    if (unit.GetSerialAddress() <= 255) m_serialAddress = unit.GetSerialAddress();
    // The device connection is found by the unit's name. A serial or pass-through connection then
    // replaces the serial address read above.
    const TlvDeviceConnection* connection = store.FindDeviceConnection(m_name);
    if (connection == nullptr) return;
    if (connection->GetConnectionType() == TlvDeviceConnection::kTypeSerial) {
        const auto& serial = static_cast<const TlvSerialConnection&>(*connection);
        m_passThrough = 0;
        m_comPort = serial.GetComPort();
        m_serialBaud = serial.GetBaudRate();
        m_serialAddress = serial.GetSerialAddress();
    } else if (connection->GetConnectionType() == TlvDeviceConnection::kTypePassThrough) {
        const auto& pass = static_cast<const TlvPassThroughConnection&>(*connection);
        m_passThrough = 1;
        m_controllerAddress = pass.GetIPAddress();
        m_controllerPort = pass.GetPort();
        m_controllerSerialPort = pass.GetControllerPort();
        m_passThroughBaud = pass.GetBaudRate();
        m_serialAddress = pass.GetSerialAddress();
        m_twoWire = pass.IsTwoWire() ? 1 : 0;
    }
}

// Builds the controls, connects their signals and binds members to controls. The bound values are
// not copied into the controls here; the caller's Load does that.
void TlvDlgEditIOUnit::BuildControls() {
    setWindowTitle(m_add ? QStringLiteral("Add I/O Unit") : QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(Buddy(Label(this, "&Name:"), WithId(new TlvAlphaNumericEditControl(this), kName)), 0, 0);
    top->addWidget(FindControl(this, kName), 0, 1, 1, 4);
    top->addWidget(Buddy(Label(this, "&Description:"), WithId(new QLineEdit(this), kDescription)), 1, 0);
    top->addWidget(FindControl(this, kDescription), 1, 1, 1, 4);
    auto* type = WithId(new QComboBox(this), kType);
    top->addWidget(Buddy(Label(this, "&Type:"), type), 2, 0);
    type->setFont(FixedPitchFont(10));
    FillComboWithObjectNames(type, App().Definitions().IoUnitTypes());
    FitComboDropWidth(type);
    top->addWidget(type, 2, 1, 1, 4);
    top->addWidget(Label(this, "Temp:", kTempLabel), 3, 0);
    top->addWidget(WithId(new QRadioButton(QStringLiteral("Celsius"), this), kCelsius), 3, 1);
    top->addWidget(WithId(new QRadioButton(QStringLiteral("Fahrenheit"), this), kFahrenheit), 3, 2);
    top->addWidget(Label(this, kTemperatureNote, kTempNote), 3, 3, 1, 2);
    top->addWidget(Label(this, "Watchdog:"), 4, 0);
    auto* no = WithId(new QRadioButton(QStringLiteral("No"), this), kWatchdogNo);
    auto* yes = WithId(new QRadioButton(QStringLiteral("Yes"), this), kWatchdogYes);
    top->addWidget(no, 4, 1);
    top->addWidget(yes, 4, 2);
    top->addWidget(WithId(new QLineEdit(this), kInterval), 4, 3);
    top->addWidget(Label(this, "second(s)", kSeconds), 4, 4);
    // Each radio pair is its own group.
    for (const auto& pair : {std::pair{kCelsius, kFahrenheit}, std::pair{kWatchdogNo, kWatchdogYes}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(static_cast<QAbstractButton*>(FindControl(this, pair.first)));
        group->addButton(static_cast<QAbstractButton*>(FindControl(this, pair.second)));
    }
    layout->addLayout(top);

    // Page 0 is the network address page and page 1 is the serial connection page.
    // ShowControlsForType selects them by these indexes.
    m_pages = new QStackedWidget(this);
    auto* addressPage = new QWidget(m_pages);
    auto* addressGrid = new QGridLayout(addressPage);
    addressGrid->setContentsMargins(0, 0, 0, 0);
    const struct {
        int labelId;
        const char* label;
        int editId;
    } addressRows[] = {{1600, "&Port:", kPort}, {1601, "Add&ress:", kHost}, {1602, "&Secondary:", kSecondary}};
    for (int row = 0; row < 3; ++row) {
        auto* edit = WithId(new QLineEdit(addressPage), addressRows[row].editId);
        addressGrid->addWidget(Buddy(Label(addressPage, addressRows[row].label, addressRows[row].labelId), edit), row, 0);
        addressGrid->addWidget(edit, row, 1);
    }
    addressGrid->addWidget(Label(addressPage, "Address List", 1603), 3, 0, 1, 2);
    m_addresses = WithId(new QListWidget(addressPage), kAddressList);
    m_addresses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // m_furtherAddresses is only filled when an existing unit of a network-address type is edited,
    // so the list starts empty otherwise.
    for (const std::string& address : m_furtherAddresses) m_addresses->addItem(FromBytes(address));
    addressGrid->addWidget(m_addresses, 4, 0, 1, 2);
    auto* listButtons = new QVBoxLayout;
    const struct {
        int id;
        const char* text;
        void (TlvDlgEditIOUnit::*handler)();
    } addressButtons[] = {{kAddAddress, "&Add...", &TlvDlgEditIOUnit::OnAddAddress},
                          {kModifyAddress, "M&odify...", &TlvDlgEditIOUnit::OnModifyAddress},
                          {kDeleteAddress, "D&elete", &TlvDlgEditIOUnit::OnDeleteAddress}};
    for (const auto& button : addressButtons) {
        auto* push = WithId(new QPushButton(QString::fromLatin1(button.text), addressPage), button.id);
        push->setAutoDefault(false);
        // Each button captures its own member-function pointer by value and calls it on this
        // dialog.
        connect(push, &QPushButton::clicked, this, [this, handler = button.handler] { (this->*handler)(); });
        listButtons->addWidget(push);
    }
    listButtons->addStretch();
    addressGrid->addLayout(listButtons, 4, 2);
    // Keeps Modify and Delete enabled only for the selections they can act on.
    connect(m_addresses, &QListWidget::itemSelectionChanged, this, [this] { UpdateAddressButtons(); });
    m_pages->addWidget(addressPage);

    auto* connectionPage = new QWidget(m_pages);
    auto* grid = new QGridLayout(connectionPage);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label(connectionPage, "Connection:", 1589), 0, 0);
    auto* direct = WithId(new QRadioButton(QStringLiteral("Serial Direct"), connectionPage), kSerialDirect);
    auto* pass = WithId(new QRadioButton(QStringLiteral("Ethernet Passthrough"), connectionPage), kPassThrough);
    grid->addWidget(direct, 0, 1);
    grid->addWidget(pass, 0, 2);
    grid->addWidget(Label(connectionPage, "Computer", 1590), 1, 0);
    grid->addWidget(Label(connectionPage, "Controller", 1591), 1, 0);
    grid->addWidget(Line(connectionPage, 1599), 1, 1, 1, 2);
    grid->addWidget(Label(connectionPage, "Address:", 1595), 2, 0);
    grid->addWidget(WithId(new QLineEdit(connectionPage), kControllerAddress), 2, 1, 1, 2);
    grid->addWidget(Label(connectionPage, "Port:", 1596), 3, 0);
    grid->addWidget(WithId(new QLineEdit(connectionPage), kControllerPort), 3, 1);
    grid->addWidget(Label(connectionPage, "Serial Port:", 1583), 4, 0);
    grid->addWidget(WithId(new QComboBox(connectionPage), kSerialPort), 4, 1);
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("2-Wire"), connectionPage), kTwoWire), 4, 2);
    grid->addWidget(Label(connectionPage, "Baud Rate:", 1585), 5, 0);
    auto* baud = WithId(new QComboBox(connectionPage), kBaud);
    // The box is editable, but NoInsert keeps typed rates out of the list. CurrentValues reads the
    // leading number of the text, so "9600 baud" gives 9600.
    baud->setEditable(true);
    baud->setInsertPolicy(QComboBox::NoInsert);
    TlvDataExchange::RestrictToPrintable(baud->lineEdit(), 16);
    grid->addWidget(baud, 5, 1);
    grid->addWidget(Label(connectionPage, "Device", 1593), 6, 0);
    grid->addWidget(Line(connectionPage, 1592), 6, 1, 1, 2);
    grid->addWidget(Label(connectionPage, "Serial Address:", 1587), 7, 0);
    grid->addWidget(WithId(new QLineEdit(connectionPage), kSerialAddress), 7, 1);
    grid->setRowStretch(8, 1);
    m_pages->addWidget(connectionPage);
    layout->addWidget(m_pages, 1);

    AddClosingButtons(layout);

    // A cleared selection (index -1) gives a null type and leaves the controls as they are. The
    // arrangement is read from the direct radio's checked state.
    connect(type, &QComboBox::currentIndexChanged, this, [this](int) {
        if (const auto* selected = SelectedType())
            ShowControlsForType(selected->GetTypeMask64(),
                                !static_cast<QAbstractButton*>(FindControl(this, kSerialDirect))->isChecked());
    });
    // The radios keep the current type and switch only the arrangement.
    connect(direct, &QRadioButton::clicked, this, [this] { ShowControlsForType(CurrentTypeKey(), false); });
    connect(pass, &QRadioButton::clicked, this, [this] { ShowControlsForType(CurrentTypeKey(), true); });
    connect(no, &QRadioButton::clicked, this, [this] {
        FindControl(this, kInterval)->hide();
        FindControl(this, kSeconds)->hide();
    });
    connect(yes, &QRadioButton::clicked, this, [this] {
        FindControl(this, kInterval)->show();
        FindControl(this, kSeconds)->show();
    });

    // Bound in the order OK checks them: the numbers first, then the texts and choices.
    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    // A watchdog interval from 0.001 to 1000 seconds.
    m_exchange->Float(kInterval, m_interval, 0.001f, 1000.0f);
    m_exchange->Text(kDescription, m_description, kMaxDescription);
    m_exchange->Integer(kPort, m_port, 0, 65535);
    m_exchange->Integer(kControllerPort, m_controllerPort, 0, 65535);
    // Its 0 to 255 range matches the limit that LoadFromUnit applies to a unit's stored serial
    // address.
    m_exchange->Integer(kSerialAddress, m_serialAddress, 0, 255);
    m_exchange->Text(kName, m_name, kMaxName);
    m_exchange->Text(kHost, m_host, kMaxAddressText);
    m_exchange->Text(kSecondary, m_secondary, kMaxAddressText);
    m_exchange->Text(kControllerAddress, m_controllerAddress, kMaxAddressText);
    m_exchange->Radio({kCelsius, kFahrenheit}, m_fahrenheit);
    m_exchange->Radio({kWatchdogNo, kWatchdogYes}, m_watchdog);
    m_exchange->Radio({kSerialDirect, kPassThrough}, m_passThrough);
    m_exchange->Check(kTwoWire, m_twoWire);
}

void TlvDlgEditIOUnit::OnInitDialog() {
    FindControl(this, kName)->setFocus(Qt::OtherFocusReason);
    // The snapshot exists only when an existing unit is edited, and accept compares against it to
    // detect an unchanged OK.
    if (!m_add && m_unit != nullptr) m_opened = CurrentValues();
}

// Both baud members get the preset rate, so either arrangement shows it. Load then rewrites every
// bound control from the members, replacing what was typed into them. This needs the constructor
// to have finished, because m_exchange must exist.
void TlvDlgEditIOUnit::PresetConnection(const IoUnitConnectionValues& values) {
    m_passThrough = values.kind == IoUnitConnectionValues::Kind::PassThrough ? 1 : 0;
    m_comPort = values.comPort;
    m_serialBaud = values.baud;
    m_passThroughBaud = values.baud;
    m_controllerAddress = values.host;
    m_controllerPort = values.port;
    m_controllerSerialPort = values.controllerSerialPort;
    m_serialAddress = values.serialAddress;
    m_twoWire = values.twoWire ? 1 : 0;
    // Only a network preset sets the unit's own host and port. The pass-through host and port go
    // into the controller fields above.
    if (values.kind == IoUnitConnectionValues::Kind::Network) {
        m_host = values.host;
        m_port = values.port;
    }
    m_exchange->Load();
    ShowControlsForType(CurrentTypeKey(), m_passThrough == 1);
}

void TlvDlgEditIOUnit::LockType() {
    m_typeLocked = true;
    Box(this, kType)->setEnabled(false);
}

const TlvIoUnitAddressDefinition* TlvDlgEditIOUnit::SelectedType() const {
    const QComboBox* type = Box(this, kType);
    return ComboDefinition<TlvIoUnitAddressDefinition>(type, type->currentIndex());
}

std::uint64_t TlvDlgEditIOUnit::CurrentTypeKey() const {
    const auto* type = SelectedType();
    // With no type selected, the stored key is used instead.
    return type != nullptr ? type->GetTypeMask64() : m_typeKey;
}

void TlvDlgEditIOUnit::ShowControlsForType(std::uint64_t key, bool passThrough) {
    for (const int id : kTemperatureControls) FindControl(this, id)->setVisible(UnitFamily::kTemperatureUnits.Has(key));
    // Network-address types show page 0 and skip the serial lists entirely.
    if (UnitFamily::kAddressTexts.Has(key)) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // Both lists are refilled from the stored members each time, so switching arrangement shows
    // that arrangement's stored port and rate rather than the one last picked in the box.
    FillSerialPortCombo(passThrough);
    FillBaudCombo(passThrough);
    for (const int id : kPassThroughOnly) FindControl(this, id)->setVisible(passThrough);
    for (const int id : kDirectOnly) FindControl(this, id)->setVisible(!passThrough);
    m_pages->setCurrentIndex(1);
}

void TlvDlgEditIOUnit::FillSerialPortCombo(bool passThrough) {
    QComboBox* box = Box(this, kSerialPort);
    box->clear();
    if (passThrough) {
        for (int port = 0; port < kControllerPorts; ++port) box->addItem(QStringLiteral("Serial %1").arg(port), port);
        SelectOrAdd(box, m_controllerSerialPort, QStringLiteral("Serial %1").arg(m_controllerSerialPort));
    } else {
        for (int port = 1; port <= kComPorts; ++port) box->addItem(QStringLiteral("COM%1").arg(port), port);
        SelectOrAdd(box, m_comPort, QStringLiteral("COM%1").arg(m_comPort));
    }
}

void TlvDlgEditIOUnit::FillBaudCombo(bool passThrough) {
    QComboBox* box = Box(this, kBaud);
    box->clear();
    for (const int rate : kBauds) box->addItem(QString::number(rate), rate);
    const int rate = passThrough ? m_passThroughBaud : m_serialBaud;
    SelectOrAdd(box, rate, QString::number(rate));
}

// Modify needs exactly one selected address, while Delete accepts one or more.
void TlvDlgEditIOUnit::UpdateAddressButtons() {
    const int selected = static_cast<int>(m_addresses->selectedItems().size());
    FindControl(this, kDeleteAddress)->setEnabled(selected >= 1);
    FindControl(this, kModifyAddress)->setEnabled(selected == 1);
}

void TlvDlgEditIOUnit::OnAddAddress() {
    TlvIpAddressEntry entry;
    if (RunEditIPAddress(App(), this, true, true, std::string(), entry) != DialogRegistry::kOk) return;
    std::vector<std::string> added;
    // A range adds each address that ExpandAddressRange yields. A single address of 0 adds
    // nothing.
    if (entry.range) ExpandAddressRange(entry.from, entry.to, added);
    else if (entry.address != 0) added.push_back(Ipv4ToText(entry.address));
    for (const std::string& address : added) m_addresses->addItem(FromBytes(address));
}

void TlvDlgEditIOUnit::OnModifyAddress() {
    const QList<QListWidgetItem*> selected = m_addresses->selectedItems();
    if (selected.size() != 1) return;
    TlvIpAddressEntry entry;
    if (RunEditIPAddress(App(), this, true, false, ToBytes(selected.front()->text()), entry) != DialogRegistry::kOk)
        return;
    // A returned address of 0 leaves the entry's text as it was.
    if (entry.address != 0) selected.front()->setText(FromBytes(Ipv4ToText(entry.address)));
}

void TlvDlgEditIOUnit::OnDeleteAddress() {
    // Deleting a list item removes it from the list. The button states are then refreshed, because
    // the selection has changed.
    for (QListWidgetItem* item : m_addresses->selectedItems()) delete item;
    UpdateAddressButtons();
}

bool TlvDlgEditIOUnit::CheckAddress(int controlId, bool beepWhenBlank) {
    QLineEdit* edit = Edit(this, controlId);
    const std::string text = ToBytes(edit->text());
    std::string error;
    if (text.empty() && beepWhenBlank) {
        WarningBeep();
    } else if (text == "0.0.0.0" && beepWhenBlank) {
        edit->selectAll();
        WarningBeep();
    } else if (!ValidateHostOrAddress(text, error)) {
        edit->selectAll();
        App().Ui().Message(error, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    } else {
        return true;
    }
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

// Reads the members that Save has just filled, plus the unbound serial port and baud boxes
// straight from the controls. When adding, the key comes from the selected definition, or 0 if
// none is selected. When editing, the stored key is kept.
IoUnitEditValues TlvDlgEditIOUnit::CurrentValues() const {
    IoUnitEditValues values;
    values.name = m_name;
    values.description = m_description;
    values.type = SelectedType();
    values.typeKey = m_add ? (values.type != nullptr ? values.type->GetTypeMask64() : 0) : m_typeKey;
    values.fahrenheit = m_fahrenheit == 1;
    values.watchdog = m_watchdog == 1;
    values.watchdogSeconds = m_interval;
    values.secondary = m_secondary;
    IoUnitConnectionValues& link = values.connection;
    link.serialAddress = m_serialAddress;
    if (!UnitFamily::kAddressTexts.Has(values.typeKey)) {
        // The item datum is the COM number for a direct connection or the controller's port number
        // for pass-through.
        const int choice = Box(this, kSerialPort)->currentData().toInt();
        link.baud = LeadingNumber(ToBytes(Box(this, kBaud)->currentText()));
        if (m_passThrough == 1) {
            link.kind = IoUnitConnectionValues::Kind::PassThrough;
            link.host = m_controllerAddress;
            link.port = m_controllerPort;
            link.controllerSerialPort = choice;
            link.twoWire = m_twoWire == 1;
        } else {
            link.kind = IoUnitConnectionValues::Kind::SerialDirect;
            link.comPort = choice;
        }
    } else {
        link.kind = IoUnitConnectionValues::Kind::Network;
        link.host = m_host;
        link.port = m_port;
        for (int i = 0; i < m_addresses->count(); ++i) values.furtherAddresses.push_back(ToBytes(m_addresses->item(i)->text()));
    }
    return values;
}

// Steps in order: save and range-check the bound fields, stop early if nothing changed, then check
// the name, its uniqueness, the connection name, whether the type can be created and the
// addresses, and finally commit.
void TlvDlgEditIOUnit::accept() {
    if (!m_exchange->Save()) return;
    // An edited unit confirmed as it opened is left as stored, its device connection and
    // address list included.
    if (m_opened && CurrentValues() == *m_opened) {
        TlvSelkinDialog::accept();
        return;
    }
    const auto refuse = [this](const std::string& text, int focusId) {
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        if (focusId >= 0) FindControl(this, focusId)->setFocus(Qt::OtherFocusReason);
    };
    if (m_name.empty()) {
        refuse("Please enter a name for the I/O unit.\n", kName);
        return;
    }
    CVNXStorage& store = App().Store();
    CIoUnitData& data = store.GetIoUnitData();
    // Empty when adding, so sameName is always false for a new unit.
    const std::string oldName = m_unit != nullptr && !m_add ? m_unit->GetName().str() : std::string();
    const bool sameName = !m_add && m_name == oldName;
    // The reader's rule, in edit mode too: another unit's name in other letter case would drop
    // one of the two units on the next open.
    const OwnItem own{m_add || m_unit == nullptr ? -1 : m_unit->GetId(), TlvModelMasks::kIoUnits};
    // An edited unit that keeps exactly its old name skips the uniqueness check.
    if (!sameName && IsItemNameTaken(data, NamedItemKind::IoUnit, m_name, own)) {
        refuse("This name already exists. Please enter a\nunique name for the I/O unit.\n", kName);
        return;
    }
    if (IsConnectionNameTaken(store, m_name, m_add ? nullptr : &oldName)) {
        // A 50-byte name gives a 113-character message, well inside the 160-byte buffer.
        char text[160];
        std::snprintf(text, sizeof text, "A device connection named %s already exists in this tag database.",
                      m_name.c_str());
        refuse(text, kName);
        return;
    }

    const IoUnitEditValues values = CurrentValues();
    // Only a new unit is checked for a creatable type.
    if (m_add && !CanCreateUnitOfType(values.type)) {
        refuse(kIncompatibleType, kType);
        return;
    }
    if (values.connection.kind == IoUnitConnectionValues::Kind::PassThrough) {
        if (!CheckAddress(kControllerAddress, true)) return;
    } else if (values.connection.kind == IoUnitConnectionValues::Kind::Network) {
        if (!CheckAddress(kHost, true)) return;
        if (!m_secondary.empty() && !CheckAddress(kSecondary, false)) return;
    }

    // Editing passes the unit to change, and adding passes null. Any result other than 1 is
    // reported as an incompatible type.
    if (CommitIoUnitEdit(store, &App().ModelContext(), values, m_add ? nullptr : m_unit, m_created) != 1) {
        refuse(kIncompatibleType, kType);
        return;
    }
    // Data is flagged as changed only after a successful commit.
    App().NoteDataChanged();
    TlvSelkinDialog::accept();
}
