#pragma once
// The device's e-mail settings: the SMTP server and port, the recipient and sender addresses,
// the subject line and the time-out the device uses when it sends a message. Single instance.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_Email : public CMM_Base {
public:
    static constexpr std::uint32_t kServerAddress = 0xF1300000;
    static constexpr std::uint32_t kPortAddress = 0xF1300004;
    static constexpr std::uint32_t kToAddress = 0xF1300008;
    static constexpr std::uint32_t kFromAddress = 0xF130003A;
    static constexpr std::uint32_t kSubjectAddress = 0xF130006C;
    static constexpr std::uint32_t kTimeoutAddress = 0xF13000A0;
    static constexpr std::uint16_t kTextBytes = 50;

    static constexpr std::int32_t kDefaultPort = 25;
    static constexpr std::int32_t kDefaultTimeoutMs = 15000;
    // The sender a cleared object proposes (at most kTextBytes characters).
    static constexpr const char* kDefaultSender = "io-unit@example.com";
    // "$!_seqid_" is expanded by the device, not by this program.
    static constexpr const char* kDefaultSubject = "Ethernet IO Message $!_seqid_";

    MMValue<std::uint32_t> server;  // IPv4, first octet in the high byte
    MMValue<std::int32_t> port;
    MMValue<std::string> to;
    MMValue<std::string> from;
    MMValue<std::string> subject;
    MMValue<std::int32_t> timeout;  // milliseconds

    CMM_Email() { Clear(); }
    CMM_AREA_COPY(CMM_Email)

protected:
    void Layout(MMFields& f) override;
};
