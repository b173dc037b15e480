#pragma once
// A PID module (module type 208) runs one PID loop in the module itself. This area mirrors its
// 28-word block at 0xF4000000 + 256 * N for module position N = 0 .. 15, together with whether
// the module at that position is a PID module. The block is read whatever the module type.

#include <cstdint>

#include "memmap/areas/CMM_ModuleBase.h"

class CMM_PidModule : public CMM_ModuleBase {
public:
    static constexpr std::int32_t kPidModuleType = 208;
    static constexpr std::uint32_t kRecordBase = 0xF4000000;  // + 256 * N

    bool isPidModule = false;      // the module type read is 208
    bool moduleTypeValid = false;  // the module type could be read

    MMValue<std::int32_t> controlWord;
    MMValue<std::int32_t> statusFlags;  // read only
    MMValue<std::uint32_t> scantimeBase;
    MMValue<std::uint32_t> scantimeMultiplier;
    MMValue<std::uint32_t> tpoPeriodMultiplier;
    MMValue<std::uint32_t> output;
    MMValue<std::uint32_t> tuneProportional;
    MMValue<std::uint32_t> tuneIntegralRatio;
    MMValue<std::uint32_t> tuneDerivativeRatio;
    MMValue<std::uint32_t> setpoint;
    MMValue<std::uint32_t> processVariable;
    MMValue<std::uint32_t> filterExponential;
    MMValue<std::uint32_t> setpointLowLimit;
    MMValue<std::uint32_t> setpointHighLimit;
    MMValue<std::uint32_t> processLowLimit;
    MMValue<std::uint32_t> processHighLimit;
    MMValue<std::uint32_t> outputLowLimit;
    MMValue<std::uint32_t> outputHighLimit;
    MMValue<std::uint32_t> outputSlewRate;
    MMValue<std::uint32_t> outputDeadband;
    // Read only, from 0x50 on.
    MMValue<std::uint32_t> currentPid;
    MMValue<std::uint32_t> lastPid;
    MMValue<std::uint32_t> oldestPid;
    MMValue<std::uint32_t> currentPidError;
    MMValue<std::uint32_t> lastPidError;
    MMValue<std::uint32_t> outputChange;
    MMValue<std::uint32_t> outputValue;
    MMValue<std::uint32_t> scantimeCountdown;

    CMM_PidModule() { Clear(); }
    explicit CMM_PidModule(int index) : CMM_ModuleBase(index) { Clear(); }
    // Compare: Control Word and the 18 written words. Copy: the index, the module type, both
    // flags, all values.
    CMM_AREA_COPY_FROM(CMM_PidModule, CMM_ModuleBase)

protected:
    void Layout(MMFields& f) override;
};
