/*
 * Writes fixed memory images of simulated units into a DeviceSimulator through SetQuadlet,
 * SetBytes, SetText, SetFloat and SetU16, and marks areas a unit lacks with SetReadRcode and
 * kRcodeUnsupportedArea. Each Preset function works only on the device it is given and keeps no
 * state between calls. Two of them touch the same word: both PresetStatusPage and
 * PresetDigitalBank write the unit type at kStatus + 0x020. The local Set64 helper puts the high
 * quadlet of a 64-bit value at the lower address.
 */
#include "sim/ReportImages.h"

#include <bit>
#include <string>

namespace devsim {

namespace {

constexpr std::uint32_t kStatus = 0xF0300000;
constexpr std::uint32_t kStatusWrite = 0xF0380000;

// Writes six bytes at address, and only the last byte differs between callers: 0x03 for the status
// page, 0x06 for the second Ethernet interface and 0x09 for the wireless one.
void SetMac(DeviceSimulator& device, std::uint32_t address, std::uint8_t last) {
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x01, 0x02, last};
    device.SetBytes(address, mac);
}

// The high 32 bits go to address and the low 32 bits to address + 4, so the value
// 0x0000000100000002 gives the quadlets 1 and 2.
void Set64(DeviceSimulator& device, std::uint32_t address, std::uint64_t value) {
    device.SetQuadlet(address, static_cast<std::uint32_t>(value >> 32));
    device.SetQuadlet(address + 4, static_cast<std::uint32_t>(value));
}

}  // namespace

void PresetStatusPage(DeviceSimulator& device, const StatusPageOptions& o) {
    device.SetQuadlet(kStatus + 0x000, 3);
    device.SetQuadlet(kStatus + 0x018, 0x09010200);
    device.SetQuadlet(kStatus + 0x01C, 0x0A000201);
    device.SetQuadlet(kStatus + 0x020, o.unitType);
    const std::uint8_t revision[4] = {3, 15, 0x07, 0xE8};
    device.SetBytes(kStatus + 0x024, revision);
    device.SetQuadlet(kStatus + 0x028, 16777216);
    SetMac(device, kStatus + 0x02E, 0x03);
    device.SetQuadlet(kStatus + 0x034, 0xC0A8010A);
    device.SetQuadlet(kStatus + 0x038, 0xFFFFFF00);
    device.SetQuadlet(kStatus + 0x03C, 0xC0A80101);
    device.SetQuadlet(kStatus + 0x040, 0xC0A80102);
    device.SetQuadlet(kStatus + 0x04C, 1);
    // Nine quadlets, kStatus + 0x058 through 0x078. With counters available each one reads its own
    // offset, so the word at 0x05C reads 0x5C; otherwise every one reads 0xFFFFFFFF.
    for (std::uint32_t a = 0x058; a <= 0x078; a += 4)
        device.SetQuadlet(kStatus + a, o.countersAvailable ? a : 0xFFFFFFFF);
    // Seven scattered words follow the same rule. 0x160 is in the list so that it also reads
    // 0xFFFFFFFF when counters are off.
    for (std::uint32_t a : {0x100u, 0x104u, 0x108u, 0x10Cu, 0x110u, 0x114u, 0x160u})
        device.SetQuadlet(kStatus + a, o.countersAvailable ? a : 0xFFFFFFFF);
    // Only when counters are available does 0x160 get elapsedSeconds, in place of the offset value
    // written just above.
    if (o.countersAvailable) device.SetQuadlet(kStatus + 0x160, o.elapsedSeconds);
    device.SetQuadlet(kStatus + 0x07C, 3);
    device.SetText(kStatus + 0x080, "UNIT-R2", 32);
    device.SetText(kStatus + 0x0A0, "03/15/2024", 16);
    device.SetText(kStatus + 0x0B0, "12:34:56", 16);
    // Sixteen quadlets at 0x0C0 .. 0x0FC hold 3n, so word 9 at 0x0E4 reads 27.
    for (std::uint32_t n = 0; n < 16; ++n) device.SetQuadlet(kStatus + 0x0C0 + 4 * n, 3 * n);
    // The marked range 0x0E4 .. 0x0E7 is exactly word 9 of the table above, written with 27 just
    // before.
    if (o.discoveryGap) device.SetReadRcode(kStatus + 0x0E4, kStatus + 0x0E7, kRcodeUnsupportedArea);
    device.SetQuadlet(kStatus + 0x11C, 96);
    device.SetFloat(kStatus + 0x140, 1.5f);
    device.SetFloat(kStatus + 0x144, 0.25f);
    device.SetQuadlet(kStatus + 0x148, 16);
    device.SetQuadlet(kStatus + 0x14C, 123456);
    device.SetQuadlet(kStatus + 0x150, 1);
    device.SetQuadlet(kStatus + 0x154, 115200);
    device.SetQuadlet(kStatus + 0x230, o.bootDevice);
    device.SetQuadlet(kStatus + 0x24C, 0x03010200);
    // These text fields abut: the 64-byte field from kStatusWrite + 0x154 ends at 0x194, where the
    // 256-byte field begins.
    device.SetText(kStatusWrite + 0x154, "plant-io", 64);
    device.SetText(kStatusWrite + 0x194, "example.local", 256);
    device.SetFloat(kStatusWrite + 0x298, -32768.0f);
    device.SetFloat(kStatusWrite + 0x2B0, -99999.0f);
    device.SetQuadlet(kStatusWrite + 0x054, 1);
    // The usual ports, so that the built-in checks have nothing to say.
    device.SetQuadlet(0xF03A0004, 2001);
    device.SetQuadlet(0xF03A0008, 502);
    device.SetQuadlet(0xF03A000C, 161);
    device.SetQuadlet(0xF03A0010, 21);
    device.SetQuadlet(0xF03A0074, 22001);
    // The second interface's MAC address and four quadlets all lie in 0xFFFFF050 .. 0xFFFFF077,
    // which is the range the else branch marks unsupported when the interface is absent.
    if (o.ethernet2) {
        SetMac(device, 0xFFFFF060, 0x06);
        device.SetQuadlet(0xFFFFF050, 0x0A000005);
        device.SetQuadlet(0xFFFFF058, 0xFF000000);
        device.SetQuadlet(0xFFFFF068, 0x0A000001);
        device.SetQuadlet(0xFFFFF070, 0x0A000002);
    } else {
        device.SetReadRcode(0xFFFFF050, 0xFFFFF077, kRcodeUnsupportedArea);
    }
    if (o.wireless) {
        SetMac(device, 0xF7003002, 0x09);
        // Six quadlets for i = 1..6, at 0xF7004004 .. 0xF7004018, with consecutive values; offset
        // 0 is left unwritten.
        for (std::uint32_t i = 1; i <= 6; ++i) device.SetQuadlet(0xF7004000 + 4 * i, 0xC0A80200 + i);
    } else {
        // The two ranges cover the MAC area and the six quadlets written above; 0xF700401B is the
        // last byte of the word for i = 6.
        device.SetReadRcode(0xF7003000, 0xF7003FFF, kRcodeUnsupportedArea);
        device.SetReadRcode(0xF7004000, 0xF700401B, kRcodeUnsupportedArea);
    }
}

