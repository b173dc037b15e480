#pragma once
// A device's status page (versions, unit type, hardware revision, network interfaces, host and
// domain name, counters, scanner timing), judged while it is read.
//
// Two kinds of warning lines come with a Read, each "0xHHHH LLLL<tab>text" with the address of
// the value it is about:
//  - rule warnings, from the check rules file "Korelix_StatusRead.cmp" in the program folder
//    (one rule a line: hexadecimal address, operator, value, message, separated by commas);
//    the first rule for an address is applied to the quadlet, bool and float values of the
//    page as they are read;
//  - fixed warnings, from the built-in checks of the usual port numbers and settings that run
//    after the page.
//
// A status-only area: Write sends nothing and any two objects compare equal.

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "memmap/areas/CMM_Base.h"

class CMM_StatusRead : public CMM_Base {
public:
    static constexpr const char* kRulesFileName = "Korelix_StatusRead.cmp";
    // A rules file is a few lines; anything far larger is no rules file.
    static constexpr std::size_t kMaxRulesFileBytes = 1024 * 1024;
    // Words of the page that no other area declares.
    static constexpr std::uint32_t kCoprocessorFirmwareAddress = 0xF030024C;
    static constexpr std::uint32_t kEthernet2MacAddress = 0xFFFFF060;
    static constexpr std::size_t kRuleLineLimit = 510;  // longer lines are read in pieces

    // One rule of the rules file.
    struct CheckRule {
        std::uint32_t address = 0;
        std::string op;       // "=", "!=", ">" or "<"; any other text never fires
        std::string value;    // compared as bool, unsigned integer or float by the field's type
        std::string message;  // the warning text
    };

    // --- the warnings of the last Read -------------------------------------------------------
    bool fixedWarnings = false;
    std::vector<std::string> fixedWarningLines;
    bool ruleWarnings = false;
    std::vector<std::string> ruleWarningLines;

