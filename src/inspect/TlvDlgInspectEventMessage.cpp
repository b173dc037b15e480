/*
 * Builds the event message pane as a feature page whose rows depend on the device's answers. A
 * heading and its rows appear only when at least one of their fields was answered, and the GSM
 * terminal rows also need the NOKIA option from the app options. Each message number gets its own
 * inspect-object work, made on demand by the instance factory, starting with number 0. Numbers()
 * gives the number combo the message count and, once a full scan is done, which numbers are
 * configured.
 */
#include "inspect/TlvDlgInspectEventMessage.h"

#include "app/DialogServices.h"
#include "inspect/engine/TlvInspectAreaObject.h"

const DialogDefinition TlvDlgInspectEventMessage::kSpec{
    7301, 7302, "Inspect Event Message", nullptr, {"Event Messages Settings List"}, 0, true};

namespace {

using M = CMM_EventMsg;

// The configuration dialogs keep a byte of the 128-byte texts for the terminating zero.
constexpr int kTextWidth = M::kTextBytes - 1;

// A heading is shown when any of its rows is: when the gate holds and any field was answered.
template <class... Members>
feature::RowOptions AnyAnswered(bool gate, Members... members) {
    // The members are captured by value, and the fold ORs their valid flags. With the gate off, or
    // no listed field answered, the result is false.
    return feature::ShownWhen([=](const CMM_Base& a) {
        const auto& m = static_cast<const M&>(a);
        return gate && ((m.*members).valid || ...);
    });
}

feature::FeatureRowTable EventMessageRows(bool nokia) {
    using namespace feature;
    // One flag format is shared by the four enable rows: stream, e-mail, serial module and SNMP
    // trap.
    auto enable = Flag("Enabled", "Disabled");
    enable.choices = {"Disabled", "Enabled"};
    // The GSM terminal rows only with the "NOKIA" option; without it they go back as read.
    const auto gsm = [nokia](auto member) { return AnyAnswered(nokia, member); };

    FeatureRowTable rows;
    // Message Text is edited in 127 characters, while the read-only last message shows all 128
    // bytes. An unknown state code shows as "Inactive", and an unknown priority shows as "Low".
    rows.Heading("MESSAGE",
                 AnyAnswered(true, &M::messageText, &M::mostRecentMessage, &M::state, &M::triggerOn, &M::triggerOff))
        .Value<M>("    Message Text", &M::messageText, Text(kTextWidth))
        .Value<M>("    Most Recent Message Sent", &M::mostRecentMessage,
                  Text(M::kTextBytes), Answered().ReadOnly())
        .Value<M>("    State", &M::state,
                  Choice({{1, "Active"}, {0, "Inactive"}, {2, "Acknowledged"}}, {}, "Inactive"))
        .Value<M>("    Scratch Pad Trigger ON", &M::triggerOn, Hex64())
        .Value<M>("    Scratch Pad Trigger OFF", &M::triggerOff, Hex64())
        .Heading("STREAMING", AnyAnswered(true, &M::streamEnabled, &M::streamPeriod))
        .Value<M>("    Enable Stream Packet", &M::streamEnabled, enable)
        .Value<M>("    Stream Period (seconds)", &M::streamPeriod, Decimal())
        .Heading("E-MAIL", AnyAnswered(true, &M::emailEnabled, &M::emailPeriod))
        .Value<M>("    Enable E-mail Message", &M::emailEnabled, enable)
        .Value<M>("    E-mail Period (seconds)", &M::emailPeriod, Decimal())
        .Heading("SERIAL MODULE", AnyAnswered(true, &M::serialEnabled, &M::serialPortsMask))
        .Value<M>("    Enable Serial Module Message", &M::serialEnabled, enable)
        .Value<M>("    Serial Ports Mask", &M::serialPortsMask, Hex32())
        .Heading("SNMP", AnyAnswered(true, &M::trapEnabled, &M::trapPeriod, &M::trapType, &M::priority))
        .Value<M>("    Enable SNMP Trap", &M::trapEnabled, enable)
        .Value<M>("    Trap Period (seconds)", &M::trapPeriod, Decimal())
        .Value<M>("    Trap Type", &M::trapType, Decimal())
        .Value<M>("    Priority", &M::priority, Choice({{0, "High"}, {1, "Low"}}, {}, "Low"))
        .Heading("MEMMAP COPY DESTINATION",
                 AnyAnswered(true, &M::copyAddress, &M::copyIpAddress, &M::copyPort, &M::copyPeriod))
        .Value<M>("    MemMap Address", &M::copyAddress, Hex32())
        .Value<M>("    IP Address of Destination", &M::copyIpAddress, Ipv4OrHostName())
        .Value<M>("    Port", &M::copyPort, Decimal())
        .Value<M>("    Period (milliseconds)", &M::copyPeriod, Decimal())
        .Heading("COPY TO/FROM DESTINATION USING NOKIA - M2M",
                 AnyAnswered(nokia, &M::gsmCopyAddress, &M::gsmCopyBytes, &M::gsmCopyDirection, &M::remoteLocation,
                             &M::gsmRetryPeriod))
        .Value<M>("    MemMap Address", &M::gsmCopyAddress, Hex32(), gsm(&M::gsmCopyAddress))
        .Value<M>("    Number Of Bytes To Copy", &M::gsmCopyBytes, Decimal(), gsm(&M::gsmCopyBytes))
        .Value<M>("    Copy To/From", &M::gsmCopyDirection,
                  Choice({{0, "Copy To"}, {1, "Copy From"}}, {}, "Copy From"), gsm(&M::gsmCopyDirection))
        .Value<M>("    Remote Location", &M::remoteLocation, Text(kTextWidth), gsm(&M::remoteLocation))
        .Value<M>("    Retry Period (seconds)", &M::gsmRetryPeriod, Decimal(), gsm(&M::gsmRetryPeriod));
    return rows;
}

// Each call makes a fresh work over a new TlvInspectEventMessage for this unit and message number.
std::unique_ptr<FeatureWork> MessageWork(int unitId, int number) {
    return std::make_unique<InspectObjectWork<TlvInspectEventMessage>>(TlvInspectEventMessage(unitId, number));
}

}  // namespace

