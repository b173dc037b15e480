/*
 * Builds the texts of the read-only report pane. Each Read...Report function reads one area or
 * bank through the client and returns the read's code when it fails, leaving *text untouched; on
 * success it formats the data with the matching ...Report function into fixed-column lines ending
 * in CR LF. ReadReport picks the pair by mode, and CompletionText gives the status line stamped
 * with the local time. Local helpers format addresses, IP and MAC values and padded columns.
 * StatusWriter skips fields the area did not mark valid and separates groups with blank lines.
 */
#include "inspect/engine/InspectReports.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <memory>

#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "framework/util/FirmwareVersion.h"
#include "memmap/areas/CMM_BrevantStatus.h"
#include "memmap/areas/CMM_NokiaTerminalStatus.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/areas/MMValueText.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "memmap/client/UnitTypes.h"

namespace inspect_reports {

namespace {

// Every report line ends in CR LF, including the rules made by Hyphens.
constexpr const char* kEol = "\r\n";

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[256];
    // snprintf returns the untruncated length, so output longer than the 256-byte buffer is cut to
    // 255 characters; an encoding error (n < 0) gives an empty string.
    const int n = std::snprintf(text, sizeof text, format, args...);
    return n < 0 ? std::string() : std::string(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

// Fixed-point text in the C locale ("%.Nf"), right-aligned in width.
std::string Fixed(float value, int precision, std::size_t width = 0) {
    char text[64];
    // to_chars always uses the C locale whatever the process locale is; if the text does not fit
    // in 64 characters, ec is set and the result is empty.
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    std::string s(text, r.ec == std::errc() ? r.ptr : text);
    // Text longer than width is kept whole and never cut, so an oversized value pushes the rest of
    // the row to the right.
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string RightAligned(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string Hyphens(std::size_t n) { return std::string(n, '-') + kEol; }

// "0xFFFF HHHH LLLL" of a device address below the fixed upper 16 bits.
std::string AddressText(std::uint32_t address) {
    // Only the lower 32 bits are printed, as two 16-bit halves after a literal 0xFFFF: 0xF0400004
    // gives "0xFFFF F040 0004".
    return Format("0xFFFF %04X %04X", address >> 16, address & 0xFFFF);
}

std::string Dotted(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return Format("%d.%d.%d.%d", static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
}

// MAC addresses are held least significant byte first: shown in memory-map order.
std::string MacText(const std::array<std::uint8_t, 6>& b) {
    // Bytes {01, 02, 03, 04, 05, 06} in array order print as "06-05-04-03-02-01".
    return Format("%02X-%02X-%02X-%02X-%02X-%02X", b[5], b[4], b[3], b[2], b[1], b[0]);
}

// The word's bits are reinterpreted, so -1 prints as 4294967295.
std::string Unsigned(std::int32_t value) { return Format("%u", static_cast<unsigned>(value)); }
std::string Signed(std::int32_t value) { return Format("%d", value); }

// A value line: the prefix (address and description) padded so the value starts at column
// valueColumn (1-based).
void ValueLine(std::string& out, std::string prefix, std::string_view value, std::size_t valueColumn) {
    // valueColumn is 1-based, so the prefix is padded to valueColumn - 1 characters; a prefix
    // already that long is not cut, and the value then follows it directly. valueColumn must be at
    // least 1.
    if (prefix.size() < valueColumn - 1) prefix.append(valueColumn - 1 - prefix.size(), ' ');
    out += prefix;
    out += value;
    out += kEol;
}

// The Status Read report: groups of lines, each group followed by one empty line when it
// printed anything.
// Each line's address is the one the area declares for the field.
class StatusWriter {
public:
    // Keeps a reference to the area, which must outlive the writer.
    explicit StatusWriter(const CMM_StatusRead& area) : area(area) {}

    template <typename T>
    void Field(const char* description, const MMValue<T>& field, std::string value) {
        // A field the read did not mark valid prints nothing, not even its address, and does not
        // count toward its group's blank line.
        if (!field.valid) return;
        // Values start at column 59; rows inside an Interface block get five spaces before the
        // description instead of three.
        ValueLine(out, AddressText(area.AddressOf(field)) + (indented ? "     " : "   ") + description, value, 59);
        printed = true;
    }
    // A word shown as an unsigned decimal.
    void Counter(const char* description, const MMValue<std::int32_t>& field) {
        // The word is printed as unsigned, so a counter holding 0xFFFFFFFF shows 4294967295 rather
        // than -1.
        Field(description, field, Unsigned(field.value));
    }
    void Heading(const char* text) {
        // A heading is indented 19 spaces and counts as printed, so its group always ends with a
        // blank line.
        out += "                   ";
        out += text;
        out += kEol;
        printed = true;
    }
    void EndGroup() {
        // printed is reset at every group end, so a group with nothing valid adds no blank line,
        // and two EndGroup calls in a row add at most one.
        if (printed) out += kEol;
        printed = false;
    }

    const CMM_StatusRead& area;
    // out collects the whole report; indented is switched on by Interface only around its own
    // rows.
    std::string out;
    bool indented = false;

private:
    bool printed = false;
};

// The packed word is passed on to FormatFirmwareVersion bit for bit as unsigned.
std::string VersionText(std::int32_t packed) { return FormatFirmwareVersion(static_cast<std::uint32_t>(packed)); }

// Prints one network interface block: nothing at all when neither the MAC nor any address is
// valid, otherwise a heading and then the MAC and the addresses in rows order. rows must hold one
// more name than addresses, the first being the MAC's; rows for invalid values are still skipped
// by Field.
void Interface(StatusWriter& w, const char* heading, std::span<const char* const> rows,
               const MMValue<std::array<std::uint8_t, 6>>& mac,
               std::span<const MMValue<std::int32_t>* const> addresses) {
    bool any = mac.valid;
    for (const auto* a : addresses) any = any || a->valid;
    if (!any) return;
    w.Heading(heading);
    w.indented = true;
    w.Field(rows[0], mac, MacText(mac.value));
    for (std::size_t i = 0; i < addresses.size(); ++i)
        w.Field(rows[i + 1], *addresses[i], Dotted(addresses[i]->value));
    w.indented = false;
}

// Floats in the status report always show three decimals.
std::string FloatText(const MMValue<float>& v) { return Fixed(v.value, 3); }

}  // namespace

std::string ReportText(std::string_view raw, std::size_t limit) {
    std::string out;
    // At most limit characters are read and the copy stops at the first NUL, so a fixed-size
    // device string reads as C text; control characters and DEL become '?': "AB\tC\0xyz" gives
    // "AB?C".
    for (const char c : raw.substr(0, std::min(limit, raw.size()))) {
        if (c == '\0') break;
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x20 || b == 0x7F ? '?' : c;
    }
    return out;
}

std::string CompletionText(int mode, bool unitType88) {
    const char* format = "";
    // An unknown mode leaves the format empty and gives just the time stamp; unitType88 changes
    // only the digital bank wording, matching the two layouts of DigitalBankReport.
    switch (mode) {
    case kStatusRead: format = "Status Read area last read at "; break;
    case kDigitalBank:
        format = unitType88 ? "Digital Bank Read area last read at " : "Digital Bank area last read at ";
        break;
    case kAnalogBank: format = "Analog Bank area last read at "; break;
    case kDataLogSamples: format = "Data Logging Sample area last read at "; break;
    case kBrevantStatus: format = "Brevant Status area last read at "; break;
    case kNokiaTerminalStatus: format = "Nokia Terminal Status area last read at "; break;
    default: break;
    }
    return std::string(format) + LocalTimeText();
}

std::string LocalTimeText() {
    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a local tm instead of a shared static one, and %c gives the locale's
    // date-and-time form.
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%c", &local);
    return stamp;
}

// ---------------------------------------------------------------------------------------------
// Status Read

std::string StatusReadReport(const CMM_StatusRead& a) {
    StatusWriter w(a);
    // The heading and a 69-hyphen rule start the report even when no field is valid.
    w.out = "ADDRESS            DESCRIPTION                            VALUE\r\n" + Hyphens(69);

    // Any nonzero flag shows as "PUC Needed (1)"; the bracketed number is the flag as 0 or 1.
    w.Field("Powerup Clear Flag PUC Needed", a.powerUpClearNeeded,
            a.powerUpClearNeeded.value ? "PUC Needed (1)" : "PUC Received (0)");
    // Any nonzero busy word prints as 1.
    w.Field("Busy Flag", a.busy, Signed(a.busy.value ? 1 : 0));
    w.EndGroup();

    w.Field("Loader Version", a.loaderVersion, VersionText(a.loaderVersion.value));
    w.Field("Memory Map Version", a.memoryMapVersion, Signed(a.memoryMapVersion.value));
    // Only 0 and 1 get names; any other boot device value prints as its number.
    w.Field("Current Boot Device", a.bootDevice,
            a.bootDevice.value == 0   ? "Flash Memory"
            : a.bootDevice.value == 1 ? "MicroSD Card"
                                      : Signed(a.bootDevice.value));
    w.Field("Firmware Version", a.firmwareVersion, VersionText(a.firmwareVersion.value));
    w.Field("Firmware Version Date", a.firmwareDate, ReportText(a.firmwareDate.value));
    w.Field("Firmware Version Time", a.firmwareTime, ReportText(a.firmwareTime.value));
    w.EndGroup();

    // The unit type is shown as eight hex digits, with its bits taken as unsigned.
    w.Field("Unit Type", a.unitType, Format("0x%08X", static_cast<unsigned>(a.unitType.value)));
    w.Field("Unit Description", a.unitDescription, ReportText(a.unitDescription.value));
    w.Field("I/O Unit Hardware Revision (Month)", a.hardwareRevisionMonth,
            Signed(a.hardwareRevisionMonth.value));
    w.Field("I/O Unit Hardware Revision (Day)", a.hardwareRevisionDay, Signed(a.hardwareRevisionDay.value));
    w.Field("I/O Unit Hardware Revision (Year)", a.hardwareRevisionYear,
            Signed(a.hardwareRevisionYear.value));
    w.Field("I/O Coprocessor Firmware Version", a.coprocessorFirmware,
            VersionText(a.coprocessorFirmware.value));
    w.Field("Installed Ram", a.installedRam, Signed(a.installedRam.value));
    w.EndGroup();

    // Both Ethernet blocks share this row list: the MAC row and four address rows, one for each
    // address they pass.
    const char* const e1[] = {"MAC Address", "IP Address", "Subnet Mask", "Gateway", "DNS"};
    const MMValue<std::int32_t>* e1Values[] = {&a.ethernet1Ip, &a.ethernet1Mask, &a.ethernet1Gateway, &a.ethernet1Dns};
    Interface(w, "ETHERNET 1 Interface", e1, a.ethernet1Mac, e1Values);
    const auto& e2 = e1;
    const MMValue<std::int32_t>* e2Values[] = {&a.ethernet2Ip, &a.ethernet2Mask, &a.ethernet2Gateway, &a.ethernet2Dns};
    Interface(w, "ETHERNET 2 Interface", e2, a.ethernet2Mac, e2Values);
    // The wireless block needs seven rows, for the MAC and its six addresses.
    const char* const wl[] = {"MAC Address",       "IP Address",  "Subnet Mask",  "Primary Gateway",
                              "Secondary Gateway", "Primary DNS", "Secondary DNS"};
    const MMValue<std::int32_t>* wlValues[] = {&a.wlanIp,          &a.wlanMask,       &a.wlanPrimaryGateway,
                                               &a.wlanSecondaryGateway, &a.wlanPrimaryDns, &a.wlanSecondaryDns};
    Interface(w, "Wireless LAN Interface", wl, a.wlanMac, wlValues);
    // The three interface blocks form one group, so a single blank line follows them all and none
    // comes between them.
    w.EndGroup();

    w.Field("Host Name", a.hostName, ReportText(a.hostName.value));
    w.Field("Domain Name", a.domainName, ReportText(a.domainName.value));
    w.EndGroup();

    w.Counter("Product Serial Number", a.serialNumber);
    w.Counter("Address", a.serialAddress);
    w.Counter("Baud Rate", a.serialBaudRate);
    w.Counter("Number of Framing Errors", a.framingErrors);
    w.Counter("Number of FIFO Overrun Errors", a.fifoOverrunErrors);
    w.Counter("Communications Debug Flag", a.commDebugFlag);
    w.EndGroup();

    w.Field("Always BootP/DHCP On Powerup", a.alwaysBootp, a.alwaysBootp.value ? "On (1)" : "Off (0)");
    w.Field("Degrees F / C", a.degreesF, a.degreesF.value ? "F (1)" : "C (0)");
    w.Field("Comm Watchdog Time (msec.)", a.commWatchdogTime, Signed(a.commWatchdogTime.value));
    w.EndGroup();

    w.Field("Out Of Range Value (16-Bit)", a.outOfRange16, FloatText(a.outOfRange16));
    w.Field("Out Of Range Value (32-Bit)", a.outOfRange32, FloatText(a.outOfRange32));
    w.Field("Scanner Flags", a.scannerFlags, Format("0x%04X", a.scannerFlags.value));
    w.Counter("4-Channel Digital Scan Count", a.digital4ChannelScans);
    w.Counter("Analog & High Density Dig. Scan Count", a.analogScans);
    w.Counter("Milliseconds Since Powerup", a.msSincePowerup);
    if (a.elapsedSincePowerup.valid) {
        const auto s = static_cast<std::uint32_t>(a.elapsedSincePowerup.value);
        // The seconds are split into days, hours within the day and minutes within the hour: 90061
        // s gives days 1, hours 25 - 24 = 1 and minutes 1501 - 1500 = 1, shown "01:01:01" as
        // DD:HH:MM with the seconds dropped, while 3725 s gives "01:02:05" as HH:MM:SS.
        const unsigned days = s / 86400, hours = s / 3600 - 24 * days, minutes = s / 60 - 60 * (s / 3600);
        const unsigned seconds = s % 60;
        std::string value = days != 0 ? Format("%2.2u:%2.2u:%2.2u", days, hours, minutes)
                                      : Format("%2.2u:%2.2u:%2.2u", hours, minutes, seconds);
        w.Field(days != 0 ? "Elapsed Time Since Powerup (DD:HH:MM)" : "Elapsed Time Since Powerup (HH:MM:SS)",
                a.elapsedSincePowerup, value);
    }
    w.EndGroup();

    w.Counter("TCP Minimum RTO (msec.)", a.tcpMinRto);
    w.Counter("TCP Initial RTO (msec.)", a.tcpInitialRto);
    w.Counter("TCP Retransmits", a.tcpRetransmits);
    w.Counter("TCP Idle Session Timeout (msec.)", a.tcpIdleTimeout);
    w.Counter("TCP Idle Session Timeout Count", a.tcpIdleTimeoutCount);
    w.EndGroup();

    w.Counter("Ethernet Errors: Late Collisions", a.lateCollisions);
    w.Counter("Ethernet Errors: Excessive Collisions", a.excessiveCollisions);
    w.Counter("Ethernet Errors: Others", a.otherEthernetErrors);
    w.EndGroup();

    // The second, explanatory line is added straight to out, outside Field, and only when the
    // field itself printed.
    if (a.smartModulesPresent.valid) {
        w.Field("Smart Modules Present", a.smartModulesPresent,
                Format("0x%04X", a.smartModulesPresent.value));
        w.out += "                   (analog, serial, etc.) \r\n";
    }
    w.Counter("PID Loops Supported", a.pidLoopsSupported);
    w.Counter("Digital Modules Supported", a.digitalModulesSupported);
    w.EndGroup();

    w.Counter("Arcnet Reconfigs Detected", a.arcnetReconfigsDetected);
    w.Counter("Arcnet Reconfigs Initiated by I/O Unit", a.arcnetReconfigsInitiated);
    w.Counter("Arcnet Transmit Attempts Since Powerup", a.arcnetTransmitAttempts);
    w.Counter("Arcnet ACKs", a.arcnetAcks);
    w.Counter("Arcnet Timeouts", a.arcnetTimeouts);
    w.Counter("Arcnet Other (node not found, etc)", a.arcnetOther);
    w.Counter("Arcnet Timeout Value (msec.)", a.arcnetTimeoutValue);
    w.Counter("Arcnet Receive Interrupts", a.arcnetReceiveInterrupts);
    w.EndGroup();

    w.Counter("Ethernet MAC Resets Since Powerup", a.macResets);
    w.Counter("Dig. Output Point Resets Since Powerup", a.digitalOutputResets);
    w.Counter("Dig. Interrupt Failures Since Powerup", a.digitalInterruptFailures);
    w.EndGroup();

    w.Field("Analog & High Density Digital Scanner", a.analogScanTime,
            FloatText(a.analogScanTime) + " msec/scan");
    w.Field("4-Channel Digital Scanner", a.digital4ChannelScanTime,
            FloatText(a.digital4ChannelScanTime) + " msec/scan");
    w.EndGroup();

    // The 16 discovery lines come only when the area says the counts are valid; they bypass Field,
    // so the upper half of the address is fixed text, only each count's low 16 address bits are
    // formatted, and no blank line follows them.
    if (a.DiscoveryCountsValid()) {
        for (int n = 0; n < 16; ++n)
            w.out += Format("0xFFFF F030 %4.4X   Module %2d - Times Discovered           %d\r\n",
                            a.AddressOf(a.timesDiscovered[static_cast<std::size_t>(n)]) & 0xFFFFu, n,
                            a.timesDiscovered[static_cast<std::size_t>(n)].value);
    }
    return w.out;
}

AlertLevel StatusAlertLevel(const CMM_StatusRead& a) {
    // Rule warnings win over fixed warnings when both are set, though StatusAlertLines lists both
    // kinds.
    if (a.ruleWarnings) return AlertLevel::Rules;
    if (a.fixedWarnings) return AlertLevel::Warnings;
    return AlertLevel::None;
}

std::vector<std::string> StatusAlertLines(const CMM_StatusRead& a) {
    std::vector<std::string> lines;
    // With no alert there are no lines, not even the header.
    if (StatusAlertLevel(a) == AlertLevel::None) return lines;
    const auto ip = static_cast<std::uint32_t>(a.ethernet1Ip.value);
    // The first entry is a header giving the device description, the first Ethernet IP address and
    // the firmware version, ending in a blank line; rule warning lines follow, then fixed warning
    // lines.
    lines.push_back(std::string("Device Type:\t") + ReportText(a.unitDescription.value) + "\r\nTCP/IP Address:\t" +
                    Dotted(static_cast<std::int32_t>(ip)) + "\r\nFirmware Version:\t" +
                    VersionText(a.firmwareVersion.value) + "\r\n\r\n");
    if (a.ruleWarnings)
        for (const auto& line : a.ruleWarningLines) lines.push_back(line);
    if (a.fixedWarnings)
        for (const auto& line : a.fixedWarningLines) lines.push_back(line);
    return lines;
}

int ReadStatusReport(TlvFrellIoMemMap& client, CMM_StatusRead& area, std::string* text) {
    // Any code DeviceAnswered accepts builds the report, even one other than 1, and that code is
    // returned; otherwise *text keeps its old contents.
    const int result = area.Read(&client);
    if (!DeviceAnswered(result)) return result;
    *text = StatusReadReport(area);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Digital Bank

std::string DigitalBankReport(const DigitalBankData& d) {
    const auto& b = d.bank;
    // Type 88 units print only the odd-indexed bank words and no counters; other units print all
    // eight words as pairs, the even entry first, followed by the 64 counter lines.
    if (d.unitType88) {
        std::string out = "ADDRESS            DESCRIPTION               VALUE\r\n" + Hyphens(55);
        out += Format("0xFFFF F040 0004   State of Digital Points   0x%08X\r\n", b[1]);
        out += Format("0xFFFF F040 000C   State of On-Latches       0x%08X\r\n", b[3]);
        out += Format("0xFFFF F040 0014   State of Off-Latches      0x%08X\r\n", b[5]);
        return out;
    }
    std::string out = "ADDRESS            DESCRIPTION               VALUE\r\n" + Hyphens(64);
    out += Format("0xFFFF F040 0000   State of Digital Points   0x%08X %08X\r\n", b[0], b[1]);
    out += Format("0xFFFF F040 0008   State of On-Latches       0x%08X %08X\r\n", b[2], b[3]);
    out += Format("0xFFFF F040 0010   State of Off-Latches      0x%08X %08X\r\n", b[4], b[5]);
    out += Format("0xFFFF F040 0018   Active Counters           0x%08X %08X\r\n", b[6], b[7]);
    out += "\r\n\r\nADDRESS           MODULE    POINT    COUNTER VALUE\r\n" + Hyphens(50);
    for (int p = 0; p < 64; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Only the low byte of each point's feature word decides how its counter is printed.
        const std::uint32_t feature = d.features[i] & 0xFF;
        // The quadrature counters count both ways.
        const std::string counter = feature == 0x04 || feature == 0x41 ? Signed(d.counters[i]) : Unsigned(d.counters[i]);
        // Each counter's address is kDigitalBank + 0x100 + 4 per point, with its low 16 bits
        // shown; the module is the point divided by 4, so point 13 is module 3.
        out += Format("0xFFFF F040 %04X    %2d       %2d        %s\r\n", (mmaddr::kDigitalBank + 0x100u + 4u * i) & 0xFFFFu,
                      p / 4, p, counter.c_str());
    }
    return out;
}

int ReadDigitalBankReport(TlvFrellIoMemMap& client, const StopQuery& stop, std::string* text, bool* unitType88) {
    DigitalBankData data;
    std::uint32_t unitType = 0;
    // The unit type decides what the bank holds: without an answer there is no report.
    const int typeProbe = client.ReadQuadlet(kUnitTypeAddress, &unitType);
    // DeviceResponded lets through answers other than success; such a probe is then taken as "not
    // type 88" rather than ending the report.
    if (!DeviceResponded(typeProbe)) return typeProbe;
    // Type 88 counts only when the probe succeeded with code 1.
    data.unitType88 = typeProbe == 1 && unitType == 88;
    // unitType88 is optional; when given, it receives the flag before the bank is read, so the
    // caller has it even if a later step fails.
    if (unitType88) *unitType88 = data.unitType88;
    // Stops are checked between device requests; kStopped is returned and *text is left unchanged.
    if (stop && stop()) return kStopped;
    int result = client.ReadDigitalBankArea(data.bank);
    if (result != 1) return result;
    if (!data.unitType88) {
        if (stop && stop()) return kStopped;
        // The 64 counters are read in one request from kDigitalBank + 0x100, then each point's
        // feature word one quadlet at a time at kPointRecords64 + 8 + 64 per point; any code other
        // than 1 ends the report.
        result = client.ReadQuadletArray(mmaddr::kDigitalBank + 0x100, 64, data.counters.data());
        if (result != 1) return result;
        for (std::size_t p = 0; p < 64; ++p) {
            if (stop && stop()) return kStopped;
            result = client.ReadQuadlet(mmaddr::kPointRecords64 + 8 + 64 * static_cast<std::uint32_t>(p), &data.features[p]);
            if (result != 1) return result;
        }
    }
    *text = DigitalBankReport(data);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Analog Bank

std::string AnalogModuleTypeText(std::uint32_t moduleType) {
    std::string name;
    GetModuleTypeName(static_cast<int>(moduleType), &name);
    // The last blank-separated word of the type name is dropped: "A B C" gives "A B", while a
    // one-word or empty name gives an empty string.
    const auto blank = name.rfind(' ');
    return blank == std::string::npos ? std::string() : name.substr(0, blank);
}

std::string AnalogBank4096Report(const TlvAnalogPointSnapshot& s) {
    // The four tables share the same row layout; the table index k also picks the address offset 4
    // * k within each point's 64-byte record.
    struct Table {
        const char* heading;
        std::size_t hyphens;
        const std::array<float, 4096>* values;
        int precision;
        std::size_t width;
    };
    const Table tables[] = {
        {"ADDRESS           MODULE    POINT     VALUE    TYPE\r\n", 53, &s.values, 3, 12},
        {"\r\n\r\nADDRESS           MODULE    POINT    COUNTS    TYPE\r\n", 53, &s.counts, 0, 12},
        {"\r\n\r\nADDRESS           MODULE    POINT    MIN VALUE    TYPE\r\n", 56, &s.minima, 3, 15},
        {"\r\n\r\nADDRESS           MODULE    POINT    MAX VALUE    TYPE\r\n", 56, &s.maxima, 3, 15},
    };
    std::string types[16];
    // Type names are looked up once for each module that has channels; a module with no channels
    // keeps an empty name and prints no rows.
    for (std::size_t m = 0; m < 16; ++m)
        if (s.channelCounts[m] > 0) types[m] = AnalogModuleTypeText(s.moduleTypes[m]);
    std::string out;
    // Reserves 4 * 4096 * 64 bytes, room for four tables of 4096 rows at 64 characters each.
    out.reserve(4 * 4096 * 64);
    for (std::size_t k = 0; k < 4; ++k) {
        const Table& t = tables[k];
        out += t.heading;
        out += Hyphens(t.hyphens);
        for (int m = 0; m < 16; ++m) {
            // Channel counts are clamped to 0..64, so a bad count can never reach into the next
            // module's 64 points.
            const int channels = std::clamp(s.channelCounts[static_cast<std::size_t>(m)], 0, 64);
            for (int c = 0; c < channels; ++c) {
                const auto point = static_cast<std::size_t>(64 * m + c);
                // Module 2, channel 3 in table 1 is point 131, at kAnalogPointArea4096 + 64 * 131
                // + 4 = kAnalogPointArea4096 + 8388.
                const std::uint32_t a = mmaddr::kAnalogPointArea4096 + 64u * static_cast<std::uint32_t>(point) + 4u * k;
                out += Format("0xFFFF %04X %04X    %2d       %2d", a >> 16, a & 0xFFFF, m, c);
                const float v = (*t.values)[point];
                // "n/a" is tested before NaN, so whatever value an unread channel holds is never
                // shown.
                if (!s.channelRead[point])
                    out += RightAligned("n/a", t.width);
                else if (IsNaN(v))
                    out += RightAligned("NaN", t.width);
                else
                    out += Fixed(v, t.precision, t.width);
                out += "    ";
                out += types[static_cast<std::size_t>(m)];
                out += kEol;
            }
        }
    }
    return out;
}

std::string AnalogBank64Report(std::span<const float, 256> bank) {
    struct Table {
        const char* heading;
        std::size_t hyphens;
        const char* row;
        const char* nanRow;
        int precision;
    };
    // bank holds the four tables in order, 64 floats each: table k starts at index 64 * k and at
    // address offset 0x100 * k.
    const Table tables[] = {
        {"ADDRESS           MODULE    POINT     VALUE\r\n", 45, "0xFFFF F060 %04X    %2d       %2d       ",
         "0xFFFF F060 %04X   %2d        %2d        NaN\r\n", 3},
        {"\r\n\r\nADDRESS           MODULE    POINT    COUNTS\r\n", 45, "0xFFFF F060 %04X   %2d        %2d      ",
         "0xFFFF F060 %04X   %2d        %2d         NaN\r\n", 0},
        {"\r\n\r\nADDRESS           MODULE    POINT    MIN VALUE\r\n", 48, "0xFFFF F060 %04X   %2d        %2d       ",
         "0xFFFF F060 %04X   %2d        %2d        NaN\r\n", 3},
        {"\r\n\r\nADDRESS           MODULE    POINT    MAX VALUE\r\n", 48, "0xFFFF F060 %04X   %2d        %2d       ",
         "0xFFFF F060 %04X   %2d        %2d        NaN\r\n", 3},
    };
    std::string out;
    for (std::size_t k = 0; k < 4; ++k) {
        const Table& t = tables[k];
        out += t.heading;
        out += Hyphens(t.hyphens);
        for (int p = 0; p < 64; ++p) {
            const unsigned offset = 0x100u * static_cast<unsigned>(k) + 4u * static_cast<unsigned>(p);
            const float v = bank[64 * k + static_cast<std::size_t>(p)];
            // NaN rows use their own format strings, with columns spaced differently from the
            // value rows.
            if (IsNaN(v)) {
                out += Format(t.nanRow, offset, p / 4, p);
                continue;
            }
            out += Format(t.row, offset, p / 4, p);
            // Counts are "%6.f", the others "%0.3f".
            out += Fixed(v, t.precision, k == 1 ? 6 : 0);
            out += kEol;
        }
    }
    return out;
}

int ReadAnalogBankReport(TlvFrellIoMemMap4096& client, const StopQuery& stop, std::string* text) {
    bool is4096 = false;
    // No answer tells no layout: the report fails rather than list the other layout's bank.
    if (const int probe = client.FindPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &is4096); probe != kMemMapSuccess)
        return probe;
    if (stop && stop()) return kStopped;
    if (is4096) {
        auto snapshot = std::make_unique<TlvAnalogPointSnapshot>();
        // The stop is checked again after the reader returns, so a stopped read never becomes a
        // partial report.
        const int result = client.ReadAllAnalogPointAreas(snapshot.get(), GetModuleChannelCount, stop);
        if (stop && stop()) return kStopped;
        // A channel the device refused shows "n/a"; a broken connection fails the whole report.
        if (result < 0) return result;
        *text = AnalogBank4096Report(*snapshot);
        return 1;
    }
    std::array<float, 256> bank{};
    // The 64-point layout reads the whole 256-float bank in one request; any code other than 1
    // gives no report.
    const int result = client.ReadAnalogBankArea(bank);
    if (result != 1) return result;
    *text = AnalogBank64Report(bank);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Data Logging Samples

std::string DataLogReport(std::span<const TlvDataLogSample> samples) {
    std::string out = "  #  Address   YYYY-MM-DD  HH:MM:SS.hh   Src Addr   Type      Data\r\n" + Hyphens(73);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TlvDataLogSample& s = samples[i];
        // Samples are numbered from 0, and the second column is each sample's device address:
        // kDataLogSamples plus kDataLogSampleBytes per index.
        out += Format("%3d  %08X  ", static_cast<int>(i), mmaddr::kDataLogSamples + mmaddr::kDataLogSampleBytes * static_cast<unsigned>(i));
        out += Format("%04d-%02d-%02d  %02d:%02d:%02d.%02d", s.year, s.month, s.day, s.hour, s.minute, s.second,
                      s.hundredths);
        switch (s.typeCode) {
        case 102: {
            float value;
            static_assert(sizeof value == sizeof s.data);
            // The data word's bits are copied into a float with memcpy, so nothing breaks aliasing
            // rules; the float prints with six decimals.
            std::memcpy(&value, &s.data, sizeof value);
            out += Format("   %08X   Float     ", s.sourceAddress) + Fixed(value, 6);
            break;
        }
        // Type 100 prints signed and 120 in hex; any other type prints in hex marked Unknown.
        case 100: out += Format("   %08X   Integer   %d", s.sourceAddress, static_cast<std::int32_t>(s.data)); break;
        case 120: out += Format("   %08X   Bitmask   0x%08X", s.sourceAddress, s.data); break;
        default: out += Format("   %08X   Unknown   0x%08X", s.sourceAddress, s.data); break;
        }
        out += kEol;
        // A blank line follows every tenth sample.
        if ((i + 1) % 10 == 0) out += kEol;
    }
    return out;
}

int ReadDataLogReport(TlvFrellIoMemMap& client, std::string* text) {
    // All kDataLogSampleCount samples are read from index 0 in one call; any code other than 1
    // gives no report.
    std::vector<TlvDataLogSample> samples(kDataLogSampleCount);
    const int result = client.ReadDataLogSamples(0, kDataLogSampleCount, samples);
    if (result != 1) return result;
    *text = DataLogReport(samples);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Brevant and Nokia terminal status

namespace {
void StatusValueLine(std::string& out, std::uint32_t address, const char* description, std::string_view value,
                     std::size_t valueColumn) {
    ValueLine(out, "  " + AddressText(address) + "   " + description, value, valueColumn);
}
}  // namespace

std::string BrevantStatusReport(const CMM_BrevantStatus& a) {
    // Unlike the Status Read report, every field here prints whether or not the area marked it
    // valid, under three unindented section titles.
    std::string out = "  ADDRESS            DESCRIPTION                          VALUE\r\n" + Hyphens(69) + kEol;
    // A text line shows the address of the word the text was made from.
    const auto text = [&out, &a](const char* d, const MMValue<std::string>& v, const MMValue<std::int32_t>& word) {
        StatusValueLine(out, a.AddressOf(word), d, ReportText(v.value), 59);
    };
    // Numbers print signed, each with the address of its own word.
    const auto number = [&out, &a](const char* d, const MMValue<std::int32_t>& v) {
        StatusValueLine(out, a.AddressOf(v), d, Signed(v.value), 59);
    };
    out += "Status\r\n";
    text("Active", a.active, a.activeWord);
    text("Port Obtained By", a.portObtainedBy, a.portObtainedByWord);
    number("Keep-alive Timer (ms)", a.keepAliveTimer);
    number("Comm Start Retries", a.commStartRetries);
    number("Comm Start Retry Timer (ms)", a.commStartRetryTimer);
    number("Pass-through Inactivity Timer (ms)", a.passThroughInactivityTimer);
    text("State of Filter Logic", a.filterLogicState, a.filterLogicStateWord);
    number("Number of Filter Cycles", a.filterCycles);
    number("Filter Timer (ms)", a.filterTimer);
    number("Filter, Last Command", a.filterLastCommand);
    out += kEol;
    out += "Strobe Status\r\n";
    text("Active", a.strobe.active, a.strobe.activeWord);
    number("Timestamp", a.strobe.timestamp);
    number("Flashes:1", a.strobe.flashes1);
    number("Flashes:2", a.strobe.flashes2);
    number("Flashes:3", a.strobe.flashes3);
    out += kEol;
    out += "Beacon Status\r\n";
    text("Active", a.beacon.active, a.beacon.activeWord);
    number("Timestamp", a.beacon.timestamp);
    number("Flashes:1", a.beacon.flashes1);
    number("Flashes:2", a.beacon.flashes2);
    number("Flashes:3", a.beacon.flashes3);
    return out;
}

int ReadBrevantStatusReport(TlvFrellIoMemMap& client, std::string* text) {
    CMM_BrevantStatus area;
    const int result = area.Read(&client);
    // On any code other than 1 the partly read area is dropped and *text is untouched; the Nokia
    // read below follows the same rule.
    if (result != 1) return result;
    *text = BrevantStatusReport(area);
    return 1;
}

std::string NokiaTerminalStatusReport(const CMM_NokiaTerminalStatus& a) {
    // TableText turns the device's status codes into names from these tables.
    static const char* const kLock[] = {"PIN Required",           "PIN2 Required",    "PUK Required",
                                        "PUK2 Required",          "Security Code Required",
                                        "No Code Required",       "No SIM",           "SIM Not Ready"};
    static const char* const kRegistration[] = {"Not Reg, Not Searching", "Registered Home", "Not Reg, Searching",
                                                "Denied",                 "Unknown",         "Roaming"};
    static const char* const kSimPin[] = {"Disabled", "Enabled", "", "Can't read, SIM locked"};
    std::string out = "  ADDRESS            DESCRIPTION                      VALUE\r\n" + Hyphens(69) + kEol;
    // Values start at column 55 here, while the other reports use 59.
    const auto line = [&out, &a](const auto& field, const char* d, std::string_view value) {
        StatusValueLine(out, a.AddressOf(field), d, value, 55);
    };
    // link and autoPin show any nonzero word as Up or Enabled.
    line(a.link, "Comm Link With Nokia Terminal", a.link.value != 0 ? "Up" : "Down");
    line(a.imei, "IMEI", ReportText(a.imei.value));
    line(a.signalStrength, "Signal Strength (dbm)", Signed(a.signalStrength.value));
    line(a.autoPin, "Terminal Auto PIN Enabled", a.autoPin.value != 0 ? "Enabled" : "Disabled");
    line(a.lockStatus, "Lock Status", TableText(kLock, a.lockStatus.value));
    line(a.registrationStatus, "Network Registration Status", TableText(kRegistration, a.registrationStatus.value));
    line(a.areaCode, "Network Area Code", Signed(a.areaCode.value));
    line(a.cellId, "Network Cell ID", Signed(a.cellId.value));
    line(a.simPinLock, "SIM PIN Lock Enabled", TableText(kSimPin, a.simPinLock.value));
    return out;
}

int ReadNokiaTerminalStatusReport(TlvFrellIoMemMap& client, std::string* text) {
    CMM_NokiaTerminalStatus area;
    const int result = area.Read(&client);
    if (result != 1) return result;
    *text = NokiaTerminalStatusReport(area);
    return 1;
}

// Every mode uses the same client, which the other modes take as a TlvFrellIoMemMap and only the
// analog bank uses as TlvFrellIoMemMap4096. statusArea belongs to the caller, so after a status
// read it still holds the values StatusAlertLevel and StatusAlertLines work from. An unknown mode
// returns kMemMapIndexOutOfRange without any device request.
int ReadReport(int mode, TlvFrellIoMemMap4096& client, CMM_StatusRead& statusArea, const StopQuery& stop,
               std::string* text, bool* unitType88) {
    switch (mode) {
    case kStatusRead: return ReadStatusReport(client, statusArea, text);
    case kDigitalBank: return ReadDigitalBankReport(client, stop, text, unitType88);
    case kAnalogBank: return ReadAnalogBankReport(client, stop, text);
    case kDataLogSamples: return ReadDataLogReport(client, text);
    case kBrevantStatus: return ReadBrevantStatusReport(client, text);
    case kNokiaTerminalStatus: return ReadNokiaTerminalStatusReport(client, text);
    default: return kMemMapIndexOutOfRange;
    }
}

}  // namespace inspect_reports
