/*
 * Handles one log point of the 64-record table, together with the shared e-mail words and the
 * device's scratch-pad bits. A presence scan runs at the start of each Read and records which log
 * points are configured in configuredMask; the scan results survive Clear. The value at the logged
 * address is read only when that address itself was read successfully.
 */
#include "memmap/areas/CMM_DataLogging.h"

#include "memmap/areas/PresenceScan.h"

namespace {

// The address (record offset 0x10) has a non-zero top byte and a trigger mask is set.
bool LogPointConfigured(const std::uint8_t* record) {
    // The first 16 bytes are the two 8-byte triggers; a non-zero byte in either one counts.
    return record[0x10] != 0 && AnyByteSet(record, 16);
}

}  // namespace

const char* CMM_DataLogging::FormatText(std::int32_t format) {
    switch (format) {
    case kFormatFloat: return "Float (0x66)";
    case kFormatInteger: return "Integer (0x64)";
    case kFormatBitmask: return "Bitmask (0x78)";
    default: return "";
    }
}

// The highest index is kCount - 1 = 63.
CMM_DataLogging::CMM_DataLogging() : CMM_Base(kCount - 1) { Clear(); }

CMM_DataLogging::CMM_DataLogging(int index) : CMM_Base(kCount - 1) {
    // The index is set before Clear, so the default logged address computed in Layout uses this
    // log point's index.
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_DataLogging::ScanPresence(TlvFrellIoMemMap* client) {
    // Eight blocks of eight 28-byte records cover all 64 log points.
    const PresenceTable table{kTableAddress, kRecordBytes, 8, 8};
    return RunPresenceScan(*this, client, table, &LogPointConfigured, configuredMask,
                           scanComplete);
}

bool CMM_DataLogging::IsConfigured(int logPoint) const {
    return PresenceBit(configuredMask, logPoint);
}

// Scanning first means configuredMask is current before the record's fields are read.
bool CMM_DataLogging::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_DataLogging::Layout(MMFields& f) {
    f.Local("Configured Log Points", configuredMask, mm::Keep);
    f.Local("Presence Scan Complete", scanComplete, mm::Keep);

    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    f.Int64(r + 0x00, "Trigger ON", triggerOn, mm::Rw | mm::Hex);
    f.Int64(r + 0x08, "Trigger OFF", triggerOff, mm::Rw | mm::Hex);
    // The default address spaces log points 64 bytes apart: log point 3 defaults to
    // kDefaultLoggedBase + 192.
    f.Dword(r + 0x10, "Address of value to log", loggedAddress, mm::Rw | mm::Hex,
            kDefaultLoggedBase + 64 * static_cast<std::uint32_t>(IndexOr(0)));
    // The value at the logged address: read only after the address itself was. Clear keeps the
    // last value read but not its valid flag.
    f.When(!f.Reading() || loggedAddress.valid)
        .Long(loggedAddress.value, "Current Value", currentValue, mm::Ro | mm::Keep);
    f.Local("Current Value Valid", currentValue.valid);
    f.Long(r + 0x14, "Data Format", dataFormat, mm::Rw, kFormatFloat);
    f.Long(r + 0x18, "Logging interval in milliseconds", interval, mm::Rw, 5000);
    // These two words are shared, so every log point's record includes them.
    f.Bool(kEmailEnabledAddress, 4, "E-mail Enabled for all data logging", emailEnabled);
    f.Long(kEntriesPerEmailAddress, "Number of Datalog entries per E-mail", entriesPerEmail);
    f.Int64(kScratchPadAddress, "Scratch Pad Bits", scratchPadBits, mm::Ro);
}
