#pragma once
// One of the five WAP bearer connections of the GSM terminal (144 bytes at
// 0xF0334300 + 144 * N). The labels of four fields depend on the bearer type.
//
// The device holds the connections for the terminal: Read first asks it (command word 2) to
// fetch them from the terminal; Write ends with command 3 (send them to the terminal) and
// command 1 (restart the terminal). The CHAP password is a device secret: kept as a field, never
// logged.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_NokiaTerminalConnectionConfig : public CMM_Base {
public:
    static constexpr std::int32_t kMaxIndex = 4;
    static constexpr std::uint32_t kTableAddress = 0xF0334300;
    static constexpr std::uint32_t kRecordBytes = 144;

    enum BearerType : std::int32_t { kCsd, kSms, kGprs, kUssd, kNoBearer };
    enum AddressType : std::int32_t { kIpAddress, kMsisdn };

    MMValue<std::int32_t> bearerType;
    MMValue<std::int32_t> etPort;
    MMValue<std::int32_t> gatewayPort;
    // USSD: the address type (AddressType); CSD and GPRS: a time-out.
    MMValue<std::int32_t> addressTypeOrTimeout;
    // Gateway number (CSD), destination number (SMS), access point name (GPRS), service code
    // (USSD).
    MMValue<std::string> destination;
    // Gateway IP address, or the service number for USSD with an MSISDN address.
    MMValue<std::string> gatewayAddress;
    MMValue<std::string> chapUsername;
    MMValue<std::string> chapPassword;
    MMValue<std::int32_t> csdBitRate;
    // The last write of the command word worked.
    bool commandValid = false;

    CMM_NokiaTerminalConnectionConfig() : CMM_Base(kMaxIndex) { Clear(); }
    explicit CMM_NokiaTerminalConnectionConfig(int index) : CMM_Base(kMaxIndex) {
        SetIndex(static_cast<std::uint32_t>(index));
        Clear();
    }
    // Compare: the nine values. Copy: the instance index and the nine values.
    CMM_AREA_COPY(CMM_NokiaTerminalConnectionConfig)

    // "CSD", "SMS", "GPRS", "USSD", "NO BEARER"; "" otherwise.
    static const char* BearerTypeText(std::int32_t type);
    // "IP ADDRESS", "MSISDN"; "" otherwise.
    static const char* AddressTypeText(std::int32_t type);
    // "AUTO", "ISDN 9600" .. "28800" for 0 .. 11; "" otherwise.
    static const char* CsdBitRateText(std::int32_t rate);
    // What the destination text is for a bearer type ("Gateway Number" for CSD and any type
    // outside the list, "Destination Number", "Access Point Name", "Service Code").
    static const char* DestinationLabel(std::int32_t type);
    // "Service Number" for USSD with an MSISDN address, else "Gateway IP Address".
    static const char* GatewayLabel(std::int32_t type, std::int32_t addressType);

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
    bool OnWriteDone(TlvFrellIoMemMap* client) override;
};
