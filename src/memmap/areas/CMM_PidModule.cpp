/*
 * Mirrors a PID module's 28-word block and records whether the module at the instance's position
 * reports type 208. DeclareModuleType comes before the block so that the OnRead callback can set
 * both flags from the module type just read. The block's words are read whatever that type is.
 */
#include "memmap/areas/CMM_PidModule.h"

void CMM_PidModule::Layout(MMFields& f) {
    f.Local("Is PID Module", isPidModule, mm::Cpy);
    f.Local("Module Type Valid", moduleTypeValid, mm::Cpy);

    DeclareModuleType(f);
    f.OnRead([this] {
        // isPidModule compares the value even when the type word was invalid, so moduleTypeValid
        // is the flag that tells whether it can be trusted.
        isPidModule = moduleType.value == kPidModuleType;
        moduleTypeValid = moduleType.valid;
    });

    // Records are 256 bytes apart: position 3 starts at 0xF4000300.
    const std::uint32_t r = RecordAddress(kRecordBase, 256);
    constexpr unsigned kRo = mm::Rd | mm::Cpy;
    f.Long(r + 0x00, "Control Word", controlWord);
    f.Long(r + 0x04, "Status Flags", statusFlags, kRo | mm::Hex);
    f.Dword(r + 0x08, "Scantime Base", scantimeBase, mm::Rw, 9);
    f.Dword(r + 0x0C, "Scantime Multiplier", scantimeMultiplier, mm::Rw, 99);
    f.Dword(r + 0x10, "TPO Period Multiplier", tpoPeriodMultiplier, mm::Rw, 3);
    f.Dword(r + 0x14, "Output", output);
    f.Dword(r + 0x18, "Tune, Proportional", tuneProportional, mm::Rw, 256);
    f.Dword(r + 0x1C, "Tune, Integral Ratio", tuneIntegralRatio, mm::Rw, 1024);
    f.Dword(r + 0x20, "Tune, Derivative Ratio", tuneDerivativeRatio);
    f.Dword(r + 0x24, "Setpoint", setpoint);
    f.Dword(r + 0x28, "Process Variable", processVariable);
    f.Dword(r + 0x2C, "Filter Exponential", filterExponential);
    f.Dword(r + 0x30, "Setpoint Low Limit", setpointLowLimit);
    f.Dword(r + 0x34, "Setpoint High Limit", setpointHighLimit, mm::Rw, 27500);
    f.Dword(r + 0x38, "Process Low Limit", processLowLimit);
    f.Dword(r + 0x3C, "Process High Limit", processHighLimit, mm::Rw, 27500);
    f.Dword(r + 0x40, "Output Low Limit", outputLowLimit);
    f.Dword(r + 0x44, "Output High Limit", outputHighLimit, mm::Rw, 4095);
    f.Dword(r + 0x48, "Output Slew Rate", outputSlewRate, mm::Rw, 4095);
    f.Dword(r + 0x4C, "Output Deadband", outputDeadband);
    // From 0x50 to 0x6C the eight words use kRo: they are read and copied but never written or
    // compared, and the 28 words end at 0x70.
    f.Dword(r + 0x50, "Current PID", currentPid, kRo);
    f.Dword(r + 0x54, "Last PID", lastPid, kRo);
    f.Dword(r + 0x58, "Oldest PID", oldestPid, kRo);
    f.Dword(r + 0x5C, "Current PID Error", currentPidError, kRo);
    f.Dword(r + 0x60, "Last PID Error", lastPidError, kRo);
    f.Dword(r + 0x64, "Output Change", outputChange, kRo);
    f.Dword(r + 0x68, "Output Value", outputValue, kRo);
    f.Dword(r + 0x6C, "Scantime Countdown", scantimeCountdown, kRo);
}
