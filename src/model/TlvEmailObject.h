#pragma once
// A unit's e-mail client settings (SMTP server, sender, recipient, subject). Plain values that
// the dialog, the tag database file and Send Configuration read and write directly.

#include <cstdint>
#include <string>

class TlvEmailObject {
public:
    explicit TlvEmailObject(int ownerUnitId) : ownerUnitId(ownerUnitId) {}

    int ownerUnitId;
    int used = 0;                    // the unit has e-mail configured; else nothing is sent or saved
    std::uint32_t smtpServer = 0;    // IPv4, host byte order
    int smtpPort = 25;
    int timeoutMs = 30000;
    std::string from;
    std::string to;
    std::string subject;

    bool operator==(const TlvEmailObject&) const = default;
};
