/*
 * Builds the row tables of the module-slot pages and the tests that tell which module a slot's
 * area holds. Each row pairs a caption with a device address that ModuleRecord makes from a record
 * base, a stride and a byte offset, an accessor into the area, a codec and a visibility rule. The
 * configuration flag decides whether the CAN and HART tables have an information section and
 * whether PID status rows are editable, read-only or shown as not applicable. Motion and Profibus
 * share one Port A layout and differ only in their baud-rate and end-of-message codecs.
 */
#include "dialogs/modules/ModuleSlotRows.h"

#include <array>
#include <cstdint>

#include "dialogs/events/IndexedEventRows.h"
#include "inspect/feature/ModuleRows.h"
#include "memmap/areas/CMM_CANModule.h"
#include "memmap/areas/CMM_HARTModule.h"
#include "memmap/areas/CMM_MotionModule.h"
#include "memmap/areas/CMM_PidModule.h"
#include "memmap/areas/CMM_ProfibusModule.h"
#include "model/SerialPortSettings.h"

namespace moduleslot {

using namespace feature;

namespace {

using Port = CMM_SerialPortModuleBase::Port;

// A bit-rate list: the rates as texts, the value stored being the number itself.
template <std::size_t N>
std::vector<ChoiceEntry<std::int32_t>> Rates(const std::array<ChoiceEntry<std::int32_t>, N>& rates) {
    // Choice takes a vector, so the fixed array is copied into one.
    return {rates.begin(), rates.end()};
}

constexpr std::array<ChoiceEntry<std::int32_t>, 8> kCanRates{{{1000000, "1000000"},
                                                              {500000, "500000"},
                                                              {250000, "250000"},
                                                              {125000, "125000"},
                                                              {100000, "100000"},
                                                              {50000, "50000"},
                                                              {20000, "20000"},
                                                              {10000, "10000"}}};
constexpr std::array<ChoiceEntry<std::int32_t>, 6> kProfibusRates{
    {{1500000, "1500000"}, {500000, "500000"}, {187500, "187500"}, {93750, "93750"}, {19200, "19200"}, {9600, "9600"}}};

// A quadlet the device keeps unsigned, shown and typed as a signed 32-bit number ("%ld").
Codec<std::uint32_t> SignedWord() {
    // Reinterprets the bits both ways: 0xFFFFFFFF shows as -1, and typing -1 stores 0xFFFFFFFF.
    const Codec<std::int32_t> decimal = Decimal();
    Codec<std::uint32_t> c;
    c.kind = decimal.kind;
    c.format = [format = decimal.format](const std::uint32_t& v) { return format(static_cast<std::int32_t>(v)); };
    c.parse = [parse = decimal.parse](const std::string& text, std::uint32_t& v, std::string& reason) {
        // v is written only after a successful parse, so a refused text leaves the stored word as
        // it was.
        std::int32_t value = static_cast<std::int32_t>(v);
        if (!parse(text, value, reason)) return false;
        v = static_cast<std::uint32_t>(value);
        return true;
    };
    return c;
}

// A byte of a serial port shown through a settings list; values the list does not know show the
// fallback and, untouched, go back as read.
template <class Records>
Codec<std::uint8_t> ByteChoice(const Records& records, const char* fallback) {
    // The list works on wider values; Narrowed fits it to the byte the port record holds.
    return Narrowed<std::uint8_t>(Choice(Entries(records), {}, fallback));
}

// The information rows of the slot on show; the subtype row shows the address the page names.
template <class Area>
void Information(FeatureRowTable& rows, std::uint32_t subtypeOffset, SubtypeShown subtype) {
    // Both records start at the module-information base with its stride. The second adds
    // subtypeOffset, so CAN (offset 1) and HART (offset 0) read the subtype at different bytes.
    AddModuleInformation(rows, &Area::info, ModuleRecord(CMM_ModuleBase::kModuleInfoBase, MMModuleInfo::kStride),
                         ModuleRecord(CMM_ModuleBase::kModuleInfoBase, MMModuleInfo::kStride, subtypeOffset), subtype);
}

// Port A of a motion or Profibus module and its end-of-message list. In a pane each row shows
// what the device answered; the headings always.
template <class Area>
FeatureRowTable PortAModuleRows(Codec<std::int32_t> baudRate, Codec<EomBytes> eom) {
    using A = CMM_SerialPortModuleBase;
    const auto at = [](std::uint32_t offset) { return ModuleRecord(A::kPortRecordBase, A::kRecordStride, offset); };
    // Turns a Port member pointer into an accessor on the area's portA, so every row below reads
    // and writes Port A only.
    const auto port = [](auto member) { return [member](Area& a) -> decltype(auto) { return a.portA.*member; }; };
    FeatureRowTable rows;
    Information<Area>(rows, 0, SubtypeShown::Number);
    // The baud rate is a 4-byte word at 0x04. Parity through the power-up test flag are single
    // bytes at 0x08 to 0x0C, and the EOM list has its own base with the same stride.
    rows.Heading("PORT A")
        .template Value<Area>("    Port Number", at(0x00), port(&Port::portNumber), Decimal())
        .template Value<Area>("    Baud Rate", at(0x04), port(&Port::baudRate), std::move(baudRate))
        .template Value<Area>("    Parity", at(0x08), port(&Port::parity), ByteChoice(serial_port::kParities, "Odd"),
                     Answered().ReadOnly())
        .template Value<Area>("    Data Bits", at(0x09), port(&Port::dataBits), Narrowed<std::uint8_t>(Decimal()),
                     Answered().ReadOnly())
        .template Value<Area>("    Stop Bits", at(0x0A), port(&Port::stopBits), Narrowed<std::uint8_t>(Decimal()),
                     Answered().ReadOnly())
        .template Value<Area>("    Hardware Flow Control?", at(0x0B), port(&Port::hardwareFlowControl),
                     ByteChoice(serial_port::kYesNo, "Yes"), Answered().ReadOnly())
        .template Value<Area>("    Power-up Test Message?", at(0x0C), port(&Port::powerUpTestMessage),
                     ByteChoice(serial_port::kYesNo, "Yes"))
        .template Value<Area>("    EOM Character List", ModuleRecord(A::kEomBase, A::kRecordStride), port(&Port::eomCharacters),
                     std::move(eom));
    return rows;
}

}  // namespace

// Each test reads the area as its own module type, so it must be given an area of that type.
bool IsCanModule(const CMM_Base& area) {
    return CMM_CANModule::IsModuleType(static_cast<const CMM_CANModule&>(area).moduleType.value);
}
bool IsHartModule(const CMM_Base& area) {
    return CMM_HARTModule::IsModuleType(static_cast<const CMM_HARTModule&>(area).moduleType.value);
}
bool IsMotionOrProfibusModule(const CMM_Base& area) {
    return static_cast<const CMM_SerialPortModuleBase&>(area).moduleKind != 0;
}
bool IsPidModule(const CMM_Base& area) { return static_cast<const CMM_PidModule&>(area).isPidModule; }

FeatureRowTable CanModuleRows(bool configuration) {
    using C = CMM_CANModule;
    // Byte offsets within the CAN record.
    const auto at = [](std::uint32_t offset) { return ModuleRecord(C::kRecordBase, C::kRecordStride, offset); };
    const auto mask = [](int k) { return [k](C& a) -> MMValue<std::int32_t>& { return a.dataMasks[k]; }; };
    const auto filter = [](int k) { return [k](C& a) -> MMValue<std::int32_t>& { return a.filters[k]; }; };
    FeatureRowTable rows;
    // Only the pane shows the information section, with the subtype read at offset 1.
    if (!configuration) Information<C>(rows, 1, SubtypeShown::WithRevision);
    rows.Heading("PORT INFORMATION")
        .Value<C>("    Port Number", at(0x00), &C::portNumber, Decimal(), Always())
        .Value<C>("    Baud Rate", at(0x04), &C::baudRate, Choice(Rates(kCanRates), {}, "%d"), Always())
        .Value<C>("    Data Mask 0", at(0x08), mask(0), HexInt32(), Always())
        .Value<C>("    Filter 0", at(0x0C), filter(0), HexInt32(), Always())
        .Value<C>("    Filter 1", at(0x10), filter(1), HexInt32(), Always())
        .Value<C>("    Data Mask 1", at(0x14), mask(1), HexInt32(), Always());
    // Filters 2 to 5 follow Data Mask 1 in 4-byte steps: k=2 is at 0x18 and k=5 at 0x24.
    for (int k = 2; k < 6; ++k)
        rows.Value<C>("    Filter " + std::to_string(k), at(0x18 + 4 * static_cast<std::uint32_t>(k - 2)), filter(k),
                      HexInt32(), Always());
    // The section stands in a pane only when the device answered the flag.
    const auto transmitAnswered = [](const CMM_Base& a) { return static_cast<const C&>(a).enableTransmit.valid; };
    // The heading and its one row share the test, so they appear or vanish together.
    rows.Heading("TRAMSMISSION", ShownWhen(transmitAnswered))
        .Value<C>("    Enable Transmit", ModuleRecord(C::kEnableTransmitBase, C::kEnableTransmitStride),
                  &C::enableTransmit, eventrows::EnabledFlag(), ShownWhen(transmitAnswered));
    return rows;
}

FeatureRowTable HartModuleRows(bool configuration) {
    using H = CMM_HARTModule;
    FeatureRowTable rows;
    if (!configuration) Information<H>(rows, 0, SubtypeShown::WithRevision);
    using Member = MMValue<std::int32_t> H::Port::*;
    const std::pair<const char*, Member> fields[] = {
        {"    Port Number", &H::Port::portNumber},         {"    Primary Master", &H::Port::primaryMaster},
        {"    Retry Limit", &H::Port::retryLimit},         {"    Burst Message", &H::Port::burstMessage},
        {"    Promiscuous Mode", &H::Port::promiscuousMode}, {"    Preambles Count", &H::Port::preamblesCount}};
    // Port B's fields start kPortStride bytes after Port A's, and each of the six fields lies 4
    // bytes past the one before: port 1's third field is at kPortStride + 8.
    for (int port = 0; port < 2; ++port) {
        rows.Heading(port == 0 ? "PORT A" : "PORT B");
        std::uint32_t offset = H::kPortStride * static_cast<std::uint32_t>(port);
        for (const auto& [caption, member] : fields) {
            // The accessor captures port and member by value, because each row must keep its own
            // pair after the loop moves on.
            rows.Value<H>(caption, ModuleRecord(H::kRecordBase, H::kRecordStride, offset),
                          [port, member](H& a) -> MMValue<std::int32_t>& { return a.ports[port].*member; }, Decimal(),
                          Always());
            offset += 4;
        }
    }
    return rows;
}

FeatureRowTable MotionModuleRows(bool /*configuration*/) {
    // The module runs at a fixed rate: the Baud Rate row is never edited.
    Codec<std::int32_t> baudRate = Decimal();
    baudRate.kind = EditKind::None;
    // The Motion and Profibus Port A tables differ only in this codec pair.
    return PortAModuleRows<CMM_MotionModule>(std::move(baudRate), FirstEomByteCodec());
}

FeatureRowTable ProfibusModuleRows(bool /*configuration*/) {
    // A rate missing from the list shows through the "%d" fallback.
    return PortAModuleRows<CMM_ProfibusModule>(Choice(Rates(kProfibusRates), {}, "%d"), EomCodec());
}

FeatureRowTable PidModuleRows(bool configuration) {
    using P = CMM_PidModule;
    // Every PID row is the 4-byte word k of a record with stride 256, at byte 4k: Setpoint (k=9)
    // is at byte 36.
    const auto at = [](std::uint32_t k) { return ModuleRecord(P::kRecordBase, 256, 4 * k); };
    FeatureRowTable rows;
    rows.Value<P>("Control Word", at(0), &P::controlWord, HexInt32(), Always());
    // In configuration the device flags have nothing to edit; the pane shows them read-only.
    if (configuration)
        rows.Value<P>("Status Flags", at(1), &P::statusFlags, eventrows::NotApplicable<std::int32_t>(), Always());
    else
        rows.Value<P>("Status Flags", at(1), &P::statusFlags, HexInt32(), Always().ReadOnly());
    using Member = MMValue<std::uint32_t> P::*;
    const std::pair<const char*, Member> settings[] = {
        {"Scantime Base", &P::scantimeBase},
        {"Scantime Multiplier", &P::scantimeMultiplier},
        {"TPO Period Multiplier", &P::tpoPeriodMultiplier},
        {"Output", &P::output},
        {"Tune, Proportional", &P::tuneProportional},
        {"Tune, Integral Ratio", &P::tuneIntegralRatio},
        {"Tune, Derivative Ratio", &P::tuneDerivativeRatio},
        {"Setpoint", &P::setpoint},
        {"Process Variable", &P::processVariable},
        {"Filter Exponential", &P::filterExponential},
        {"Setpoint Low Limit", &P::setpointLowLimit},
        {"Setpoint High Limit", &P::setpointHighLimit},
        {"Process Low Limit", &P::processLowLimit},
        {"Process High Limit", &P::processHighLimit},
        {"Output Low Limit", &P::outputLowLimit},
        {"Output High Limit", &P::outputHighLimit},
        {"Output Slew Rate", &P::outputSlewRate},
        {"Output Deadband", &P::outputDeadband}};
    // Words 0 and 1 hold the control word and status flags, so the 18 settings take words 2 to 19
    // and the 8 status values take words 20 to 27.
    std::uint32_t k = 2;
    for (const auto& [caption, member] : settings) rows.Value<P>(caption, at(k++), member, SignedWord(), Always());
    const std::pair<const char*, Member> status[] = {
        {"Current PID", &P::currentPid},         {"Last PID", &P::lastPid},
        {"Oldest PID", &P::oldestPid},           {"Current PID Error", &P::currentPidError},
        {"Last PID Error", &P::lastPidError},    {"Output Change", &P::outputChange},
        {"Output Value", &P::outputValue},       {"Scantime Countdown", &P::scantimeCountdown}};
    for (const auto& [caption, member] : status) {
        // k advances in both branches, so a row's address does not depend on the mode.
        if (configuration)
            rows.Value<P>(caption, at(k++), member, eventrows::NotApplicable<std::uint32_t>(), Always());
        else
            rows.Value<P>(caption, at(k++), member, SignedWord(), Always().ReadOnly());
    }
    return rows;
}

}  // namespace moduleslot
