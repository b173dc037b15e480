/*
 * Lays one event message over four device tables, each reached through this instance's record, and
 * adds two local fields for the presence scan. A Read first calls OnReadStart, which scans the
 * whole message table and sets one mask bit for each message whose text byte at 0x40 is non-zero.
 * IsConfigured then answers from that mask without another request. The text helpers turn stored
 * codes into display words for state, priority and copy direction.
 */
#include "memmap/areas/CMM_EventMsg.h"

#include "memmap/areas/PresenceScan.h"

namespace {

// The first byte of the message text (record offset 0x40) non-zero.
bool MessageConfigured(const std::uint8_t* record) { return record[0x40] != 0; }

}  // namespace

const char* CMM_EventMsg::StateText(std::int32_t state) {
    static const char* const kTexts[] = {"Inactive", "Active", "Acknowledged"};
    return TableText(kTexts, state);
}

const char* CMM_EventMsg::PriorityText(std::int32_t priority) {
    return priority == 0 ? "High" : "Low";
}

const char* CMM_EventMsg::CopyDirectionText(std::int32_t direction) {
    return direction == 0 ? "Copy To" : "Copy From";
}

// The base takes the highest index, 127, so the messages are indices 0 .. 127.
CMM_EventMsg::CMM_EventMsg() : CMM_Base(kCount - 1) { Clear(); }

CMM_EventMsg::CMM_EventMsg(int index) : CMM_Base(kCount - 1) {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_EventMsg::ScanPresence(TlvFrellIoMemMap* client) {
    // The 4 and 32 match configuredMask: four 32-bit words with one bit per message, 128 bits in
    // all.
    const PresenceTable table{kRecordTable, kRecordBytes, 4, 32};
    return RunPresenceScan(*this, client, table, &MessageConfigured, configuredMask,
                           scanComplete);
}

bool CMM_EventMsg::IsConfigured(int message) const {
    return PresenceBit(configuredMask, message);
}

// Every Read rescans the table before the record fields are requested, so the mask reflects the
// device at the time of the last Read.
bool CMM_EventMsg::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_EventMsg::Layout(MMFields& f) {
    f.Local("Configured Event Messages", configuredMask, mm::Keep);
    f.Local("Presence Scan Complete", scanComplete);

    // For message 5 the record starts at 0xF1200000 + 5 × 192 = 0xF12003C0, and the offsets below
    // are counted from there.
    const std::uint32_t m = RecordAddress(kRecordTable, kRecordBytes);
    f.Long(m + 0x00, "State", state);
    f.Int64(m + 0x04, "Scratch Pad Trigger ON", triggerOn, mm::Rw | mm::Hex);
    f.Int64(m + 0x0C, "Scratch Pad Trigger OFF", triggerOff, mm::Rw | mm::Hex);
    // The 4 is the flag's width: each boolean fills a whole quadlet, with its period in the
    // quadlet after it.
    f.Bool(m + 0x14, 4, "Enable Stream Packet", streamEnabled);
    f.Long(m + 0x18, "Stream Period (seconds)", streamPeriod);
    f.Bool(m + 0x1C, 4, "Enable E-mail Message", emailEnabled);
    f.Long(m + 0x20, "E-mail Period (seconds)", emailPeriod);
    f.Bool(m + 0x24, 4, "Enable SNMP Trap", trapEnabled);
    f.Long(m + 0x28, "Trap Period (seconds)", trapPeriod);
    f.Long(m + 0x2C, "Trap Type", trapType);
    f.Long(m + 0x30, "Priority", priority);
    f.Bool(m + 0x38, 4, "Enable Serial Module Message", serialEnabled);
    f.Dword(m + 0x3C, "Serial Ports Mask", serialPortsMask, mm::Rw | mm::Hex);
    // The text starts at 0x40, the byte MessageConfigured tests, and its 128 bytes fill the record
    // up to 0xC0 = 192.
    f.String(m + 0x40, kTextBytes, "Message Text", messageText);

    // Copy destination records are 16 bytes long, so message 5 is at 0xF1208050.
    const std::uint32_t c = RecordAddress(kCopyTable, kCopyBytes);
    f.Dword(c + 0x00, "MemMap Address", copyAddress, mm::Rw | mm::Hex);
    f.Dword(c + 0x04, "IP Address of Destination", copyIpAddress, mm::Rw | mm::Ip4);
    f.Long(c + 0x08, "Port", copyPort);
    f.Long(c + 0x0C, "Period (milliseconds)", copyPeriod);

    // GSM copy records are 144 bytes long: the location text takes 0x00 .. 0x7F, and the four
    // words follow at 0x80 .. 0x8F.
    const std::uint32_t g = RecordAddress(kGsmCopyTable, kGsmCopyBytes);
    f.String(g + 0x00, kTextBytes, "Remote Location", remoteLocation);
    f.Long(g + 0x80, "Copy To/From", gsmCopyDirection);
    f.Dword(g + 0x84, "MemMap Address", gsmCopyAddress, mm::Rw | mm::Hex);
    f.Long(g + 0x88, "Number Of Bytes To Copy", gsmCopyBytes);
    f.Long(g + 0x8C, "Retry Period (seconds)", gsmRetryPeriod);

    // Message 5 reads the first 128 bytes at 0xF1209000 + 5 × 260 = 0xF1209514.
    f.String(RecordAddress(kRecentTable, kRecentBytes), kTextBytes, "Most Recent Message Sent",
             mostRecentMessage, mm::Ro);
}
