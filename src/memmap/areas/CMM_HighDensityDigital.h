#pragma once
// The live state of one high-density digital module (4 to 32 points) at module position
// 0 .. 15: its module type, the 64-bit point state mask and, for input modules, the on- and
// off-latch masks, two further status words and one counter per point. Read only: Write sends
// nothing.
//
// The module type decides what else exists: a standard module reads nothing more, an output
// module only its state mask. A position whose module type the device does not support ends the
// Read there with that answer (0xE005).

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_ModuleBase.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_HighDensityDigital : public CMM_ModuleBase {
public:
    // + 64 * N: five 64-bit words; + 256 * N: one quadlet a point.
    static constexpr std::uint32_t kStatusBase = mmaddr::kHddArea;
    static constexpr std::uint32_t kCounterBase = mmaddr::kHddCounters;
    static constexpr int kMaxPoints = 64;

    // What a module type code says about the module.
    struct ModuleKind {
        bool input = false;
        bool output = false;
        std::int32_t pointCount = 32;
    };
    static ModuleKind KindOfModule(std::int32_t moduleType);

    // The addresses of a module's commands, so no caller spells them. A mask command takes one
    // quadlet, bit i for point i; reading a point's counter-clear quadlet clears its counter.
    enum class MaskCommand { ClearOnLatches, ClearOffLatches, TurnOn, TurnOff };
    static std::uint32_t MaskCommandAddress(MaskCommand command, int module);
    static std::uint32_t CounterClearAddress(int module, int point);
    // The status words of a module: 0 point states, 1 on-latches, 2 off-latches.
    static std::uint32_t StatusWordAddress(int module, int word);

    std::int32_t pointCount = 32;  // of the module type last read
    bool isInputModule = false;
    bool isOutputModule = false;

    MMValue<std::uint64_t> pointStates;  // bit i = point i on
    MMValue<std::uint64_t> onLatches;    // input modules
    MMValue<std::uint64_t> offLatches;   // input modules
    MMValue<std::uint64_t> word4;        // input modules; not shown by the pane
    MMValue<std::uint64_t> word5;        // input modules; not shown by the pane
    // Counter of point i; only the first pointCount exist and are read (input modules).
    std::array<MMValue<std::int32_t>, kMaxPoints> counters;

    CMM_HighDensityDigital() { Clear(); }
    explicit CMM_HighDensityDigital(int index) : CMM_ModuleBase(index) { Clear(); }
    CMM_AREA_COPY_FROM(CMM_HighDensityDigital, CMM_ModuleBase)

    // True when the counters of the module were read (all of them, in one block).
    bool CountersValid() const { return counters[0].valid; }

protected:
    void Layout(MMFields& f) override;
};
