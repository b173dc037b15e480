#pragma once
// A unit's PPP settings (dial-up and serial IP links). Plain values read and written directly.
// The modem strings differ from the defaults of the device's PPP area. Logins and passwords are
// kept as entered because the file and the device need them; they are never logged.

#include <cstdint>
#include <string>

class TlvPPPObject {
public:
    explicit TlvPPPObject(int ownerUnitId) : ownerUnitId(ownerUnitId) {}

    int ownerUnitId;
    int used = 0;
    int incomingEnabled = 0;
    int incomingDefaultGateway = 0;   // set the default gateway to PPP
    int alwaysConnected = 0;
    int outgoingEnabled = 0;
    int outgoingDefaultGateway = 0;
    int useLocalAddress = 0;
    std::uint32_t localAddress = 0xC0A80001;   // 192.168.0.1
    std::uint32_t subnetMask = 0;
    int maxAuthenticationRetries = 3;
    int baudRate = 19200;
    int dataBits = 8;
    int stopBits = 1;
    int incomingInactivityTimeout = 30;
    std::uint32_t remoteAddress = 0xC0A80002;  // 192.168.0.2
    int outgoingInactivityTimeout = 30;
    int maxConnectTime = 0;
    int maxDialRetries = 0;
    int retryInterval = 0;
    int disableTime = 0;
    int connectTimeout = 60;
    int echoRequestPeriod = 10;
    int echoRequestRetries = 3;
    std::string modemInitString = "AT&D0^M~~~~";
    std::string modemHangupString = "~~~+++~~~ATH0^M~~~";
    std::string parity = "None";        // "None", "Odd", "Even"
    std::string flowControl = "None";   // "None", "Hardware"
    std::string modemListenString = "ATS0=1^M~";
    std::string incomingLogin;
    std::string incomingPassword;
    std::string outgoingLogin;
    std::string outgoingPassword;
    std::string phoneNumber;

    bool operator==(const TlvPPPObject&) const = default;
};
