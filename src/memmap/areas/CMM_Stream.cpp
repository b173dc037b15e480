/*
 * Lays out the stream area in address order: I/O mirror, data block address and size, streaming
 * switch, interval, port and eight IPv4 targets.
 */
#include "memmap/areas/CMM_Stream.h"

void CMM_Stream::Layout(MMFields& f) {
    f.Bool(kMirrorAddress, 4, "Enable I/O Mirror", ioMirror);
    f.Dword(kDataAddressAddress, "Address of data to stream", dataAddress, mm::Rw | mm::Hex);
    f.Long(kSizeAddress, "Size of data to stream", dataSize);
    f.Bool(kStreamingAddress, 4, "Enable Streaming", streaming);
    f.Long(kIntervalAddress, "Stream Interval (milliseconds)", interval, mm::Rw, 1000);
    f.Long(kPortAddress, "Streaming Port #", port, mm::Rw, 5001);
    for (int k = 0; k < kTargets; ++k) {
        // Targets lie 4 bytes apart, so target #3 (k = 2) sits at kTargetAddress + 8; labels count
        // from 1.
        f.Dword(kTargetAddress + 4u * static_cast<std::uint32_t>(k),
                MMLabel("Streaming Target #%d", k + 1), targets[static_cast<std::size_t>(k)],
                mm::Rw | mm::Ip4);
    }
}
