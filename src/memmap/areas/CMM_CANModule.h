#pragma once
// The CAN module area of module position N (0 .. 15): the module type and information block,
// the record at 0xF03A9000 + 44 * N (port number, baud rate, two data masks and six filters)
// and the Enable Transmit flag at 0xF03A92C0 + 20 * N.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_ModuleBase.h"

class CMM_CANModule : public CMM_ModuleBase {
public:
    static constexpr std::int32_t kModuleTypeCode = 252;
    static constexpr std::uint32_t kRecordBase = 0xF03A9000;          // + 44 * N
    static constexpr std::uint32_t kRecordStride = 44;
    static constexpr std::uint32_t kEnableTransmitBase = 0xF03A92C0;  // + 20 * N
    static constexpr std::uint32_t kEnableTransmitStride = 20;
    static constexpr std::int32_t kDefaultBaudRate = 250000;
    // The baud rates the module offers.
    static constexpr std::array<std::int32_t, 8> kBaudRates{1000000, 500000, 250000, 125000,
                                                            100000,  50000,  20000,  10000};

    static bool IsModuleType(std::int32_t code) { return code == kModuleTypeCode; }

    MMModuleInfo info;
    MMValue<std::int32_t> portNumber;
    MMValue<std::int32_t> baudRate;
    // Data mask 0 applies to filters 0 and 1, data mask 1 to filters 2 .. 5.
    std::array<MMValue<std::int32_t>, 2> dataMasks;
    std::array<MMValue<std::int32_t>, 6> filters;
    MMValue<bool> enableTransmit;

    CMM_CANModule() { Clear(); }
    explicit CMM_CANModule(int index) : CMM_ModuleBase(index) { Clear(); }
    // Compare: the ten record words and Enable Transmit. Copy: index, type, block, all values.
    CMM_AREA_COPY_FROM(CMM_CANModule, CMM_ModuleBase)

protected:
    void Layout(MMFields& f) override;
};
