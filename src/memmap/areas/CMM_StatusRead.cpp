/*
 * Reads a device's status page and checks it as it is read. Layout declares every field, and Read
 * clears the warnings and values, then reads the page through ReadFields with a callback that
 * applies the first matching rule to each valid integer, bool and float. After the page it runs
 * AddFixedWarnings for the built-in port, BootP, scanner flag and coprocessor checks. The rules
 * are loaded at construction or by LoadCheckRules, and ParseCheckRules parses them with the local
 * line, field and number helpers. Both kinds of warning become lines built by FormatWarningLine,
 * and a stop code from the page or from the fixed checks becomes Read's result.
 */
#include "memmap/areas/CMM_StatusRead.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <functional>

#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"
#include "framework/util/ProgramFolders.h"
#include "memmap/areas/CMM_Security.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "memmap/areas/CMM_WiFiConfig.h"
#include "memmap/areas/CMM_WiFiStatus.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "platform/RegularFile.h"

namespace {

// The digit's value when it is a digit of the base, else -1.
int DigitValue(char c, int base) {
    // A digit at or above the base is refused: 'a' gives 10 in base 10, which is not below 10, so
    // the result is -1.
    const int d = AsciiHexDigitValue(c);
    return d < base ? d : -1;
}

// The unsigned number at the start of the text, as the C library's conversions read it: leading
// blanks, an optional sign (a minus negates modulo 2^32), for base 16 an optional "0x", then the
// digits; too large saturates; no digits gives 0.
std::uint32_t ParseUnsignedPrefix(std::string_view text, int base) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    // The sign is only remembered here and applied after the digits, so "-1" in base 10 gives 0 -
    // 1 = 0xFFFFFFFF.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The prefix is skipped only when a hex digit follows it, so "0x" alone or "0xg" reads the
    // leading 0, stops at the x and gives 0.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2], 16) >= 0) {
        i += 2;
    }
    // Sixty-four bits hold one more step past 0xFFFFFFFF without wrapping, since 0xFFFFFFFF * 16 +
    // 15 still fits.
    std::uint64_t value = 0;
    bool overflow = false;
    for (int d; i < text.size() && (d = DigitValue(text[i], base)) >= 0; ++i) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            // Clamping keeps the running value small, so later digits cannot wrap the 64-bit sum
            // either.
            value = 0xFFFFFFFFu;
        }
    }
    // Saturation wins over the sign: "-99999999999" gives 0xFFFFFFFF, not its negation.
    if (overflow) return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(value);
    return negative ? 0u - v : v;
}

// The decimal floating-point number at the start of the text (C locale); no number gives 0.
double ParseDoublePrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    // std::from_chars refuses a leading '+', so it is stepped over here; a minus is left for
    // from_chars to read.
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A partial match still counts: "2.5ms" gives 2.5, because from_chars stops at the first
    // character that cannot continue the number.
    return r.ec == std::errc() ? value : 0.0;
}

template <class T>
bool RuleFires(std::string_view op, const T& field, const T& ruleValue) {
    // Comparisons use T's own operators, so the integer path compares unsigned values, and the
    // bool path only gets here with "=" or "!=".
    if (op == "=") return field == ruleValue;
    if (op == "!=") return field != ruleValue;
    if (op == ">") return field > ruleValue;
    if (op == "<") return field < ruleValue;
    return false;
}

