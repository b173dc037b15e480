/*
 * Fills a simulated unit's scratch-pad tables and installs a write hook that merges ON and OFF
 * masks into the 64-bit bit word at kBits. Every 64-bit value is kept as two quadlets, high first,
 * through Store64. The hook reads the word back through GetQuadlet in the same order, so it and
 * ApplyDemoValues agree on the layout.
 */
#include "sim/ScratchPadBehaviour.h"

#include <vector>

namespace devsim {

namespace {

// Reads big-endian. Fewer than 8 bytes give a value built from only those bytes, with no extra
// shift.
std::uint64_t Load64(std::span<const std::uint8_t> bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) v = (v << 8) | bytes[i];
    return v;
}

void Store64(DeviceSimulator& device, std::uint32_t address, std::uint64_t value) {
    device.SetQuadlet(address, static_cast<std::uint32_t>(value >> 32));
    device.SetQuadlet(address + 4, static_cast<std::uint32_t>(value));
}

}  // namespace

void ScratchPadBehaviour::SetStringSlot(DeviceSimulator& device, int slot, std::uint16_t count,
                                        std::string_view bytes) {
    // Each slot is 130 bytes: a 16-bit count followed by 128 zero-padded characters. Text beyond
    // 128 bytes is dropped, and the count is stored whether or not it matches the text.
    const std::uint32_t address = kStrings + kStringSlotBytes * static_cast<std::uint32_t>(slot);
    device.SetU16(address, count);
    std::vector<std::uint8_t> text(128, 0);
    for (std::size_t i = 0; i < bytes.size() && i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(bytes[i]);
    device.SetBytes(address + 2, text);
}

void ScratchPadBehaviour::SetInteger64(DeviceSimulator& device, int element, std::int64_t value) {
    Store64(device, kIntegers64 + 8 * static_cast<std::uint32_t>(element), static_cast<std::uint64_t>(value));
}

void ScratchPadBehaviour::ApplyMaskWrites(DeviceSimulator& device) {
    device.OnWrite(kMasks, kMasks + 15, [](DeviceSimulator& d, const HookCall& call) -> std::uint8_t {
        // Only a write that starts at kMasks and carries both 8-byte masks changes the bit word;
        // any other write in the range leaves it as it was.
        if (call.address != kMasks || call.data.size() < 16) return 0;
        const std::uint64_t on = Load64(call.data.subspan(0, 8));
        const std::uint64_t off = Load64(call.data.subspan(8, 8));
        const std::uint64_t word = (std::uint64_t{d.GetQuadlet(kBits)} << 32) | d.GetQuadlet(kBits + 4);
        // ON is applied before OFF, so a bit set in both ends up cleared: word 5 with ON 2 and OFF
        // 1 gives 6.
        Store64(d, kBits, (word | on) & ~off);
        return 0;
    });
}

void ScratchPadBehaviour::ApplyDemoValues(DeviceSimulator& device) {
    Store64(device, kBits, 0x0000000100000005ULL);
    for (std::uint32_t i = 0; i < 16; ++i) {
        device.SetQuadlet(kIntegers + 4 * i, i * 1000 + 7);
        device.SetFloat(kFloats + 4 * i, static_cast<float>(i) / 3.0F);
        // The value is i * 2^32 - 1, so element 0 holds -1 (all ones) and element 1 holds
        // 0xFFFFFFFF.
        SetInteger64(device, static_cast<int>(i), static_cast<std::int64_t>(i) * 4294967296LL - 1);
    }
    device.SetQuadlet(kIntegersSecond, 0xDEADBEEF);
    device.SetQuadlet(kIntegersThird, 0x80000000);
    const char* const texts[] = {"Pump 1 running", "Tank level high", "Operator: Ana", "Batch 2024-07"};
    for (int slot = 0; slot < 4; ++slot) {
        const std::string_view text = texts[slot];
        SetStringSlot(device, slot, static_cast<std::uint16_t>(text.size()), text);
    }
}

}  // namespace devsim
