#pragma once
// A device's writable general settings: power-up BootP/DHCP, temperature units, communication
// watchdog, TCP timing, scan intervals, scanner flags, host and domain name, the second Ethernet
// interface, the strategy download method, the serial ports' turn-around delays, the
// communication error blink codes and the out-of-range values.
//
// The first word of the area, 0xF0380000, is the device command word. It is not part of the
// record: commands go out one at a time through SendCommand / SendLoaderModeCommand, and the
// device's answer is the command result word (ReadCommandResult).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_StatusWrite : public CMM_Base {
public:
    static constexpr int kTurnAroundPorts = 6;
    static constexpr std::uint32_t kCommandResultAddress = 0xF0300248;
    static constexpr std::uint32_t kScannerFlagsAddress = 0xF0380054;
    static constexpr std::uint32_t kTurnAroundDelayBase = 0xF7002000;  // + 4 * port
    static constexpr std::uint32_t kCommErrorBlinkCodesAddress = 0xF7002100;
    // Command result words besides 0 (success); other values are error numbers.
    static constexpr std::int32_t kResultNoMicroSdCard = -110;
    static constexpr std::int32_t kResultMicroSdNotSupported = -111;

    // One command of the status write pane's list.
    struct DeviceCommand {
        std::int32_t code;
        const char* text;
    };
    // Codes 1 .. 16 with their texts, in list order.
    static std::span<const DeviceCommand> Commands();
    // The text of a listed command code; null for other codes.
    static const char* CommandText(std::int32_t code);

    // Switching to loader mode takes a guard value that the device accepts only for this purpose.
    // It comes from the setting of this name, which has no default: while it is unset the
    // command is refused.
    static constexpr const char* kLoaderModeGuardSetting = "Loader Mode Guard Value";
    static constexpr const char* kLoaderModeText = "Switch to loader mode";

    MMValue<bool> alwaysBootp;
    MMValue<bool> degreesF;
    MMValue<std::int32_t> commWatchdogTime;
    MMValue<std::int32_t> tcpMinRto;       // -1 read: not available
    MMValue<std::int32_t> tcpInitialRto;   // -1 read: not available
    MMValue<std::int32_t> tcpRetransmits;  // -1 read: not available
    MMValue<std::int32_t> tcpIdleTimeout;  // -1 read: not available
    MMValue<std::int32_t> max4ChannelScanInterval;
    MMValue<std::int32_t> digitalFeatureScanInterval;
    MMValue<std::int32_t> maxAnalogScanInterval;
    MMValue<std::uint32_t> scannerFlags;
    MMValue<std::string> hostName;
    MMValue<std::string> domainName;
    MMValue<std::uint32_t> ethernet2Ip;  // written as value and complement
    MMValue<std::uint32_t> ethernet2Mask;
    MMValue<std::uint32_t> ethernet2Gateway;
    MMValue<std::uint32_t> ethernet2Dns;
    MMValue<std::int32_t> ethernet1Ip;    // read only, never written, compared or copied
    MMValue<std::int32_t> ethernet1Mask;  // read only, never written, compared or copied
    MMValue<std::int32_t> strategyDownloadMethod;
    std::array<MMValue<std::int32_t>, kTurnAroundPorts> turnAroundDelays;
    MMValue<std::int32_t> commErrorBlinkCodes;
    MMValue<float> outOfRange16;
    MMValue<float> outOfRange32;

    CMM_StatusWrite() { Clear(); }
    CMM_AREA_COPY(CMM_StatusWrite)

    // Writes one listed command (1 .. 16) to the command word; -1 without a request for any
    // other code.
    static int SendCommand(TlvFrellIoMemMap* client, std::int32_t code);
    // Writes the guard value to the command word; -1 without a request while it is unset.
    static int SendLoaderModeCommand(TlvFrellIoMemMap* client,
                                     std::optional<std::uint32_t> guardValue);
    // The command result word the device sets after a command: 0 success, -110, -111 or an
    // error number.
    static int ReadCommandResult(TlvFrellIoMemMap* client, std::int32_t* result);

protected:
    void Layout(MMFields& f) override;
};