// Writes the unit type at the same address as PresetStatusPage and the eight bank quadlets from
// 0xF0400000. For each of the 64 points it writes a counter at a 4-byte stride and a feature code
// at a 64-byte stride; for point 2 these are 0xF0400108 and 0xF0C00088.
void PresetDigitalBank(DeviceSimulator& device, std::uint32_t unitType) {
    device.SetQuadlet(kStatus + 0x020, unitType);
    const std::uint32_t bank[8] = {1, 0x80000002, 0, 3, 0, 4, 0, 0x20};
    for (std::uint32_t i = 0; i < 8; ++i) device.SetQuadlet(0xF0400000 + 4 * i, bank[i]);
    for (std::uint32_t p = 0; p < 64; ++p) {
        device.SetQuadlet(0xF0400100 + 4 * p, p);
        device.SetQuadlet(0xF0C00008 + 64 * p, 0x01);
    }
}

// Module m's type word sits at 0xF0100000 + 12288 m. Positions from modules up to 15 get only that
// word marked unsupported, so modules of 0 or less leaves all sixteen absent and more than 16 acts
// like 16. Channel data is written for 64 channels whatever moduleType is, at 64 bytes per channel
// counted across modules: module 1, channel 2 has its area at 0xF0261080 and reads 102, 20, -2 and
// 2.5.
void PresetAnalogUnit4096(DeviceSimulator& device, int modules, std::uint32_t moduleType) {
    for (std::uint32_t m = 0; m < 16; ++m) {
        const std::uint32_t record = 0xF0100000 + 192 * 64 * m;
        if (static_cast<int>(m) >= modules) {
            device.SetReadRcode(record, record + 3, kRcodeUnsupportedArea);
            continue;
        }
        device.SetQuadlet(record, moduleType);
        for (std::uint32_t c = 0; c < 64; ++c) {
            const std::uint32_t area = 0xF0260000 + 64 * (64 * m + c);
            device.SetFloat(area, static_cast<float>(100 * m + c));
            device.SetFloat(area + 4, static_cast<float>(10 * c));
            device.SetFloat(area + 8, -static_cast<float>(c));
            device.SetFloat(area + 12, static_cast<float>(c) + 0.5f);
        }
    }
}

