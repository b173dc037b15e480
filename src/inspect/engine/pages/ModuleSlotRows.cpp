/*
 * Builds the row tables for pages on a module slot, one function per module family, along with the
 * tests for which family the area on show holds. A row pairs a caption with an accessor into the
 * family's area class, a codec that formats and parses the value, and options such as Always,
 * Answered, ReadOnly, Notify, Figure or EditableWhen. The configuration flag chooses between the
 * dialog's rows and the pane's rows for the CAN, HART and PID families; the others ignore it. Each
 * test static_casts the common CMM_Base to one family's class, so callers must pass an area of
 * that class.
 */
#include "inspect/engine/pages/ModuleSlotRows.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "inspect/engine/pages/IndexedEventRows.h"
#include "inspect/engine/pages/ModuleRows.h"
#include "memmap/areas/CMM_CANModule.h"
#include "memmap/areas/CMM_HARTModule.h"
#include "memmap/areas/CMM_MotionModule.h"
#include "memmap/areas/CMM_PidModule.h"
#include "memmap/areas/CMM_ProfibusModule.h"
#include "memmap/areas/CMM_SSIModule.h"
#include "memmap/areas/CMM_WiegandModule.h"
#include "model/SerialPortSettings.h"

namespace moduleslot {

using namespace feature;

namespace {

using Port = CMM_SerialPortModuleBase::Port;

// A bit-rate list: the rates as texts, the value stored being the number itself.
template <std::size_t N>
std::vector<ChoiceEntry<std::int32_t>> Rates(const std::array<ChoiceEntry<std::int32_t>, N>& rates) {
    // Copies the fixed array into the vector that Choice takes.
    return {rates.begin(), rates.end()};
}

// The CAN rates, fastest first; each stored value equals the number its text shows.
constexpr std::array<ChoiceEntry<std::int32_t>, 8> kCanRates{{{1000000, "1000000"},
                                                              {500000, "500000"},
                                                              {250000, "250000"},
                                                              {125000, "125000"},
                                                              {100000, "100000"},
                                                              {50000, "50000"},
                                                              {20000, "20000"},
                                                              {10000, "10000"}}};
// The Profibus rates, fastest first, built the same way as the CAN list.
constexpr std::array<ChoiceEntry<std::int32_t>, 6> kProfibusRates{
    {{1500000, "1500000"}, {500000, "500000"}, {187500, "187500"}, {93750, "93750"}, {19200, "19200"}, {9600, "9600"}}};

// A quadlet the device keeps unsigned, shown and typed as a signed 32-bit number ("%ld").
Codec<std::uint32_t> SignedWord() {
    // Wraps the signed decimal codec. format reads the stored bits as int32, so 0xFFFFFFFF shows
    // as -1. parse stores the typed number back as its unsigned bit pattern, so -1 becomes
    // 0xFFFFFFFF.
    const Codec<std::int32_t> decimal = Decimal();
    Codec<std::uint32_t> c;
    c.kind = decimal.kind;
    c.format = [format = decimal.format](const std::uint32_t& v) { return format(static_cast<std::int32_t>(v)); };
    c.parse = [parse = decimal.parse](const std::string& text, std::uint32_t& v, std::string& reason) {
        // v is assigned only when parse succeeds, so a rejected text leaves the stored word as it
        // was.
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
    // Entries turns the settings records into choice entries, and the choice codec with its
    // fallback text is narrowed to the byte the port stores.
    return Narrowed<std::uint8_t>(Choice(Entries(records), {}, fallback));
}

// A value of one port of a record with two ports (SSI, Wiegand): the member of ports[port].
template <class Area, class Member>
auto PortField(int port, Member member) {
    // decltype(auto) on the parenthesised member access returns a reference, so edits land in the
    // area's own port record rather than in a copy.
    return [port, member](Area& a) -> decltype(auto) { return (a.ports[static_cast<std::size_t>(port)].*member); };
}

constexpr std::uint32_t kSsiMaxDataBits = 24;

// The data bits of an SSI frame: a count above the maximum, compared without sign (so a negative
// count too), is taken as the maximum.
Codec<std::int32_t> SsiDataBits() {
    Codec<std::int32_t> c = Decimal();
    c.parse = [parse = c.parse](const std::string& text, std::int32_t& v, std::string& reason) {
        if (!parse(text, v, reason)) return false;
        // The comparison is unsigned, so a negative count such as -1 (4294967295 as unsigned)
        // exceeds 24 and is clamped to 24, just as 30 is. Counts from 0 to 24 pass unchanged.
        if (static_cast<std::uint32_t>(v) > kSsiMaxDataBits) v = static_cast<std::int32_t>(kSsiMaxDataBits);
        return true;
    };
    return c;
}

// The SSI clock in kHz: the module's 20 MHz base clock over the divider.
float SsiClockKhz(std::uint32_t divider) { return 20000.0f / static_cast<float>(divider); }

// The float is promoted to double, as printf-style varargs require, and any text longer than the
// 96-byte buffer is truncated by snprintf.
std::string Figure(const char* format, float value) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

// Port A of a motion or Profibus module and its end-of-message list. In a pane each row shows
// what the device answered; the headings always.
template <class Area>
FeatureRowTable PortAModuleRows(Codec<std::int32_t> baudRate, Codec<EomBytes> eom) {
    // port maps a Port member pointer to an accessor of that member in the area's portA, and every
    // row below uses it.
    const auto port = [](auto member) { return [member](Area& a) -> decltype(auto) { return a.portA.*member; }; };
    FeatureRowTable rows;
    // The information rows come first, with the bare subtype number shown at the record's start
    // address.
    AddModuleInformation(rows, &Area::info, SubtypeShown::Number, SubtypeWord::RecordStart);
    // Parity, data bits, stop bits and flow control are shown only once answered and are never
    // edited. Parity falls back to "Odd" and the yes/no rows to "Yes" for bytes their lists do not
    // hold. Baud Rate and the EOM list take the codecs the caller chose.
    rows.Heading("PORT A")
        .template Value<Area>("    Port Number", port(&Port::portNumber), Decimal())
        .template Value<Area>("    Baud Rate", port(&Port::baudRate), std::move(baudRate))
        .template Value<Area>("    Parity", port(&Port::parity), ByteChoice(serial_port::kParities, "Odd"),
                     Answered().ReadOnly())
        .template Value<Area>("    Data Bits", port(&Port::dataBits), Narrowed<std::uint8_t>(Decimal()),
                     Answered().ReadOnly())
        .template Value<Area>("    Stop Bits", port(&Port::stopBits), Narrowed<std::uint8_t>(Decimal()),
                     Answered().ReadOnly())
        .template Value<Area>("    Hardware Flow Control?", port(&Port::hardwareFlowControl),
                     ByteChoice(serial_port::kYesNo, "Yes"), Answered().ReadOnly())
        .template Value<Area>("    Power-up Test Message?", port(&Port::powerUpTestMessage),
                     ByteChoice(serial_port::kYesNo, "Yes"))
        .template Value<Area>("    EOM Character List", port(&Port::eomCharacters),
                     std::move(eom));
    return rows;
}

}  // namespace

// The CAN, HART and SSI tests hand the stored type number to the class's IsModuleType.
bool IsCanModule(const CMM_Base& area) {
    return CMM_CANModule::IsModuleType(static_cast<const CMM_CANModule&>(area).moduleType.value);
}
bool IsHartModule(const CMM_Base& area) {
    return CMM_HARTModule::IsModuleType(static_cast<const CMM_HARTModule&>(area).moduleType.value);
}
bool IsMotionOrProfibusModule(const CMM_Base& area) {
    // Motion and Profibus share one test: any nonzero moduleKind counts.
    return static_cast<const CMM_SerialPortModuleBase&>(area).moduleKind != 0;
}
// The PID test reads the area's own isPidModule flag.
bool IsPidModule(const CMM_Base& area) { return static_cast<const CMM_PidModule&>(area).isPidModule; }
bool IsSsiModule(const CMM_Base& area) {
    return CMM_SSIModule::IsModuleType(static_cast<const CMM_SSIModule&>(area).moduleType.value);
}
bool IsWiegandModule(const CMM_Base& area) {
    // Any Wiegand kind other than kNone counts as present.
    return static_cast<const CMM_WiegandModule&>(area).moduleKind != CMM_WiegandModule::kNone;
}

std::string SsiClockFrequencyFigure(std::uint32_t divider) {
    // A zero divider gives an empty figure, which also keeps SsiClockKhz from dividing by zero.
    // Divider 20 gives 20000 / 20 = 1000 kHz, shown as "   >> 1000.0 kHz <<".
    return divider == 0 ? std::string() : Figure("   >> %0.1f kHz <<", SsiClockKhz(divider));
}

std::string SsiDelayTimeFigure(std::uint32_t delay, std::uint32_t divider) {
    // Either value at zero gives no figure. Otherwise delay × 1,000,000 / (1000 × kHz) is the
    // delay in microseconds: delay 10 with divider 20 gives 10 × 1e6 / 1e6 = 10.0 usec.
    if (delay == 0 || divider == 0) return {};
    // The delay in clock cycles times the clock period.
    return Figure("   >> %0.1f usec <<", static_cast<float>(delay) * 1000000.0f / (1000.0f * SsiClockKhz(divider)));
}

FeatureRowTable CanModuleRows(bool configuration) {
    using C = CMM_CANModule;
    // mask and filter build accessors for one index of dataMasks or filters. The rows interleave
    // them as Mask 0, Filter 0, Filter 1, Mask 1, and then the loop adds Filters 2 to 5.
    const auto mask = [](int k) { return [k](C& a) -> MMValue<std::int32_t>& { return a.dataMasks[k]; }; };
    const auto filter = [](int k) { return [k](C& a) -> MMValue<std::int32_t>& { return a.filters[k]; }; };
    FeatureRowTable rows;
    // Only the pane gets the information section; the configuration dialog starts at the port.
    if (!configuration) AddModuleInformation(rows, &C::info);
    rows.Heading("PORT INFORMATION")
        .Value<C>("    Port Number", &C::portNumber, Decimal(), Always())
        .Value<C>("    Baud Rate", &C::baudRate, Choice(Rates(kCanRates), {}, "%d"), Always())
        .Value<C>("    Data Mask 0", mask(0), HexInt32(), Always())
        .Value<C>("    Filter 0", filter(0), HexInt32(), Always())
        .Value<C>("    Filter 1", filter(1), HexInt32(), Always())
        .Value<C>("    Data Mask 1", mask(1), HexInt32(), Always());
    // Filters 2 to 5 (k < 6) follow Data Mask 1.
    for (int k = 2; k < 6; ++k)
        rows.Value<C>("    Filter " + std::to_string(k), filter(k), HexInt32(), Always());
    // The section stands in a pane only when the device answered the flag.
    const auto transmitAnswered = [](const CMM_Base& a) { return static_cast<const C&>(a).enableTransmit.valid; };
    // The heading and its row share one test, so they appear or vanish together.
    rows.Heading("TRAMSMISSION", ShownWhen(transmitAnswered))
        .Value<C>("    Enable Transmit", &C::enableTransmit, eventrows::EnabledFlag(), ShownWhen(transmitAnswered));
    return rows;
}

FeatureRowTable HartModuleRows(bool configuration) {
    using H = CMM_HARTModule;
    FeatureRowTable rows;
    // As with Motion and Profibus, HART's subtype row sits at the record's start, but it keeps the
    // revision text.
    if (!configuration) AddModuleInformation(rows, &H::info, SubtypeShown::WithRevision, SubtypeWord::RecordStart);
    using Member = MMValue<std::int32_t> H::Port::*;
    // The same six captions and Port members repeat for each port, so the Port A and Port B rows
    // line up one for one.
    const std::pair<const char*, Member> fields[] = {
        {"    Port Number", &H::Port::portNumber},         {"    Primary Master", &H::Port::primaryMaster},
        {"    Retry Limit", &H::Port::retryLimit},         {"    Burst Message", &H::Port::burstMessage},
        {"    Promiscuous Mode", &H::Port::promiscuousMode}, {"    Preambles Count", &H::Port::preamblesCount}};
    for (int port = 0; port < 2; ++port) {
        rows.Heading(port == 0 ? "PORT A" : "PORT B");
        // member = member copies the structured binding into the capture, because bindings cannot
        // be captured by name before C++20. port is captured by value, so each row keeps its own
        // port.
        for (const auto& [caption, member] : fields)
            rows.Value<H>(caption, [port, member = member](H& a) -> MMValue<std::int32_t>& { return a.ports[port].*member; },
                          Decimal(), Always());
    }
    return rows;
}

FeatureRowTable MotionModuleRows(bool /*configuration*/) {
    // The module runs at a fixed rate: the Baud Rate row is never edited.
    Codec<std::int32_t> baudRate = Decimal();
    // With EditKind::None the decimal value is still shown, but the row offers no editing.
    baudRate.kind = EditKind::None;
    // Motion edits only the first EOM byte, while Profibus edits all four.
    return PortAModuleRows<CMM_MotionModule>(std::move(baudRate), FirstEomByteCodec());
}

FeatureRowTable ProfibusModuleRows(bool /*configuration*/) {
    // Profibus picks its rate from the list, with "%d" as the fallback for rates outside it.
    return PortAModuleRows<CMM_ProfibusModule>(Choice(Rates(kProfibusRates), {}, "%d"), EomCodec());
}

FeatureRowTable PidModuleRows(bool configuration) {
    using P = CMM_PidModule;
    FeatureRowTable rows;
    // Control Word is hex and editable in both modes.
    rows.Value<P>("Control Word", &P::controlWord, HexInt32(), Always());
    // Status Flags read as not applicable in the configuration dialog and as read-only hex in the
    // pane.
    if (configuration)
        rows.Value<P>("Status Flags", &P::statusFlags, eventrows::NotApplicable<std::int32_t>(), Always());
    else
        rows.Value<P>("Status Flags", &P::statusFlags, HexInt32(), Always().ReadOnly());
    using Member = MMValue<std::uint32_t> P::*;
    // The settings are unsigned quadlets edited as signed numbers through SignedWord, added in the
    // order listed.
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
    for (const auto& [caption, member] : settings) rows.Value<P>(caption, member, SignedWord(), Always());
    const std::pair<const char*, Member> status[] = {
        {"Current PID", &P::currentPid},         {"Last PID", &P::lastPid},
        {"Oldest PID", &P::oldestPid},           {"Current PID Error", &P::currentPidError},
        {"Last PID Error", &P::lastPidError},    {"Output Change", &P::outputChange},
        {"Output Value", &P::outputValue},       {"Scantime Countdown", &P::scantimeCountdown}};
    // The runtime values split the same way as Status Flags: not applicable when configuring,
    // read-only signed numbers in the pane.
    for (const auto& [caption, member] : status) {
        if (configuration)
            rows.Value<P>(caption, member, eventrows::NotApplicable<std::uint32_t>(), Always());
        else
            rows.Value<P>(caption, member, SignedWord(), Always().ReadOnly());
    }
    return rows;
}

FeatureRowTable SsiModuleRows(bool /*configuration*/) {
    using S = CMM_SSIModule;
    using P = S::Port;
    // Error bit level and data encoding each store 0 or 1.
    const std::vector<ChoiceEntry<std::int32_t>> levels = {{0, "High Bit Indicates Error"}, {1, "Low Bit Indicates Error"}};
    const std::vector<ChoiceEntry<std::int32_t>> encodings = {{0, "Binary"}, {1, "Gray"}};
    FeatureRowTable rows;
    for (int port = 0; port < 2; ++port) {
        // word reads one Port member of this port as the unsigned quadlet the figure helpers take,
        // reinterpreting the signed value's bits.
        const auto word = [port](const CMM_Base& a, MMValue<std::int32_t> P::*member) {
            return static_cast<std::uint32_t>((static_cast<const S&>(a).ports[static_cast<std::size_t>(port)].*member).value);
        };
        // The clock figure depends on the divider alone, and the delay figure on both delay and
        // divider, so a divider of 0 blanks both.
        const auto clock = [word](const CMM_Base& a) { return SsiClockFrequencyFigure(word(a, &P::clockDivider)); };
        const auto delay = [word](const CMM_Base& a) {
            return SsiDelayTimeFigure(word(a, &P::dataDelayClockCycles), word(a, &P::clockDivider));
        };
        // The data-bits figure is always the fixed maximum that SsiDataBits clamps to.
        const auto maximum = [](const CMM_Base&) { return std::string("   >> 24 Max. <<"); };
        // Only the three rows with figures carry options: Answered and Notify. Enable Scanning
        // shows "Disabled" for any value other than 0 and 1.
        rows.Heading(port == 0 ? "PORT 0" : "PORT 1")
            .Value<S>("    Data Frame Length", PortField<S>(port, &P::dataFrameLength), Decimal())
            .Value<S>("    Clock Divider", PortField<S>(port, &P::clockDivider), Decimal(),
                      Answered().Notify().Figure(clock))
            .Value<S>("    Data Delay, Clock Cycles", PortField<S>(port, &P::dataDelayClockCycles),
                      Decimal(), Answered().Notify().Figure(delay))
            .Value<S>("    Most Significant Data Bit Offset", PortField<S>(port, &P::msbDataBitOffset),
                      Decimal())
            .Value<S>("    Data Bits in the Data Frame", PortField<S>(port, &P::dataBitsInFrame),
                      SsiDataBits(), Answered().Notify().Figure(maximum))
            .Value<S>("    Error Bit Offset in the Data Frame", PortField<S>(port, &P::errorBitOffset),
                      SignedWord())
            .Value<S>("    Error Bit Level", PortField<S>(port, &P::errorBitLevel), Choice(levels))
            .Value<S>("    Data Encoding", PortField<S>(port, &P::dataEncoding), Choice(encodings))
            .Value<S>("    Enable Scanning", PortField<S>(port, &P::enableScanning),
                      Choice({{0, "Disabled"}, {1, "Enabled"}}, {}, "Disabled"));
    }
    return rows;
}

FeatureRowTable WiegandModuleRows(bool /*configuration*/) {
    using Wg = CMM_WiegandModule;
    using P = Wg::Port;
    // Each format pairs a value with its text; kFormatO, kFormatC and kFormatN come from the
    // class, and unlisted values fall back to "%d".
    const std::vector<ChoiceEntry<std::int32_t>> formats = {
        {Wg::kFormatO, "O"}, {26, "26"}, {30, "30"}, {32, "32"}, {34, "34"}, {35, "35"},
        {36, "36"},          {37, "37"}, {40, "40"}, {Wg::kFormatC, "C"}, {Wg::kFormatN, "N"}};
    using Member = MMValue<std::int32_t> P::*;
    const std::pair<const char*, Member> layout[] = {{"    Data Length", &P::dataLength},
                                                     {"    Site Position", &P::sitePosition},
                                                     {"    Site Length", &P::siteLength},
                                                     {"    Badge Position", &P::badgePosition},
                                                     {"    Badge Length", &P::badgeLength}};
    FeatureRowTable rows;
    // Wiegand adds the information rows in both modes, showing the bare subtype number at the
    // subtype's own address.
    AddModuleInformation(rows, &Wg::info, SubtypeShown::Number);
    for (int port = 0; port < 2; ++port) {
        // The positions and lengths are the user's only for the custom format.
        const auto custom = [port](const CMM_Base& a) {
            return static_cast<const Wg&>(a).ports[static_cast<std::size_t>(port)].format.value == Wg::kFormatC;
        };
        rows.Heading(port == 0 ? "PORT A" : "PORT B")
            .Value<Wg>("    Port Number", PortField<Wg>(port, &P::portNumber), Decimal())
            .Value<Wg>("    Format", PortField<Wg>(port, &P::format), Choice(formats, {}, "%d"),
                       Answered().Notify());
        // Each layout row is shown once answered and is editable only while custom finds this
        // port's stored format equal to kFormatC.
        for (const auto& [caption, member] : layout)
            rows.Value<Wg>(caption, PortField<Wg>(port, member), Decimal(), Answered().EditableWhen(custom));
        // Parity Check reads "No" only for kParityCheckNo and "Yes" for any other value; the three
        // parity rows are never edited.
        rows.Value<Wg>("    Parity Check", PortField<Wg>(port, &P::parityCheck),
                       Choice({{Wg::kParityCheckNo, "No"}}, {}, "Yes"), Answered().ReadOnly())
            .Value<Wg>("    Even Parity Position", PortField<Wg>(port, &P::evenParityPosition),
                       Decimal(), Answered().ReadOnly())
            .Value<Wg>("    Odd Parity Position", PortField<Wg>(port, &P::oddParityPosition),
                       Decimal(), Answered().ReadOnly());
    }
    return rows;
}

}  // namespace moduleslot
