/*
 * Adapts a point-oriented memory-map client to two device layouts: one with 64-byte point records
 * indexed directly, and a large one with 192-byte records whose routines take a module and
 * channel. DetectPointLayout or FindPointLayout probes the device and sets m_is4096, which later
 * calls read to pick the '...At' routines, the '...64' routines, or direct field addresses inside
 * the point's record. Each per-point call checks the index with PointInRange first and returns
 * kMemMapIndexOutOfRange before any device access. A result of 1 means success, and
 * ReadAllAnalogPointAreas builds a whole snapshot from the single-point reads.
 */
#include "memmap/client/TlvFrellIoMemMap4096.h"

#include <algorithm>

#include "memmap/client/DeviceAddresses.h"

namespace {

// Byte address of entry p in a table of fixed-size entries, computed in unsigned arithmetic; for
// example base + 64 * 3 for entry 3 of a 64-byte table.
std::uint32_t At(std::uint32_t base, std::uint32_t stride, int p) {
    return base + stride * static_cast<std::uint32_t>(p);
}

}  // namespace

TlvFrellIoMemMap4096::TlvFrellIoMemMap4096() = default;
TlvFrellIoMemMap4096::~TlvFrellIoMemMap4096() = default;

// Start of point p's record, to which the field offsets used below are added; for p = 130 in the
// large layout this is kPointRecords4096 + 24960.
std::uint32_t TlvFrellIoMemMap4096::RecordAddress(int p) const {
    return m_is4096 ? At(mmaddr::kPointRecords4096, 192, p) : At(mmaddr::kPointRecords64, 64, p);
}

// The flag is cleared before the probe, so a failed read leaves the small layout selected. Only a
// quadlet read returning 1 selects the large layout. The raw read result is returned unchanged.
int TlvFrellIoMemMap4096::DetectPointLayout(std::uint32_t probeAddress, bool* is4096) {
    m_is4096 = false;
    if (is4096) *is4096 = false;
    std::uint32_t word = 0;
    const int result = ReadQuadlet(probeAddress, &word);
    if (result == 1) {
        m_is4096 = true;
        if (is4096) *is4096 = true;
    }
    return result;
}

// Any result that DeviceResponded accepts becomes kMemMapSuccess, so a probe that got an answer
// still succeeds when it did not select the large layout; other results pass through.
int TlvFrellIoMemMap4096::FindPointLayout(std::uint32_t probeAddress, bool* is4096) {
    const int result = DetectPointLayout(probeAddress, is4096);
    return DeviceResponded(result) ? kMemMapSuccess : result;
}

int TlvFrellIoMemMap4096::ReadModuleType(int p, std::uint32_t* type) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    // In the large layout a point splits into module p / 64 and channel p % 64, so point 130 is
    // module 2, channel 2.
    return m_is4096 ? ReadModuleTypeAt(p / 64, p % 64, type) : ReadModuleType64(p, type);
}

int TlvFrellIoMemMap4096::WritePointType(int p, std::uint32_t type) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? WritePointTypeAt(p / 64, p % 64, type) : WritePointType64(p, type);
}

int TlvFrellIoMemMap4096::ReadPointConfig(int p, TlvPointConfigRecord* record) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? ReadPointConfigAt(p / 64, p % 64, record) : ReadPointConfig64(p, record);
}

int TlvFrellIoMemMap4096::WritePointConfig(const TlvPointConfigRecord& record) {
    // The point index comes from the record itself rather than from a separate argument.
    if (!PointInRange(record.pointIndex)) return kMemMapIndexOutOfRange;
    const int p = record.pointIndex;
    return m_is4096 ? WritePointConfigAt(p / 64, p % 64, record) : WritePointConfig64(record);
}

int TlvFrellIoMemMap4096::ReadPointOffset(int p, float* offset) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return ReadFloat(RecordAddress(p) + 0x0C, offset);
}

int TlvFrellIoMemMap4096::ReadPointGain(int p, float* gain) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return ReadFloat(RecordAddress(p) + 0x10, gain);
}

int TlvFrellIoMemMap4096::WritePointOffset(int p, float offset) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return WriteFloat(RecordAddress(p) + 0x0C, offset);
}

int TlvFrellIoMemMap4096::WritePointGain(int p, float gain) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return WriteFloat(RecordAddress(p) + 0x10, gain);
}

int TlvFrellIoMemMap4096::WritePointFilterWeight(int p, float weight) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return WriteFloat(RecordAddress(p) + 0x20, weight);
}

int TlvFrellIoMemMap4096::WritePointScaledUnits(int p, float upper, float lower) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    // The small layout writes upper at 0x14 and then lower at 0x18. If the second write fails,
    // upper has already been changed on the device.
    if (m_is4096) return WritePointScaledUnitsAt(p / 64, p % 64, upper, lower);
    const std::uint32_t record = RecordAddress(p);
    const int result = WriteFloat(record + 0x14, upper);
    if (result != 1) return result;
    return WriteFloat(record + 0x18, lower);
}

int TlvFrellIoMemMap4096::WritePointWatchdog(int p, float value, bool enabled) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? WritePointWatchdogAt(p / 64, p % 64, value, enabled)
                   : WritePointWatchdog64(p, value, enabled);
}

int TlvFrellIoMemMap4096::WritePointName(int p, std::string_view name) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    // The name field holds up to 50 characters in the large layout and 15 in the small one; the
    // capacity is passed to WritePointNameField.
    return WritePointNameField(RecordAddress(p) + 0x30, m_is4096 ? 50 : 15, name);
}

