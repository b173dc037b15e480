#include "memmap/areas/CMM_HARTModule.h"

// Declares the module type and information block, then the two port records of this position: six
// words each, 0x30 apart inside the 96-byte record.
void CMM_HARTModule::Layout(MMFields& f) {
    DeclareTypeAndInfo(f, info);

    const std::uint32_t r = RecordAddress(kRecordBase, kRecordStride);
    for (int k = 0; k < 2; ++k) {
        Port& p = ports[static_cast<std::size_t>(k)];
        const std::uint32_t a = r + kPortStride * static_cast<std::uint32_t>(k);
        // At position 3, port A defaults to 22500 + 2 × 3 + 0 = 22506 and port B to 22507.
        f.Long(a + 0x00, "Port Number", p.portNumber, mm::Rw, DefaultPortNumber(k));
        f.Long(a + 0x04, "Primary Master", p.primaryMaster);
        f.Long(a + 0x08, "Retry Limit", p.retryLimit, mm::Rw, 2);
        f.Long(a + 0x0C, "Burst Message", p.burstMessage);
        f.Long(a + 0x10, "Promiscuous Mode", p.promiscuousMode);
        f.Long(a + 0x14, "Preambles Count", p.preamblesCount, mm::Rw, 5);
    }
}
