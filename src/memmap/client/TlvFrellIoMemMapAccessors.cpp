// The client's typed area accessors: members that each read or write one fixed piece of a
// device memory-map area (status words, point records of either layout, banks, high-density
// modules, scratch-pad tables, whole configuration records).

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <new>
#include <vector>

#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

// Both date-time accessors move exactly this many bytes. The reader stops the text at the first
// zero byte, and the writer pads a shorter text with zeros.
constexpr std::uint16_t kDateTimeBytes = 23;

using mmaddr::kCalibration4096;
using mmaddr::kDigitalPointArea64;
using mmaddr::kDigitalPointWrite64;

using mmaddr::kScratchPadFloats;
using mmaddr::kScratchPadFloatsHigh;
using mmaddr::kScratchPadIntegers;
using mmaddr::kScratchPadIntegersHigh;
using mmaddr::kScratchPadStrings;
constexpr std::uint32_t kDataLog = mmaddr::kDataLogSamples;

// The integer and float scratch-pad tables each hold 10240 elements. Elements 0..1023 lie at the
// low base address and elements 1024..10239 lie at the high base address (see
// CheckScratchPadRange).
constexpr int kScratchPadElements = 10240;
// This is the boundary between the low and high regions. Element 1024 is the first element read
// from the high base.
constexpr int kScratchPadLowElements = 1024;
// The 64-bit scratch-pad table has 1024 entries of 8 bytes each, so valid first indices are
// 0..1023.
constexpr int kScratchPad64Elements = 1024;
// Each string slot is 130 bytes: a 2-byte big-endian length at +0, then the text bytes from +2.
constexpr int kStringSlotBytes = 130;
// At most 8 string slots go in one request, which keeps the stack buffers at 8 * 130 = 1040 bytes.
constexpr int kMaxStringSlots = 8;
constexpr int kSampleBytes = static_cast<int>(mmaddr::kDataLogSampleBytes);
// Data-log reads are split into requests of at most this many samples. For example, 120 samples
// take three requests of 50, 50 and 20.
constexpr int kSamplesPerRequest = 50;

// The arithmetic is unsigned 32-bit, so At(base, 64, 3) is base + 192. A stride of 0 gives base
// whatever n is, and a negative n is converted to a large unsigned value before the multiply.
std::uint32_t At(std::uint32_t base, std::uint32_t stride, int n) {
    return base + stride * static_cast<std::uint32_t>(n);
}
// The 4096-point numbering, for example module 2, channel 5 gives 133. Neither m nor c is
// range-checked here.
int Point(int m, int c) { return m * 64 + c; }

// A big-endian writer into a fixed buffer.
struct Packer {
    // This is a cursor into the caller's buffer. Each call writes 4 bytes and advances by 4, so
    // the buffer must hold 4 bytes for every call made.
    std::uint8_t* p;
    // The quadlet is stored most significant byte first.
    void U32(std::uint32_t v) {
        StoreBigEndian32(p, v);
        p += 4;
    }
    // The float's 4 bytes are packed big-endian at the cursor, then the cursor moves past them.
    void F32(float v) {
        PackBigEndianFloat(p, 0, v);
        p += 4;
    }
};

// The 24 bytes from +0x04 of a point record: type, feature word, offset, gain, upper and lower
// scaled units.
int WriteScalingBlock(TlvFrellIoMemMap& c, std::uint32_t record, std::uint32_t type,
                      std::uint32_t feature, float offset, float gain, float upper, float lower) {
    // The six fields fill the buffer in order. Because it is written at record + 0x04, type lands
    // at +0x04, feature at +0x08, offset at +0x0C, gain at +0x10, upper at +0x14 and lower at
    // +0x18. The module type at +0x00 is left alone.
    std::uint8_t b[24];
    Packer p{b};
    p.U32(type);
    p.U32(feature);
    p.F32(offset);
    p.F32(gain);
    p.F32(upper);
    p.F32(lower);
    // All six fields go out as one block request, so either the whole request succeeds or its
    // result code is returned.
    return c.WriteBlock(record + 0x04, sizeof b, b);
}

// The float and the enable word at +0x24 of a point record.
int WriteWatchdogPair(TlvFrellIoMemMap& c, std::uint32_t record, float value, bool enabled) {
    // The float travels as its raw bit pattern in the first quadlet (+0x24). The enable word at
    // +0x28 is 1 or 0.
    return c.WriteTwoQuadlets(record + 0x24, std::bit_cast<std::uint32_t>(value), enabled ? 1 : 0);
}

// r must point at the record's +0x00 and cover at least 0x2C bytes, since the last field read is
// the enable word at +0x28. When withFilter is false, out->filterWeight keeps whatever it held.
// The quadlet at +0x1C is never decoded.
void DecodeConfigFields(const std::uint8_t* r, bool withFilter, TlvPointConfigRecord* out) {
    out->moduleType = LoadBigEndian32(r + 0x00);
    out->pointType = LoadBigEndian32(r + 0x04);
    out->feature = LoadBigEndian32(r + 0x08);
    out->offset = UnpackBigEndianFloat(r, 0x0C);
    out->gain = UnpackBigEndianFloat(r, 0x10);
    out->upperScaledUnits = UnpackBigEndianFloat(r, 0x14);
    out->lowerScaledUnits = UnpackBigEndianFloat(r, 0x18);
    if (withFilter) out->filterWeight = UnpackBigEndianFloat(r, 0x20);
    out->watchdogValue = UnpackBigEndianFloat(r, 0x24);
    out->watchdogEnabled = LoadBigEndian32(r + 0x28);
}

// The result is the bytes before the first zero, or all length bytes when there is no zero. For
// example, "AB\0C" with length 4 gives "AB", and a buffer with no zero gives all of its bytes.
std::string TextUpToZero(const std::uint8_t* bytes, std::size_t length) {
    const void* zero = std::memchr(bytes, 0, length);
    const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes) : length;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

