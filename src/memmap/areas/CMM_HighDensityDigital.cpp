/*
 * Maps high-density module type codes to an input or output kind and a point count, gives callers
 * the command, counter-clear and status-word addresses, and lays out the live state. Layout
 * declares the module type first. Its OnRead callback stores the kind and point count derived from
 * that type in members, and the When conditions further down depend on those members. That is how
 * the type decides which status words and how many counters are read.
 */
#include "memmap/areas/CMM_HighDensityDigital.h"

CMM_HighDensityDigital::ModuleKind CMM_HighDensityDigital::KindOfModule(std::int32_t type) {
    switch (type) {
    // These input types differ only in point count; for example, 229 gives 16 points.
    case 227: case 228: case 229: case 231: case 232: return {true, false, 16};
    case 233: return {true, false, 8};
    case 222: return {true, false, 4};
    case 224: case 230: case 234: case 235: return {true, false, 32};
    case 223: return {false, true, 4};
    case 225: case 226: return {false, true, 32};
    // Any type code not listed is neither input nor output, with 32 points, so every When below is
    // false and nothing past the type is read.
    default: return {false, false, 32};
    }
}

// For module 2, ClearOnLatches is kHddLatchClears + 0x04 + 64; latch-clear records are 32 bytes
// apart, command records 64.
std::uint32_t CMM_HighDensityDigital::MaskCommandAddress(MaskCommand command, int module) {
    const auto n = static_cast<std::uint32_t>(module);
    switch (command) {
    case MaskCommand::ClearOnLatches: return mmaddr::kHddLatchClears + 0x04 + 32 * n;
    case MaskCommand::ClearOffLatches: return mmaddr::kHddLatchClears + 0x0C + 32 * n;
    case MaskCommand::TurnOn: return mmaddr::kHddCommands + 0x04 + 64 * n;
    // TurnOff breaks out to the shared return, which also serves any value outside the four
    // enumerators.
    case MaskCommand::TurnOff: break;
    }
    return mmaddr::kHddCommands + 0x0C + 64 * n;
}

std::uint32_t CMM_HighDensityDigital::CounterClearAddress(int module, int point) {
    // Point 5 of module 1 is at kHddCounterClears + 256 + 20.
    return mmaddr::kHddCounterClears + 256 * static_cast<std::uint32_t>(module) + 4 * static_cast<std::uint32_t>(point);
}

std::uint32_t CMM_HighDensityDigital::StatusWordAddress(int module, int word) {
    // Word 2, the off-latches of module 1, is at kStatusBase + 64 + 16 = kStatusBase + 0x50.
    return kStatusBase + 64 * static_cast<std::uint32_t>(module) + 8 * static_cast<std::uint32_t>(word);
}

void CMM_HighDensityDigital::Layout(MMFields& f) {
    // Derived from the module type; compared and copied apart from the flags.
    f.Local("Point Count", pointCount, mm::Cmp | mm::Cpy, 32);
    f.Local("Input Module", isInputModule);
    f.Local("Output Module", isOutputModule);

    DeclareModuleType(f);
    f.OnRead([this] {
        // An unsupported position leaves the type invalid: nothing further is read.
        if (!moduleType.valid) return;
        const ModuleKind kind = KindOfModule(moduleType.value);
        isInputModule = kind.input;
        isOutputModule = kind.output;
        pointCount = kind.pointCount;
    });

    // There is no write flag: these words are read, compared and copied only.
    constexpr unsigned kWords = mm::Rd | mm::Cmp | mm::Cpy;
    const bool highDensity = isInputModule || isOutputModule;
    // The five 8-byte words take offsets 0x00 .. 0x27 of the module's 64-byte status record.
    const std::uint32_t s = RecordAddress(kStatusBase, 64);
    f.When(highDensity).Int64(s, "Point States", pointStates, kWords | mm::Hex);
    f.When(isInputModule).Int64(s + 0x08, "On-Latches", onLatches, kWords | mm::Hex);
    f.When(isInputModule).Int64(s + 0x10, "Off-Latches", offLatches, kWords | mm::Hex);
    f.When(isInputModule).Int64(s + 0x18, "Word 4", word4, kWords | mm::Hex);
    f.When(isInputModule).Int64(s + 0x20, "Word 5", word5, kWords | mm::Hex);

    // The counters of the module's points come in one block; after 0xE005/0xE007 they keep
    // their defaults.
    const std::uint32_t c = RecordAddress(kCounterBase, 256);
    // A pointCount outside 0 .. 64 falls back to 64, so the block never goes past the counters
    // array; a 16-point module gives a 64-byte block.
    const int points = pointCount >= 0 && pointCount <= kMaxPoints ? pointCount : kMaxPoints;
    // Opens one block request that covers the counters declared before EndBlock.
    f.When(isInputModule).Block(c, static_cast<std::uint16_t>(4 * points));
    for (int i = 0; i < kMaxPoints; ++i) {
        // Counters at or past points stay out of the read and keep their defaults.
        f.When(isInputModule && i < points)
            .Long(c + 4 * static_cast<std::uint32_t>(i), MMLabel("Counter %d", i), counters[i],
                  kWords);
    }
    f.EndBlock();
}
