/*
 * Lays out an SSI module: the module type, then two port blocks of nine 32-bit words each inside
 * this position's record. It also supplies texts for the coded port words.
 */
#include "memmap/areas/CMM_SSIModule.h"

void CMM_SSIModule::Layout(MMFields& f) {
    DeclareModuleType(f);

    const std::uint32_t r = RecordAddress(kRecordBase, kRecordStride);
    for (std::uint32_t k = 0; k < 2; ++k) {
        Port& p = ports[k];
        // Port 1 starts 0x40 past port 0. Nine words take only 0x24 bytes, so the bytes from 0x24
        // to 0x3F of each block are never touched.
        const std::uint32_t a = r + kPortStride * k;
        f.Long(a + 0x00, "Data Frame Length", p.dataFrameLength);
        f.Long(a + 0x04, "Clock Divider", p.clockDivider);
        f.Long(a + 0x08, "Data Delay, Clock Cycles", p.dataDelayClockCycles);
        f.Long(a + 0x0C, "Most Significant Data Bit Offset", p.msbDataBitOffset);
        f.Long(a + 0x10, "Data Bits in the Data Frame", p.dataBitsInFrame);
        f.Dword(a + 0x14, "Error Bit Offset in the Data Frame", p.errorBitOffset);
        f.Long(a + 0x18, "Error Bit Level", p.errorBitLevel);
        f.Long(a + 0x1C, "Data Encoding", p.dataEncoding);
        f.Long(a + 0x20, "Enable Scanning", p.enableScanning);
    }
}

std::string CMM_SSIModule::GetErrorBitLevelText(std::int32_t value) {
    static const char* const kTexts[] = {"High Bit Indicates Error", "Low Bit Indicates Error"};
    // TableText gives the text for 0 or 1 and an empty text for any other value.
    return TableText(kTexts, value);
}

std::string CMM_SSIModule::GetDataEncodingText(std::int32_t value) {
    static const char* const kTexts[] = {"Binary", "Gray"};
    return TableText(kTexts, value);
}

std::string CMM_SSIModule::GetEnableScanningText(std::int32_t value) {
    // Only 1 counts as enabled; 0, 2 and negative values all read "Disabled".
    return value == 1 ? "Enabled" : "Disabled";
}