// The characters of a name as a C text: up to its first zero byte.
std::string_view CText(std::string_view text) {
    // Any embedded zero ends the name here, so bytes after it are never sent to the device.
    const auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// assign zero-fills count elements. A std::bad_alloc becomes false, so callers can return
// kMemMapOutOfMemory instead of propagating the exception.
template <class T>
bool MakeBuffer(std::vector<T>& buffer, std::size_t count) {
    try {
        buffer.assign(count, T{});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Bit b (0..63) of a high-density module: which quadlet of a pair holds it and its mask.
std::uint32_t HddPairOffset(int b) { return b < 32 ? 4 : 0; }
// The high word of a pair comes first, so bits 32..63 use offset 0 and bits 0..31 use offset 4.
// For example, b = 40 gives offset 0 and mask 1 << 8, while b = 5 gives offset 4 and mask 1 << 5.
std::uint32_t HddBit(int b) { return std::uint32_t{1} << (b % 32); }
// Bit numbers outside 0..63 are turned away by the callers before any request is sent.
bool HddPointOk(int b) { return b >= 0 && b < 64; }

// --- the plain fields ---------------------------------------------------------------------------
// A value of an indexed device table: instance n lies at base + stride * n (stride 0: a single
// value). The plain accessors below each read or write one such field; the table is the one
// place that knows where they lie.
struct Field {
    // This is the address of instance 0 of the field.
    std::uint32_t base;
    // A stride of 0 makes Of return base for any n, which is how the single-value fields below are
    // declared.
    std::uint32_t stride = 0;
    // The address of instance n, computed with At's unsigned arithmetic.
    std::uint32_t Of(int n) const { return At(base, stride, n); }
};

namespace fields {
using namespace mmaddr;
// Status and status write areas.
constexpr Field kStatusWord0C{kStatusArea + 0x0C};
// The status-area fields below have no stride and are reached through the single-value Get and
// Put.
constexpr Field kBootpAlways{kBootpAlwaysFlag};
constexpr Field kTemperature{kTemperatureUnits};
constexpr Field kWatchdog{kWatchdogTime};
// These are the write-area counterparts of the three status fields above. Writing goes to
// different addresses than reading.
constexpr Field kBootpAlwaysSet{kBootpAlwaysWrite};
constexpr Field kTemperatureSet{kTemperatureUnitsWrite};
constexpr Field kWatchdogSet{kWatchdogTimeWrite};
// The 64-point layout: configuration records, the digital and analog read and write areas, the
// analog commands and the clear areas.
constexpr Field kModuleType64{kPointRecords64, 64};
// The point type is at +0x04 of each 64-byte 64-point configuration record, just after the module
// type at +0x00.
constexpr Field kPointType64{kPointRecords64 + 0x04, 64};
// This is a pair of floats per point at an 8-byte stride, read and written together by
// ReadFloatPair and WriteFloatPair.
constexpr Field kPointFloats{kPointFloats64, 8};
// Each 64-point digital read block is 64 bytes. Its first five quadlets (state, on latch, off
// latch, counter active, counter data) are what ReadDigitalPointArea fetches in one request.
constexpr Field kDigitalState64{kDigitalPointArea64 + 0x00, 64};
constexpr Field kDigitalOnLatch64{kDigitalPointArea64 + 0x04, 64};
constexpr Field kDigitalOffLatch64{kDigitalPointArea64 + 0x08, 64};
constexpr Field kDigitalCounterActive64{kDigitalPointArea64 + 0x0C, 64};
constexpr Field kDigitalCounterData64{kDigitalPointArea64 + 0x10, 64};
// The command fields take a quadlet write. The accessors below choose the turn-on or turn-off
// address and write 1 to it.
constexpr Field kDigitalTurnOn64{kDigitalPointWrite64 + 0x00, 64};
constexpr Field kDigitalTurnOff64{kDigitalPointWrite64 + 0x04, 64};
constexpr Field kDigitalCounterStart64{kDigitalPointWrite64 + 0x08, 64};
constexpr Field kDigitalCounterStop64{kDigitalPointWrite64 + 0x0C, 64};
// These are the first four floats of each 64-byte analog read block: value, counts, minimum,
// maximum.
constexpr Field kAnalogValue64{kAnalogPointArea64 + 0x00, 64};
constexpr Field kAnalogCounts64{kAnalogPointArea64 + 0x04, 64};
constexpr Field kAnalogMinimum64{kAnalogPointArea64 + 0x08, 64};
constexpr Field kAnalogMaximum64{kAnalogPointArea64 + 0x0C, 64};
constexpr Field kAnalogWrite00{kAnalogPointWrite64 + 0x00, 64};
constexpr Field kAnalogWrite04{kAnalogPointWrite64 + 0x04, 64};
// The TPO period sits at +0x0C of the analog write block and is both read and written there.
constexpr Field kTpoPeriod64{kAnalogPointWrite64 + 0x0C, 64};
// The calculate commands use a 4-byte stride, so point n is one quadlet at base + 4n.
constexpr Field kCalculateOffset64{kAnalogCalculateOffset64, 4};
constexpr Field kCalculateGain64{kAnalogCalculateGain64, 4};
// Three clear-area word tables lie 0x100 bytes apart, each indexed by point at a 4-byte stride.
constexpr Field kClearWord00{kDigitalClears64 + 0x000, 4};
constexpr Field kClearWord100{kDigitalClears64 + 0x100, 4};
constexpr Field kClearWord200{kDigitalClears64 + 0x200, 4};
constexpr Field kClearFloat00{kAnalogClearMinimum64, 4};
constexpr Field kClearFloat100{kAnalogClearMaximum64, 4};
// Banks: masks are two quadlets, high word first; analog banks 64 floats.
constexpr std::uint32_t kDigitalBankWrite = 0xF0500000;
// The analog bank area is 1024 bytes: four runs of 64 floats at +0x000, +0x100, +0x200 and +0x300.
constexpr std::uint32_t kAnalogBank = 0xF0600000;
constexpr std::uint32_t kAnalogBankWrite = 0xF0700000;
// Each digital bank mask is a pair of quadlets 8 bytes apart: states, on latches, off latches,
// active counters.
constexpr Field kBankStates{kDigitalBank + 0x00};
constexpr Field kBankOnLatches{kDigitalBank + 0x08};
constexpr Field kBankOffLatches{kDigitalBank + 0x10};
constexpr Field kBankActiveCounters{kDigitalBank + 0x18};
// The four write masks are at the same 8-byte steps as the read masks, but in the bank write area.
constexpr Field kBankMask00{kDigitalBankWrite + 0x00};
constexpr Field kBankMask08{kDigitalBankWrite + 0x08};
constexpr Field kBankMask10{kDigitalBankWrite + 0x10};
constexpr Field kBankMask18{kDigitalBankWrite + 0x18};
// The scratch-pad bits are one 64-bit mask pair, high word first.
constexpr Field kScratchBits{kScratchPadBits};
// High-density modules: mask pairs of a module (64 bytes a module), the counters (256 bytes).
constexpr Field kHddStates{kHddArea + 0x00, 64};
// These are the per-module mask pairs at +0x08 and +0x10 of each 64-byte high-density module
// block.
constexpr Field kHddOnLatches{kHddArea + 0x08, 64};
constexpr Field kHddOffLatches{kHddArea + 0x10, 64};
// The latch clear pairs use a 32-byte module stride, unlike the 64-byte stride of the latches they
// clear.
constexpr Field kHddOnLatchClears{kHddLatchClears + 0x00, 32};
constexpr Field kHddOffLatchClears{kHddLatchClears + 0x08, 32};
// The turn-on and turn-off pairs for a module are 8 bytes apart within its 64-byte command block.
constexpr Field kHddTurnOn{kHddCommands + 0x00, 64};
constexpr Field kHddTurnOff{kHddCommands + 0x08, 64};
// Each module has 64 counters of 4 bytes, hence the 256-byte module stride. ReadHddCounterOf adds
// 4 * b within it.
constexpr Field kHddCounter{kHddCounters, 256};
constexpr Field kHddCounterAlt{kHddCounterClears, 256};
// The 4096-point layout, by point p = 64 m + c: 192-byte configuration records, the analog
// areas (64 bytes a point) and the calibration commands (8 bytes a point).
constexpr Field kModuleType4096{kPointRecords4096 + 0x00, 192};
// The 4096-point record fields are at the same offsets as in the 64-point record, but with a
// 192-byte record stride.
constexpr Field kPointType4096{kPointRecords4096 + 0x04, 192};
constexpr Field kPointOffset4096{kPointRecords4096 + 0x0C, 192};
constexpr Field kPointGain4096{kPointRecords4096 + 0x10, 192};
// The upper scaled-units float is at +0x14 and the lower at +0x18, written together as one float
// pair.
constexpr Field kScaledUnits4096{kPointRecords4096 + 0x14, 192};
constexpr Field kFilterWeight4096{kPointRecords4096 + 0x20, 192};
// The name starts at +0x30 in both layouts. Only the number of bytes read and written differs.
constexpr Field kPointName4096{kPointRecords4096 + 0x30, 192};
constexpr Field kPointFloatsB8{kPointRecords4096 + 0xB8, 192};
// The 4096-point digital read block for point p starts at kHddArea + 64p, the same base the
// high-density state pairs are indexed from by module.
constexpr Field kDigitalArea4096{kHddArea, 64};
// The 4096-point analog read block for point p is 64 bytes at kAnalogPointArea4096 + 64p.
constexpr Field kAnalogArea4096{kAnalogPointArea4096, 64};
constexpr Field kTpoPeriod4096{kAnalogPointWrite4096 + 0x0C, 64};
// Each point has an 8-byte calibration slot: calculate offset at +0x00 and calculate gain at
// +0x04.
constexpr Field kCalculateOffset4096{kCalibration4096 + 0x00, 8};
constexpr Field kCalculateGain4096{kCalibration4096 + 0x04, 8};
// Streaming targets, one quadlet each.
constexpr Field kStreamTarget{kStreamArea + 0x18, 4};
}  // namespace fields

// The high word is read first. For example, high 0x1 and low 0x2 give 0x0000000100000002. *mask is
// set only when the read returned 1.
int ReadMask(TlvFrellIoMemMap& c, std::uint32_t address, std::uint64_t* mask) {
    std::uint32_t high = 0, low = 0;
    const int result = c.ReadTwoQuadlets(address, &high, &low);
    if (result == 1) *mask = (std::uint64_t{high} << 32) | low;
    return result;
}
// The high 32 bits go to the first quadlet and the low 32 bits to the second, mirroring ReadMask.
int WriteMask(TlvFrellIoMemMap& c, std::uint32_t address, std::uint64_t mask) {
    return c.WriteTwoQuadlets(address, static_cast<std::uint32_t>(mask >> 32),
                              static_cast<std::uint32_t>(mask));
}

// One field of instance n, by the type of its value: a quadlet, a float, or a mask pair.
int Get(TlvFrellIoMemMap& c, Field f, int n, std::uint32_t* v) { return c.ReadQuadlet(f.Of(n), v); }
// Overload resolution on the pointer type chooses the request: a quadlet, a float, or a
// two-quadlet mask.
int Get(TlvFrellIoMemMap& c, Field f, int n, float* v) { return c.ReadFloat(f.Of(n), v); }
int Get(TlvFrellIoMemMap& c, Field f, int n, std::uint64_t* v) { return ReadMask(c, f.Of(n), v); }
// The Put overloads resolve on the value's type. Callers pass 1u so that the quadlet form is
// chosen and not the float form.
int Put(TlvFrellIoMemMap& c, Field f, int n, std::uint32_t v) { return c.WriteQuadlet(f.Of(n), v); }
int Put(TlvFrellIoMemMap& c, Field f, int n, float v) { return c.WriteFloat(f.Of(n), v); }
int Put(TlvFrellIoMemMap& c, Field f, int n, std::uint64_t v) { return WriteMask(c, f.Of(n), v); }
// The same for a single value.
template <class T>
int Get(TlvFrellIoMemMap& c, Field f, T* v) {
    // Instance 0 of a stride-0 field is its base address.
    return Get(c, f, 0, v);
}
template <class T>
int Put(TlvFrellIoMemMap& c, Field f, T v) {
    return Put(c, f, 0, v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared pieces

int TlvFrellIoMemMap::ReadQuadletsInto(std::uint32_t address, std::span<std::uint32_t> values) {
    // ReadBlock takes a 16-bit byte count, so at most 16383 quadlets (65532 bytes) fit. A request
    // for 16384 quadlets (65536 bytes) is refused before any request is sent.
    if (values.size() * 4 > 0xFFFF) return kMemMapCountOutOfRange;
    std::vector<std::uint8_t> bytes;
    // Allocation failure is reported as kMemMapOutOfMemory rather than thrown.
    if (!MakeBuffer(bytes, values.size() * 4)) return kMemMapOutOfMemory;
    const int result = ReadBlock(address, static_cast<std::uint16_t>(bytes.size()), bytes.data());
    // On a failed read, values is left exactly as the caller passed it.
    if (result != 1) return result;
    // Each quadlet is decoded big-endian from its own 4-byte slice, so values[i] comes from bytes
    // 4i..4i+3.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = LoadBigEndian32(bytes.data() + 4 * i);
    return 1;
}

// Two consecutive quadlets are read in one request. The outputs are set only when that request
// returned 1.
int TlvFrellIoMemMap::ReadFloatPair(std::uint32_t address, float* first, float* second) {
    std::uint32_t a = 0, b = 0;
    const int result = ReadTwoQuadlets(address, &a, &b);
    if (result != 1) return result;
    *first = std::bit_cast<float>(a);
    *second = std::bit_cast<float>(b);
    return 1;
}

// Both floats are sent as raw bit patterns in one two-quadlet write.
int TlvFrellIoMemMap::WriteFloatPair(std::uint32_t address, float first, float second) {
    return WriteTwoQuadlets(address, std::bit_cast<std::uint32_t>(first),
                            std::bit_cast<std::uint32_t>(second));
}

// The bytes value must be at most 64, the size of the local block. Both analog accessors here pass
// 16.
int TlvFrellIoMemMap::ReadAnalogValuesBlock(std::uint32_t address, std::uint16_t bytes,
                                            TlvAnalogPointValues* values) {
    std::uint8_t block[64];
    const int result = ReadBlock(address, bytes, block);
    // A failed read leaves every output field as it was.
    if (result != 1) return result;
    values->value = UnpackBigEndianFloat(block, 0x00);
    values->counts = UnpackBigEndianFloat(block, 0x04);
    values->minimum = UnpackBigEndianFloat(block, 0x08);
    values->maximum = UnpackBigEndianFloat(block, 0x0C);
    // Raw counts are decoded only when the read covered +0x24..+0x25. The 16-bit word is
    // sign-extended. With the 16-byte reads used here, rawCounts keeps its previous value.
    if (bytes >= 0x26) values->rawCounts = static_cast<std::int16_t>(LoadBigEndian16(block + 0x24));
    return 1;
}

// recordBytes must be at most 192 and must reach +0x30 + nameBytes. The callers use 64 with 16 for
// the 64-point layout and 192 with 51 for the 4096-point layout.
int TlvFrellIoMemMap::ReadPointConfigRecord(std::uint32_t address, std::uint16_t recordBytes,
                                            std::uint16_t nameBytes, TlvPointConfigRecord* record) {
    std::uint8_t block[192];
    const int result = ReadBlock(address, recordBytes, block);
    if (result != 1) return result;
    // The full read always covers +0x20, so the filter weight is decoded as well.
    DecodeConfigFields(block, true, record);
    // The name is the bytes from +0x30 up to its first zero, or all nameBytes when there is none.
    // In the 64-point layout that means at most 16 characters.
    record->name = TextUpToZero(block + 0x30, nameBytes);
    return 1;
}

// The record is written in three requests. It stops at the first failure, and any earlier requests
// that succeeded stay written on the device.
int TlvFrellIoMemMap::WritePointConfigRecord(std::uint32_t address, std::uint16_t nameBytes,
                                             std::size_t maxChars, const TlvPointConfigRecord& r) {
    // The first request covers +0x04..+0x1B. The module type at +0x00 is not written, and the
    // record's moduleType is ignored.
    int result = WriteScalingBlock(*this, address, r.pointType, r.feature, r.offset, r.gain,
                                   r.upperScaledUnits, r.lowerScaledUnits);
    if (result != 1) return result;

    // The second request sends 12 bytes at +0x20: filter weight, watchdog value, then the watchdog
    // enable word.
    std::uint8_t watchdog[12];
    Packer p{watchdog};
    p.F32(r.filterWeight);
    p.F32(r.watchdogValue);
    p.U32(r.watchdogEnabled);
    result = WriteBlock(address + 0x20, sizeof watchdog, watchdog);
    if (result != 1) return result;

    // The name buffer starts zeroed, so every byte after the text is sent as 0. nameBytes must be
    // at most 64.
    std::uint8_t name[64] = {};
    // The name is cut at its first zero, then to maxChars. With maxChars 15 and nameBytes 16, at
    // least one zero byte follows the text.
    const std::string_view text = CText(r.name).substr(0, maxChars);
    std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), nameBytes));
    // nameBytes bytes are sent whatever the text length, so a shorter new name also clears the
    // tail of the old one.
    return WriteBlock(address + 0x30, nameBytes, name);
}

// maxChars must be below 64 so that the text and its zero fit in the 64-byte buffer.
int TlvFrellIoMemMap::WritePointNameField(std::uint32_t address, std::size_t maxChars,
                                          std::string_view name) {
    const std::string_view text = CText(name).substr(0, maxChars);
    if (text.empty()) return 1;  // nothing is written for an empty name
    std::uint8_t bytes[64] = {};
    std::memcpy(bytes, text.data(), text.size());
    // The text plus its terminating zero are sent. For example, "Pump" writes 5 bytes and leaves
    // the rest of the device's name field as it was.
    return WriteBlock(address, static_cast<std::uint16_t>(text.size() + 1), bytes);
}

// ---------------------------------------------------------------------------------------------
// Status and status write areas

int TlvFrellIoMemMap::ReadStatusWord0C(std::uint32_t* v) { return Get(*this, fields::kStatusWord0C, v); }
// These three status values are each a single quadlet read through its stride-0 field.
int TlvFrellIoMemMap::ReadBootpAlwaysFlag(std::uint32_t* v) { return Get(*this, fields::kBootpAlways, v); }
int TlvFrellIoMemMap::ReadTemperatureUnits(std::uint32_t* v) { return Get(*this, fields::kTemperature, v); }
int TlvFrellIoMemMap::ReadWatchdogTime(std::uint32_t* ms) { return Get(*this, fields::kWatchdog, ms); }

// The first 32 bytes of the status area are read. Only the words at +0x00, +0x18 and +0x1C are
// decoded.
int TlvFrellIoMemMap::ReadVersionInfo(TlvVersionInfo* info) {
    std::uint8_t b[32];
    const int result = ReadBlock(mmaddr::kStatusArea, sizeof b, b);
    if (result != 1) return result;
    info->memoryMapVersion = LoadBigEndian32(b + 0x00);
    info->loaderVersion = LoadBigEndian32(b + 0x18);
    info->firmwareVersion = LoadBigEndian32(b + 0x1C);
    return 1;
}

// The first 44 bytes of the status area are read. The revision date is month and day bytes at
// +0x24 and +0x25, then a big-endian 16-bit year at +0x26.
int TlvFrellIoMemMap::ReadUnitInfo(TlvUnitInfo* info) {
    std::uint8_t b[44];
    const int result = ReadBlock(mmaddr::kStatusArea, sizeof b, b);
    if (result != 1) return result;
    info->unitType = LoadBigEndian32(b + 0x20);
    info->revisionMonth = b[0x24];
    info->revisionDay = b[0x25];
    info->revisionYear = LoadBigEndian16(b + 0x26);
    info->installedRam = LoadBigEndian32(b + 0x28);
    return 1;
}

// Both reads go into locals first, so *info and *description change only when both requests
// returned 1.
int TlvFrellIoMemMap::ReadUnitInfoAndDescription(TlvUnitInfo* info, std::string* description) {
    TlvUnitInfo unit;
    int result = ReadUnitInfo(&unit);
    if (result != 1) return result;
    std::uint8_t text[32];
    result = ReadBlock(mmaddr::kUnitDescription, sizeof text, text);
    if (result != 1) return result;
    *info = unit;
    *description = TextUpToZero(text, sizeof text);
    return 1;
}

namespace {
// The ethernet fields are at 0x2E..0x3F of a block read from the start of the status area, so b
// must cover at least 64 bytes. The MAC address is three big-endian 16-bit words.
void DecodeEthernet(const std::uint8_t* b, TlvEthernetSettings* s) {
    s->macWords = {LoadBigEndian16(b + 0x2E), LoadBigEndian16(b + 0x30), LoadBigEndian16(b + 0x32)};
    s->ipAddress = LoadBigEndian32(b + 0x34);
    s->subnetMask = LoadBigEndian32(b + 0x38);
    s->gateway = LoadBigEndian32(b + 0x3C);
}
}  // namespace

int TlvFrellIoMemMap::ReadEthernet1Settings(TlvEthernetSettings* settings) {
    std::uint8_t b[64];
    const int result = ReadBlock(mmaddr::kStatusArea, sizeof b, b);
    if (result != 1) return result;
    DecodeEthernet(b, settings);
    return 1;
}

// 124 bytes cover the ethernet fields and the TCP and error counters up to +0x7B.
int TlvFrellIoMemMap::ReadNetworkStatus(TlvNetworkStatus* status) {
    std::uint8_t b[124];
    const int result = ReadBlock(mmaddr::kStatusArea, sizeof b, b);
    if (result != 1) return result;
    DecodeEthernet(b, &status->ethernet);
    status->tcpMinimumRto = LoadBigEndian32(b + 0x58);
    status->tcpInitialRto = LoadBigEndian32(b + 0x64);
    status->tcpRetransmits = LoadBigEndian32(b + 0x68);
    status->tcpIdleSessionTimeout = LoadBigEndian32(b + 0x6C);
    status->lateCollisions = LoadBigEndian32(b + 0x70);
    status->excessiveCollisions = LoadBigEndian32(b + 0x74);
    status->otherErrors = LoadBigEndian32(b + 0x78);
    return 1;
}

// The 20 words start at +4 of the status write area. The quadlet at +0 is neither read nor written
// here.
int TlvFrellIoMemMap::ReadStatusWriteWords(std::span<std::int32_t, 20> words) {
    return ReadQuadletArray(mmaddr::kStatusWriteArea + 4, 20, words.data());
}
// The same 20 words are written back, starting at +4.
int TlvFrellIoMemMap::WriteStatusWriteWords(std::span<const std::int32_t, 20> words) {
    return WriteQuadletArray(mmaddr::kStatusWriteArea + 4, 20, words.data());
}
// These setters target the status write area, not the status-area addresses their readers use.
int TlvFrellIoMemMap::WriteBootpAlwaysFlag(std::uint32_t v) { return Put(*this, fields::kBootpAlwaysSet, v); }
int TlvFrellIoMemMap::WriteTemperatureUnits(std::uint32_t v) { return Put(*this, fields::kTemperatureSet, v); }
int TlvFrellIoMemMap::WriteWatchdogTime(std::uint32_t ms) { return Put(*this, fields::kWatchdogSet, ms); }

int TlvFrellIoMemMap::ReadDateTimeText(std::string* text) {
    std::uint8_t b[kDateTimeBytes];
    const int result = ReadBlock(mmaddr::kDateTime, kDateTimeBytes, b);
    // On failure *text is left unchanged.
    if (result != 1) return result;
    *text = TextUpToZero(b, kDateTimeBytes);
    return 1;
}

int TlvFrellIoMemMap::WriteDateTimeText(std::string_view text) {
    // A shorter text is padded with zeros rather than sending whatever follows it.
    std::uint8_t b[kDateTimeBytes] = {};
    // At most 23 bytes are copied. A text of 23 or more characters is cut at 23 and carries no
    // terminating zero.
    std::memcpy(b, text.data(), std::min<std::size_t>(text.size(), kDateTimeBytes));
    return WriteBlock(mmaddr::kDateTime, kDateTimeBytes, b);
}

// ---------------------------------------------------------------------------------------------
// Serial module ports

int TlvFrellIoMemMap::ReadSerialModulePort(int n, TlvSerialModulePort* port) {
    // This is the port block: port number at +0, baud rate at +4, then parity, data bits and stop
    // bits at +8..+10, and the test message byte at +12.
    std::uint8_t b[16];
    int result = ReadBlock(At(mmaddr::kSerialModulePorts, 16, n), sizeof b, b);
    if (result != 1) return result;
    std::uint32_t eom = 0;
    // The end-of-message word lives in a separate area with the same 16-byte stride. It is fetched
    // before any output is touched.
    result = ReadQuadlet(At(mmaddr::kSerialModuleEom, 16, n), &eom);
    if (result != 1) return result;
    // The outputs are filled only after both reads returned 1.
    port->portNumber = LoadBigEndian32(b);
    port->baudRate = LoadBigEndian32(b + 4);
    port->parity = b[8];
    port->dataBits = b[9];
    port->stopBits = b[10];
    port->testMessage = b[12];
    port->endOfMessage = eom;
    return 1;
}

// Nine bytes starting at +0x04 are written: the baud rate at +0x04, bytes[0..2] at +0x08..+0x0A, a
// zero at +0x0B, and bytes[3] at +0x0C. These are the parity, data bits, stop bits and
// test-message positions the reader decodes. The port number at +0x00 is not written.
int TlvFrellIoMemMap::WriteSerialModulePort(int n, std::uint32_t baudRate,
                                            std::array<std::uint8_t, 4> bytes,
                                            std::uint32_t endOfMessage) {
    std::uint8_t b[9] = {};
    StoreBigEndian32(b, baudRate);
    b[4] = bytes[0];
    b[5] = bytes[1];
    b[6] = bytes[2];
    b[8] = bytes[3];
    const int result = WriteBlock(At(mmaddr::kSerialModulePorts + 0x04, 16, n), sizeof b, b);
    if (result != 1) return result;
    // The end-of-message word is written only after the port block write returned 1.
    return WriteQuadlet(At(mmaddr::kSerialModuleEom, 16, n), endOfMessage);
}

// ---------------------------------------------------------------------------------------------
// Points in the 64-point layout

int TlvFrellIoMemMap::ReadModuleType64(int n, std::uint32_t* type) {
    // No range check on n is done here. It only selects the 64-byte record.
    return Get(*this, fields::kModuleType64, n, type);
}
int TlvFrellIoMemMap::WritePointType64(int n, std::uint32_t type) { return Put(*this, fields::kPointType64, n, type); }
int TlvFrellIoMemMap::ReadPointConfig64(int n, TlvPointConfigRecord* record) {
    // A 64-byte record read with a 16-byte name field at +0x30.
    return ReadPointConfigRecord(At(mmaddr::kPointRecords64, 64, n), 64, 16, record);
}

// This shorter form reads 44 bytes: no filter weight and no name. The record keeps whatever
// filterWeight and name it already held.
int TlvFrellIoMemMap::ReadPointConfigShort64(int n, TlvPointConfigRecord* record) {
    std::uint8_t b[44];
    const int result = ReadBlock(At(mmaddr::kPointRecords64, 64, n), sizeof b, b);
    if (result != 1) return result;
    DecodeConfigFields(b, false, record);
    return 1;
}

int TlvFrellIoMemMap::ReadPointConfigAndCalibration64(int n, TlvPointConfigRecord* record,
                                                      float* first, float* second) {
    TlvPointConfigRecord config = *record;  // keeps the caller's point index
    int result = ReadPointConfig64(n, &config);
    if (result != 1) return result;
    float a = 0.0f, b = 0.0f;
    // The calibration pair is read only after the configuration read succeeded. Both go to the
    // caller together or not at all.
    result = ReadFloatPair(fields::kPointFloats.Of(n), &a, &b);
    if (result != 1) return result;
    *record = std::move(config);
    *first = a;
    *second = b;
    return 1;
}

// The record's own pointIndex selects the 64-byte record. The name is written as 16 bytes holding
// at most 15 characters.
int TlvFrellIoMemMap::WritePointConfig64(const TlvPointConfigRecord& record) {
    return WritePointConfigRecord(At(mmaddr::kPointRecords64, 64, record.pointIndex), 16, 15,
                                  record);
}

int TlvFrellIoMemMap::WritePointConfigAndCalibration64(const TlvPointConfigRecord& record,
                                                       float first, float second) {
    // The float pair is written only after the three configuration requests have all succeeded.
    const int result = WritePointConfig64(record);
    if (result != 1) return result;
    return WriteFloatPair(fields::kPointFloats.Of(record.pointIndex), first, second);
}

// The scaling block is written, then the watchdog pair. The filter weight at +0x20 and the name
// are left as they were. The watchdog is not written if the first request fails.
int TlvFrellIoMemMap::WritePointSettings64(int n, std::uint32_t type, std::uint32_t feature,
                                           float offset, float gain, float upper, float lower,
                                           float watchdogValue, bool watchdogEnabled) {
    const int result = WriteScalingBlock(*this, At(mmaddr::kPointRecords64, 64, n), type, feature,
                                         offset, gain, upper, lower);
    if (result != 1) return result;
    return WritePointWatchdog64(n, watchdogValue, watchdogEnabled);
}

// The type at +0x04 and the feature word at +0x08 go together in one two-quadlet request.
int TlvFrellIoMemMap::WritePointTypeAndFeature64(int n, std::uint32_t type, std::uint32_t feature) {
    return WriteTwoQuadlets(At(mmaddr::kPointRecords64, 64, n) + 0x04, type, feature);
}

int TlvFrellIoMemMap::WritePointTypeAndScaling64(int n, std::uint32_t type, float offset,
                                                 float gain, float upper, float lower) {
    // The feature word is written as 0 along with the type and scaling.
    return WriteScalingBlock(*this, At(mmaddr::kPointRecords64, 64, n), type, 0, offset, gain,
                             upper, lower);
}

int TlvFrellIoMemMap::WritePointWatchdog64(int n, float value, bool enabled) {
    return WriteWatchdogPair(*this, At(mmaddr::kPointRecords64, 64, n), value, enabled);
}

int TlvFrellIoMemMap::ReadPointFloats64(int n, float* first, float* second) {
    return ReadFloatPair(fields::kPointFloats.Of(n), first, second);
}
int TlvFrellIoMemMap::WritePointFloats64(int n, float first, float second) {
    return WriteFloatPair(fields::kPointFloats.Of(n), first, second);
}

// One request fetches the five digital quadlets of point n: state, on latch, off latch, counter
// active, counter data.
int TlvFrellIoMemMap::ReadDigitalPointArea(int n, std::span<std::uint32_t, 5> values) {
    return ReadQuadletsInto(fields::kDigitalState64.Of(n), values);
}
int TlvFrellIoMemMap::ReadDigitalPointState(int n, std::uint32_t* v) {
    return Get(*this, fields::kDigitalState64, n, v);
}
int TlvFrellIoMemMap::ReadDigitalOnLatch(int n, std::uint32_t* v) {
    return Get(*this, fields::kDigitalOnLatch64, n, v);
}
int TlvFrellIoMemMap::ReadDigitalOffLatch(int n, std::uint32_t* v) {
    return Get(*this, fields::kDigitalOffLatch64, n, v);
}
int TlvFrellIoMemMap::ReadDigitalCounterActive(int n, std::uint32_t* v) {
    return Get(*this, fields::kDigitalCounterActive64, n, v);
}
int TlvFrellIoMemMap::ReadDigitalCounterData(int n, std::uint32_t* v) {
    return Get(*this, fields::kDigitalCounterData64, n, v);
}
// The same value, 1, is written either way. The direction comes only from which command address is
// used.
int TlvFrellIoMemMap::WriteDigitalPointState64(int n, bool on) {
    return Put(*this, on ? fields::kDigitalTurnOn64 : fields::kDigitalTurnOff64, n, 1u);
}
// As with the point state, the address picks start or stop and the written value is 1.
int TlvFrellIoMemMap::WriteDigitalCounterControl64(int n, bool on) {
    return Put(*this, on ? fields::kDigitalCounterStart64 : fields::kDigitalCounterStop64, n, 1u);
}

int TlvFrellIoMemMap::ReadAnalogPointArea64(int n, TlvAnalogPointValues* values) {
    // Only 16 bytes are read, so rawCounts is not updated.
    return ReadAnalogValuesBlock(fields::kAnalogValue64.Of(n), 16, values);
}
// Each of these reads one float from point n's analog read block, at the offset its field names.
int TlvFrellIoMemMap::ReadAnalogValue64(int n, float* v) { return Get(*this, fields::kAnalogValue64, n, v); }
int TlvFrellIoMemMap::ReadAnalogCounts64(int n, float* v) { return Get(*this, fields::kAnalogCounts64, n, v); }
int TlvFrellIoMemMap::ReadAnalogMinimum64(int n, float* v) { return Get(*this, fields::kAnalogMinimum64, n, v); }
int TlvFrellIoMemMap::ReadAnalogMaximum64(int n, float* v) { return Get(*this, fields::kAnalogMaximum64, n, v); }
int TlvFrellIoMemMap::ReadTpoPeriod64(int n, float* v) { return Get(*this, fields::kTpoPeriod64, n, v); }
int TlvFrellIoMemMap::WriteAnalogWriteFloat00(int n, float v) { return Put(*this, fields::kAnalogWrite00, n, v); }
int TlvFrellIoMemMap::WriteAnalogWriteFloat04(int n, float v) { return Put(*this, fields::kAnalogWrite04, n, v); }
int TlvFrellIoMemMap::WriteTpoPeriod64(int n, float v) { return Put(*this, fields::kTpoPeriod64, n, v); }
// Reading these command addresses returns the value the device computes, at 4 bytes per point.
int TlvFrellIoMemMap::CalculateOffset64(int n, float* v) { return Get(*this, fields::kCalculateOffset64, n, v); }
int TlvFrellIoMemMap::CalculateGain64(int n, float* v) { return Get(*this, fields::kCalculateGain64, n, v); }
int TlvFrellIoMemMap::ReadClearAreaWord00(int n, std::uint32_t* v) { return Get(*this, fields::kClearWord00, n, v); }
int TlvFrellIoMemMap::ReadClearAreaWord100(int n, std::uint32_t* v) { return Get(*this, fields::kClearWord100, n, v); }
int TlvFrellIoMemMap::ReadClearAreaWord200(int n, std::uint32_t* v) { return Get(*this, fields::kClearWord200, n, v); }
int TlvFrellIoMemMap::ReadClearAreaFloat00(int n, float* v) { return Get(*this, fields::kClearFloat00, n, v); }
int TlvFrellIoMemMap::ReadClearAreaFloat100(int n, float* v) { return Get(*this, fields::kClearFloat100, n, v); }

// ---------------------------------------------------------------------------------------------
// Digital and analog banks

int TlvFrellIoMemMap::ReadDigitalBankArea(std::span<std::uint32_t, 8> values) {
    // The eight quadlets are the four digital bank mask pairs: states, on latches, off latches,
    // active counters.
    return ReadQuadletsInto(mmaddr::kDigitalBank, values);
}
// Each bank mask read returns the pair as one 64-bit value, high word first.
int TlvFrellIoMemMap::ReadDigitalBankStates(std::uint64_t* m) { return Get(*this, fields::kBankStates, m); }
int TlvFrellIoMemMap::ReadDigitalBankOnLatches(std::uint64_t* m) { return Get(*this, fields::kBankOnLatches, m); }
int TlvFrellIoMemMap::ReadDigitalBankOffLatches(std::uint64_t* m) { return Get(*this, fields::kBankOffLatches, m); }
int TlvFrellIoMemMap::ReadDigitalBankActiveCounters(std::uint64_t* m) {
    return Get(*this, fields::kBankActiveCounters, m);
}
int TlvFrellIoMemMap::WriteDigitalBankMask00(std::uint64_t m) { return Put(*this, fields::kBankMask00, m); }
int TlvFrellIoMemMap::WriteDigitalBankMask08(std::uint64_t m) { return Put(*this, fields::kBankMask08, m); }
int TlvFrellIoMemMap::WriteDigitalBankMask10(std::uint64_t m) { return Put(*this, fields::kBankMask10, m); }
int TlvFrellIoMemMap::WriteDigitalBankMask18(std::uint64_t m) { return Put(*this, fields::kBankMask18, m); }

// For example, with valueLow 0b1010 and maskLow 0b0110, the on word is 0b0010 and the off word is
// 0b0100. Points outside the mask land in neither word.
int TlvFrellIoMemMap::WriteDigitalBankMasked(std::uint32_t valueHigh, std::uint32_t valueLow,
                                             std::uint32_t maskHigh, std::uint32_t maskLow) {
    std::uint8_t b[16];
    Packer p{b};
    p.U32(valueHigh & maskHigh);  // points to turn on
    p.U32(valueLow & maskLow);
    p.U32(maskHigh & ~valueHigh);  // points to turn off
    p.U32(maskLow & ~valueLow);
    // All 16 bytes go in one request, so the on and off pairs reach the device together.
    return WriteBlock(fields::kDigitalBankWrite, sizeof b, b);
}

// The whole 1024-byte analog bank is read in one request: values, counts, minima and maxima, 64 of
// each.
int TlvFrellIoMemMap::ReadAnalogBankArea(std::span<float, 256> values) {
    std::uint8_t b[1024];
    const int result = ReadBlock(fields::kAnalogBank, sizeof b, b);
    if (result != 1) return result;
    // Float i is decoded from bytes 4i..4i+3, so values[64] is the first count.
    for (int i = 0; i < 256; ++i) values[static_cast<std::size_t>(i)] = UnpackBigEndianFloat(b, 4 * i);
    return 1;
}
int TlvFrellIoMemMap::ReadAnalogBankValues(std::span<float, 64> v) { return ReadBankFloats(fields::kAnalogBank, v); }
int TlvFrellIoMemMap::ReadAnalogBankCounts(std::span<float, 64> v) {
    // Each of the four runs of 64 floats starts 0x100 bytes after the previous one.
    return ReadBankFloats(fields::kAnalogBank + 0x100, v);
}
int TlvFrellIoMemMap::ReadAnalogBankMinima(std::span<float, 64> v) {
    return ReadBankFloats(fields::kAnalogBank + 0x200, v);
}
int TlvFrellIoMemMap::ReadAnalogBankMaxima(std::span<float, 64> v) {
    return ReadBankFloats(fields::kAnalogBank + 0x300, v);
}
// The two analog bank write runs are 0x100 bytes apart in the bank write area.
int TlvFrellIoMemMap::WriteAnalogBankArea0(std::span<const float, 64> v) {
    return WriteBankFloats(fields::kAnalogBankWrite, v);
}
int TlvFrellIoMemMap::WriteAnalogBankArea1(std::span<const float, 64> v) {
    return WriteBankFloats(fields::kAnalogBankWrite + 0x100, v);
}

// ---------------------------------------------------------------------------------------------
// High-density digital modules

namespace {
// The bit is returned in place, not shifted. For example, with b = 40 set, *bit is 0x100. Nothing
// is written to *bit on failure.
int ReadHddBit(TlvFrellIoMemMap& c, Field pairs, int m, int b, std::uint32_t* bit) {
    if (!HddPointOk(b)) return kMemMapWrongWriteResponse;  // -1: point outside the module
    std::uint32_t word = 0;
    // The quadlet of the pair holding b is read: offset 0 for bits 32..63 and offset 4 for bits
    // 0..31.
    const int result = c.ReadQuadlet(pairs.Of(m) + HddPairOffset(b), &word);
    if (result == 1) *bit = word & HddBit(b);
    return result;
}
// The latch bit is read, then the same masked value is written to the matching clear quadlet. If
// the bit was set, its mask is written; otherwise 0 is written.
int ReadAndClearHdd(TlvFrellIoMemMap& c, Field latch, Field clear, int m, int b, std::uint32_t* bit) {
    std::uint32_t value = 0;
    const int result = ReadHddBit(c, latch, m, b, &value);
    if (result != 1) return result;  // nothing is cleared without the latch's state
    *bit = value;
    // *bit holds the latch state even when the clear write then fails.
    return c.WriteQuadlet(clear.Of(m) + HddPairOffset(b), value);
}
// Counter b of module m is the quadlet at 4 * b within the module's 256-byte block, so b = 63 is
// at +0xFC.
int ReadHddCounterOf(TlvFrellIoMemMap& c, Field counters, int m, int b, std::uint32_t* v) {
    if (!HddPointOk(b)) return kMemMapWrongWriteResponse;
    return c.ReadQuadlet(counters.Of(m) + 4 * static_cast<std::uint32_t>(b), v);
}
}  // namespace

int TlvFrellIoMemMap::ReadHddPointState(int m, int b, std::uint32_t* bit) {
    return ReadHddBit(*this, fields::kHddStates, m, b, bit);
}
int TlvFrellIoMemMap::ReadHddOnLatch(int m, int b, std::uint32_t* bit) {
    return ReadHddBit(*this, fields::kHddOnLatches, m, b, bit);
}
int TlvFrellIoMemMap::ReadHddOffLatch(int m, int b, std::uint32_t* bit) {
    return ReadHddBit(*this, fields::kHddOffLatches, m, b, bit);
}
int TlvFrellIoMemMap::ReadHddCounter(int m, int b, std::uint32_t* v) {
    return ReadHddCounterOf(*this, fields::kHddCounter, m, b, v);
}
int TlvFrellIoMemMap::ReadHddCounterAlt(int m, int b, std::uint32_t* v) {
    return ReadHddCounterOf(*this, fields::kHddCounterAlt, m, b, v);
}
// Only b's mask is written to the chosen turn-on or turn-off quadlet. The other bits of that
// quadlet are sent as 0.
int TlvFrellIoMemMap::WriteHddPoint(int m, int b, bool on) {
    if (!HddPointOk(b)) return kMemMapWrongWriteResponse;
    return WriteQuadlet((on ? fields::kHddTurnOn : fields::kHddTurnOff).Of(m) + HddPairOffset(b), HddBit(b));
}
int TlvFrellIoMemMap::ReadAndClearHddOnLatch(int m, int b, std::uint32_t* bit) {
    return ReadAndClearHdd(*this, fields::kHddOnLatches, fields::kHddOnLatchClears, m, b, bit);
}
int TlvFrellIoMemMap::ReadAndClearHddOffLatch(int m, int b, std::uint32_t* bit) {
    return ReadAndClearHdd(*this, fields::kHddOffLatches, fields::kHddOffLatchClears, m, b, bit);
}

// ---------------------------------------------------------------------------------------------
// Points in the 4096-point layout by module and channel

namespace {
// This is the start of point (m, c)'s 192-byte record, since the module type field sits at +0x00.
std::uint32_t Record4096(int m, int c) { return fields::kModuleType4096.Of(Point(m, c)); }
}  // namespace

int TlvFrellIoMemMap::ReadModuleTypeAt(int m, int c, std::uint32_t* type) {
    // The module type is read from the point's own record, here with channel c, not only channel
    // 0.
    return Get(*this, fields::kModuleType4096, Point(m, c), type);
}
int TlvFrellIoMemMap::WritePointTypeAt(int m, int c, std::uint32_t type) {
    return Put(*this, fields::kPointType4096, Point(m, c), type);
}
int TlvFrellIoMemMap::ReadPointConfigAt(int m, int c, TlvPointConfigRecord* record) {
    // The full 192-byte record is read, and its name is taken from up to 51 bytes at +0x30.
    return ReadPointConfigRecord(Record4096(m, c), 192, 51, record);
}
int TlvFrellIoMemMap::WritePointConfigAt(int m, int c, const TlvPointConfigRecord& record) {
    // In the 4096-point layout the name is written as 50 bytes holding at most 50 characters.
    return WritePointConfigRecord(Record4096(m, c), 50, 50, record);
}
int TlvFrellIoMemMap::ReadPointOffsetAt(int m, int c, float* v) {
    return Get(*this, fields::kPointOffset4096, Point(m, c), v);
}
int TlvFrellIoMemMap::ReadPointGainAt(int m, int c, float* v) {
    return Get(*this, fields::kPointGain4096, Point(m, c), v);
}
int TlvFrellIoMemMap::WritePointOffsetAt(int m, int c, float v) {
    return Put(*this, fields::kPointOffset4096, Point(m, c), v);
}
int TlvFrellIoMemMap::WritePointGainAt(int m, int c, float v) {
    return Put(*this, fields::kPointGain4096, Point(m, c), v);
}
int TlvFrellIoMemMap::WritePointFilterWeightAt(int m, int c, float v) {
    return Put(*this, fields::kFilterWeight4096, Point(m, c), v);
}
int TlvFrellIoMemMap::WritePointScaledUnitsAt(int m, int c, float upper, float lower) {
    // Upper goes to +0x14 and lower to +0x18 in one two-quadlet request.
    return WriteFloatPair(fields::kScaledUnits4096.Of(Point(m, c)), upper, lower);
}
int TlvFrellIoMemMap::WritePointWatchdogAt(int m, int c, float value, bool enabled) {
    return WriteWatchdogPair(*this, Record4096(m, c), value, enabled);
}
int TlvFrellIoMemMap::WritePointNameAt(int m, int c, std::string_view name) {
    // At most 50 characters are sent, plus a zero. An empty name sends nothing.
    return WritePointNameField(fields::kPointName4096.Of(Point(m, c)), 50, name);
}
int TlvFrellIoMemMap::ReadPointFloatsB8At(int m, int c, float* first, float* second) {
    // The float pair at +0xB8 of the 192-byte record.
    return ReadFloatPair(fields::kPointFloatsB8.Of(Point(m, c)), first, second);
}
int TlvFrellIoMemMap::WritePointFloatsB8At(int m, int c, float first, float second) {
    return WriteFloatPair(fields::kPointFloatsB8.Of(Point(m, c)), first, second);
}
int TlvFrellIoMemMap::ReadDigitalPointAreaAt(int m, int c, std::span<std::uint32_t, 5> values) {
    // Five quadlets from point (m, c)'s 64-byte digital read block.
    return ReadQuadletsInto(fields::kDigitalArea4096.Of(Point(m, c)), values);
}
int TlvFrellIoMemMap::ReadAnalogPointAreaAt(int m, int c, TlvAnalogPointValues* values) {
    // As with the 64-point form, only 16 bytes are read, so rawCounts is left as it was.
    return ReadAnalogValuesBlock(fields::kAnalogArea4096.Of(Point(m, c)), 16, values);
}
int TlvFrellIoMemMap::ReadTpoPeriodAt(int m, int c, float* v) {
    return Get(*this, fields::kTpoPeriod4096, Point(m, c), v);
}
int TlvFrellIoMemMap::CalculateOffsetAt(int m, int c, float* v) {
    // Reading the calibration slot's quadlet is what returns the computed value. Offset is at
    // +0x00 and gain at +0x04 of the 8-byte slot.
    return Get(*this, fields::kCalculateOffset4096, Point(m, c), v);
}
int TlvFrellIoMemMap::CalculateGainAt(int m, int c, float* v) {
    return Get(*this, fields::kCalculateGain4096, Point(m, c), v);
}

// ---------------------------------------------------------------------------------------------
// Configuration records written whole

namespace {
// Word i goes to bytes 4i..4i+3, big-endian. out must hold 4 * N bytes.
template <std::size_t N>
void PackWords(std::uint8_t* out, std::span<const std::uint32_t, N> words) {
    for (std::size_t i = 0; i < N; ++i) StoreBigEndian32(out + 4 * i, words[i]);
}
}  // namespace

// 16 words form one 64-byte event, which fills its 64-byte slot.
int TlvFrellIoMemMap::WriteDigitalEvent(int n, std::span<const std::uint32_t, 16> words) {
    std::uint8_t b[64];
    PackWords(b, words);
    return WriteBlock(At(mmaddr::kDigitalEvents, 64, n), sizeof b, b);
}

// 26 words make 104 bytes, written at the start of a 128-byte slot. The last 24 bytes of the slot
// are not written.
int TlvFrellIoMemMap::WriteAlarmEvent(int n, std::span<const std::uint32_t, 26> words) {
    std::uint8_t b[104];
    PackWords(b, words);
    return WriteBlock(At(mmaddr::kAlarmEvents, 128, n), sizeof b, b);
}

int TlvFrellIoMemMap::WriteSerialEvent(const TlvSerialEventRecord& r) {
    // The buffer starts zeroed, so a pattern or result shorter than 40 bytes is padded with zeros,
    // and the unset +0x04 quadlet is sent as 0.
    std::uint8_t b[116] = {};
    StoreBigEndian32(b + 0x00, r.portsMask);
    StoreBigEndian32(b + 0x08, r.trapType);
    StoreBigEndian32(b + 0x0C, r.trapPeriod);
    // At most 40 bytes of pattern are copied to +0x10..+0x37. The result follows at +0x38..+0x5F.
    std::memcpy(b + 0x10, r.pattern.data(), std::min<std::size_t>(r.pattern.size(), 40));
    std::memcpy(b + 0x38, r.result.data(), std::min<std::size_t>(r.result.size(), 40));
    // Five words complete the 116 bytes at +0x60..+0x73.
    PackWords(b + 0x60, std::span<const std::uint32_t, 5>(r.words));
    // The record's own index selects the 116-byte slot.
    return WriteBlock(At(mmaddr::kSerialEvents, 116, r.index), sizeof b, b);
}

int TlvFrellIoMemMap::WriteTimerEvent(int n, std::span<const std::uint32_t, 17> words,
                                      std::span<const std::uint32_t, 2> tail) {
    // 17 words fill +0x00..+0x43 of the 128-byte timer slot.
    std::uint8_t b[68];
    PackWords(b, words);
    const int result = WriteBlock(At(mmaddr::kTimers, 128, n), sizeof b, b);
    if (result != 1) return result;
    // The two tail words go to +0x48 and +0x4C, and only after the first write succeeded. The
    // quadlet at +0x44 is skipped.
    return WriteTwoQuadlets(At(mmaddr::kTimers + 0x48, 128, n), tail[0], tail[1]);
}

int TlvFrellIoMemMap::WriteEventMessage(int n, std::span<const std::uint8_t, 52> head,
                                        std::span<const std::uint8_t, 134> tail) {
    // The head fills +0x00..+0x33 of the 192-byte message slot. The tail starts at +0x38, so
    // +0x34..+0x37 are not written.
    const int result = WriteBlock(At(mmaddr::kEventMessages, 192, n), 52, head.data());
    if (result != 1) return result;
    // The 134-byte tail ends at +0xBD. It is sent only if the head write returned 1.
    return WriteBlock(At(mmaddr::kEventMessages + 0x38, 192, n), 134, tail.data());
}

int TlvFrellIoMemMap::WritePidConfigBlock(int n, std::span<const std::uint32_t, 19> words) {
    std::uint8_t b[76];
    PackWords(b, words);
    // 19 words (76 bytes) are written from +0x10 of the PID slot, leaving +0x00..+0x0F untouched.
    return WriteBlock(At(mmaddr::kPidConfigs + 0x10, 64, n), sizeof b, b);
}

int TlvFrellIoMemMap::ReadQuadletBlockF1000000(std::span<std::uint32_t, 137> record) {
    // 136 quadlets (544 bytes) land in record[1..136]. record[0] is left as the caller set it.
    return ReadQuadletsInto(0xF1000000, std::span<std::uint32_t>(record).subspan(1));
}

// ---------------------------------------------------------------------------------------------
// Digital output features

int TlvFrellIoMemMap::WriteDigitalOutputFeatureArea(int entry,
                                                    std::span<const std::uint32_t, 8> values) {
    // All eight words are packed. The first five (20 bytes) go to +0x00 and the last three (12
    // bytes) to +0x1C, skipping +0x14..+0x1B.
    std::uint8_t b[32];
    PackWords(b, values);
    const int result = WriteBlock(At(mmaddr::kOutputFeatures, 48, entry), 20, b);
    if (result != 1) return result;
    // The second part is written only when the first returned 1.
    return WriteBlock(At(mmaddr::kOutputFeatures + 0x1C, 48, entry), 12, b + 20);
}

int TlvFrellIoMemMap::ReadDigitalOutputFeatureArea(int entry, TlvDigitalOutputFeature* feature) {
    std::uint8_t b[48];
    // The whole 48-byte entry is read. Floats are decoded from +0x00..+0x0B, and words from +0x0C,
    // +0x10, +0x1C, +0x20 and +0x24.
    const int result = ReadBlock(At(mmaddr::kOutputFeatures, 48, entry), sizeof b, b);
    if (result != 1) return result;
    feature->floats = {UnpackBigEndianFloat(b, 0x00), UnpackBigEndianFloat(b, 0x04), UnpackBigEndianFloat(b, 0x08)};
    feature->words = {LoadBigEndian32(b + 0x0C), LoadBigEndian32(b + 0x10), LoadBigEndian32(b + 0x1C),
                      LoadBigEndian32(b + 0x20), LoadBigEndian32(b + 0x24)};
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Streaming

int TlvFrellIoMemMap::ReadStreamSettings(std::uint32_t* streaming, std::uint32_t* interval,
                                         std::uint32_t* port, std::uint32_t* mirror,
                                         std::uint32_t* address, std::uint32_t* size) {
    std::uint32_t q[6];
    // Six consecutive quadlets from the start of the stream area, in the order mirror, address,
    // size, streaming, interval, port.
    const int result = ReadQuadletsInto(mmaddr::kStreamArea, q);
    if (result != 1) return result;
    *mirror = q[0];
    *address = q[1];
    *size = q[2];
    *streaming = q[3];
    *interval = q[4];
    *port = q[5];
    return 1;
}

int TlvFrellIoMemMap::WriteStreamSettings(std::uint32_t streaming, std::uint32_t interval,
                                          std::uint32_t port, std::uint32_t mirror,
                                          std::uint32_t address, std::uint32_t size) {
    std::uint8_t b[24];
    Packer p{b};
    // The values are packed in the same order the reader decodes them, so a read followed by a
    // write round-trips.
    for (std::uint32_t v : {mirror, address, size, streaming, interval, port}) p.U32(v);
    return WriteBlock(mmaddr::kStreamArea, sizeof b, b);
}

int TlvFrellIoMemMap::ReadStreamTarget(int n, std::uint32_t* address) {
    return Get(*this, fields::kStreamTarget, n, address);
}

int TlvFrellIoMemMap::WriteStreamTarget(int n, std::string_view dotted) {
    std::uint32_t packed = 0;
    const char* p = dotted.data();
    const char* end = dotted.data() + dotted.size();
    for (int part = 0; part < 4; ++part) {
        // Starting above 255 means that a part with no digits, where the parse fails and the value
        // is not set, can never pass the range check.
        unsigned value = 256;
        const auto [next, ec] = std::from_chars(p, end, value);
        // The parse takes decimal digits only, so a sign, a space or an empty part fails. Any part
        // above 255, such as 256, is rejected.
        if (ec != std::errc{} || next == p || value > 255) return kMemMapWrongWriteResponse;
        packed = (packed << 8) | value;
        p = next;
        if (part < 3) {
            // The first three parts must each be followed by a dot.
            if (p == end || *p != '.') return kMemMapWrongWriteResponse;
            ++p;
        }
    }
    // Any characters after the fourth part, such as "1.2.3.4.5", are rejected.
    if (p != end) return kMemMapWrongWriteResponse;
    return Put(*this, fields::kStreamTarget, n, packed);
}

// ---------------------------------------------------------------------------------------------
// Scratch pad

int TlvFrellIoMemMap::ReadScratchPadBits(std::uint64_t* bits) { return Get(*this, fields::kScratchBits, bits); }
// The 64-bit value is sent high word first to the scratch-pad bits.
int TlvFrellIoMemMap::WriteScratchPadBits(std::uint64_t bits) { return Put(*this, fields::kScratchBits, bits); }

// The on pair and then the off pair are written in one 16-byte request at +0x400 of the
// scratch-pad bits area.
int TlvFrellIoMemMap::WriteScratchPadBitMasks(std::uint32_t onHigh, std::uint32_t onLow,
                                              std::uint32_t offHigh, std::uint32_t offLow) {
    std::uint8_t b[16];
    Packer p{b};
    p.U32(onHigh);
    p.U32(onLow);
    p.U32(offHigh);
    p.U32(offLow);
    return WriteBlock(mmaddr::kScratchPadBits + 0x400, sizeof b, b);
}

namespace {

// The two regions of the integer and float tables that a range [first, first + count) touches.
struct ScratchPadSplit {
    // lowFirst is an element number, not an offset, and lowCount may be 0.
    int lowFirst, lowCount;    // elements below 1024
    // highFirst is also an element number, at least 1024. HighAddress rebases it.
    int highFirst, highCount;  // elements from 1024 on
};

// For example, first 1000 and count 50 give end 1050, lowCount 24, highFirst 1024 and highCount
// 26. First 2000 and count 10 give lowCount 0 and highCount 10. First 10 and count 5 give lowCount
// 5 and highCount 0.
int CheckScratchPadRange(int first, int count, ScratchPadSplit* split) {
    if (first < 0 || first >= kScratchPadElements) return kMemMapFirstIndexOutOfRange;
    // The range must end at or before element 10240, and count must be at least 1.
    if (count < 1 || count > kScratchPadElements - first) return kMemMapCountOutOfRange;
    const int end = first + count;
    split->lowFirst = first;
    split->lowCount = std::max(0, std::min(end, kScratchPadLowElements) - first);
    split->highFirst = std::max(first, kScratchPadLowElements);
    split->highCount = end - split->highFirst;
    // A range that lies entirely below 1024 would otherwise produce a negative high count.
    if (split->highCount < 0) split->highCount = 0;
    return 1;
}

// Element i at 4 bytes each, counted from the low base.
std::uint32_t LowAddress(std::uint32_t base, int i) { return base + 4 * static_cast<std::uint32_t>(i); }
std::uint32_t HighAddress(std::uint32_t base, int i) {
    // Element 1024 maps to the high base itself, and element 1025 to high base + 4.
    return base + 4 * static_cast<std::uint32_t>(i - kScratchPadLowElements);
}

// Reads the range into a scratch vector and hands it out only when both requests worked.
template <class T, class ReadArray>
int ReadScratchPadTable(std::uint32_t low, std::uint32_t high, int first, int count,
                        std::span<T> values, ReadArray readArray) {
    ScratchPadSplit s{};
    int result = CheckScratchPadRange(first, count, &s);
    if (result != 1) return result;
    // values[i] receives element first + i, so values needs count entries.
    if (values.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::vector<T> buffer;
    if (!MakeBuffer(buffer, static_cast<std::size_t>(count))) return kMemMapOutOfMemory;
    if (s.lowCount > 0) {
        // Counts fit the 16-bit element count, since at most 10240 elements are in range.
        result = readArray(LowAddress(low, s.lowFirst), static_cast<std::uint16_t>(s.lowCount), buffer.data());
        if (result != 1) return result;
    }
    if (s.highCount > 0) {
        // The high part is placed right after the low part in the buffer, so the elements stay in
        // order.
        result = readArray(HighAddress(high, s.highFirst), static_cast<std::uint16_t>(s.highCount),
                           buffer.data() + s.lowCount);
        if (result != 1) return result;
    }
    // The caller's values change only after every needed request returned 1.
    std::copy(buffer.begin(), buffer.end(), values.begin());
    return 1;
}

// values[i] holds element i.
template <class T, class WriteArray>
int WriteScratchPadTable(std::uint32_t low, std::uint32_t high, int first, int count,
                         std::span<const T> values, WriteArray writeArray) {
    ScratchPadSplit s{};
    int result = CheckScratchPadRange(first, count, &s);
    if (result != 1) return result;
    // Here values is indexed by element number, so it must hold first + count entries. For
    // example, writing 1000..1049 needs 1050 entries.
    if (values.size() < static_cast<std::size_t>(first) + static_cast<std::size_t>(count))
        return kMemMapCountOutOfRange;
    // The low part is sent first. If the high request then fails, the low part stays written.
    if (s.lowCount > 0) {
        result = writeArray(LowAddress(low, s.lowFirst), static_cast<std::uint16_t>(s.lowCount),
                            values.data() + s.lowFirst);
        if (result != 1) return result;
    }
    if (s.highCount > 0) {
        result = writeArray(HighAddress(high, s.highFirst), static_cast<std::uint16_t>(s.highCount),
                            values.data() + s.highFirst);
        if (result != 1) return result;
    }
    return 1;
}

}  // namespace

// The integer table is read as quadlet arrays from its low and high bases.
int TlvFrellIoMemMap::ReadScratchPadIntegers(int first, int count, std::span<std::int32_t> values) {
    return ReadScratchPadTable<std::int32_t>(
        kScratchPadIntegers, kScratchPadIntegersHigh, first, count, values,
        [this](std::uint32_t a, std::uint16_t n, std::int32_t* v) { return ReadQuadletArray(a, n, v); });
}

int TlvFrellIoMemMap::WriteScratchPadIntegers(int first, int count,
                                              std::span<const std::int32_t> values) {
    return WriteScratchPadTable<std::int32_t>(
        kScratchPadIntegers, kScratchPadIntegersHigh, first, count, values,
        [this](std::uint32_t a, std::uint16_t n, const std::int32_t* v) { return WriteQuadletArray(a, n, v); });
}

int TlvFrellIoMemMap::ReadScratchPadFloats(int first, int count, std::span<float> values) {
    return ReadScratchPadTable<float>(
        kScratchPadFloats, kScratchPadFloatsHigh, first, count, values,
        [this](std::uint32_t a, std::uint16_t n, float* v) { return ReadFloatArray(a, n, v); });
}

// The float table is sent in the same low-then-high split as the integers.
int TlvFrellIoMemMap::WriteScratchPadFloats(int first, int count, std::span<const float> values) {
    return WriteScratchPadTable<float>(
        kScratchPadFloats, kScratchPadFloatsHigh, first, count, values,
        [this](std::uint32_t a, std::uint16_t n, const float* v) { return WriteFloatArray(a, n, v); });
}

int TlvFrellIoMemMap::ReadScratchPadStrings(int first, int count,
                                            std::span<TlvScratchPadStringSlot> records) {
    // Counts above 8 are cut to 8 (for example, 12 becomes 8), and counts below 1 do nothing and
    // return 1. first itself is not range-checked.
    count = std::clamp(count, 0, kMaxStringSlots);
    if (count == 0) return 1;
    if (records.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::uint8_t b[kStringSlotBytes * kMaxStringSlots];
    // One request covers count consecutive 130-byte slots starting at slot first.
    const int result = ReadBlock(At(kScratchPadStrings, kStringSlotBytes, first),
                                 static_cast<std::uint16_t>(kStringSlotBytes * count), b);
    if (result != 1) return result;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* slot = b + kStringSlotBytes * i;
        auto& r = records[static_cast<std::size_t>(i)];
        // The length is the slot's first two bytes, big-endian. It is not checked against the text
        // bytes.
        r.length = LoadBigEndian16(slot);
        // r.text.size() bytes are copied from +2 of the slot.
        std::memcpy(r.text.data(), slot + 2, r.text.size());
    }
    return 1;
}

int TlvFrellIoMemMap::WriteScratchPadStrings(int first, int count,
                                             std::span<const TlvScratchPadStringSlot> records) {
    // The same clamp to 0..8 slots as the reader, so extra records are ignored.
    count = std::clamp(count, 0, kMaxStringSlots);
    if (count == 0) return 1;
    if (records.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::uint8_t b[kStringSlotBytes * kMaxStringSlots];
    for (int i = 0; i < count; ++i) {
        std::uint8_t* slot = b + kStringSlotBytes * i;
        const auto& r = records[static_cast<std::size_t>(i)];
        // The length is stored as given, followed by the record's text bytes from +2.
        StoreBigEndian16(slot, r.length);
        std::memcpy(slot + 2, r.text.data(), r.text.size());
    }
    return WriteBlock(At(kScratchPadStrings, kStringSlotBytes, first),
                      static_cast<std::uint16_t>(kStringSlotBytes * count), b);
}

namespace {
int Check64(int first, int count) {
    // Valid first indices are 0..1023, and first + count may not exceed 1024.
    if (first < 0 || first >= kScratchPad64Elements) return kMemMapFirstIndexOutOfRange;
    if (count < 1 || count > kScratchPad64Elements - first) return kMemMapCountOutOfRange;
    return 1;
}
}  // namespace

int TlvFrellIoMemMap::ReadScratchPad64BitIntegers(int first, int count,
                                                  std::span<std::int64_t> values) {
    const int check = Check64(first, count);
    if (check != 1) return check;
    if (values.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::vector<std::int32_t> words;
    // Each 64-bit entry is carried as two quadlets, so count entries need 2 * count words.
    if (!MakeBuffer(words, 2 * static_cast<std::size_t>(count))) return kMemMapOutOfMemory;
    const int result = ReadQuadletArray(At(mmaddr::kScratchPad64, 8, first),
                                        static_cast<std::uint16_t>(2 * count), words.data());
    if (result != 1) return result;
    for (int i = 0; i < count; ++i) {
        const auto high = static_cast<std::uint32_t>(words[2 * static_cast<std::size_t>(i)]);
        const auto low = static_cast<std::uint32_t>(words[2 * static_cast<std::size_t>(i) + 1]);
        // The high word comes first. For example, words 0xFFFFFFFF and 0xFFFFFFFE give -2.
        values[static_cast<std::size_t>(i)] = static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
    }
    return 1;
}

// Unlike WriteScratchPadTable, values[i] goes to entry first + i, so values needs only count
// entries.
int TlvFrellIoMemMap::WriteScratchPad64BitIntegers(int first, int count,
                                                   std::span<const std::int64_t> values) {
    const int check = Check64(first, count);
    if (check != 1) return check;
    if (values.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::vector<std::int32_t> words;
    if (!MakeBuffer(words, 2 * static_cast<std::size_t>(count))) return kMemMapOutOfMemory;
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint64_t>(values[static_cast<std::size_t>(i)]);
        // The high 32 bits go to the first quadlet of each 8-byte entry and the low 32 bits to the
        // second.
        words[2 * static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v >> 32);
        words[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::int32_t>(v);
    }
    return WriteQuadletArray(At(mmaddr::kScratchPad64, 8, first),
                             static_cast<std::uint16_t>(2 * count), words.data());
}

int TlvFrellIoMemMap::ReadDataLogSamples(int first, int count, std::span<TlvDataLogSample> records) {
    // Only the lower bound of first is checked. The number of samples the log holds is not checked
    // here.
    if (first < 0) return kMemMapFirstIndexOutOfRange;
    // A count of zero or less reads nothing and returns 1.
    if (count <= 0) return 1;
    if (records.size() < static_cast<std::size_t>(count)) return kMemMapCountOutOfRange;
    std::vector<std::uint8_t> b;
    if (!MakeBuffer(b, static_cast<std::size_t>(count) * kSampleBytes)) return kMemMapOutOfMemory;
    // Piece k starts at sample first + 50k and fills the buffer at the matching offset. For
    // example, count 120 gives requests for samples first..+49, first+50..+99 and first+100..+119.
    for (int done = 0; done < count; done += kSamplesPerRequest) {
        const int piece = std::min(kSamplesPerRequest, count - done);
        const int result = ReadBlock(At(kDataLog, kSampleBytes, first + done),
                                     static_cast<std::uint16_t>(piece * kSampleBytes),
                                     b.data() + static_cast<std::size_t>(done) * kSampleBytes);
        // On a failure part way through, earlier pieces have been read but records are not
        // touched.
        if (result != 1) return result;
    }
    // Decoding starts only after every piece succeeded, so the records are filled all together or
    // not at all.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* s = b.data() + static_cast<std::size_t>(i) * kSampleBytes;
        auto& r = records[static_cast<std::size_t>(i)];
        // Each sample starts with a signed big-endian 16-bit year, followed by single bytes for
        // month, day, hour, minute, second and hundredths at +2..+7.
        r.year = static_cast<std::int16_t>(LoadBigEndian16(s));
        r.month = s[2];
        r.day = s[3];
        r.hour = s[4];
        r.minute = s[5];
        r.second = s[6];
        r.hundredths = s[7];
        // Three big-endian quadlets follow at +8, +12 and +16: source address, type code and data.
        r.sourceAddress = LoadBigEndian32(s + 8);
        r.typeCode = LoadBigEndian32(s + 12);
        r.data = LoadBigEndian32(s + 16);
    }
    return 1;
}
