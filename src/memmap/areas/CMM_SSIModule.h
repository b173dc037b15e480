#pragma once
// The SSI encoder module area of module position N (0 .. 15): the module type and the record at
// 0xF03A1000 + 256 * N with nine words for each of the ports 0 (offset 0x00) and 1 (offset
// 0x40). SSI modules have no module information block.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_ModuleBase.h"

class CMM_SSIModule : public CMM_ModuleBase {
public:
    static constexpr std::int32_t kModuleTypeCode = 250;
    static constexpr std::uint32_t kRecordBase = 0xF03A1000;  // + 256 * N
    static constexpr std::uint32_t kRecordStride = 256;
    static constexpr std::uint32_t kPortStride = 0x40;

    static bool IsModuleType(std::int32_t code) { return code == kModuleTypeCode; }

    struct Port {
        MMValue<std::int32_t> dataFrameLength;
        MMValue<std::int32_t> clockDivider;
        MMValue<std::int32_t> dataDelayClockCycles;
        MMValue<std::int32_t> msbDataBitOffset;
        MMValue<std::int32_t> dataBitsInFrame;
        MMValue<std::uint32_t> errorBitOffset;
        MMValue<std::int32_t> errorBitLevel;  // 0 high bit, 1 low bit indicates an error
        MMValue<std::int32_t> dataEncoding;   // 0 binary, 1 Gray
        MMValue<std::int32_t> enableScanning; // 1 enabled
    };

    std::array<Port, 2> ports;

    CMM_SSIModule() { Clear(); }
    explicit CMM_SSIModule(int index) : CMM_ModuleBase(index) { Clear(); }
    // Compare: the eighteen port words. Copy: index, type, all values.
    CMM_AREA_COPY_FROM(CMM_SSIModule, CMM_ModuleBase)

    // The choices of the port words; an empty text for a value without one.
    static std::string GetErrorBitLevelText(std::int32_t value);
    static std::string GetDataEncodingText(std::int32_t value);
    static std::string GetEnableScanningText(std::int32_t value);

protected:
    void Layout(MMFields& f) override;
};
