/*
 * Fills the simulated data logging table and the values its log points name, so the data logging
 * page has points in use to show. SetLogPoint builds one record from two mask pairs and three
 * words at the start Record gives it; the public presets either write memory or add per-range
 * answers, and keep no state of their own.
 */
#include "sim/DataLoggingPresets.h"

#include <limits>

namespace devsim {

namespace {

// Writes a 64-bit mask as two big-endian quadlets, high word first.
void SetMask(DeviceSimulator& device, std::uint32_t address, std::uint32_t high, std::uint32_t low) {
    device.SetQuadlet(address, high);
    device.SetQuadlet(address + 4, low);
}

void SetLogPoint(DeviceSimulator& device, std::uint32_t logPoint, std::uint32_t onLow, std::uint32_t logged,
                 std::uint32_t format, std::uint32_t interval) {
    // Records sit 28 bytes apart: log point 3 starts at 0xF3000000 + 84 = 0xF3000054, and the
    // writes below fill offsets 0x00 to 0x1B.
    const std::uint32_t r = DataLoggingPresets::Record(logPoint);
    SetMask(device, r + 0x00, 0x00000000, onLow);
    SetMask(device, r + 0x08, 0x00000001, 0x00000000);
    device.SetQuadlet(r + 0x10, logged);
    device.SetQuadlet(r + 0x14, format);
    device.SetQuadlet(r + 0x18, interval);
}

}  // namespace

void DataLoggingPresets::LogPoints(DeviceSimulator& device) {
    SetLogPoint(device, 0, 0x00000001, kFloatLogged, 0x66, 1000);
    SetLogPoint(device, 1, 0x00000002, kIntegerLogged, 0x64, 0);
    // Log point 2 is left as memory holds it.
    SetLogPoint(device, 3, 0x00000008, kAnalogLogged, 0x66, 5000);
    device.SetFloat(kFloatLogged, std::numeric_limits<float>::quiet_NaN());
    device.SetQuadlet(kIntegerLogged, static_cast<std::uint32_t>(kIntegerValue));
    device.SetFloat(kAnalogLogged, kAnalogValue);
    device.SetQuadlet(kEmailEnabled, 1);
    device.SetQuadlet(kEntriesPerEmail, static_cast<std::uint32_t>(kEntries));
}

void DataLoggingPresets::RefuseEntriesPerEmail(DeviceSimulator& device) {
    // The range covers all four bytes of the word, so any request touching one of them, such as an
    // 8-byte read from 0xF3000700, gets the refusal; each call adds another rule.
    device.SetReadRcode(kEntriesPerEmail, kEntriesPerEmail + 3, kRcodeUnsupportedArea);
    device.SetWriteRcode(kEntriesPerEmail, kEntriesPerEmail + 3, kRcodeUnsupportedArea);
}

// Record(1) + 0x14 is 0xF3000030.
void DataLoggingPresets::OddFormat(DeviceSimulator& device) { device.SetQuadlet(Record(1) + 0x14, 0x70); }

}  // namespace devsim