// The next field of a rules line: separators are commas and line ends, runs of them count as
// one. False when no field is left.
bool NextField(std::string_view line, std::size_t& pos, std::string& field) {
    // Because runs of separators collapse, an empty field is skipped rather than read as empty:
    // "A,,=,1,msg" gives "A", "=", "1", "msg".
    auto separator = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    while (pos < line.size() && separator(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    const std::size_t start = pos;
    while (pos < line.size() && !separator(line[pos])) ++pos;
    // The message is the fourth field and ends at the next comma, so a message cannot contain a
    // comma; anything after it on the line is ignored.
    field.assign(line.substr(start, pos - start));
    return true;
}

// One line of at most `limit` characters, the line end included; false at the end of the text.
bool ReadLimitedLine(std::istream& in, std::size_t limit, std::string& line) {
    line.clear();
    char c;
    // The limit is checked before each get, so at most limit characters are taken; the rest of a
    // longer line comes back on the next call as its own line.
    while (line.size() < limit && in.get(c)) {
        line.push_back(c);
        if (c == '\n') break;
    }
    // True also for a last line without a line end; false only when no character was left.
    return !line.empty();
}

constexpr const char* kCoprocessorText =
    "Warning!  The I/O Coprocessor firmware in this device needs to be updated. Please refer to "
    "the Frell Korel I/O Coprocessor Firmware README page on the Talvane website for more "
    "details.";

}  // namespace

// --- rules -------------------------------------------------------------------------------------

CMM_StatusRead::CMM_StatusRead() : CMM_StatusRead(GetProgramFolder()) {}

// Clear runs before the rules load, so a missing rules file still leaves a cleared page ready for
// Read.
CMM_StatusRead::CMM_StatusRead(const std::string& programFolder) {
    Clear();
    LoadCheckRules(programFolder);
}

std::vector<CMM_StatusRead::CheckRule> CMM_StatusRead::ParseCheckRules(std::istream& in) {
    std::vector<CheckRule> rules;
    std::string line, address;
    // Each line is one rule. For example, "F030024C,<,100,Old\r\n" gives address 0xF030024C, op
    // "<", value "100" and message "Old"; "\r" and "\n" are separators, so they never reach the
    // message.
    while (ReadLimitedLine(in, kRuleLineLimit, line)) {
        CheckRule rule;
        std::size_t pos = 0;
        // Parsing stops at the first line with fewer than four fields, such as a blank line or the
        // tail piece of a line longer than kRuleLineLimit; no later rule is read.
        if (!NextField(line, pos, address) || !NextField(line, pos, rule.op) ||
            !NextField(line, pos, rule.value) || !NextField(line, pos, rule.message)) {
            break;
        }
        // Read like strtoul in base 16, so "0x" is optional, and an address with no hex digits
        // becomes 0.
        rule.address = ParseUnsignedPrefix(address, 16);
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::size_t CMM_StatusRead::LoadCheckRules(const std::string& programFolder) {
    // The rules are cleared first, so an empty folder or a failed read leaves no rules rather than
    // the old ones.
    m_rules.clear();
    if (programFolder.empty()) return 0;
    std::string text;
    std::string reason;
    // The read is capped at kMaxRulesFileBytes, and the failure reason is not kept.
    if (!platform::ReadRegularFile(programFolder + "/" + kRulesFileName, text, reason, kMaxRulesFileBytes)) return 0;
    std::istringstream in(std::move(text));
    m_rules = ParseCheckRules(in);
    return m_rules.size();
}

// A linear search that returns the first rule for the address, so later rules for the same address
// never apply.
const CMM_StatusRead::CheckRule* CMM_StatusRead::FindRule(std::uint32_t address) const {
    for (const auto& r : m_rules) {
        if (r.address == address) return &r;
    }
    return nullptr;
}

// Splits the address into two four-digit hex halves: 0xF0380054 gives "0xF038 0054\t" followed by
// the text. The prefix is 12 characters, well within the buffer.
std::string CMM_StatusRead::FormatWarningLine(std::uint32_t address, std::string_view text) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "0x%4.4X %4.4X\t", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFF));
    std::string line(prefix);
    line.append(text);
    return line;
}

void CMM_StatusRead::AddRuleWarning(std::uint32_t address, const CheckRule& rule) {
    ruleWarnings = true;
    ruleWarningLines.push_back(FormatWarningLine(address, rule.message));
}

void CMM_StatusRead::ApplyIntegerRule(std::uint32_t address, std::uint32_t value) {
    const CheckRule* rule = FindRule(address);
    // The rule value is read in base 10, and both sides compare as unsigned 32-bit numbers. A Long
    // read as -1 is 0xFFFFFFFF, so "> 5" fires on it, and a rule value of "-1" also becomes
    // 0xFFFFFFFF and matches it under "=".
    if (rule && RuleFires(rule->op, value, ParseUnsignedPrefix(rule->value, 10)))
        AddRuleWarning(address, *rule);
}

void CMM_StatusRead::ApplyBoolRule(std::uint32_t address, bool value) {
    const CheckRule* rule = FindRule(address);
    // Order comparisons have no meaning for a bool, so a ">" or "<" rule on a bool field is
    // ignored.
    if (!rule || (rule->op != "=" && rule->op != "!=")) return;
    // Only "true" in any letter case, or "1", means true; any other value, such as "yes" or an
    // empty one, means false.
    const bool expected = AsciiEqualNoCase(rule->value, "true") || rule->value == "1";
    if (RuleFires(rule->op, value, expected)) AddRuleWarning(address, *rule);
}

