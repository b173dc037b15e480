/*
 * Lays out one bearer connection record of the terminal and turns its coded values into texts and
 * labels. Layout takes the bearer type and address type as they stand when it starts, because they
 * pick the labels of the time-out, destination and gateway fields. OnReadStart sends the
 * read-bearers command to the shared command word before the record is read. OnWriteDone sends
 * write-bearers and then reset after it is written. Both use the address and codes of the
 * communication settings area.
 */
#include "memmap/areas/CMM_NokiaTerminalConnectionConfig.h"

#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"

namespace {

using Comm = CMM_NokiaTerminalCommConfig;

}  // namespace

const char* CMM_NokiaTerminalConnectionConfig::BearerTypeText(std::int32_t type) {
    static const char* const kTexts[] = {"CSD", "SMS", "GPRS", "USSD", "NO BEARER"};
    return TableText(kTexts, type);
}

const char* CMM_NokiaTerminalConnectionConfig::AddressTypeText(std::int32_t type) {
    static const char* const kTexts[] = {"IP ADDRESS", "MSISDN"};
    return TableText(kTexts, type);
}

const char* CMM_NokiaTerminalConnectionConfig::CsdBitRateText(std::int32_t rate) {
    static const char* const kTexts[] = {"AUTO",       "ISDN 9600",  "ISDN 14400", "ISDN 19200",
                                         "ISDN 28800", "ISDN 38400", "ISDN 43200", "ISDN 57600",
                                         "9600",       "14400",      "19200",      "28800"};
    return TableText(kTexts, rate);
}

const char* CMM_NokiaTerminalConnectionConfig::DestinationLabel(std::int32_t type) {
    static const char* const kTexts[] = {"Gateway Number", "Destination Number", "Access Point Name", "Service Code"};
    // Types outside CSD .. USSD, including NO BEARER (4), fall back to the CSD label "Gateway
    // Number"; GPRS (2), for example, gives "Access Point Name".
    return type >= kCsd && type <= kUssd ? kTexts[type] : kTexts[0];
}

const char* CMM_NokiaTerminalConnectionConfig::GatewayLabel(std::int32_t type, std::int32_t addressType) {
    return type == kUssd && addressType == kMsisdn ? "Service Number" : "Gateway IP Address";
}

bool CMM_NokiaTerminalConnectionConfig::OnReadStart(TlvFrellIoMemMap* client) {
    return WriteField(client, Comm::kCommandAddress, Comm::kCommandReadBearers, &commandValid);
}

bool CMM_NokiaTerminalConnectionConfig::OnWriteDone(TlvFrellIoMemMap* client) {
    // The reset is sent only when the first WriteField returns false; a true result from the
    // write-bearers command is returned at once and no reset follows.
    return WriteField(client, Comm::kCommandAddress, Comm::kCommandWriteBearers, &commandValid) ||
           WriteField(client, Comm::kCommandAddress, Comm::kCommandResetTerminal, &commandValid);
}

void CMM_NokiaTerminalConnectionConfig::Layout(MMFields& f) {
    const std::int32_t type = bearerType.value;

    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    f.Long(r + 0, "Bearer Type", bearerType);
    f.Long(r + 4, "ET Port", etPort, mm::Rw, 65535);
    f.Long(r + 8, "Gateway Port", gatewayPort, mm::Rw, 65535);
    // The label comes from the bearer type captured at the start of Layout, not from a value this
    // pass reads, so a USSD record shows "Connection Address Type" and any other type shows
    // "Timeout".
    f.Long(r + 12, type == kUssd ? "Connection Address Type" : "Timeout", addressTypeOrTimeout);
    f.String(r + 16, 40, DestinationLabel(type), destination);
    f.String(r + 56, 40, GatewayLabel(type, addressTypeOrTimeout.value), gatewayAddress);
    f.String(r + 96, 28, "Outgoing CHAP Username", chapUsername);
    f.String(r + 124, 16, "Outgoing CHAP Password", chapPassword, mm::Rw | mm::Secret);
    f.Long(r + 140, "CSD Bit Rate", csdBitRate);
    f.Local("Command Word", commandValid);
}
