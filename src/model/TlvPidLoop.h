#pragma once
// One PID loop of an I/O unit: where its input, setpoint and output come from or go to, the
// tuning, scaling and clamping values, the algorithm and mode. Loops are items of the I/O unit
// data set, numbered per unit by loopIndex. The current kind has the kind mask (0, 4, 0, 0);
// any other loop mask is the older kind.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/objects/TlvSelkinItem.h"
#include "model/TlvModelMasks.h"

class TlvPidLoop : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvPidLoop)

public:
    // Told when a loop that something uses is to be deleted.
    static constexpr const char* kStillReferencedText =
        "You cannot delete a PID loop with a\nreference count greater than zero.\n";
    // Where an input or setpoint comes from; outputs use the first two.
    enum Source : std::int32_t { kFromPoint = 0, kFromHost = 1, kFromPidLoop = 2 };
    // Bits of options.
    static constexpr std::uint32_t kSquareRootInput = 0x1;
    static constexpr std::uint32_t kForceOutputOutOfRange = 0x2;
    static constexpr std::uint32_t kManualOutOfRange = 0x4;
    // The kind mask of loops of the current kind.
    static constexpr TlvTypeMask kCurrentKindMask{0, TlvKindBits::kPidLoop, 0, 0, 0};
    // An input or setpoint from a point or a loop that names none (the file named one that was
    // not there).
    static constexpr std::uint32_t kNoReference = 0xFFFFFFFFu;

    explicit TlvPidLoop(int mode = 1, const TlvAppContext* context = nullptr);
    // The 32-bit input and setpoint are copied bit for bit, whatever they mean.
    TlvPidLoop(const TlvPidLoop& other) = default;
    TlvPidLoop& operator=(const TlvPidLoop& other) = default;
    ~TlvPidLoop() override;

    std::uint8_t GetLoopIndex() const noexcept { return loopIndex; }
    int GetInitializeOn() const noexcept { return initializeOn; }
    // Stores the value as given; 1.
    int SetInitializeOn(int value) noexcept {
        initializeOn = value;
        return 1;
    }

    // Whether the loop reads the point as its input or setpoint, or writes it as its output.
    // An input or setpoint from the host or another loop is not a point id, whatever its bits.
    // Digital and analog points are numbered apart, so the point's kind (its type mask) picks
    // the references that may name it: inputs and setpoints name analog points only, the output
    // a point of its output kind's list (of either list while that kind is not known).
    bool UsesPoint(int pointId, const TlvTypeMask& pointKind) const noexcept;

    // The host initial value of an input or setpoint (source 1) as the float its bits hold.
    static float AsFloat(std::uint32_t bits) noexcept;
    static std::uint32_t FloatBits(float value) noexcept;

    // The message of RunAddDialog for a unit that cannot have loops, and its string number.
    static constexpr int kNoPidLoopsTextId = 61305;
    static constexpr const char* kNoPidLoopsText = "This I/O unit does not support PID loops.";
    // The unit types that can have PID loops.
    static constexpr TlvTypeMask kPidUnitTypes = UnitFamily::kNewPidLoops.Mask();

    // --- dialog commands
    // The Edit PID Loop dialog for this loop, of either loop kind; the dialog's value after
    // OK, -1 after Cancel or for an item that is no PID loop.
    int Edit(int ioUnitId, std::uint8_t loopPosition);
    // The dialog in its add form; a unit type without PID loops gets a message instead. The
    // dialog's value after OK; -1 after Cancel, for a missing unit or such a unit type.
    int RunAddDialog(int ioUnitId, std::uint8_t loopPosition);
    // -1: the unit list (selecting unit 0); else the unit's PID loop list.
    void ShowConfigureDialog(int ioUnitId);

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // The data set's in-place update: every field of the other loop.
    int AssignFrom(const TlvSelkinItem& other) override;

    // Schema 5: the loop's fields (see the .cpp), then the item part. Schema 4 has no missing
    // output name, schema 3 no output type mask either; loading them leaves those empty.
    void Serialize(TlvArchive& ar) override;

    std::int32_t ioUnitId = -1;
    std::uint8_t loopIndex = 0;
    std::int32_t inputSource = kFromPoint;
    std::uint32_t input = 0;
    std::int32_t setpointSource = kFromPoint;
    std::uint32_t setpoint = 0;
    std::int32_t outputSource = kFromPoint;
    TlvTypeMask outputTypeMask;
    std::int32_t outputPointId = -1;
    // The name the file gave an output point that was not there: written back in its place, so
    // that the file keeps saying what was written and the next read reports it again (the older
    // loop kind would read a blank there as the host). Unused while the output point is found.
    std::string missingOutputName;
    float scanRate = 0;
    std::int32_t pavexValue = 0;
    float gain = 0;
    float integral = 0;
    float derivative = 0;
    std::int32_t mode = 0;  // 0 auto, 1 manual
    float inputLowRange = 0;
    float inputHighRange = 0;
    float setpointLowRange = 0;
    float setpointHighRange = 0;
    float outputLowerClamp = 0;
    float outputUpperClamp = 0;
    float outputMaxChange = 0;
    float outputMinChange = 0;
    float outputUnderRangeValue = 0;
    float outputOverRangeValue = 0;
    std::uint16_t pavexWord1 = 0;
    std::uint16_t pavexWord2 = 0;
    std::int32_t communicationEnabled = 1;
    float feedForwardGain = 0;
    float feedForwardInitial = 0;
    std::uint32_t options = 0;
    std::int32_t algorithm = 0;     // 1..8 a named algorithm; anything else none
    std::int32_t initializeOn = 1;  // 0 on strategy download, 1 on strategy run
};