void CMM_StatusRead::ApplyFloatRule(std::uint32_t address, float value) {
    const CheckRule* rule = FindRule(address);
    // The float is widened to double and compared with the rule value; a rule value with no number
    // compares against 0.0.
    if (rule && RuleFires(rule->op, static_cast<double>(value), ParseDoublePrefix(rule->value)))
        AddRuleWarning(address, *rule);
}

// --- Read ----------------------------------------------------------------------------------------

int CMM_StatusRead::Read(TlvFrellIoMemMap* client) {
    // Both warning lists restart before anything is read, so after an early stop they hold only
    // what this Read found.
    ruleWarnings = false;
    ruleWarningLines.clear();
    // A Read that stops in the page must not leave the fixed warnings of an earlier Read behind.
    fixedWarnings = false;
    fixedWarningLines.clear();
    // Values are cleared and the status reset, so fields the read never reaches stay invalid and
    // GetStatus reflects only this Read.
    Clear();
    ResetStatus();
    // Every quadlet, bool and float of the page meets its rule right after it was read.
    const std::function<void(const MMReadLink&)> check = [this](const MMReadLink& link) {
        // Values the read left invalid get no rule, and Byte, Word, String and byte-array fields
        // fall to the default case and are never checked.
        if (!link.valid) return;
        switch (link.kind) {
        case MMKind::Long:
        case MMKind::Dword:
            ApplyIntegerRule(link.address, *static_cast<const std::uint32_t*>(link.value));
            break;
        case MMKind::Bool:
            ApplyBoolRule(link.address, *static_cast<const bool*>(link.value));
            break;
        case MMKind::Float:
            ApplyFloatRule(link.address, *static_cast<const float*>(link.value));
            break;
        default:
            break;
        }
    };
    // A true return means the page read stopped, and its status is returned before any fixed check
    // runs.
    if (ReadFields(client, &check)) return GetStatus();
    const int fixed = AddFixedWarnings(client);
    // A stop code from the fixed checks takes precedence; only when they return 1 does the final
    // result of the whole read decide.
    if (fixed != 1) return fixed;
    return GetFinalResult();
}

void CMM_StatusRead::AddFixedWarning(std::uint32_t address, std::string_view text) {
    fixedWarnings = true;
    fixedWarningLines.push_back(FormatWarningLine(address, text));
}

