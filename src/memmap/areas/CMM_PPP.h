#pragma once
// The device's PPP feature (IP over a modem on a serial port): general, incoming and outgoing
// settings. Single instance.
//
// The device keeps the four login and password texts in a short form (16 bytes) and a long form
// (64 bytes); a device may have only one of them. Read takes the long form and falls back to the
// short form where the device lacks the long one, remembering which address it used (the panes
// show it); Write sends both forms, short first. The passwords are device secrets: kept as
// fields, never logged.

#include <cstdint>
#include <optional>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_PPP : public CMM_Base {
public:
    // The serial link and modem settings, the incoming and the outgoing connection.
    static constexpr std::uint32_t kBase = 0xF03E0000;
    static constexpr std::uint32_t kIncomingBase = 0xF03E6000;
    static constexpr std::uint32_t kOutgoingBase = 0xF03EB000;
    static constexpr std::uint32_t kIncomingLoginLong = kIncomingBase + 0x70;
    static constexpr std::uint32_t kIncomingLoginShort = kIncomingBase + 0x50;
    static constexpr std::uint32_t kIncomingPasswordLong = kIncomingBase + 0xB0;
    static constexpr std::uint32_t kIncomingPasswordShort = kIncomingBase + 0x60;
    static constexpr std::uint32_t kOutgoingLoginLong = kOutgoingBase + 0x88;
    static constexpr std::uint32_t kOutgoingLoginShort = kOutgoingBase + 0x10;
    static constexpr std::uint32_t kOutgoingPasswordLong = kOutgoingBase + 0xC8;
    static constexpr std::uint32_t kOutgoingPasswordShort = kOutgoingBase + 0x20;
    static constexpr std::uint32_t kCommandAddress = kBase + 0xA4;  // link commands (connect, hang up)
    static constexpr std::uint16_t kLongTextBytes = 64;
    static constexpr std::uint16_t kShortTextBytes = 16;
    // The two forms of a login or password text in the order Write sends them (the nth written
    // declaration of the member, MMFieldOf.h).
    static constexpr int kShortForm = 0;
    static constexpr int kLongForm = 1;
    // One address per field.
    static constexpr std::uint32_t kLocalIpAddress = kBase;
    static constexpr std::uint32_t kRemoteIpAddress = kBase + 0x04;
    static constexpr std::uint32_t kBaudRateAddress = kBase + 0x08;
    static constexpr std::uint32_t kParityAddress = kBase + 0x0C;
    static constexpr std::uint32_t kStopBitsAddress = kBase + 0x10;
    static constexpr std::uint32_t kDataBitsAddress = kBase + 0x14;
    static constexpr std::uint32_t kModemInitStringAddress = kBase + 0x18;
    static constexpr std::uint32_t kSubnetMaskAddress = kBase + 0x58;
    static constexpr std::uint32_t kMaxAuthenticationRetriesAddress = kBase + 0x5C;
    static constexpr std::uint32_t kFlowControlAddress = kBase + 0x60;
    static constexpr std::uint32_t kModemHangupStringAddress = kBase + 0x64;
    static constexpr std::uint32_t kEchoRequestPeriodAddress = kBase + 0xA8;
    static constexpr std::uint32_t kEchoRequestRetriesAddress = kBase + 0xAC;
    static constexpr std::uint32_t kConnectionTimeoutAddress = kBase + 0xB0;
    static constexpr std::uint32_t kIncomingEnabledAddress = kIncomingBase;
    static constexpr std::uint32_t kIncomingDefaultGatewayAddress = kIncomingBase + 0x04;
    static constexpr std::uint32_t kModemListenStringAddress = kIncomingBase + 0x0C;
    static constexpr std::uint32_t kIncomingInactivityTimeoutAddress = kIncomingBase + 0x4C;
    static constexpr std::uint32_t kOutgoingEnabledAddress = kOutgoingBase;
    static constexpr std::uint32_t kSpecifyLocalIpAddress = kOutgoingBase + 0x04;
    static constexpr std::uint32_t kOutgoingDefaultGatewayAddress = kOutgoingBase + 0x08;
    static constexpr std::uint32_t kOutgoingInactivityTimeoutAddress = kOutgoingBase + 0x30;
    static constexpr std::uint32_t kPhoneNumberAddress = kOutgoingBase + 0x34;
    static constexpr std::uint32_t kMaxConnectTimeAddress = kOutgoingBase + 0x74;
    static constexpr std::uint32_t kMaxDialRetriesAddress = kOutgoingBase + 0x78;
    static constexpr std::uint32_t kRetryIntervalAddress = kOutgoingBase + 0x7C;
    static constexpr std::uint32_t kDisableTimeAddress = kOutgoingBase + 0x80;
    static constexpr std::uint32_t kLinkAlwaysConnectedAddress = kOutgoingBase + 0x84;

    // Parity codes of the device.
    static constexpr std::int32_t kParityNone = 16;
    static constexpr std::int32_t kParityOdd = 4;
    static constexpr std::int32_t kParityEven = 0;

    // Where each text was last read (long form after Clear).
    std::uint32_t incomingLoginAddress = kIncomingLoginLong;
    std::uint32_t incomingPasswordAddress = kIncomingPasswordLong;
    std::uint32_t outgoingLoginAddress = kOutgoingLoginLong;
    std::uint32_t outgoingPasswordAddress = kOutgoingPasswordLong;

    // General.
    MMValue<std::uint32_t> localIp;
    MMValue<std::uint32_t> remoteIp;
    MMValue<std::int32_t> baudRate;
    MMValue<std::int32_t> parity;
    MMValue<std::int32_t> stopBits;
    MMValue<std::int32_t> dataBits;
    MMValue<std::string> modemInitString;
    MMValue<std::uint32_t> subnetMask;
    MMValue<std::int32_t> maxAuthenticationRetries;
    MMValue<std::int32_t> flowControl;  // 0 none, non-zero hardware
    MMValue<std::string> modemHangupString;
    MMValue<std::int32_t> echoRequestPeriod;
    MMValue<std::int32_t> echoRequestRetries;
    MMValue<std::int32_t> connectionTimeout;
    // Incoming.
    MMValue<bool> incomingEnabled;
    MMValue<bool> incomingDefaultGateway;
    MMValue<std::string> modemListenString;
    MMValue<std::int32_t> incomingInactivityTimeout;
    MMValue<std::string> incomingLogin;
    MMValue<std::string> incomingPassword;
    // Outgoing.
    MMValue<bool> outgoingEnabled;
    MMValue<bool> specifyLocalIp;
    MMValue<bool> outgoingDefaultGateway;
    MMValue<std::string> outgoingLogin;
    MMValue<std::string> outgoingPassword;
    MMValue<std::int32_t> outgoingInactivityTimeout;
    MMValue<std::string> phoneNumber;
    MMValue<std::int32_t> maxConnectTime;
    MMValue<std::int32_t> maxDialRetries;
    MMValue<std::int32_t> retryInterval;
    MMValue<std::int32_t> disableTime;
    MMValue<bool> linkAlwaysConnected;

    CMM_PPP() { Clear(); }
    // Compare and Copy: the 32 values, not the remembered text addresses.
    CMM_AREA_COPY(CMM_PPP)

protected:
    void Layout(MMFields& f) override;

private:
    // One login or password text: long form with a fall-back to the short form on Read, both
    // forms (short first) on Write. display: further display flags (mm::Secret). readShort: the
    // text as the last read found it in the short form (a device that refused the long one); a
    // write of what the read got sends the long form only for a text given since.
    void LongOrShortText(MMFields& f, std::uint32_t longAt, std::uint32_t shortAt,
                         const char* label, MMValue<std::string>& text, std::uint32_t& usedAt,
                         std::optional<std::string>& readShort, unsigned display = 0);
    std::optional<std::string> m_readShortTexts[4];
};
