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
    f.Dword(0xF03E0000, "Local IP Address for PPP Interface", localIp, kIp);
    f.Dword(0xF03E0004, "Remote IP Address for PPP Interface", remoteIp, kIp);
    f.Long(0xF03E0008, "Serial Port Speed", baudRate, mm::Rw, 19200);
    f.Long(0xF03E000C, "Serial Port Parity", parity, mm::Rw, kParityNone);
    f.Long(0xF03E0010, "Serial Port Stop Bits", stopBits, mm::Rw, 1);
    f.Long(0xF03E0014, "Serial Port Data Bits", dataBits, mm::Rw, 8);
    f.String(0xF03E0018, 64, "Modem Initialization String", modemInitString, mm::Rw,
             "AT&D0^M~~~~");
    f.Dword(0xF03E0058, "Local Subnet Mask for PPP Interface", subnetMask, kIp);
    f.Long(0xF03E005C, "Max Authentication Retries", maxAuthenticationRetries, mm::Rw, 5);
    f.Long(0xF03E0060, "Serial Port Flow Control", flowControl);
    f.String(0xF03E0064, 64, "Modem Hangup String", modemHangupString, mm::Rw,
             "~~+++~~~ATH0^M~~~");
    f.Long(0xF03E00A8, "Echo Request Period", echoRequestPeriod, mm::Rw, 10);
    f.Long(0xF03E00AC, "Echo Request Retries", echoRequestRetries, mm::Rw, 3);
    f.Long(0xF03E00B0, "Connection Establishment Timeout", connectionTimeout, mm::Rw, 60);

    f.Bool(0xF03E6000, 4, "Enable PPP for Incoming Connections", incomingEnabled);
    f.Bool(0xF03E6004, 4, "Set Default Gateway to PPP", incomingDefaultGateway);
    f.String(0xF03E600C, 64, "Modem Listen String", modemListenString, mm::Rw, "ATS0=1^M~");
    f.Long(0xF03E604C, "Inactivity Timeout", incomingInactivityTimeout, mm::Rw, 30);
    LongOrShortText(f, kIncomingLoginLong, kIncomingLoginShort, "Login", incomingLogin,
                    incomingLoginAddress);
    LongOrShortText(f, kIncomingPasswordLong, kIncomingPasswordShort, "Password",
                    incomingPassword, incomingPasswordAddress, mm::Secret);

    f.Bool(0xF03EB000, 4, "Enable PPP for Outgoing Connections", outgoingEnabled);
    f.Bool(0xF03EB004, 4, "Specify Local IP Address", specifyLocalIp);
    f.Bool(0xF03EB008, 4, "Set Default Gateway to PPP", outgoingDefaultGateway);
    LongOrShortText(f, kOutgoingLoginLong, kOutgoingLoginShort, "Login", outgoingLogin,
                    outgoingLoginAddress);
    LongOrShortText(f, kOutgoingPasswordLong, kOutgoingPasswordShort, "Password",
                    outgoingPassword, outgoingPasswordAddress, mm::Secret);
    f.Long(0xF03EB030, "Inactivity Timeout", outgoingInactivityTimeout, mm::Rw, 30);
    f.String(0xF03EB034, 64, "Phone Number", phoneNumber);
    f.Long(0xF03EB074, "Max Connect Time", maxConnectTime);
    f.Long(0xF03EB078, "Max Dial Retries", maxDialRetries);
    f.Long(0xF03EB07C, "Retry Interval", retryInterval);
    f.Long(0xF03EB080, "Disable Time", disableTime);
    f.Bool(0xF03EB084, 4, "PPP Link Always Connected", linkAlwaysConnected);
}
