/*
 * Reads the PPP link's status words and turns the state and connection-type codes into texts.
 * OnReadStart first tests the unit type against kShortPppStateUnitTypes and keeps the answer in
 * m_shortStates. The state callback in Layout then uses that answer to choose between the
 * six-entry and the ten-entry list. OnReadDone tests the unit type against the second set and
 * keeps the result in unitFlag.
 */
#include "memmap/areas/CMM_PPPStatus.h"

namespace {

// Six states, used when m_shortStates is set. The same code reads differently in the two lists: 3
// is "Connected" here and "Outgoing Disconnecting" in kLongStates.
constexpr const char* kShortStates[] = {"Null",      "Connecting",    "Listening",
                                        "Connected", "Disconnecting", "Disconnected"};
constexpr const char* kLongStates[] = {
    "Idle",                "Outgoing Connecting", "Outgoing Connected", "Outgoing Disconnecting",
    "Listening",           "Incoming Connecting", "Incoming Connected", "Incoming Disconnecting",
    "Shutting Down",       "Disabled"};
constexpr const char* kConnectionTypes[] = {"Outgoing", "Incoming", "None"};

}  // namespace

std::string CMM_PPPStatus::StateText(std::uint32_t code, bool shortList) {
    return shortList ? TableTextOrCode(kShortStates, code) : TableTextOrCode(kLongStates, code);
}

std::string CMM_PPPStatus::ConnectionTypeText(std::uint32_t code) {
    return TableTextOrCode(kConnectionTypes, code);
}

bool CMM_PPPStatus::OnReadStart(TlvFrellIoMemMap* client) {
    const int result = ReadUnitTypeIn(client, kShortPppStateUnitTypes, &m_shortStates);
    SetStatus(result);
    // The read goes on only when the unit-type test returned 1; every other result stops it,
    // including one the device answered.
    return result != 1;
}

bool CMM_PPPStatus::OnReadDone(TlvFrellIoMemMap* client) {
    // The probe's result is reported in the status word but does not decide the area's result,
    // unless it went unanswered: then the flag is unknown and the read fails with it.
    const int result = ReadUnitTypeIn(client, kPppStatusFlagUnitTypes, &unitFlag);
    SetStatus(result);
    return !DeviceResponded(result);
}

void CMM_PPPStatus::Layout(MMFields& f) {
    f.Local("Status", stateText, 0, "Unknown");
    f.Local("Connection Type", connectionTypeText, 0, "Unknown");
    f.Local("Unit Flag", unitFlag, mm::Cpy);

    // The callback after this word fills the text only from a valid code, so an unanswered word
    // leaves the "Unknown" default from the Local declaration.
    f.Dword(kStateAddress, "Status", stateCode, mm::Rd);
    f.OnRead([this] {
        if (stateCode.valid) stateText = {StateText(stateCode.value, m_shortStates), true};
    });
    f.Dword(kConnectionTypeAddress, "Connection Type", connectionTypeCode, mm::Rd);
    f.OnRead([this] {
        if (connectionTypeCode.valid)
            connectionTypeText = {ConnectionTypeText(connectionTypeCode.value), true};
    });
    f.Dword(kBase + 0x08, "Number Of Retries", retries, mm::Ro);
    f.Dword(kBase + 0x0C, "Idle Timer", idleTimer, mm::Ro);
    f.Dword(kBase + 0x10, "Retry Timer", retryTimer, mm::Ro);
    f.Dword(kBase + 0x14, "Disable Timer", disableTimer, mm::Ro);
    f.Dword(kBase + 0x18, "Outgoing Connect Timer", outgoingConnectTimer, mm::Ro);
    f.Dword(kBase + 0x1C, "Buffered Outgoing Frames", bufferedOutgoingFrames, mm::Ro);
    f.Dword(kBase + 0x20, "Uart TX Buffer Overruns", uartTxBufferOverruns, mm::Ro);
    f.Long(kBase + 0x24, "Current Local IP Address", currentLocalIp, mm::Ro | mm::Ip4);
}