TlvDlgInspectEventMessage::TlvDlgInspectEventMessage(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                                     int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    // The option is read once here, so whether the GSM rows can appear stays fixed for the pane's
    // life.
    SetTable(EventMessageRows(app.Options().nokiaEnabled != 0));
    SetWork(MessageWork(unitId, 0));
    // When the number changes, this factory makes the new number's work, and gather-on-switch
    // keeps the edits of the number left.
    SetInstanceWork([unitId](int number) { return MessageWork(unitId, number); });
    SetGatherOnSwitch(true);
    // Row visibility is computed from the answers' valid flags, so the shown rows change after
    // each read.
    SetRowsDependOnAnswers(true);
    SetNumberCombo(kNumberId, "Event Message Number:");
    Flow().areaName = "Event Message";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
}

// Casts the page's working area to the event message. This relies on every work set on this page
// being an event-message work.
CMM_EventMsg& TlvDlgInspectEventMessage::Message() { return static_cast<CMM_EventMsg&>(WorkingArea()); }

// The count is always kCount. inUse stays empty until the message's scan is complete; after that
// it holds one IsConfigured flag per number.
TlvFeaturePage::NumberList TlvDlgInspectEventMessage::Numbers() {
    NumberList numbers;
    numbers.count = CMM_EventMsg::kCount;
    const CMM_EventMsg& message = Message();
    if (message.scanComplete) {
        numbers.inUse.resize(static_cast<std::size_t>(numbers.count));
        for (int n = 0; n < numbers.count; ++n) numbers.inUse[static_cast<std::size_t>(n)] = message.IsConfigured(n);
    }
    return numbers;
}
