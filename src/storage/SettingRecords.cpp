#include "storage/SettingRecords.h"

#define AREA(member) [](auto& o) { return TagFieldSlot(o.GetArea().member); }

namespace {

// --- PIDMODULE: the control word, then the configuration values in entry order.
using Pid = TagField<TlvPIDModule>;
constexpr Pid kPidModuleFields[] = {
    Pid::Hex8(AREA(controlWord)),         Pid::Int(AREA(scantimeBase)),        Pid::Int(AREA(scantimeMultiplier)),
    Pid::Int(AREA(tpoPeriodMultiplier)),  Pid::Int(AREA(output)),              Pid::Int(AREA(tuneProportional)),
    Pid::Int(AREA(tuneIntegralRatio)),    Pid::Int(AREA(tuneDerivativeRatio)), Pid::Int(AREA(setpoint)),
    Pid::Int(AREA(processVariable)),      Pid::Int(AREA(filterExponential)),   Pid::Int(AREA(setpointLowLimit)),
    Pid::Int(AREA(setpointHighLimit)),    Pid::Int(AREA(processLowLimit)),     Pid::Int(AREA(processHighLimit)),
    Pid::Int(AREA(outputLowLimit)),       Pid::Int(AREA(outputHighLimit)),     Pid::Int(AREA(outputSlewRate)),
    Pid::Int(AREA(outputDeadband)),
};

// --- IPSECURITY: the service ports, the ten IP filters (address and mask, dotted), then an
// optional tail: control engine port, FTP login, EtherNet/IP, web server port and HTTPS.
using Security = TagField<TlvIPSecurity>;
#define FILTER(k, n)                                                         \
    Security::Ipv4("IP filter " #n " address", AREA(filters[k].address)), \
        Security::Ipv4("IP filter " #n " mask", AREA(filters[k].mask))
constexpr Security kIpSecurityFields[] = {
    Security::Int(AREA(memMapPort)),
    Security::Int(AREA(modbusPort)),
    Security::Int(AREA(snmpPort)),
    Security::Int(AREA(ftpPort)),
    Security::Words(kTagYesWords, AREA(stopIncomingBroadcasts)),
    FILTER(0, 1), FILTER(1, 2), FILTER(2, 3), FILTER(3, 4), FILTER(4, 5),
    FILTER(5, 6), FILTER(6, 7), FILTER(7, 8), FILTER(8, 9), FILTER(9, 10),
    Security::Int(AREA(controlEnginePort)).Optional(22001),
    Security::Text("FTP user name", AREA(ftpUserName)).Optional(0),
    Security::Text("FTP password", AREA(ftpPassword)).Optional(0).Secret(),
    Security::Words(kTagEnabledWordsAnyCase, AREA(etherNetIp)).Optional(0),
    Security::Int(AREA(webServerPort)).Optional(0),
    Security::Int(AREA(https)).Optional(1),
};
#undef FILTER

// --- CLOCK: hour, minute, second, hundredths, year, month, day of the clock text. Each is set
// through the object, which puts a value out of its range back in range (a year of more than
// four digits becomes 1901, as one of 1900 or less does, so the text keeps its shape).
struct ClockParts {
    int hour = 0, minute = 0, second = 0, hundredths = 0, year = 0, month = 0, day = 0;
    explicit ClockParts(const TlvClockObject& o) {
        o.GetTime(&hour, &minute, &second, &hundredths);
        o.GetDate(&year, &month, &day);
    }
    void Store(TlvClockObject& o) const {
        o.SetDate(year, month, day);
        o.SetTime(hour, minute, second, hundredths);
    }
};
#define CLOCK_PART(part)                                                           \
    TagField<TlvClockObject>::Computed(                                            \
        [](const TlvClockObject& o) -> std::int64_t { return ClockParts(o).part; }, \
        [](TlvClockObject& o, std::int64_t v) {                                     \
            ClockParts parts(o);                                                    \
            parts.part = static_cast<int>(v);                                       \
            parts.Store(o);                                                         \
        })
constexpr TagField<TlvClockObject> kClockFields[] = {
    CLOCK_PART(hour), CLOCK_PART(minute), CLOCK_PART(second), CLOCK_PART(hundredths),
    CLOCK_PART(year), CLOCK_PART(month),  CLOCK_PART(day),
};
#undef CLOCK_PART

// --- WIEGANDMODULE: ports A and B with the same eight values; the parity check is the
// character code of 'N' ("No") or of 'Y' (any other word).
constexpr TagWord kParityNo[] = {{CMM_WiegandModule::kParityCheckNo, "No"}};
constexpr TagWords kParityWords{kParityNo, "Yes", 'Y', TagCase::Exact};
using Wiegand = TagField<TlvWiegandModule>;
#define WIEGAND_PORT(p)                                                                                   \
    Wiegand::Int(AREA(ports[p].portNumber)), Wiegand::Int(AREA(ports[p].format)),                         \
        Wiegand::Int(AREA(ports[p].dataLength)), Wiegand::Int(AREA(ports[p].sitePosition)),               \
        Wiegand::Int(AREA(ports[p].siteLength)), Wiegand::Int(AREA(ports[p].badgePosition)),              \
        Wiegand::Int(AREA(ports[p].badgeLength)), Wiegand::Words(kParityWords, AREA(ports[p].parityCheck))
constexpr Wiegand kWiegandModuleFields[] = {WIEGAND_PORT(0), WIEGAND_PORT(1)};
#undef WIEGAND_PORT

// --- MODBUS: the word order of floats; exactly "Big Endian" is 0, any other word 1.
constexpr TagWord kBigEndian[] = {{CMM_Modbus::kBigEndian, "Big Endian"}};
constexpr TagWords kFloatOrderWords{kBigEndian, "Word Swapped", CMM_Modbus::kWordSwapped, TagCase::Exact};
constexpr TagField<TlvModbusObject> kModbusFields[] = {
    TagField<TlvModbusObject>::Words(kFloatOrderWords, AREA(floatFormat)),
};

// --- WIRELESSCFG: the station mode and the network name.
using Wireless = TagField<TlvWirelessConfigObject>;
constexpr Wireless kWirelessConfigFields[] = {
    Wireless::Int(AREA(mode)),
    Wireless::Text("wireless network name", AREA(essId)),
};

}  // namespace

constinit const TagRecordDescription<TlvPIDModule> kPidModuleRecord{"PIDMODULE", kPidModuleFields};
constinit const TagRecordDescription<TlvIPSecurity> kIpSecurityRecord{"IPSECURITY", kIpSecurityFields};
constinit const TagRecordDescription<TlvClockObject> kClockRecord{"CLOCK", kClockFields};
constinit const TagRecordDescription<TlvWiegandModule> kWiegandModuleRecord{"WIEGANDMODULE", kWiegandModuleFields};
constinit const TagRecordDescription<TlvModbusObject> kModbusRecord{"MODBUS", kModbusFields};
constinit const TagRecordDescription<TlvWirelessConfigObject> kWirelessConfigRecord{"WIRELESSCFG",
                                                                                    kWirelessConfigFields};
