#pragma once
// What the areas of one module position share (CAN, HART, SSI encoder, Wiegand card reader,
// serial, motion, Profibus, PID and high-density digital modules). An I/O unit has 16 module
// positions (0 .. 15); each such module keeps its settings in a table of its own with one record
// per position (RecordAddress(base, stride)), and the device reports the module's type code at
// 0xF0C00000 + 256 * N and, for most kinds, a 16-byte module information block.
//
// CMM_ModuleBase holds the position (the instance index, at most 15) and the module type; the
// information block is an MMModuleInfo member of the classes that read it, declared at the
// address the class uses. Module type and information block are read, copied, never written
// and never compared.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

// The module information block of one position.
struct MMModuleInfo {
    static constexpr std::uint32_t kStride = 16;

    MMValue<std::uint8_t> firstByte;  // kept, not shown
    MMValue<std::uint8_t> subtype;
    MMValue<std::uint8_t> hardwareMonth;
    MMValue<std::uint8_t> hardwareDay;
    MMValue<std::uint16_t> hardwareYear;
    MMValue<std::uint32_t> loaderVersion;
    MMValue<std::uint32_t> firmwareVersion;

    // Declares the seven fields of the block at address (one request each when read).
    void Declare(MMFields& f, std::uint32_t address);

    // "1 (Revision A)"; a subtype of 0 shows as "0".
    std::string GetSubtypeText() const;
    // "2019-07-04" (year-month-day); "N/A" when the year is 0.
    std::string GetHardwareDateText() const;
    // The firmware version texts; "N/A" for a version of 0.
    std::string GetLoaderVersionText() const;
    std::string GetFirmwareVersionText() const;
};

class CMM_ModuleBase : public CMM_Base {
public:
    static constexpr std::int32_t kMaxIndex = 15;
    static constexpr std::uint32_t kModuleTypeBase = mmaddr::kPointRecords64;  // + 256 * N
    static constexpr std::uint32_t kModuleInfoBase = 0xF03A7F00;  // + 16 * N
    static constexpr std::int32_t kFirstPortNumber = 22500;

    MMValue<std::int32_t> moduleType;

    // The default Port Number of port 0 (A) or 1 (B) at this position: 22500 + 2 * N + port;
    // 22500 + port for an object without a valid position.
    std::int32_t DefaultPortNumber(int port) const {
        return kFirstPortNumber + 2 * IndexOr(0) + port;
    }

protected:
    CMM_ModuleBase() : CMM_Base(kMaxIndex) {}
    explicit CMM_ModuleBase(int index) : CMM_Base(kMaxIndex) {
        SetIndex(static_cast<std::uint32_t>(index));
    }
    CMM_ModuleBase(const CMM_ModuleBase& other, CMM_Base::CopyLimitsTag tag)
        : CMM_Base(other, tag) {}

    // The module type quadlet of this position (read and copied only).
    void DeclareModuleType(MMFields& f);
    // The module type, then the information block of this position in the table at infoBase.
    void DeclareTypeAndInfo(MMFields& f, MMModuleInfo& info,
                            std::uint32_t infoBase = kModuleInfoBase);
};