int CMM_StatusRead::AddFixedWarnings(TlvFrellIoMemMap* client) {
    // Cleared here as well as in Read, because AddFixedWarnings is public and can run on its own.
    fixedWarnings = false;
    fixedWarningLines.clear();
    int firstStop = 1;
    // Keeps only the first stop, so a later failing read does not overwrite the status of an
    // earlier one; every check runs either way.
    auto note = [&](bool stop) {
        if (stop && firstStop == 1) firstStop = GetStatus();
    };

    // A port that differs from its usual number; zero is allowed where the service can be off.
    struct PortCheck {
        std::uint32_t address;
        std::int32_t usual;
        bool zeroAllowed;
        const char* text;
    };
    static const PortCheck kPorts[] = {
        {CMM_Security::kMemMapPortAddress, 2001, false,
         "Warning!  The TalvaneQXR port is not set to the default value of 2001."},
        {CMM_Security::kModbusPortAddress, 502, true,
         "Warning!  The Modbus port is not set to the default value of 502."},
        {CMM_Security::kSnmpPortAddress, 161, true,
         "Warning!  The SNMP port is not set to the default value of 161."},
        {CMM_Security::kFtpPortAddress, 21, false,
         "Warning!  The FTP server port is not set to the default value of 21."},
    };
    auto checkPort = [&](const PortCheck& c) {
        std::int32_t port = 0;
        bool valid = false;
        note(ReadField(client, c.address, &port, &valid));
        // A warning needs a valid read that differs from the usual port. For Modbus and SNMP, 0 is
        // also accepted, so 0 gives no warning but 503 does.
        if (valid && port != c.usual && !(c.zeroAllowed && port == 0))
            AddFixedWarning(c.address, c.text);
    };
    for (const auto& c : kPorts) checkPort(c);
    // The control engine port is checked only for unit types in the control engine list. unitType
    // is the value from the page read and is not read again.
    if (IsUnitTypeIn(kControlEngineUnitTypes, static_cast<std::uint32_t>(unitType.value))) {
        checkPort({CMM_Security::kControlEnginePortAddress, 22001, false,
                   "Warning!  The Control Engine port is not set to the default value of 22001."});
    }

    bool bootp = false;
    bool bootpValid = false;
    // The BootP setting is read from the status write area's address, not from the status page's
    // own flag.
    note(ReadField(client, MMKind::Bool, mmaddr::kBootpAlwaysWrite, 4, &bootp, &bootpValid));
    if (bootpValid && bootp)
        AddFixedWarning(mmaddr::kBootpAlwaysWrite,
                        "Warning!  This device is set to Always BootP on Powerup.");

    constexpr std::uint32_t kScannerFlagsAddress = CMM_StatusWrite::kScannerFlagsAddress;
    // Reads the flags again into the page's own scannerFlags, replacing the value from the page
    // read.
    note(ReadField(client, kScannerFlagsAddress, &scannerFlags.value, &scannerFlags.valid));
    if (scannerFlags.valid) {
        const std::uint32_t flags = scannerFlags.value;
        // Each bit gives its own line, so flags 0x6 give two warnings; bit 0x1 and bits above 0x8
        // give none.
        if (flags & 0x2)
            AddFixedWarning(kScannerFlagsAddress,
                            "Warning!  The analog and high density digital scanner is turned "
                            "off. Examine the Scanner Flags setting on the Status Write page.");
        if (flags & 0x4)
            AddFixedWarning(kScannerFlagsAddress,
                            "Warning!  The digital 4-channel scanner is turned off. Examine the "
                            "Scanner Flags setting on the Status Write page.");
        if (flags & 0x8)
            AddFixedWarning(kScannerFlagsAddress,
                            "Warning!  The control engine is turned off. Examine the Scanner "
                            "Flags setting on the Status Write page. For more information, see "
                            "the knowledge base article about the Scanner Flags setting on the "
                            "Talvane website.");
    }

    const auto coprocessor = static_cast<std::uint32_t>(coprocessorFirmware.value);
    // Uses the coprocessor firmware value from the page read; an invalid or zero value, or a unit
    // type in the listed set, gives no warning.
    if (!IsUnitTypeIn(kZantisUnitTypes, static_cast<std::uint32_t>(unitType.value)) &&
        coprocessorFirmware.valid && coprocessor != 0 && coprocessor < 0x03000200u) {
        AddFixedWarning(kCoprocessorFirmwareAddress, kCoprocessorText);
    }

    // The first stop is stored as the area's status, so GetStatus matches the returned code.
    if (firstStop != 1) SetStatus(firstStop);
    return firstStop;
}

bool CMM_StatusRead::DiscoveryCountsValid() const {
    // True only when all sixteen module counts were read valid.
    for (const auto& c : timesDiscovered) {
        if (!c.valid) return false;
    }
    return true;
}

