/*
 * Maps one PID loop's configuration record onto its fields and turns the algorithm and mode codes
 * into texts. OnReadStart runs the base's presence scan into a local mask that is thrown away, so
 * only its stop result counts. Layout then declares every word inside one block that starts at the
 * instance's record.
 */
#include "memmap/areas/CMM_PidConfig.h"

#include <array>

const char* CMM_PidConfig::AlgorithmText(std::int32_t code) {
    static const char* const kTexts[] = {"None",
                                         "Velocity (Type B - Obsolete)",
                                         "ISA (Obsolete)",
                                         "Parallel (Obsolete)",
                                         "Interacting (Obsolete)",
                                         "Velocity (Type C)",
                                         "ISA",
                                         "Parallel",
                                         "Interacting"};
    // Codes outside the table fall back to kTexts[0]: 6 gives "ISA", while 9 or -1 give "None".
    return TableText(kTexts, code, kTexts[0]);
}

const char* CMM_PidConfig::ModeText(std::int32_t mode) {
    // Any nonzero mode, negative ones included, reads "Manual".
    return mode == 0 ? "Automatic" : "Manual";
}

bool CMM_PidConfig::OnReadStart(TlvFrellIoMemMap* client) {
    // The scan is made as on the status area, but nothing of it is used here.
    std::array<std::uint32_t, 8> mask{};
    bool complete = false;
    // Returns true when a scan read stopped, which also stops this read before the record is
    // touched.
    return ScanLoops(client, mask, complete);
}

void CMM_PidConfig::Layout(MMFields& f) {
    const std::uint32_t r = RecordAddress(kConfigBase, kConfigStride);
    constexpr unsigned kRo = mm::Rd | mm::Cpy;  // read and copied, never written or compared

    // The last field starts at 0x68, so 0x68 + 4 = 108 bytes cover every word below; the last 20
    // bytes of the 128-byte record are never read.
    f.Block(r, kRecordReadBytes);
    f.Float(r + 0x00, "Last Scanned Value Of Input", inputLastScanned);
    f.Float(r + 0x04, "Last Scanned Value Of Setpoint", setpointLastScanned);
    f.Float(r + 0x08, "Current Value Of Feed Forward", feedForward);
    f.Float(r + kOutputOffset, "Current Value Of Output", output);
    f.Float(r + 0x10, "Gain", gain);
    f.Float(r + 0x14, "Tune I (Integral)", tuneIntegral);
    f.Float(r + 0x18, "Tune D (Derivative)", tuneDerivative);
    f.Float(r + 0x1C, "Feed Forward Gain", feedForwardGain);
    f.Float(r + 0x20, "Maximum Output Change Allowed", maxOutputChange);
    f.Float(r + 0x24, "Minimum Output Change Allowed", minOutputChange);
    f.Float(r + 0x28, "Input Low Range", inputLowRange);
    f.Float(r + 0x2C, "Input High Range", inputHighRange);
    f.Float(r + 0x30, "Output Lower Clamp", outputLowerClamp);
    f.Float(r + 0x34, "Output Upper Clamp", outputUpperClamp);
    f.Float(r + 0x38, "Scan Time (seconds)", scanTime);
    f.Float(r + 0x3C, "Output Value When Input Is Low", outputWhenInputLow);
    f.Float(r + 0x40, "Output Value When Input Is High", outputWhenInputHigh);
    f.Long(r + 0x44, "MemMap Address For Input", inputAddress, mm::Rw | mm::Hex);
    f.Long(r + 0x48, "MemMap Address For Setpoint", setpointAddress, mm::Rw | mm::Hex);
    f.Long(r + 0x4C, "MemMap Address For Output", outputAddress, mm::Rw | mm::Hex);
    // kAlgorithmOffset is also the word ScanLoops reads for every loop, so the scan and this field
    // use the same address.
    f.Long(r + kAlgorithmOffset, "Algorithm", algorithm);
    f.Long(r + kModeOffset, "Mode", mode);
    f.Dword(r + 0x58, "Configuration Flags", configFlags, mm::Rw | mm::Hex);
    f.Dword(r + 0x5C, "Configuration Flags On Mask", configFlagsOnMask, mm::Rw | mm::Hex);
    f.Dword(r + 0x60, "Configuration Flags Off Mask", configFlagsOffMask, mm::Rw | mm::Hex);
    // The last two words carry kRo, which keeps them out of the 25 values that Write sends and
    // Compare tests.
    f.Float(r + 0x64, "Current Value Of Input", inputCurrent, kRo);
    f.Float(r + 0x68, "Current Value Of Setpoint", setpointCurrent, kRo);
    f.EndBlock();
}
