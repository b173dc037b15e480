#pragma once
// The HART module area of module position N (0 .. 15): the module type and information block and
// the record at 0xF03A9400 + 96 * N with six words for each of the ports A (offset 0x00) and
// B (offset 0x30).

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_ModuleBase.h"

class CMM_HARTModule : public CMM_ModuleBase {
public:
    static constexpr std::uint32_t kRecordBase = 0xF03A9400;  // + 96 * N
    static constexpr std::uint32_t kRecordStride = 96;
    static constexpr std::uint32_t kPortStride = 0x30;

    // Both type codes name a HART module.
    static bool IsModuleType(std::int32_t code) { return code == 171 || code == 42; }

    struct Port {
        MMValue<std::int32_t> portNumber;
        MMValue<std::int32_t> primaryMaster;
        MMValue<std::int32_t> retryLimit;
        MMValue<std::int32_t> burstMessage;
        MMValue<std::int32_t> promiscuousMode;
        MMValue<std::int32_t> preamblesCount;
    };

    MMModuleInfo info;
    std::array<Port, 2> ports;  // A, B

    CMM_HARTModule() { Clear(); }
    explicit CMM_HARTModule(int index) : CMM_ModuleBase(index) { Clear(); }
    // Compare: the twelve port words. Copy: index, type, block, all values.
    CMM_AREA_COPY_FROM(CMM_HARTModule, CMM_ModuleBase)

protected:
    void Layout(MMFields& f) override;
};