void CMM_StatusRead::Layout(MMFields& f) {
    constexpr unsigned kRo = mm::Ro;
    // Counters with this flag count as not available when the device answers -1.
    constexpr unsigned kNa = mm::Ro | mm::MinusOneNa;
    constexpr unsigned kIp = mm::Ro | mm::Ip4;
    // The page: the status area, words of the status write area, the second interface and the
    // wireless interface.
    constexpr std::uint32_t st = mmaddr::kStatusArea;
    constexpr std::uint32_t sw = mmaddr::kStatusWriteArea;
    f.Long(st + 0x000, "Memory Map Version", memoryMapVersion, kRo | mm::Hex);
    f.Bool(mmaddr::kPowerUpFlag, 4, "Powerup Clear Flag (PUC needed)", powerUpClearNeeded, kRo);
    f.Bool(st + 0x008, 4, "Busy Flag", busy, kRo);
    f.Long(mmaddr::kLoaderVersion, "Loader Version", loaderVersion, kRo | mm::Hex);
    f.Long(mmaddr::kFirmwareVersion, "Firmware Version", firmwareVersion, kRo | mm::Hex);
    f.Long(kUnitTypeAddress, "Unit Type", unitType, kRo | mm::Hex);
    f.Byte(mmaddr::kHardwareDate, "I/O Unit Hardware Revision (Month)", hardwareRevisionMonth, kRo);
    f.Byte(st + 0x025, "I/O Unit Hardware Revision (Day)", hardwareRevisionDay, kRo);
    f.Word(st + 0x026, "I/O Unit Hardware Revision (Year)", hardwareRevisionYear, kRo);
    f.Long(mmaddr::kInstalledRam, "Installed Ram", installedRam, kRo);
    f.BytesReversed(st + 0x02E, "Ethernet 1 MAC Address", ethernet1Mac, kRo);
    f.Long(mmaddr::kEthernet1Ip, "Ethernet 1 IP Address", ethernet1Ip, kIp);
    f.Long(mmaddr::kEthernet1Mask, "Ethernet 1 Subnet Mask", ethernet1Mask, kIp);
    f.Long(mmaddr::kEthernet1Gateway, "Ethernet 1 Gateway", ethernet1Gateway, kIp);
    f.Long(mmaddr::kEthernet1Dns, "Ethernet 1 DNS", ethernet1Dns, kIp);
    f.Long(st + 0x044, "Reserved", word44, kRo);
    f.Bool(mmaddr::kBootpAlwaysFlag, 4, "Always BootP/DHCP On Powerup", alwaysBootp, kRo);
    f.Bool(mmaddr::kTemperatureUnits, 4, "Degrees F / C", degreesF, kRo);
    f.Long(st + 0x050, "Reserved", word50, kRo);
    f.Long(mmaddr::kWatchdogTime, "Comm Watchdog Time (msec.)", commWatchdogTime, kRo);
    f.Long(st + 0x058, "TCP Minimum RTO (msec.)", tcpMinRto, kNa);
    f.Long(st + 0x05C, "4-Channel Digital Scan Count", digital4ChannelScans, kNa);
    f.Long(st + 0x060, "Analog & High Density Dig. Scan Count", analogScans, kNa);
    f.Long(st + 0x064, "TCP Initial RTO (msec.)", tcpInitialRto, kNa);
    f.Long(st + 0x068, "TCP Retransmits", tcpRetransmits, kNa);
    f.Long(st + 0x06C, "TCP Idle Session Timeout (msec.)", tcpIdleTimeout, kNa);
    f.Long(st + 0x070, "Ethernet Errors: Late Collisions", lateCollisions, kNa);
    f.Long(st + 0x074, "Ethernet Errors: Excessive Collisions", excessiveCollisions, kNa);
    f.Long(st + 0x078, "Ethernet Errors: Others", otherEthernetErrors, kNa);
    f.Dword(st + 0x07C, "Smart Modules Present", smartModulesPresent, kRo | mm::Hex);
    f.String(mmaddr::kUnitDescription, 32, "Unit Description", unitDescription, kRo);
    f.String(st + 0x0A0, 16, "Firmware Version Date", firmwareDate, kRo);
    f.String(st + 0x0B0, 16, "Firmware Version Time", firmwareTime, kRo);
    // Module m sits at st + 0xC0 + 4 * m, so module 15 is at st + 0xFC, just below the Arcnet
    // field at st + 0x100.
    for (int m = 0; m < 16; ++m) {
        f.Long(st + 0x0C0 + 4 * static_cast<std::uint32_t>(m),
               MMLabel("Module %d - Times Discovered", m), timesDiscovered[m], kRo);
    }
    f.Long(st + 0x100, "Arcnet Reconfigs Detected", arcnetReconfigsDetected, kNa);
    f.Long(st + 0x104, "Arcnet Reconfigs Initiated by I/O Unit", arcnetReconfigsInitiated, kNa);
    f.Long(mmaddr::kUptime, "Milliseconds Since Powerup", msSincePowerup, kNa);
    f.Long(st + 0x110, "Ethernet MAC Resets Since Powerup", macResets, kNa);
    f.Long(st + 0x114, "Dig. Output Point Resets Since Powerup", digitalOutputResets, kNa);
    f.Long(st + 0x108, "TCP Idle Session Timeout Count", tcpIdleTimeoutCount, kNa);
    f.Long(st + 0x118, "Dig. Interrupt Failures Since Powerup", digitalInterruptFailures, kRo);
    f.Long(mmaddr::kPidLoopsSupported, "PID Loops Supported", pidLoopsSupported, kRo);
    f.Long(st + 0x120, "Arcnet Transmit Attempts Since Powerup", arcnetTransmitAttempts, kRo);
    f.Long(st + 0x124, "Arcnet Other (node not found, etc)", arcnetOther, kRo);
    f.Long(st + 0x128, "Arcnet ACKs", arcnetAcks, kRo);
    f.Long(st + 0x130, "Arcnet Timeout Value (msec.)", arcnetTimeoutValue, kRo);
    f.Long(st + 0x134, "Arcnet Timeouts", arcnetTimeouts, kRo);
    f.Long(st + 0x138, "Arcnet Receive Interrupts", arcnetReceiveInterrupts, kRo);
    // The scanner flags are read here from the status write area, and AddFixedWarnings reads them
    // again.
    f.Dword(sw + 0x054, "Scanner Flags", scannerFlags, kRo | mm::Hex);
    f.String(sw + 0x154, 64, "Host Name", hostName, kRo);
    f.String(sw + 0x194, 256, "Domain Name", domainName, kRo);
    f.BytesReversed(kEthernet2MacAddress, "Ethernet 2 MAC Address", ethernet2Mac, kRo);
    f.Long(mmaddr::kEthernet2Ip, "Ethernet 2 IP Address", ethernet2Ip, kIp);
    f.Long(mmaddr::kEthernet2Mask, "Ethernet 2 Subnet Mask", ethernet2Mask, kIp);
    f.Long(mmaddr::kEthernet2Gateway, "Ethernet 2 Gateway", ethernet2Gateway, kIp);
    f.Long(mmaddr::kEthernet2Dns, "Ethernet 2 DNS", ethernet2Dns, kIp);
    f.Float(st + 0x140, "Analog & High Density Digital Scanner (msec per scan)", analogScanTime,
            kRo);
    f.Float(st + 0x144, "4-Channel Digital Scanner (msec per scan)", digital4ChannelScanTime, kRo);
    f.Long(st + 0x148, "Digital Modules Supported", digitalModulesSupported, kRo, 8);
    f.Long(st + 0x14C, "Product Serial Number", serialNumber, kRo);
    f.Long(st + 0x150, "Address", serialAddress, kRo);
    f.Long(st + 0x154, "Baud Rate", serialBaudRate, kRo, 230400);
    f.Long(st + 0x158, "Number of Framing Errors", framingErrors, kRo);
    f.Long(st + 0x15C, "Number of FIFO Overrun Errors", fifoOverrunErrors, kRo);
    f.Long(CMM_StatusWrite::kCommErrorBlinkCodesAddress, "Communications Debug Flag", commDebugFlag,
           kRo);
    f.Long(st + 0x160, "Elapsed Time Since Powerup", elapsedSincePowerup, kNa);
    f.Long(st + 0x230, "Current Boot Device", bootDevice, kRo);
    f.Float(sw + 0x298, "Out Of Range Value (16-Bit)", outOfRange16, kRo, -32768.0f);
    f.Float(sw + 0x2B0, "Out Of Range Value (32-Bit)", outOfRange32, kRo, -2147483648.0f);
    f.Long(kCoprocessorFirmwareAddress, "I/O Coprocessor Firmware Version", coprocessorFirmware,
           kRo | mm::Hex);
    f.BytesReversed(CMM_WiFiStatus::kStatusBlockAddress + 2, "Wireless LAN MAC Address", wlanMac,
                    kRo);
    // The wireless addresses are consecutive words of the wireless configuration block, starting 4
    // bytes in.
    f.Long(CMM_WiFiConfig::kBlockBase + 4, "Wireless LAN IP Address", wlanIp, kIp);
    f.Long(CMM_WiFiConfig::kBlockBase + 8, "Wireless LAN Subnet Mask", wlanMask, kIp);
    f.Long(CMM_WiFiConfig::kBlockBase + 12, "Wireless LAN Primary Gateway", wlanPrimaryGateway,
           kIp);
    f.Long(CMM_WiFiConfig::kBlockBase + 16, "Wireless LAN Secondary Gateway", wlanSecondaryGateway,
           kIp);
    f.Long(CMM_WiFiConfig::kBlockBase + 20, "Wireless LAN Primary DNS", wlanPrimaryDns, kIp);
    f.Long(CMM_WiFiConfig::kBlockBase + 24, "Wireless LAN Secondary DNS", wlanSecondaryDns, kIp);
}
