#include "memmap/areas/CMM_AlarmEvent.h"

#include <cstdio>

#include "memmap/areas/PresenceScan.h"

namespace {

// Any of the three enable flags (record offsets 0x04, 0x24, 0x44) set.
bool AlarmConfigured(const std::uint8_t* record) {
    return AnyByteSet(record + 0x04, 4) || AnyByteSet(record + 0x24, 4) ||
           AnyByteSet(record + 0x44, 4);
}

std::string PointText(const char* format, std::uint32_t point) {
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<int>(point));
    return text;
}

}  // namespace

CMM_AlarmEvent::CMM_AlarmEvent() : CMM_Base(kCount - 1) { Clear(); }

CMM_AlarmEvent::CMM_AlarmEvent(int index) : CMM_Base(kCount - 1) {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_AlarmEvent::ScanPresence(TlvFrellIoMemMap* client) {
    const PresenceTable table{kTableAddress, kRecordBytes, 8, 8};
    return RunPresenceScan(*this, client, table, &AlarmConfigured, configuredMask, scanComplete);
}

bool CMM_AlarmEvent::IsConfigured(int event) const { return PresenceBit(configuredMask, event); }

bool CMM_AlarmEvent::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_AlarmEvent::DescribeAddress(std::uint32_t address, std::string& text) {
    const std::uint32_t hi = address >> 16;
    const std::uint32_t lo = address & 0xFFFF;
    if (hi == 0xF040 && lo >= 0x100 && lo <= 0x1C0 && (lo - 0x100) % 4 == 0) {
        text = PointText("Point # %d Digital Counter", (lo - 0x100) / 4);
    } else if (hi == 0xF060 && lo <= 0xFC && lo % 4 == 0) {
        text = PointText("Point # %d Analog Input", lo / 4);
    } else if (hi == 0xF080 && lo >= 0x10 && lo <= 0xFD0 && (lo - 0x10) % 64 == 0) {
        text = PointText("Point # %d Digital Counter", (lo - 0x10) / 64);
    } else if (hi == 0xF0A0 && lo <= 0xFC0 && lo % 64 == 0) {
        text = PointText("Point # %d Analog Input", lo / 64);
    } else {
        text = "Value";
    }
}

void CMM_AlarmEvent::Layout(MMFields& f) {
    f.Local("Configured Alarm Events", configuredMask);
    f.Local("Presence Scan Complete", scanComplete);

    f.Int64(kScratchPadAddress, "Scratch Pad Bits", scratchPadBits, mm::Ro);
    // The scan and the scratch-pad bits are context; only the record decides success.
    f.OnRead([this] { MarkNothingSucceeded(); });

    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    constexpr unsigned kStatus = mm::Ro;  // the In Alarm State? flags are never written
    f.Bool(r + 0x00, 4, "Deviation alarm: In Alarm State?", deviationInAlarm, kStatus);
    f.Bool(r + 0x04, 4, "Deviation alarm: Enable/Disable Alarm", deviationEnabled);
    f.Float(r + 0x08, "Deviation alarm: Middle of deviation range", deviationMiddle);
    f.Float(r + 0x0C, "Deviation alarm: Deviation Amount (Scaled Units)", deviationAmount);
    f.Int64(r + 0x10, "Deviation alarm: Scratch Pad Bits ON", deviationBitsOn, mm::Rw | mm::Hex);
    f.Int64(r + 0x18, "Deviation alarm: Scratch Pad Bits OFF", deviationBitsOff, mm::Rw | mm::Hex);
    f.Bool(r + 0x20, 4, "High alarm: In Alarm State?", highInAlarm, kStatus);
    f.Bool(r + 0x24, 4, "High alarm: Enable/Disable Alarm", highEnabled);
    f.Float(r + 0x28, "High alarm: Limit (Scaled Units)", highLimit);
    f.Float(r + 0x2C, "High alarm: Limit Deadband (Scaled Units)", highDeadband);
    f.Int64(r + 0x30, "High alarm: Scratch Pad Bits ON", highBitsOn, mm::Rw | mm::Hex);
    f.Int64(r + 0x38, "High alarm: Scratch Pad Bits OFF", highBitsOff, mm::Rw | mm::Hex);
    f.Bool(r + 0x40, 4, "Low alarm: In Alarm State?", lowInAlarm, kStatus);
    f.Bool(r + 0x44, 4, "Low alarm: Enable/Disable Alarm", lowEnabled);
    f.Float(r + 0x48, "Low alarm: Limit (Scaled Units)", lowLimit);
    f.Float(r + 0x4C, "Low alarm: Limit Deadband (Scaled Units)", lowDeadband);
    f.Int64(r + 0x50, "Low alarm: Scratch Pad Bits ON", lowBitsOn, mm::Rw | mm::Hex);
    f.Int64(r + 0x58, "Low alarm: Scratch Pad Bits OFF", lowBitsOff, mm::Rw | mm::Hex);

    const std::uint32_t defaultAddress =
        kDefaultWatchedBase + 64 * static_cast<std::uint32_t>(IndexOr(0));
    f.Long(r + 0x60, "Address of value to check", watchedAddress, mm::Rw | mm::Hex,
           static_cast<std::int32_t>(defaultAddress));

    // The description and the current value follow a watched address that was read; after a
    // not-supported answer they keep their defaults.
    const auto watched = static_cast<std::uint32_t>(watchedAddress.value);
    if (f.GetMode() == MMFields::Mode::Clear) {
        std::string text;
        DescribeAddress(defaultAddress, text);
        f.Local("Address Description", addressDescription, mm::Cpy, text);
    } else {
        f.OnRead([&] {
            if (!watchedAddress.valid) return;
            DescribeAddress(watched, addressDescription.value);
            addressDescription.valid = true;
        });
        f.Local("Address Description", addressDescription, mm::Cpy);
    }
    f.When(!f.Reading() || watchedAddress.valid)
        .Long(watched, "Value being alarmed", currentValue, mm::Ro);

    f.Bool(r + 0x64, 4, "Is Value a Float?", valueIsFloat, mm::Rw, true);
}
