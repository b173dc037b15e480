/*
 * Builds the serial module pane's row table and ties it to one working object per module position.
 * SerialModuleRows lays out the module information, the mode-of-operation row and one block of
 * rows for each port, reaching each port's fields through PortValue accessors. The constructor
 * hands this table to TlvFeaturePage, together with the work for the current position and a
 * factory for positions chosen later. After values are shown, OnValuesShown reports whether the
 * position holds a serial module (moduleKind nonzero), and OnControlsEnabled keeps Apply off when
 * it does not.
 */
#include "inspect/TlvDlgInspectSerialModule.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlIds.h"
#include "inspect/engine/TlvInspectAreaObject.h"
#include "inspect/engine/pages/ModuleRows.h"
#include "model/SerialPortSettings.h"

const DialogDefinition TlvDlgInspectSerialModule::kSpec{6751, 6752, "Inspect Serial Module", nullptr,
                                                        {"Serial Modules Settings List"}, 0, true};

namespace {

using SM = CMM_SerialModule;
using Port = CMM_SerialPortModuleBase::Port;
using Eom = CMM_SerialPortModuleBase::Eom;

// Unchecked downcast: relies on the area handed to these rows and predicates being a
// CMM_SerialModule.
const SM& Of(const CMM_Base& a) { return static_cast<const SM&>(a); }
// A moduleKind of 0 marks a position without a serial module; it gates editing of every port row
// and, through OnControlsEnabled, the Apply button.
bool IsSerial(const CMM_Base& a) { return Of(a).moduleKind != 0; }

// A value of port 0 (A) or 1 (B).
template <class T>
auto PortValue(int port, MMValue<T> Port::*member) {
    // Returns a writable accessor that picks port A for 0 and port B for any other number, then
    // the given member, so one row declaration serves both ports.
    return [port, member](SM& a) -> MMValue<T>& {
        Port& p = port == 0 ? a.portA : a.portB;
        return p.*member;
    };
}
// Const counterpart for predicates that receive only a CMM_Base; it makes the same choice of 0 for
// A and any other number for B.
template <class T>
const MMValue<T>& PortValueOf(const CMM_Base& a, int port, MMValue<T> Port::*member) {
    const Port* chosen = port == 0 ? &Of(a).portA : &Of(a).portB;
    return chosen->*member;
}

// Appends a heading and eight rows for one port, with captions indented four spaces under the
// heading.
void AddPort(feature::FeatureRowTable& rows, int port) {
    using namespace feature;
    using serial_port::SettingChoice;
    // Letters and texts the lists do not know are shown by the device's rule and, untouched,
    // go back as read.
    const auto byteChoice = [](const auto& choices, const char* fallback) {
        // The byte-sized fields (parity, data bits, stop bits, yes/no flags) need the choice codec
        // narrowed to std::uint8_t; the baud rate row uses Choice without narrowing.
        return Narrowed<std::uint8_t>(Choice(Entries(choices), {}, fallback));
    };
    // Shown whatever the device answered, but editable only on a position that holds a serial
    // module.
    const RowOptions always = Always().EditableWhen(IsSerial);
    rows.Heading(port == 0 ? "PORT A" : "PORT B")
        .Value<SM>("    Port Number", PortValue(port, &Port::portNumber), Decimal(), always)
        .Value<SM>("    Baud Rate", PortValue(port, &Port::baudRate),
                   Choice(Entries(serial_port::kBaudRates), {}, "%d"), always)
        .Value<SM>("    Parity", PortValue(port, &Port::parity), byteChoice(serial_port::kParities, "Odd"),
                   always)
        .Value<SM>("    Data Bits", PortValue(port, &Port::dataBits), byteChoice(serial_port::kDataBits, "%d"),
                   always)
        .Value<SM>("    Stop Bits", PortValue(port, &Port::stopBits), byteChoice(serial_port::kStopBits, "%d"),
                   always)
        .Value<SM>("    Hardware Flow Control?", PortValue(port, &Port::hardwareFlowControl),
                   byteChoice(serial_port::kYesNo, "Yes"),
                   ShownWhen([port](const CMM_Base& a) {
                       // The flow-control row appears only for moduleKind 3, and only when this
                       // port's flag was answered; any other kind, or an unanswered flag, hides
                       // it.
                       return Of(a).moduleKind == 3 && PortValueOf(a, port, &Port::hardwareFlowControl).valid;
                   }).EditableWhen(IsSerial))
        .Value<SM>("    Power-up Test Message?", PortValue(port, &Port::powerUpTestMessage),
                   byteChoice(serial_port::kYesNo, "Yes"), always)
        .Value<SM>("    EOM Character List", PortValue(port, &Port::eomCharacters), EomCodec(), Answered().EditableWhen(IsSerial));
}

// The order of the calls fixes the list order: module information, the mode row, then the port A
// and port B blocks.
feature::FeatureRowTable SerialModuleRows() {
    using namespace feature;
    FeatureRowTable rows;
    AddModuleInformation(rows, &SM::info);
    // Shown only for moduleKind 4 with an answered mode, and editable only on a serial position.
    rows.Value<SM>("    Mode of Operation", &SM::modeOfOperation,
                   Narrowed<std::uint8_t>(Choice(Entries(serial_port::kModes), {}, "4-Wire")),
                   ShownWhen([](const CMM_Base& a) { return Of(a).moduleKind == 4 && Of(a).modeOfOperation.valid; })
                       .EditableWhen(IsSerial));
    AddPort(rows, 0);
    AddPort(rows, 1);
    return rows;
}

// Each call builds a fresh TlvInspectSerialModule for the unit and position, so a position chosen
// in the combo gets its own work instead of reusing the current one.
std::unique_ptr<FeatureWork> ModuleWork(int unitId, int module) {
    return std::make_unique<InspectObjectWork<TlvInspectSerialModule>>(TlvInspectSerialModule(unitId, module));
}

}  // namespace

