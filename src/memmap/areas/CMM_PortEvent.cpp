/*
 * Lays out one port-event record and runs the presence scan that marks which events are
 * configured. The scan and the field layout both take the record address from the table address
 * and recordSize, which is 116 unless a derived class sets 112. The read start hook runs the scan
 * before any record field is read. configuredMask, scanComplete and recordSize are local fields,
 * not device words. The fields that exist only in a full record are declared conditionally, so a
 * 112-byte unit never has them requested.
 */
#include "memmap/areas/CMM_PortEvent.h"

#include "memmap/areas/PresenceScan.h"

namespace {

// The ports mask (record offset 0x00) non-zero.
bool PortEventConfigured(const std::uint8_t* record) { return AnyByteSet(record, 4); }

}  // namespace

CMM_PortEvent::CMM_PortEvent(std::uint32_t tableAddress, const char* portsLabel)
    : CMM_Base(kCount - 1), m_tableAddress(tableAddress), m_portsLabel(portsLabel) {}

CMM_PortEvent::CMM_PortEvent(const CMM_PortEvent& other, CopyLimitsTag tag)
    : CMM_Base(other, tag), m_tableAddress(other.m_tableAddress), m_portsLabel(other.m_portsLabel) {}

const char* CMM_PortEvent::PriorityText(std::int32_t priority) {
    return priority == 0 ? "High" : "Low";
}

bool CMM_PortEvent::ScanPresence(TlvFrellIoMemMap* client) {
    // The scan stride is the current recordSize, so whatever sets recordSize has to run before the
    // scan.
    const PresenceTable table{m_tableAddress, static_cast<std::uint32_t>(recordSize), 8, 4};
    // The predicate tests the first four bytes of each record, the ports mask, so an event with a
    // zero mask counts as not configured.
    return RunPresenceScan(*this, client, table, &PortEventConfigured, configuredMask,
                           scanComplete);
}

// One 32-bit word in configuredMask is enough for the kCount = 32 events.
bool CMM_PortEvent::IsConfigured(int event) const { return PresenceBit(configuredMask, event); }

// A true result from the scan becomes the start hook's result.
bool CMM_PortEvent::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_PortEvent::Layout(MMFields& f) {
    f.Local("Configured Events", configuredMask);
    f.Local("Presence Scan Complete", scanComplete);
    f.Local("Record Size", recordSize, 0, kFullRecordBytes);

    f.Int64(kScratchPadAddress, "Scratch Pad Bits", scratchPadBits, mm::Ro);
    // This runs after the scan and the scratch-pad read, so neither of them decides the area's
    // success.
    f.OnRead([this] { MarkNothingSucceeded(); });

    const std::uint32_t r =
        RecordAddress(m_tableAddress, static_cast<std::uint32_t>(recordSize));
    // This is the word that PortEventConfigured tests; its label comes from the derived class.
    f.Dword(r + 0x00, m_portsLabel, portsMask, mm::Rw | mm::Hex);
    f.Long(r + 0x08, "SNMP Specific Trap Type", trapType);
    f.Long(r + 0x0C, "SNMP Trap Period (seconds)", trapPeriod);
    // Each text is 40 bytes: 0x10 + 40 = 0x38, and 0x38 + 40 = 0x60, where the scratch-pad words
    // begin.
    f.String(r + 0x10, kTextBytes, "Pattern String (wildcards allowed - e.g. *,?)", patternString);
    f.String(r + 0x38, kTextBytes, "Resulting String (plug-ins allowed)", resultingString);
    f.Int64(r + 0x60, "Scratch Pad Bits ON", bitsOn, mm::Rw | mm::Hex);
    f.Int64(r + 0x68, "Scratch Pad Bits OFF", bitsOff, mm::Rw | mm::Hex);

    // The short record has neither the e-mail flag nor the per-event words.
    const bool full = recordSize == kFullRecordBytes;
    // The flag spans 0x70 to 0x74, which is byte 116, so it lies outside a 112-byte record.
    f.SupportedIf(full).Bool(r + 0x70, 4, "Enable E-mail Message", emailEnabled);
    // 32 full records take 32 × 116 = 0xE80 bytes, so this table follows them; at 4 bytes per
    // event it ends at 0xE80 + 128 = 0xF00, where the next table starts.
    f.SupportedIf(full).Long(RecordAddress(m_tableAddress + 0xE80, 4), "SNMP Trap Priority",
                             trapPriority);
    f.SupportedIf(full).Bool(RecordAddress(m_tableAddress + 0xF00, 4), 4, "Disable SNMP Trap",
                             trapDisabled);
}