    // --- the page ----------------------------------------------------------------------------
    MMValue<std::int32_t> memoryMapVersion;
    MMValue<bool> powerUpClearNeeded;
    MMValue<bool> busy;
    MMValue<std::int32_t> loaderVersion;
    MMValue<std::int32_t> firmwareVersion;
    MMValue<std::int32_t> unitType;
    MMValue<std::uint8_t> hardwareRevisionMonth;
    MMValue<std::uint8_t> hardwareRevisionDay;
    MMValue<std::uint16_t> hardwareRevisionYear;
    MMValue<std::int32_t> installedRam;
    MMValue<std::array<std::uint8_t, 6>> ethernet1Mac;  // held in reverse byte order
    MMValue<std::int32_t> ethernet1Ip;
    MMValue<std::int32_t> ethernet1Mask;
    MMValue<std::int32_t> ethernet1Gateway;
    MMValue<std::int32_t> ethernet1Dns;
    MMValue<std::int32_t> word44;  // not shown by the pane
    MMValue<bool> alwaysBootp;
    MMValue<bool> degreesF;
    MMValue<std::int32_t> word50;  // not shown by the pane
    MMValue<std::int32_t> commWatchdogTime;
    // -1 read means "not available" (valid false) for the counters marked so.
    MMValue<std::int32_t> tcpMinRto;              // n/a
    MMValue<std::int32_t> digital4ChannelScans;   // n/a
    MMValue<std::int32_t> analogScans;            // n/a
    MMValue<std::int32_t> tcpInitialRto;          // n/a
    MMValue<std::int32_t> tcpRetransmits;         // n/a
    MMValue<std::int32_t> tcpIdleTimeout;         // n/a
    MMValue<std::int32_t> lateCollisions;         // n/a
    MMValue<std::int32_t> excessiveCollisions;    // n/a
    MMValue<std::int32_t> otherEthernetErrors;    // n/a
    MMValue<std::uint32_t> smartModulesPresent;
    MMValue<std::string> unitDescription;
    MMValue<std::string> firmwareDate;
    MMValue<std::string> firmwareTime;
    std::array<MMValue<std::int32_t>, 16> timesDiscovered;
    MMValue<std::int32_t> arcnetReconfigsDetected;   // n/a
    MMValue<std::int32_t> arcnetReconfigsInitiated;  // n/a
    MMValue<std::int32_t> msSincePowerup;            // n/a
    MMValue<std::int32_t> macResets;                 // n/a
    MMValue<std::int32_t> digitalOutputResets;       // n/a
    MMValue<std::int32_t> tcpIdleTimeoutCount;       // n/a
    MMValue<std::int32_t> digitalInterruptFailures;
    MMValue<std::int32_t> pidLoopsSupported;
    MMValue<std::int32_t> arcnetTransmitAttempts;
    MMValue<std::int32_t> arcnetOther;
    MMValue<std::int32_t> arcnetAcks;
    MMValue<std::int32_t> arcnetTimeoutValue;
    MMValue<std::int32_t> arcnetTimeouts;
    MMValue<std::int32_t> arcnetReceiveInterrupts;
    MMValue<std::uint32_t> scannerFlags;
    MMValue<std::string> hostName;
    MMValue<std::string> domainName;
    MMValue<std::array<std::uint8_t, 6>> ethernet2Mac;  // held in reverse byte order
    MMValue<std::int32_t> ethernet2Ip;
    MMValue<std::int32_t> ethernet2Mask;
    MMValue<std::int32_t> ethernet2Gateway;
    MMValue<std::int32_t> ethernet2Dns;
    MMValue<float> analogScanTime;
    MMValue<float> digital4ChannelScanTime;
    MMValue<std::int32_t> digitalModulesSupported;
    MMValue<std::int32_t> serialNumber;
    MMValue<std::int32_t> serialAddress;
    MMValue<std::int32_t> serialBaudRate;
    MMValue<std::int32_t> framingErrors;
    MMValue<std::int32_t> fifoOverrunErrors;
    MMValue<std::int32_t> commDebugFlag;
    MMValue<std::int32_t> elapsedSincePowerup;  // n/a
    MMValue<std::int32_t> bootDevice;
    MMValue<float> outOfRange16;
    MMValue<float> outOfRange32;
    MMValue<std::int32_t> coprocessorFirmware;
    MMValue<std::array<std::uint8_t, 6>> wlanMac;  // held in reverse byte order
    MMValue<std::int32_t> wlanIp;
    MMValue<std::int32_t> wlanMask;
    MMValue<std::int32_t> wlanPrimaryGateway;
    MMValue<std::int32_t> wlanSecondaryGateway;
    MMValue<std::int32_t> wlanPrimaryDns;
    MMValue<std::int32_t> wlanSecondaryDns;

    // Loads the rules from the program folder.
    CMM_StatusRead();
    // Loads the rules from the given folder (empty: no rules).
    explicit CMM_StatusRead(const std::string& programFolder);
    // Copies take the values only: no rules, no warning lines.
    CMM_AREA_COPY(CMM_StatusRead)

    // Replaces the rules with those of <folder>/Korelix_StatusRead.cmp; a file that cannot be
    // opened leaves no rules. Returns the number of rules.
    std::size_t LoadCheckRules(const std::string& programFolder);
    // The rules of the text, in order, up to the first line that lacks one of the four fields.
    static std::vector<CheckRule> ParseCheckRules(std::istream& in);
    const std::vector<CheckRule>& Rules() const { return m_rules; }

    // The page, the rule checks along the way, then AddFixedWarnings. A stop in the page returns
    // its code before the fixed checks; a stop in the fixed checks returns the first such code.
    int Read(TlvFrellIoMemMap* client) override;

    // The built-in checks. Every check runs; each read folds into the status. Returns 1, or the
    // first code that would have stopped a chain.
    int AddFixedWarnings(TlvFrellIoMemMap* client);

    // "0xHHHH LLLL\ttext".
    static std::string FormatWarningLine(std::uint32_t address, std::string_view text);

    bool DiscoveryCountsValid() const;

protected:
    void Layout(MMFields& f) override;

private:
    const CheckRule* FindRule(std::uint32_t address) const;
    void ApplyIntegerRule(std::uint32_t address, std::uint32_t value);
    void ApplyBoolRule(std::uint32_t address, bool value);
    void ApplyFloatRule(std::uint32_t address, float value);
    void AddRuleWarning(std::uint32_t address, const CheckRule& rule);
    void AddFixedWarning(std::uint32_t address, std::string_view text);

    std::vector<CheckRule> m_rules;
};
