/*
 * Mirrors one alarm-event record by declaring its fields in Layout, which CMM_Base replays to
 * read, write, clear and list them. Before each read, OnReadStart runs the presence scan over the
 * whole table into configuredMask and scanComplete. Layout then declares the scratch-pad bits, the
 * three 32-byte alarms, the watched address and the float flag. DescribeAddress builds the watched
 * address's description locally, from the default address when clearing and from the read address
 * once that address came back valid.
 */
#include "memmap/areas/CMM_AlarmEvent.h"

#include <cstdio>

#include "memmap/areas/PresenceScan.h"

namespace {

// Any of the three enable flags set.
bool AlarmConfigured(const std::uint8_t* record) {
    // Each alarm takes kAlarmBytes (0x20) of the record and keeps its 4-byte enable flag at offset
    // 4, so k = 0, 1, 2 test record bytes 0x04, 0x24 and 0x44.
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (AnyByteSet(record + k * CMM_AlarmEvent::kAlarmBytes + CMM_AlarmEvent::kEnabledOffset, 4))
            return true;
    }
    return false;
}

const char* const kDeviationLabels[6] = {
    "Deviation alarm: In Alarm State?",
    "Deviation alarm: Enable/Disable Alarm",
    "Deviation alarm: Middle of deviation range",
    "Deviation alarm: Deviation Amount (Scaled Units)",
    "Deviation alarm: Scratch Pad Bits ON",
    "Deviation alarm: Scratch Pad Bits OFF",
};
const char* const kHighLabels[6] = {
    "High alarm: In Alarm State?",
    "High alarm: Enable/Disable Alarm",
    "High alarm: Limit (Scaled Units)",
    "High alarm: Limit Deadband (Scaled Units)",
    "High alarm: Scratch Pad Bits ON",
    "High alarm: Scratch Pad Bits OFF",
};
const char* const kLowLabels[6] = {
    "Low alarm: In Alarm State?",
    "Low alarm: Enable/Disable Alarm",
    "Low alarm: Limit (Scaled Units)",
    "Low alarm: Limit Deadband (Scaled Units)",
    "Low alarm: Scratch Pad Bits ON",
    "Low alarm: Scratch Pad Bits OFF",
};

std::string PointText(const char* format, std::uint32_t point) {
    char text[48];
    // The point numbers DescribeAddress passes are at most 63, so each text fits the 48-byte
    // buffer that snprintf bounds.
    std::snprintf(text, sizeof text, format, static_cast<int>(point));
    return text;
}

}  // namespace

// The maximum index is kCount - 1 = 63. Without an index, Read and Write return -1, and the record
// address falls back to record 0.
CMM_AlarmEvent::CMM_AlarmEvent() : CMM_Base(kCount - 1) { Clear(); }

CMM_AlarmEvent::CMM_AlarmEvent(int index) : CMM_Base(kCount - 1) {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_AlarmEvent::ScanPresence(TlvFrellIoMemMap* client) {
    const PresenceTable table{kTableAddress, kRecordBytes, 8, 8};
    // IsConfigured later tests this same mask bit by event number.
    return RunPresenceScan(*this, client, table, &AlarmConfigured, configuredMask, scanComplete);
}

bool CMM_AlarmEvent::IsConfigured(int event) const { return PresenceBit(configuredMask, event); }

bool CMM_AlarmEvent::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

void CMM_AlarmEvent::DescribeAddress(std::uint32_t address, std::string& text) {
    // The high half picks the point table and the low half the offset. The stride is 4 bytes per
    // point in 0xF040 and 0xF060 and 64 bytes in 0xF080 and 0xF0A0. For example, 0xF0800050 gives
    // (0x50 - 0x10) / 64 = 1, "Point # 1 Digital Counter", and 0xF0600008 gives "Point # 2 Analog
    // Input".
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

void CMM_AlarmEvent::DeclareAlarm(MMFields& f, std::uint32_t at, const char* const (&labels)[6],
                                  Alarm& alarm) {
    f.Bool(at + 0x00, 4, labels[0], alarm.inAlarm, mm::Ro);  // never written
    f.Bool(at + kEnabledOffset, 4, labels[1], alarm.enabled);
    f.Float(at + 0x08, labels[2], alarm.level);
    f.Float(at + 0x0C, labels[3], alarm.band);
    f.Int64(at + 0x10, labels[4], alarm.bitsOn, mm::Rw | mm::Hex);
    f.Int64(at + 0x18, labels[5], alarm.bitsOff, mm::Rw | mm::Hex);
}

void CMM_AlarmEvent::Layout(MMFields& f) {
    f.Local("Configured Alarm Events", configuredMask);
    f.Local("Presence Scan Complete", scanComplete);

    f.Int64(kScratchPadAddress, "Scratch Pad Bits", scratchPadBits, mm::Ro);
    // The scan and the scratch-pad bits are context; only the record decides success.
    f.OnRead([this] { MarkNothingSucceeded(); });

    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    DeclareAlarm(f, r + 0 * kAlarmBytes, kDeviationLabels, deviation);
    DeclareAlarm(f, r + 1 * kAlarmBytes, kHighLabels, high);
    DeclareAlarm(f, r + 2 * kAlarmBytes, kLowLabels, low);

    // Event n watches the n-th 64-byte slot by default; for example, index 3 gives
    // kDefaultWatchedBase + 0xC0.
    const std::uint32_t defaultAddress =
        kDefaultWatchedBase + 64 * static_cast<std::uint32_t>(IndexOr(0));
    f.Long(r + 0x60, "Address of value to check", watchedAddress, mm::Rw | mm::Hex,
           static_cast<std::int32_t>(defaultAddress));

    // The description and the current value follow a watched address that was read; after a
    // not-supported answer they keep their defaults.
    const auto watched = static_cast<std::uint32_t>(watchedAddress.value);
    // When clearing, the description is computed at once from the default address and given as the
    // field's default, so a cleared object already names what it will watch.
    if (f.GetMode() == MMFields::Mode::Clear) {
        std::string text;
        DescribeAddress(defaultAddress, text);
        f.Local("Address Description", addressDescription, mm::Cpy, text);
    } else {
        // In the other modes an OnRead step fills the description only when the watched address
        // was answered; otherwise it keeps its cleared text.
        f.OnRead([&] {
            if (!watchedAddress.valid) return;
            DescribeAddress(watched, addressDescription.value);
            addressDescription.valid = true;
        });
        f.Local("Address Description", addressDescription, mm::Cpy);
    }
    // Declared in every mode so field positions stay aligned. During a read it holds only when the
    // watched address came back valid, because that value is itself the address read.
    f.When(!f.Reading() || watchedAddress.valid)
        .Long(watched, "Value being alarmed", currentValue, mm::Ro);

    f.Bool(r + 0x64, 4, "Is Value a Float?", valueIsFloat, mm::Rw, true);
}
