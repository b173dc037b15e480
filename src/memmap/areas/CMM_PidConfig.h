#pragma once
// The configuration record of PID loop N (128 bytes at 0xF2100000 + 128 * N, of which the
// device serves the first 108 as one block): tuning, scaling, the memory-map addresses of the
// loop's input, setpoint and output, its algorithm, mode and configuration flags, and the
// current input and setpoint (read only).
//
// Read runs the presence scan over the unit's loops first (its result is not kept here), then
// reads the record in one 108-byte block. Write sends the 25 writable words one by one.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_PidLoopArea.h"

class CMM_PidConfig : public CMM_PidLoopArea {
public:
    static constexpr std::uint16_t kRecordReadBytes = 108;

    MMValue<float> inputLastScanned;
    MMValue<float> setpointLastScanned;
    MMValue<float> feedForward;
    MMValue<float> output;
    MMValue<float> gain;
    MMValue<float> tuneIntegral;
    MMValue<float> tuneDerivative;
    MMValue<float> feedForwardGain;
    MMValue<float> maxOutputChange;
    MMValue<float> minOutputChange;
    MMValue<float> inputLowRange;
    MMValue<float> inputHighRange;
    MMValue<float> outputLowerClamp;
    MMValue<float> outputUpperClamp;
    MMValue<float> scanTime;
    MMValue<float> outputWhenInputLow;
    MMValue<float> outputWhenInputHigh;
    MMValue<std::int32_t> inputAddress;
    MMValue<std::int32_t> setpointAddress;
    MMValue<std::int32_t> outputAddress;
    MMValue<std::int32_t> algorithm;  // AlgorithmText
    MMValue<std::int32_t> mode;       // ModeText
    MMValue<std::uint32_t> configFlags;
    MMValue<std::uint32_t> configFlagsOnMask;
    MMValue<std::uint32_t> configFlagsOffMask;
    MMValue<float> inputCurrent;     // read only
    MMValue<float> setpointCurrent;  // read only

    explicit CMM_PidConfig(int count) : CMM_PidLoopArea(count) { Clear(); }
    CMM_PidConfig(int index, int count) : CMM_PidLoopArea(index, count) { Clear(); }
    // Compare: the 25 written values. Copy: all 27 values, not the instance index.
    CMM_AREA_COPY_FROM(CMM_PidConfig, CMM_PidLoopArea)

    // "None", "Velocity (Type B - Obsolete)", ... "Interacting"; unknown codes read "None".
    static const char* AlgorithmText(std::int32_t code);
    // "Automatic" for 0, else "Manual".
    static const char* ModeText(std::int32_t mode);

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