int TlvFrellIoMemMap4096::WritePointExtendedParameters(int p, std::span<const float, 4> values) {
    // Only the large layout has this field, so the small layout gets kMemMapIndexOutOfRange
    // without a write. The four floats are packed big-endian into 16 bytes at offset 0x64 and sent
    // as one block.
    if (!m_is4096 || !PointInRange(p)) return kMemMapIndexOutOfRange;
    std::uint8_t b[16];
    for (int k = 0; k < 4; ++k) PackBigEndianFloat(b, 4 * k, values[static_cast<std::size_t>(k)]);
    return WriteBlock(RecordAddress(p) + 0x64, sizeof b, b);
}

int TlvFrellIoMemMap4096::ReadPointExtendedParameters(int p, float* first, float* second,
                                                      float* third, float* fourth) {
    // Null output pointers also return kMemMapIndexOutOfRange. The outputs are set only after the
    // block read returns 1, so on failure they keep their previous values.
    if (!m_is4096 || !PointInRange(p) || !first || !second || !third || !fourth) {
        return kMemMapIndexOutOfRange;
    }
    std::uint8_t b[16];
    const int result = ReadBlock(RecordAddress(p) + 0x64, sizeof b, b);
    if (result != 1) return result;
    *first = UnpackBigEndianFloat(b, 0);
    *second = UnpackBigEndianFloat(b, 4);
    *third = UnpackBigEndianFloat(b, 8);
    *fourth = UnpackBigEndianFloat(b, 12);
    return 1;
}

int TlvFrellIoMemMap4096::ReadAnalogPointArea(int p, TlvAnalogPointValues* values) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    // In the large layout the analog values sit in a separate table of 64-byte entries, and each
    // entry is read as one block.
    return m_is4096 ? ReadAnalogValuesBlock(At(mmaddr::kAnalogPointArea4096, 64, p), 64, values)
                   : ReadAnalogPointArea64(p, values);
}

int TlvFrellIoMemMap4096::ReadTpoPeriod(int p, float* period) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? ReadTpoPeriodAt(p / 64, p % 64, period) : ReadTpoPeriod64(p, period);
}

int TlvFrellIoMemMap4096::ReadDigitalPointArea(int p, std::span<std::uint32_t, 5> values) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    // The small layout uses the base-class implementation.
    return m_is4096 ? ReadDigitalPointAreaAt(p / 64, p % 64, values)
                   : TlvFrellIoMemMap::ReadDigitalPointArea(p, values);
}

int TlvFrellIoMemMap4096::CalculateOffset(int p, float* offset) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? CalculateOffsetAt(p / 64, p % 64, offset) : CalculateOffset64(p, offset);
}

int TlvFrellIoMemMap4096::CalculateGain(int p, float* gain) {
    if (!PointInRange(p)) return kMemMapIndexOutOfRange;
    return m_is4096 ? CalculateGainAt(p / 64, p % 64, gain) : CalculateGain64(p, gain);
}

int TlvFrellIoMemMap4096::ReadAllAnalogPointAreas(TlvAnalogPointSnapshot* snapshot,
                                                  const ModuleChannelCountLookup& channelCount,
                                                  const std::function<bool()>& stop) {
    if (!snapshot) return kMemMapIndexOutOfRange;
    snapshot->channelRead.fill(false);
    // An empty stop function never stops the scan. It is checked before each module and each
    // channel, and stopping returns kMemMapCommunicationError with the snapshot only partly
    // filled.
    const auto stopped = [&stop] { return stop && stop(); };
    // The first non-success result is kept while reads continue, so one bad channel does not end
    // the scan; 1 is returned only if every attempted read succeeded.
    int firstFailure = 1;
    const auto note = [&firstFailure](int result) {
        if (result != 1 && firstFailure == 1) firstFailure = result;
    };
    // Module m covers points m * 64 to m * 64 + 63, so module 3 starts at point 192. A module
    // whose first point is out of range keeps a channel count of 0.
    for (int m = 0; m < 16; ++m) {
        const int first = m * 64;
        snapshot->channelCounts[static_cast<std::size_t>(m)] = 0;
        if (!PointInRange(first)) continue;
        if (stopped()) return kMemMapCommunicationError;
        std::uint32_t type = 0;
        const int typeResult = ReadModuleType(first, &type);
        if (typeResult != 1) {
            // An unsupported position is how a device shows an absent module; anything else
            // (a time-out, a broken connection) is a failure of the whole read.
            if (!IsMemMapNotSupported(typeResult)) note(typeResult);
            continue;
        }
        snapshot->moduleTypes[static_cast<std::size_t>(m)] = type;
        // Without a lookup every module is taken as having 64 channels. A lookup result is clamped
        // to 0 through 64, so 100 becomes 64 and -1 becomes 0.
        int channels = channelCount ? channelCount(static_cast<int>(type), 64, false) : 64;
        channels = std::clamp(channels, 0, 64);
        snapshot->channelCounts[static_cast<std::size_t>(m)] = channels;
        // PointInRange ends the channel loop early when a module's last channels fall past the
        // valid range.
        for (int c = 0; c < channels && PointInRange(first + c); ++c) {
            if (stopped()) return kMemMapCommunicationError;
            TlvAnalogPointValues v;
            const int result = ReadAnalogPointArea(first + c, &v);
            note(result);
            // A failed channel keeps channelRead false and leaves its value, count, minimum and
            // maximum slots untouched.
            if (result != 1) continue;
            const auto i = static_cast<std::size_t>(first + c);
            snapshot->values[i] = v.value;
            snapshot->counts[i] = v.counts;
            snapshot->minima[i] = v.minimum;
            snapshot->maxima[i] = v.maximum;
            snapshot->channelRead[i] = true;
        }
    }
    return firstFailure;
}
