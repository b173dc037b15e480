#pragma once
// The state of the device's PPP link (read only): the link state and connection type as texts,
// retry count, timers, buffer figures and the current local IP address. Single instance.
//
// Units of the short-PPP-state set (kShortPppStateUnitTypes) number their states with a six-state
// list, all others with a ten-state list; Read asks the unit type first.
//
// A status-only area: Write sends nothing and any two objects compare equal.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/UnitTypes.h"

class CMM_PPPStatus : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF03EB800;
    static constexpr std::uint32_t kStateAddress = kBase;
    static constexpr std::uint32_t kConnectionTypeAddress = kBase + 0x04;

    // Texts of the last Read; "Unknown" until the device gave the word (valid flag false).
    MMValue<std::string> stateText;
    MMValue<std::string> connectionTypeText;
    MMValue<std::uint32_t> retries;
    MMValue<std::uint32_t> idleTimer;
    MMValue<std::uint32_t> retryTimer;
    MMValue<std::uint32_t> disableTimer;
    MMValue<std::uint32_t> outgoingConnectTimer;
    MMValue<std::uint32_t> bufferedOutgoingFrames;
    MMValue<std::uint32_t> uartTxBufferOverruns;
    MMValue<std::int32_t> currentLocalIp;  // shown only while valid
    // The unit is one of kPppStatusFlagUnitTypes.
    bool unitFlag = false;

    // The words behind the two texts.
    MMValue<std::uint32_t> stateCode;
    MMValue<std::uint32_t> connectionTypeCode;

    CMM_PPPStatus() { Clear(); }
    // Compare: always true. Copy: the seven counters, the current local IP address and the
    // unit flag (not the texts).
    CMM_AREA_COPY(CMM_PPPStatus)

    // The text of a state code by the six-state or the ten-state list; "<code>" outside it.
    static std::string StateText(std::uint32_t code, bool shortList);
    // "Outgoing", "Incoming", "None"; "<code>" for any other value.
    static std::string ConnectionTypeText(std::uint32_t code);

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
    bool OnReadDone(TlvFrellIoMemMap* client) override;

private:
    using CMM_Base::Write;  // no Write: the area is read only
    bool m_shortStates = false;
};
