/*
 * Lays out one CAN module: its type and information block, a ten-word record found by the module's
 * index, and an Enable Transmit flag in a separate table.
 */
#include "memmap/areas/CMM_CANModule.h"

void CMM_CANModule::Layout(MMFields& f) {
    DeclareTypeAndInfo(f, info);

    // With a stride of 44 bytes, module 2's record starts at 0xF03A9000 + 88 = 0xF03A9058.
    const std::uint32_t r = RecordAddress(kRecordBase, kRecordStride);
    f.Long(r + 0x00, "Port Number", portNumber, mm::Rw, DefaultPortNumber(0));
    f.Long(r + 0x04, "Baud Rate", baudRate, mm::Rw, kDefaultBaudRate);
    // Masks and filters are interleaved: mask 0 at 0x08, filters 0 and 1, mask 1 at 0x14, then
    // filters 2 .. 5 from 0x18 to 0x24.
    f.Long(r + 0x08, {"Data Mask %d", 0}, dataMasks[0]);
    f.Long(r + 0x0C, {"Filter %d", 0}, filters[0]);
    f.Long(r + 0x10, {"Filter %d", 1}, filters[1]);
    f.Long(r + 0x14, {"Data Mask %d", 1}, dataMasks[1]);
    for (int k = 2; k < 6; ++k) {
        f.Long(r + 0x18 + 4 * static_cast<std::uint32_t>(k - 2), {"Filter %d", k}, filters[k]);
    }
    f.Bool(RecordAddress(kEnableTransmitBase, kEnableTransmitStride), 4, "Enable Transmit",
           enableTransmit);
}
