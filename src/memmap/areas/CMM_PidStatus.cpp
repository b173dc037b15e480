/*
 * Reads a PID loop's status record after the presence scan and keeps the scan's mask and
 * completeness in the object.
 */
#include "memmap/areas/CMM_PidStatus.h"

bool CMM_PidStatus::OnReadStart(TlvFrellIoMemMap* client) {
    bool complete = false;
    // On a stopped scan, scanComplete keeps its old value, while configuredLoops may hold only the
    // loops before the failure.
    if (ScanLoops(client, configuredLoops, complete)) return true;
    scanComplete = complete;
    return false;
}

void CMM_PidStatus::Layout(MMFields& f) {
    f.Local("Configured Loops", configuredLoops);
    f.Local("Scan Complete", scanComplete, mm::Keep);

    const std::uint32_t r = RecordAddress(kStatusBase, kStatusStride);
    constexpr unsigned kRo = mm::Rd | mm::Cpy;
    f.Float(r + 0x00, "Current Value Of Error", error, kRo);
    f.Float(r + 0x04, "Current Value Of P (Gain)", termP, kRo);
    f.Float(r + 0x08, "Current Value Of I (Integral)", termI, kRo);
    f.Float(r + 0x0C, "Current Value Of D (Derivative)", termD, kRo);
    f.Float(r + 0x10, "Current Value Of Integral", integral, kRo);
    // Offsets 0x14 to 0x27 are not mapped; the scan counter follows them.
    f.Long(r + 0x28, "Scan Counter", scanCounter, kRo);
    f.Dword(r + 0x2C, "Status Flags", statusFlags, mm::Rw | mm::Hex);
    f.Dword(r + 0x30, "Status Flags On Mask", statusFlagsOnMask, mm::Rw | mm::Hex);
    f.Dword(r + 0x34, "Status Flags Off Mask", statusFlagsOffMask, mm::Rw | mm::Hex);
}
