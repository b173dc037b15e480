/*
 * Describes the lines of the status, Brevant, port-control and terminal records as constant field
 * tables and binds each table to its record name. Each table lists its fields in line order and
 * reaches into the object's area through GetArea. In a word table, a word not listed takes the
 * table's fallback value; the BootP table also names a message for that case. Fields marked
 * optional may be missing from the end of a line. They then take the value given with them, or,
 * for the port modes, keep what the area already holds.
 */
#include "storage/StatusRecords.h"

#define AREA(member) [](auto& o) { return TagFieldSlot(o.GetArea().member); }

const TagMessage kTagUnknownBootpWord{kTagLead, "Warning, unknown word for BootP/DHCP at power-up; read as Yes"};

namespace {

// --- STATUSWRITE: nine settings, then an optional tail whose absent fields take the defaults
// of the record (not the area's). Words compare exactly.
constexpr TagWord kYesNo[] = {{1, "Yes"}, {0, "No"}};
// Case is exact, so "no" is not "No"; it takes the fallback 1 and the table's message,
// kTagUnknownBootpWord.
constexpr TagWords kBootpWords{kYesNo, "Yes", 1, TagCase::Exact, &kTagUnknownBootpWord};
constexpr TagWord kCelsius[] = {{0, "Degrees C"}};
// "Degrees C" is 0. Any other word, "degrees c" included, reads 1 and is written "Degrees F".
constexpr TagWords kTemperatureWords{kCelsius, "Degrees F", 1, TagCase::Exact};
constexpr TagWord kBackground[] = {{1, "Background"}};
// Only "Background" reads 1. Every other word reads 0, and 0 is written "Normal".
constexpr TagWords kDownloadWords{kBackground, "Normal", 0, TagCase::Exact};
using Status = TagField<TlvStatusWriteObject>;
// The four second-Ethernet addresses share one trailing trim, BlankWhenZero and an absent default
// of 0, so a change here applies to all four.
#define ETHERNET2(name, member) Status::Ipv4(name, AREA(member)).Trimmed(TagTrim::Trailing).BlankWhenZero().Optional(0)
#define TURN_AROUND(p) Status::Int(AREA(turnAroundDelays[p])).Optional(0)
// Nine required fields come first, then eighteen optional ones in this order. The last two
// defaults, -32768 and -2147483648, are the smallest 16-bit and 32-bit signed integers.
constexpr Status kStatusWriteFields[] = {
    Status::Words(kBootpWords, AREA(alwaysBootp)),
    Status::Words(kTemperatureWords, AREA(degreesF)),
    Status::Int(AREA(commWatchdogTime)),
    Status::Int(AREA(tcpMinRto)),
    Status::Int(AREA(tcpInitialRto)),
    Status::Int(AREA(tcpRetransmits)),
    Status::Int(AREA(tcpIdleTimeout)),
    Status::Int(AREA(max4ChannelScanInterval)),
    Status::Int(AREA(maxAnalogScanInterval)),
    Status::Hex(AREA(scannerFlags)).Optional(0),
    Status::Text("host name", AREA(hostName), TagTrim::Trailing).Optional(0),
    Status::Text("domain name", AREA(domainName), TagTrim::Trailing).Optional(0),
    ETHERNET2("second Ethernet IP address", ethernet2Ip),
    ETHERNET2("second Ethernet subnet mask", ethernet2Mask),
    ETHERNET2("second Ethernet gateway", ethernet2Gateway),
    ETHERNET2("second Ethernet DNS server", ethernet2Dns),
    Status::Int(AREA(digitalFeatureScanInterval)).Optional(5),
    Status::Words(kDownloadWords, AREA(strategyDownloadMethod), TagTrim::Trailing).Optional(0),
    TURN_AROUND(0), TURN_AROUND(1), TURN_AROUND(2), TURN_AROUND(3), TURN_AROUND(4), TURN_AROUND(5),
    Status::Words(kTagEnabledWords, AREA(commErrorBlinkCodes), TagTrim::Trailing).Optional(0),
    Status::Fixed(AREA(outOfRange16)).OptionalFloat(-32768.0),
    Status::Fixed(AREA(outOfRange32)).OptionalFloat(-2147483648.0),
};
#undef ETHERNET2
#undef TURN_AROUND

// --- BREVANT: in the order of the dialog's rows (the pass-through timeout before the
// intercharacter delay).
using Brevant = TagField<TlvBrevantConfig>;
// The pass-through timeout is read before the intercharacter delay; swapping these two entries
// would swap their values on every line.
constexpr Brevant kBrevantFields[] = {
    Brevant::Words(kTagEnabledWords, AREA(enableInterface)),
    Brevant::Int(AREA(serialPort)),
    Brevant::Int(AREA(passThroughTimeout)),
    Brevant::Int(AREA(intercharacterDelay)),
    Brevant::Int(AREA(keepAliveTimeout)),
    Brevant::Int(AREA(alarmLimitForRetries)),
    Brevant::Int(AREA(maxCycles)),
    Brevant::Int(AREA(delayBetweenCommands)),
    Brevant::Int(AREA(stabilizeTime)),
};

// --- COMMPORTCONTROL: function and logging of ports 0 to 3 (2 and 3 may be absent), then the
// four mode codes (absent: the area's own default, RS-232).
constexpr TagWord kFunctions[] = {{CMM_CommPortControl::kFunctionPpp, "PPP"}, {CMM_CommPortControl::kFunctionM2M, "M2M"}};
// Case is ignored, so "ppp" reads kFunctionPpp. Any word other than PPP or M2M reads kFunctionNone
// and is written "None".
constexpr TagWords kFunctionWords{kFunctions, "None", CMM_CommPortControl::kFunctionNone, TagCase::Ignore};
using Ports = TagField<TlvCommPortControl>;
// Each port gives two fields: its function word, then its logging word.
#define PORT(p) Ports::Words(kFunctionWords, AREA(ports[p].controlFunction)), Ports::Words(kTagEnabledWordsAnyCase, AREA(ports[p].logging))
// Ports 2 and 3 may be missing. A line that ends after port 1's logging word sets both fields of
// each of them to 0.
#define OPTIONAL_PORT(p)                                                        \
    Ports::Words(kFunctionWords, AREA(ports[p].controlFunction)).Optional(0), \
        Ports::Words(kTagEnabledWordsAnyCase, AREA(ports[p].logging)).Optional(0)
// An absent mode keeps the area's value instead of taking a record default.
#define MODE(p) Ports::Int(AREA(modes[p])).OptionalKeepingArea()
constexpr Ports kCommPortControlFields[] = {PORT(0),         PORT(1), OPTIONAL_PORT(2), OPTIONAL_PORT(3),
                                            MODE(0),         MODE(1), MODE(2),          MODE(3)};
#undef PORT
#undef OPTIONAL_PORT
#undef MODE

// --- NOKIATERMINALCOMM: authentication, the incoming CHAP login, the default bearer
// connection (0..4 as "WAPBearerConnection1".."5") and GPRS always online.
constexpr TagWord kConnections[] = {
    {1, "WAPBearerConnection2"}, {2, "WAPBearerConnection3"}, {3, "WAPBearerConnection4"}, {4, "WAPBearerConnection5"}};
// Values 1 to 4 have their own words, and every other value, 0 included, is written
// "WAPBearerConnection1". Because case is ignored, "wapbearerconnection3" reads 2.
constexpr TagWords kConnectionWords{kConnections, "WAPBearerConnection1", 0, TagCase::Ignore};
using Terminal = TagField<TlvNokiaTerminalComm>;
constexpr Terminal kTerminalCommFields[] = {
    Terminal::Words(kTagEnabledWordsAnyCase, AREA(csdNumberAuthentication)),
    Terminal::Words(kTagEnabledWordsAnyCase, AREA(incomingChapAuthentication)),
    Terminal::Text("incoming CHAP user name", AREA(incomingChapUsername), TagTrim::Leading),
    Terminal::Text("incoming CHAP password", AREA(incomingChapPassword), TagTrim::Leading).Secret(),
    Terminal::Words(kConnectionWords, AREA(defaultConnection)),
    Terminal::Words(kTagYesWordsAnyCase, AREA(gprsAlwaysOnline)),
};

// --- NOKIATERMINALCONNECTION: one bearer connection.
using Bearer = CMM_NokiaTerminalConnectionConfig;
constexpr TagWord kBearerTypes[] = {{Bearer::kCsd, "CSD"}, {Bearer::kSms, "SMS"}, {Bearer::kGprs, "GPRS"}, {Bearer::kUssd, "USSD"}};
// Case is exact, so "gprs" matches none of the four words and reads as kNoBearer.
constexpr TagWords kBearerWords{kBearerTypes, "NO BEARER", Bearer::kNoBearer, TagCase::Exact};
constexpr TagWord kBitRates[] = {{1, "ISDN_9600"},  {2, "ISDN_14400"}, {3, "ISDN_19200"}, {4, "ISDN_28800"},
                                 {5, "ISDN_38400"}, {6, "ISDN_43200"}, {7, "ISDN_57600"}, {8, "9600"},
                                 {9, "14400"},      {10, "19200"},     {11, "28800"}};
// Codes 1 to 7 are the ISDN rates and 8 to 11 the plain ones, so "9600" reads 8 and "ISDN_9600"
// reads 1. An unlisted word reads 0 and is written "AUTOBAUD".
constexpr TagWords kBitRateWords{kBitRates, "AUTOBAUD", 0, TagCase::Exact};
using Connection = TagField<TlvNokiaTerminalConnection>;
// All four texts drop only leading blanks. The outgoing CHAP password is marked Secret, as the
// incoming one is in the comm record.
constexpr Connection kTerminalConnectionFields[] = {
    Connection::Words(kBearerWords, AREA(bearerType)),
    Connection::Int(AREA(etPort)),
    Connection::Int(AREA(gatewayPort)),
    Connection::Int(AREA(addressTypeOrTimeout)),
    Connection::Text("destination", AREA(destination), TagTrim::Leading),
    Connection::Text("gateway address", AREA(gatewayAddress), TagTrim::Leading),
    Connection::Text("outgoing CHAP user name", AREA(chapUsername), TagTrim::Leading),
    Connection::Text("outgoing CHAP password", AREA(chapPassword), TagTrim::Leading).Secret(),
    Connection::Words(kBitRateWords, AREA(csdBitRate)),
};

}  // namespace

constinit const TagRecordDescription<TlvStatusWriteObject> kStatusWriteRecord{"STATUSWRITE", kStatusWriteFields};
constinit const TagRecordDescription<TlvBrevantConfig> kBrevantRecord{"BREVANT", kBrevantFields};
constinit const TagRecordDescription<TlvCommPortControl> kCommPortControlRecord{"COMMPORTCONTROL",
                                                                                kCommPortControlFields};
constinit const TagRecordDescription<TlvNokiaTerminalComm> kTerminalCommRecord{"NOKIATERMINALCOMM",
                                                                               kTerminalCommFields};
constinit const TagRecordDescription<TlvNokiaTerminalConnection> kTerminalConnectionRecord{
    "NOKIATERMINALCONNECTION", kTerminalConnectionFields};