TlvDlgInspectSerialModule::TlvDlgInspectSerialModule(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                                     int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(SerialModuleRows());
    SetModuleCombo(kNumberId, "Serial Module Number:");
    // State().module is the position the pane opens on; SetInstanceWork supplies the work for
    // positions picked afterwards.
    SetWork(ModuleWork(unitId, State().module));
    SetInstanceWork([unitId](int module) { return ModuleWork(unitId, module); });
    // Rows depend on answers, so the conditional flow-control and mode rows are decided again from
    // each read.
    SetRowsDependOnAnswers(true);
    SetRowsRebuiltByWrite(false);  // Apply shows the values read back in the rows it had
    Flow().areaName = "Serial Module";
    // A partly supported answer still counts as a successful read.
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    // The kind label stays hidden until the first values are shown, so KindText returns an empty
    // string before then.
    m_kindText = WithId(new QLabel(this), kKindTextId);
    m_kindText->hide();
    ExtraArea()->addWidget(m_kindText);
}

CMM_SerialModule& TlvDlgInspectSerialModule::Module() { return static_cast<CMM_SerialModule&>(WorkingArea()); }

QString TlvDlgInspectSerialModule::KindText() const { return m_kindText->isHidden() ? QString() : m_kindText->text(); }

void TlvDlgInspectSerialModule::OnValuesShown() {
    // For example, position 5 with moduleKind 0 gives "Module 5 is NOT a Serial Module".
    m_kindText->setText(Module().moduleKind != 0 ? QStringLiteral("Module %1 is a Serial Module").arg(State().module)
                                                 : QStringLiteral("Module %1 is NOT a Serial Module").arg(State().module));
    m_kindText->show();
}

// This can only turn Apply off. When enabled is false, nothing is changed here.
void TlvDlgInspectSerialModule::OnControlsEnabled(bool enabled) {
    // Only a position that holds a serial module is written.
    if (enabled && Module().moduleKind == 0) ApplyButton()->setEnabled(false);
}
