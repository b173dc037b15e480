/*
 * Handles one digital event from a table of event records: a presence scan over the table, the
 * record's eight 64-bit event and reaction masks, a state byte for each event, and the device's
 * shared scratch-pad bits. A presence scan runs at the start of each Read and marks an event as
 * configured when either its digital or scratch-pad event masks are non-zero. The count given at
 * construction sets the highest index and the number of 16-record blocks scanned.
 */
#include "memmap/areas/CMM_DigitalEvent.h"

#include <algorithm>

#include "memmap/areas/PresenceScan.h"

namespace {

// Event Digital ON/OFF (0x00) or Event Scratch Pad Bits ON/OFF (0x20) non-zero.
bool DigitalEventConfigured(const std::uint8_t* record) {
    // Only the event masks are checked; a record with reactions alone is not counted as
    // configured.
    return AnyByteSet(record + 0x00, 16) || AnyByteSet(record + 0x20, 16);
}

}  // namespace

CMM_DigitalEvent::CMM_DigitalEvent(int count)
    : CMM_Base(std::clamp(count, 1, kMaxCount) - 1) {
    Clear();
}

CMM_DigitalEvent::CMM_DigitalEvent(int index, int count) : CMM_DigitalEvent(count) {
    // The delegating constructor has already cleared the fields; clearing again after SetIndex
    // applies the new index.
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_DigitalEvent::ScanPresence(TlvFrellIoMemMap* client) {
    // A count of 48 gives 48 / 16 = 3 blocks of 16 records.
    const auto blocks = static_cast<std::uint32_t>(GetMaxIndex() + 1) / 16;
    const PresenceTable table{kTableAddress, kRecordBytes, 16, blocks};
    return RunPresenceScan(*this, client, table, &DigitalEventConfigured, configuredMask,
                           scanComplete);
}

bool CMM_DigitalEvent::IsConfigured(int event) const { return PresenceBit(configuredMask, event); }

bool CMM_DigitalEvent::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_DigitalEvent::Layout(MMFields& f) {
    f.Local("Configured Digital Events", configuredMask);
    f.Local("Presence Scan Complete", scanComplete);

    f.Int64(kScratchPadAddress, "Scratch Pad Bits", scratchPadBits, mm::Ro);
    // This read hook calls MarkNothingSucceeded, and it is registered after the shared scratch-pad
    // word and before the event record.
    f.OnRead([this] { MarkNothingSucceeded(); });

    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    constexpr unsigned kMask = mm::Rw | mm::Hex;
    // The eight masks are consecutive 8-byte words at offsets 0x00 .. 0x38.
    f.Int64(r + 0x00, "Event: Digital ON", eventDigitalOn, kMask);
    f.Int64(r + 0x08, "Event: Digital OFF", eventDigitalOff, kMask);
    f.Int64(r + 0x10, "Reaction: Digital ON", reactionDigitalOn, kMask);
    f.Int64(r + 0x18, "Reaction: Digital OFF", reactionDigitalOff, kMask);
    f.Int64(r + 0x20, "Event: Scratch Pad Bits ON", eventScratchPadOn, kMask);
    f.Int64(r + 0x28, "Event: Scratch Pad Bits OFF", eventScratchPadOff, kMask);
    f.Int64(r + 0x30, "Reaction: Scratch Pad Bits ON", reactionScratchPadOn, kMask);
    f.Int64(r + 0x38, "Reaction: Scratch Pad Bits OFF", reactionScratchPadOff, kMask);
    // The state is one byte per event, so event 5's byte is at kStateAddress + 5.
    f.Byte(RecordAddress(kStateAddress, 1), "Is Event Occurring?", eventOccurring, mm::Ro);
}