// Four tables of 64 floats, each 0x100 bytes long, so they abut; point 3 reads 3, 30, -3 and 3.5.
void PresetAnalogBank64(DeviceSimulator& device) {
    for (std::uint32_t p = 0; p < 64; ++p) {
        device.SetFloat(0xF0600000 + 4 * p, static_cast<float>(p));
        device.SetFloat(0xF0600100 + 4 * p, static_cast<float>(10 * p));
        device.SetFloat(0xF0600200 + 4 * p, -static_cast<float>(p));
        device.SetFloat(0xF0600300 + 4 * p, static_cast<float>(p) + 0.5f);
    }
}

// Writes 300 records of 20 bytes from 0xF3020000: an 8-byte stamp, the quadlet 0xF0A00000 + 4i,
// the type code and a value word. The stamp's first two bytes are fixed and the other six cycle
// with i, so i = 13 gives 2, 14, 13, 13, 13, 13.
void PresetDataLog(DeviceSimulator& device) {
    const std::uint32_t types[] = {102, 100, 120, 7};
    for (std::uint32_t i = 0; i < 300; ++i) {
        const std::uint32_t record = 0xF3020000 + 20 * i;
        const std::uint8_t stamp[8] = {0x07, 0xE8, static_cast<std::uint8_t>(1 + i % 12),
                                       static_cast<std::uint8_t>(1 + i % 28), static_cast<std::uint8_t>(i % 24),
                                       static_cast<std::uint8_t>(i % 60), static_cast<std::uint8_t>(i % 60),
                                       static_cast<std::uint8_t>(i % 100)};
        device.SetBytes(record, stamp);
        device.SetQuadlet(record + 8, 0xF0A00000 + 4 * i);
        device.SetQuadlet(record + 12, types[i % 4]);
        // Records with i divisible by 4 (type 102) hold the bit pattern of the float 0.5 i, so i =
        // 8 stores 4.0f. The others hold i as a plain integer, so i = 5 (type 100) stores 5.
        device.SetQuadlet(record + 16, i % 4 == 0 ? std::bit_cast<std::uint32_t>(0.5f * static_cast<float>(i)) : i);
    }
}

void PresetBrevantStatus(DeviceSimulator& device) {
    constexpr std::uint32_t b = 0xF1571000;
    const std::uint32_t words[] = {1,      3,          5000, 3, 1000, 30000, 2, 12, 250, 0xFFFFFFFF,
                                   1,      2,          3,    1700000000, 0,
                                   4,      5,          6,    1700000100, 1};
    // Twenty consecutive quadlets, from 0xF1571000 to 0xF157104C, in array order.
    for (std::uint32_t i = 0; i < std::size(words); ++i) device.SetQuadlet(b + 4 * i, words[i]);
}

void PresetGsmTerminalStatus(DeviceSimulator& device) {
    constexpr std::uint32_t b = 0xF0334000;
    device.SetQuadlet(b, 1);
    // The literal is split after \x01 because a hex escape would otherwise swallow the digits that
    // follow. The explicit length 15 takes all three leading characters plus the twelve digits,
    // and the text goes into a 24-byte field.
    device.SetText(b + 0x04, std::string("35\x01" "123456789012", 15), 24);
    // -71 is stored as its two's-complement quadlet, 0xFFFFFFB9.
    device.SetQuadlet(b + 0x1C, static_cast<std::uint32_t>(-71));
    device.SetQuadlet(b + 0x20, 0);
    device.SetQuadlet(b + 0x24, 5);
    device.SetQuadlet(b + 0x28, 5);
    device.SetU16(b + 0x2C, 0xFFFF);
    device.SetU16(b + 0x2E, 0x1234);
    device.SetQuadlet(b + 0x30, 3);
}

// Module n's type word is at a 256-byte stride from 0xF0C00000. Its states, ON latches and OFF
// latches are three 64-bit words at a 64-byte stride from 0xF1808000. Its 32 counters fill the
// first 128 bytes of a 256-byte block from 0xF1809000.
void PresetHighDensityModule(DeviceSimulator& device, int module, const HighDensityModuleImage& image) {
    const auto n = static_cast<std::uint32_t>(module);
    device.SetQuadlet(0xF0C00000 + 256 * n, image.moduleType);
    Set64(device, 0xF1808000 + 64 * n, image.states);
    Set64(device, 0xF1808008 + 64 * n, image.onLatches);
    Set64(device, 0xF1808010 + 64 * n, image.offLatches);
    for (std::uint32_t p = 0; p < 32; ++p) device.SetQuadlet(0xF1809000 + 256 * n + 4 * p, image.counters[p]);
}

}  // namespace devsim
