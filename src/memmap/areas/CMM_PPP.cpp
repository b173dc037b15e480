#include "memmap/areas/CMM_PPP.h"

void CMM_PPP::LongOrShortText(MMFields& f, std::uint32_t longAt, std::uint32_t shortAt,
                              const char* label, MMValue<std::string>& text,
                              std::uint32_t& usedAt, unsigned display) {
    f.Local(label, usedAt, 0, longAt);
    // The panes list the text at the address it was last read from.
    const bool listing = f.GetMode() == MMFields::Mode::List;
    f.When(f.Writing() || (listing && usedAt == shortAt))
        .String(shortAt, kShortTextBytes, label, text, mm::Rd | mm::Wr | display);
    f.When(!listing || usedAt == longAt)
        .String(longAt, kLongTextBytes, label, text, mm::Rw | display);
    // A device without the long form answered 0xE005 or 0xE007 for it.
    const bool fallBack = f.Reading() && !f.Stopped() && !text.valid;
    if (fallBack) usedAt = shortAt;
    f.When(fallBack).String(shortAt, kShortTextBytes, label, text, mm::Rd | display);
}

void CMM_PPP::Layout(MMFields& f) {
    constexpr unsigned kIp = mm::Rw | mm::Ip4;
    f.Dword(kBase + 0x00, "Local IP Address for PPP Interface", localIp, kIp);
    f.Dword(kBase + 0x04, "Remote IP Address for PPP Interface", remoteIp, kIp);
    f.Long(kBase + 0x08, "Serial Port Speed", baudRate, mm::Rw, 19200);
    f.Long(kBase + 0x0C, "Serial Port Parity", parity, mm::Rw, kParityNone);
    f.Long(kBase + 0x10, "Serial Port Stop Bits", stopBits, mm::Rw, 1);
    f.Long(kBase + 0x14, "Serial Port Data Bits", dataBits, mm::Rw, 8);
    f.String(kBase + 0x18, 64, "Modem Initialization String", modemInitString, mm::Rw,
             "AT&D0^M~~~~");
    f.Dword(kBase + 0x58, "Local Subnet Mask for PPP Interface", subnetMask, kIp);
    f.Long(kBase + 0x5C, "Max Authentication Retries", maxAuthenticationRetries, mm::Rw, 5);
    f.Long(kBase + 0x60, "Serial Port Flow Control", flowControl);
    f.String(kBase + 0x64, 64, "Modem Hangup String", modemHangupString, mm::Rw,
             "~~+++~~~ATH0^M~~~");
    f.Long(kBase + 0xA8, "Echo Request Period", echoRequestPeriod, mm::Rw, 10);
    f.Long(kBase + 0xAC, "Echo Request Retries", echoRequestRetries, mm::Rw, 3);
    f.Long(kBase + 0xB0, "Connection Establishment Timeout", connectionTimeout, mm::Rw, 60);

    f.Bool(kIncomingBase + 0x00, 4, "Enable PPP for Incoming Connections", incomingEnabled);
    f.Bool(kIncomingBase + 0x04, 4, "Set Default Gateway to PPP", incomingDefaultGateway);
    f.String(kIncomingBase + 0x0C, 64, "Modem Listen String", modemListenString, mm::Rw,
             "ATS0=1^M~");
    f.Long(kIncomingBase + 0x4C, "Inactivity Timeout", incomingInactivityTimeout, mm::Rw, 30);
    LongOrShortText(f, kIncomingLoginLong, kIncomingLoginShort, "Login", incomingLogin,
                    incomingLoginAddress);
    LongOrShortText(f, kIncomingPasswordLong, kIncomingPasswordShort, "Password",
                    incomingPassword, incomingPasswordAddress, mm::Secret);

    f.Bool(kOutgoingBase + 0x00, 4, "Enable PPP for Outgoing Connections", outgoingEnabled);
    f.Bool(kOutgoingBase + 0x04, 4, "Specify Local IP Address", specifyLocalIp);
    f.Bool(kOutgoingBase + 0x08, 4, "Set Default Gateway to PPP", outgoingDefaultGateway);
    LongOrShortText(f, kOutgoingLoginLong, kOutgoingLoginShort, "Login", outgoingLogin,
                    outgoingLoginAddress);
    LongOrShortText(f, kOutgoingPasswordLong, kOutgoingPasswordShort, "Password",
                    outgoingPassword, outgoingPasswordAddress, mm::Secret);
    f.Long(kOutgoingBase + 0x30, "Inactivity Timeout", outgoingInactivityTimeout, mm::Rw, 30);
    f.String(kOutgoingBase + 0x34, 64, "Phone Number", phoneNumber);
    f.Long(kOutgoingBase + 0x74, "Max Connect Time", maxConnectTime);
    f.Long(kOutgoingBase + 0x78, "Max Dial Retries", maxDialRetries);
    f.Long(kOutgoingBase + 0x7C, "Retry Interval", retryInterval);
    f.Long(kOutgoingBase + 0x80, "Disable Time", disableTime);
    f.Bool(kOutgoingBase + 0x84, 4, "PPP Link Always Connected", linkAlwaysConnected);
}
