/*
 * Writes fixed demo contents into the simulator's event areas and makes chosen address ranges
 * answer kRcodeUnsupportedArea to reads and writes. Each record is reached as a base constant plus
 * index times record size. 64-bit masks are written as two quadlets through SetMask, with the high
 * word first. The public presets can be layered on one device. ApplyDemoValues reuses the record
 * writers SerialRecords and TimerRecords without their refusals, and it takes the serial record
 * size from the unit type already stored on the device.
 */
#include "sim/EventAreaPresets.h"

#include <limits>

namespace devsim {

namespace {

// Alarm records are 128 bytes apart: Alarm(3) is 0xF1100180.
constexpr std::uint32_t Alarm(std::uint32_t n) { return EventAreaPresets::kAlarms + 128 * n; }

// The high word goes at address and the low word at address + 4, the order the mask layouts here
// expect.
void SetMask(DeviceSimulator& device, std::uint32_t address, std::uint32_t high, std::uint32_t low) {
    device.SetQuadlet(address, high);
    device.SetQuadlet(address + 4, low);
}

// Both bounds are inclusive, so a 32-byte field starting at a is refused with last = a + 0x1F.
void Refuse(DeviceSimulator& device, std::uint32_t first, std::uint32_t last) {
    device.SetReadRcode(first, last, kRcodeUnsupportedArea);
    device.SetWriteRcode(first, last, kRcodeUnsupportedArea);
}

// Writes events 0 and 3 with a record size of 116 or 112. With 116, event 3 starts 348 bytes in;
// with 112, it starts 336 bytes in.
void SerialRecords(DeviceSimulator& device, std::uint32_t recordBytes, bool full) {
    const std::uint32_t e0 = EventAreaPresets::kSerialEvents;
    const std::uint32_t e3 = EventAreaPresets::kSerialEvents + recordBytes * 3;
    device.SetQuadlet(e0, 0x00000001);
    device.SetText(e0 + 0x10, "START?", 40);
    device.SetText(e0 + 0x38, "OK", 40);
    device.SetQuadlet(e3, 0x00000003);
    device.SetQuadlet(e3 + 0x08, 6);   // specific trap type
    device.SetQuadlet(e3 + 0x0C, 60);  // trap period
    device.SetText(e3 + 0x10, "ALARM*", 40);
    device.SetText(e3 + 0x38, "ACK", 40);
    SetMask(device, e3 + 0x60, 0x00000000, 0x00000010);
    SetMask(device, e3 + 0x68, 0x00000000, 0x00000020);
    // Offset 0x70 is byte 112, so in a 112-byte layout it would land on event 4's first word; this
    // is why it and the per-event tables at +0xE80 and +0xF00 (4 bytes per event) are written only
    // for full records.
    if (full) {
        device.SetQuadlet(e3 + 0x70, 1);                                       // e-mail
        device.SetQuadlet(EventAreaPresets::kSerialEvents + 0xE80 + 4 * 3, 1);  // low priority
        device.SetQuadlet(EventAreaPresets::kSerialEvents + 0xF00 + 4 * 3, 0);
    }
}

// Expanded digital events 0, 1 and 3 (EventAreaPresets::Timers).
void TimerRecords(DeviceSimulator& device) {
    // Expanded digital events are 128 bytes apart, unlike the 64-byte old digital events.
    const auto event = [](std::uint32_t n) { return EventAreaPresets::kTimers + 128 * n; };
    SetMask(device, event(0) + 0x00, 0x00000000, 0x0000000F);
    SetMask(device, event(0) + 0x20, 0x00000000, 0x000000F0);
    device.SetQuadlet(event(0) + 0x44, 0x00210000);
    SetMask(device, event(1) + 0x00, 0x00000001, 0x00000000);
    device.SetQuadlet(event(1) + 0x44, 0x00310116);
    device.SetQuadlet(event(1) + 0x50, 2);
    SetMask(device, event(3) + 0x18, 0x00000000, 0x00000002);
    device.SetQuadlet(event(3) + 0x40, 5000);
    device.SetQuadlet(event(3) + 0x44, 0x01218000);
    device.SetQuadlet(event(3) + 0x48, 1500);
    device.SetQuadlet(event(3) + 0x4C, 2);
    device.SetQuadlet(event(3) + 0x6C, 3);
}

}  // namespace

void EventAreaPresets::Alarms(DeviceSimulator& device, bool refuseLow) {
    const std::uint32_t a3 = Alarm(3);
    device.SetQuadlet(a3 + 0x04, 1);  // deviation alarm enabled
    device.SetFloat(a3 + 0x08, 50.0f);
    device.SetFloat(a3 + 0x0C, 5.0f);
    SetMask(device, a3 + 0x10, 0x00000000, 0x00000001);
    device.SetFloat(a3 + 0x28, kHighLimitOfAlarm3);
    // The record holds the address of the watched value, and the next line stores the float there.
    // 0xF0A000C0 is 0xF0A00000 + 64 * 3, the same per-point stride PidLoops uses for its input
    // addresses.
    device.SetQuadlet(a3 + 0x60, 0xF0A000C0);
    device.SetQuadlet(a3 + 0x64, 1);
    device.SetFloat(0xF0A000C0, kValueOfAlarm3);

    const std::uint32_t a17 = Alarm(17);
    device.SetQuadlet(a17 + 0x24, 1);  // high alarm enabled
    device.SetFloat(a17 + 0x28, 80.0f);
    SetMask(device, a17 + 0x30, 0x00000001, 0x00000000);
    // 0xF0A00440 is 0xF0A00000 + 64 * 17, so alarm 17 watches point 17; its value is a NaN.
    device.SetQuadlet(a17 + 0x60, 0xF0A00440);
    device.SetQuadlet(a17 + 0x64, 1);
    device.SetFloat(0xF0A00440, std::numeric_limits<float>::quiet_NaN());

    // For every one of the 64 alarms, bytes 0x40..0x5F of the record are refused for both reads
    // and writes.
    if (refuseLow)
        for (std::uint32_t n = 0; n < 64; ++n) Refuse(device, Alarm(n) + 0x40, Alarm(n) + 0x5F);
}

void EventAreaPresets::DigitalEvents(DeviceSimulator& device) {
    const std::uint32_t e0 = kDigitalEvents;
    SetMask(device, e0 + 0x00, 0x00000000, 0x0000000F);  // trigger: digital points 0..3 on
    SetMask(device, e0 + 0x10, 0x00000000, 0x000000F0);  // reaction: points 4..7 on
    // Old digital events are 64 bytes apart, so event 2 starts 128 bytes in.
    const std::uint32_t e2 = kDigitalEvents + 64 * 2;
    SetMask(device, e2 + 0x20, 0x00000001, 0x00000000);  // trigger: scratch-pad bit 32 on
    SetMask(device, e2 + 0x38, 0x00000001, 0x00000000);  // reaction: bit 32 off
    const std::uint8_t occurring[] = {1};
    // The occurring table has one byte per event, so offset 2 marks event 2.
    device.SetBytes(kDigitalOccurring + 2, occurring);
}

void EventAreaPresets::SerialEvents(DeviceSimulator& device, std::uint32_t unitType) {
    // The type is stored before the size is chosen, so ApplyDemoValues later reads back the same
    // type.
    device.SetQuadlet(kUnitType, unitType);
    const bool full = unitType != kShortSerialRecordType;
    SerialRecords(device, full ? 116 : 112, full);
    // On the short type, 0xE80..0xF7F covers both per-event tables (0xE80 and 0xF00, 128 bytes
    // each), so their words answer kRcodeUnsupportedArea.
    if (!full) Refuse(device, kSerialEvents + 0xE80, kSerialEvents + 0xF7F);
}

void EventAreaPresets::WiegandEvents(DeviceSimulator& device) {
    // Wiegand records keep the 116-byte stride on every unit type, so event 5 starts 580 bytes in.
    const std::uint32_t e5 = kWiegandEvents + 116 * 5;
    device.SetQuadlet(e5, 0x00000001);
    device.SetQuadlet(e5 + 0x0C, 30);
    device.SetText(e5 + 0x10, "12345*", 40);
    device.SetText(e5 + 0x38, "DOOR OPEN", 40);
    SetMask(device, e5 + 0x60, 0x00000000, 0x00000100);
    device.SetQuadlet(e5 + 0x70, 1);
    device.SetQuadlet(kWiegandEvents + 0xE80 + 4 * 5, 1);
    device.SetQuadlet(kWiegandEvents + 0xF00 + 4 * 5, 1);
}

void EventAreaPresets::ScratchPadBits(DeviceSimulator& device) { SetMask(device, kScratchPadBits, 0x12345678, 0x9ABCDEF0); }

void EventAreaPresets::Timers(DeviceSimulator& device, int count) {
    TimerRecords(device);
    SetMask(device, kDigitalBank, 0x00000000, 0x0000000F);
    // Module 2's on-latch mask sits 0x08 into its 64-byte high-density record, and event 1 of
    // TimerRecords refers to it.
    SetMask(device, kHighDensity + 64 * 2 + 0x08, 0x00000000, 0x00000100);
    SetMask(device, kInteger64 + 8 * 3, 0x00000001, 0x23456789);
    // Refuses the table from event count to the end of the 512-event table. With count = 64, the
    // range is kTimers + 0x2000 .. kTimers + 0xFFFF; a count of 512 or more refuses nothing.
    if (count < 512) Refuse(device, kTimers + 128 * static_cast<std::uint32_t>(count), kTimers + 128 * 512 - 1);
}

void EventAreaPresets::RefuseEventAreas(DeviceSimulator& device) {
    Refuse(device, kTimers, kTimers + 128 * 512 - 1);
    Refuse(device, kAlarms, kAlarms + 128 * 64 - 1);
    // The old digital table spans 128 events of 64 bytes.
    Refuse(device, kDigitalEvents, kDigitalEvents + 64 * 128 - 1);
    Refuse(device, kDigitalOccurring, kDigitalOccurring + 127);
    Refuse(device, kSerialEvents, kSerialEvents + 0xF7F);
    Refuse(device, kWiegandEvents, kWiegandEvents + 0xF7F);
}

void EventAreaPresets::RefuseAlarmScanBlock(DeviceSimulator& device) {
    // Only reads are refused here; writes to alarms 8..15 are still accepted.
    device.SetReadRcode(Alarm(8), Alarm(16) - 1, kRcodeUnsupportedArea);
}

void EventAreaPresets::ApplyDemoValues(DeviceSimulator& device) {
    // refuseLow stays false here, so no alarm field is refused.
    Alarms(device);
    DigitalEvents(device);
    // The type is read, not written, so on the short type the full-only words are skipped and the
    // per-event tables are left readable, unlike SerialEvents.
    const bool full = device.GetQuadlet(kUnitType) != kShortSerialRecordType;
    SerialRecords(device, full ? 116 : 112, full);
    WiegandEvents(device);
    // Uses TimerRecords rather than Timers, so no source values are written and no part of the
    // table is refused.
    TimerRecords(device);
}

}  // namespace devsim
