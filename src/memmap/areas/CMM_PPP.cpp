/*
 * Lays out the PPP settings and handles the four login and password texts. A device may hold each
 * text in a 16-byte short form, a 64-byte long form or both. LongOrShortText declares each text at
 * both addresses under conditions. Writing sends the short form and then the long form. Reading
 * takes the long form and, if it comes back invalid, reads the short form and records its address
 * in usedAt. Listing shows only the address last used. m_readShortTexts keeps what each short-form
 * read found, so writing that same text back leaves out the long form.
 */
#include "memmap/areas/CMM_PPP.h"

void CMM_PPP::LongOrShortText(MMFields& f, std::uint32_t longAt, std::uint32_t shortAt,
                              const char* label, MMValue<std::string>& text,
                              std::uint32_t& usedAt, std::optional<std::string>& readShort, unsigned display) {
    f.Local(label, usedAt, 0, longAt);
    // The panes list the text at the address it was last read from.
    const bool listing = f.GetMode() == MMFields::Mode::List;
    // Declared before the long form so that it is the first written declaration of the member,
    // matching kShortForm = 0 and kLongForm = 1.
    f.When(f.Writing() || (listing && usedAt == shortAt))
        .String(shortAt, kShortTextBytes, label, text, mm::Rd | mm::Wr | display);
    f.Local(label, readShort, mm::Cpy);
    // A write of what a read got leaves out the long form the device refused at that read,
    // unless the text was given since.
    const bool longRefused = f.Writing() && WritesAnsweredOnly() && readShort && text.value == *readShort;
    f.When((!listing || usedAt == longAt) && !longRefused)
        .String(longAt, kLongTextBytes, label, text, mm::Rw | display);
    // A device without the long form answered 0xE005 or 0xE007 for it.
    const bool fallBack = f.Reading() && !f.Stopped() && !text.valid;
    // usedAt is switched before the short read is declared, so later listings show the short
    // address for this text.
    if (fallBack) usedAt = shortAt;
    f.When(fallBack).String(shortAt, kShortTextBytes, label, text, mm::Rd | display);
    // readShort is filled from text.value inside an OnRead callback rather than at layout time.
    if (fallBack) f.OnRead([&] { readShort = text.value; });
}

void CMM_PPP::Layout(MMFields& f) {
    constexpr unsigned kIp = mm::Rw | mm::Ip4;
    f.Dword(kLocalIpAddress, "Local IP Address for PPP Interface", localIp, kIp);
    f.Dword(kRemoteIpAddress, "Remote IP Address for PPP Interface", remoteIp, kIp);
    f.Long(kBaudRateAddress, "Serial Port Speed", baudRate, mm::Rw, 19200);
    // Parity uses the device's codes: none is 16, odd is 4 and even is 0.
    f.Long(kParityAddress, "Serial Port Parity", parity, mm::Rw, kParityNone);
    f.Long(kStopBitsAddress, "Serial Port Stop Bits", stopBits, mm::Rw, 1);
    f.Long(kDataBitsAddress, "Serial Port Data Bits", dataBits, mm::Rw, 8);
    f.String(kModemInitStringAddress, 64, "Modem Initialization String", modemInitString, mm::Rw,
             "AT&D0^M~~~~");
    f.Dword(kSubnetMaskAddress, "Local Subnet Mask for PPP Interface", subnetMask, kIp);
    f.Long(kMaxAuthenticationRetriesAddress, "Max Authentication Retries", maxAuthenticationRetries, mm::Rw, 5);
    f.Long(kFlowControlAddress, "Serial Port Flow Control", flowControl);
    f.String(kModemHangupStringAddress, 64, "Modem Hangup String", modemHangupString, mm::Rw,
             "~~+++~~~ATH0^M~~~");
    f.Long(kEchoRequestPeriodAddress, "Echo Request Period", echoRequestPeriod, mm::Rw, 10);
    f.Long(kEchoRequestRetriesAddress, "Echo Request Retries", echoRequestRetries, mm::Rw, 3);
    f.Long(kConnectionTimeoutAddress, "Connection Establishment Timeout", connectionTimeout, mm::Rw, 60);

    f.Bool(kIncomingEnabledAddress, 4, "Enable PPP for Incoming Connections", incomingEnabled);
    f.Bool(kIncomingDefaultGatewayAddress, 4, "Set Default Gateway to PPP", incomingDefaultGateway);
    f.String(kModemListenStringAddress, 64, "Modem Listen String", modemListenString, mm::Rw,
             "ATS0=1^M~");
    f.Long(kIncomingInactivityTimeoutAddress, "Inactivity Timeout", incomingInactivityTimeout, mm::Rw, 30);
    // Each of the four texts has its own m_readShortTexts slot: 0 and 1 are incoming, 2 and 3 are
    // outgoing.
    LongOrShortText(f, kIncomingLoginLong, kIncomingLoginShort, "Login", incomingLogin,
                    incomingLoginAddress, m_readShortTexts[0]);
    // Passwords add mm::Secret to the display flags of every form they are declared in.
    LongOrShortText(f, kIncomingPasswordLong, kIncomingPasswordShort, "Password",
                    incomingPassword, incomingPasswordAddress, m_readShortTexts[1], mm::Secret);

    f.Bool(kOutgoingEnabledAddress, 4, "Enable PPP for Outgoing Connections", outgoingEnabled);
    f.Bool(kSpecifyLocalIpAddress, 4, "Specify Local IP Address", specifyLocalIp);
    f.Bool(kOutgoingDefaultGatewayAddress, 4, "Set Default Gateway to PPP", outgoingDefaultGateway);
    LongOrShortText(f, kOutgoingLoginLong, kOutgoingLoginShort, "Login", outgoingLogin,
                    outgoingLoginAddress, m_readShortTexts[2]);
    LongOrShortText(f, kOutgoingPasswordLong, kOutgoingPasswordShort, "Password",
                    outgoingPassword, outgoingPasswordAddress, m_readShortTexts[3], mm::Secret);
    f.Long(kOutgoingInactivityTimeoutAddress, "Inactivity Timeout", outgoingInactivityTimeout, mm::Rw, 30);
    f.String(kPhoneNumberAddress, 64, "Phone Number", phoneNumber);
    f.Long(kMaxConnectTimeAddress, "Max Connect Time", maxConnectTime);
    f.Long(kMaxDialRetriesAddress, "Max Dial Retries", maxDialRetries);
    f.Long(kRetryIntervalAddress, "Retry Interval", retryInterval);
    f.Long(kDisableTimeAddress, "Disable Time", disableTime);
    f.Bool(kLinkAlwaysConnectedAddress, 4, "PPP Link Always Connected", linkAlwaysConnected);
}
