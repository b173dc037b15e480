#pragma once
// Host forms of the fixed device records that the client's typed area accessors and the
// point-layout client read and write. Device values are big-endian; these hold them decoded.

#include <array>
#include <cstdint>
#include <string>

// A point's configuration record, in either point layout.
struct TlvPointConfigRecord {
    std::int32_t pointIndex = 0;  // which point the record belongs to (used by the writers)
    std::uint32_t moduleType = 0;
    std::uint32_t pointType = 0;
    std::uint32_t feature = 0;
    float offset = 0.0f;
    float gain = 0.0f;
    float upperScaledUnits = 0.0f;
    float lowerScaledUnits = 0.0f;
    float filterWeight = 0.0f;
    float watchdogValue = 0.0f;
    std::uint32_t watchdogEnabled = 0;
    // The name bytes up to the first zero: at most 51 in the 4096-point layout, 16 in the
    // 64-point layout. The writers send at most 50 (4096) or 15 (64) characters of it.
    std::string name;
};

// A point's analog read area: scaled value, counts, minimum and maximum; the 4096-point layout
// adds a 16-bit raw value at +0x24, which is only carried along.
struct TlvAnalogPointValues {
    float value = 0.0f;
    float counts = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::int16_t rawCounts = 0;
};

// Versions at the start of the status area.
struct TlvVersionInfo {
    std::uint32_t memoryMapVersion = 0;  // +0x00
    std::uint32_t loaderVersion = 0;     // +0x18
    std::uint32_t firmwareVersion = 0;   // +0x1C
};

// Unit type, hardware revision and memory of the status area.
struct TlvUnitInfo {
    std::uint32_t unitType = 0;        // +0x20
    std::uint8_t revisionMonth = 0;    // +0x24
    std::uint8_t revisionDay = 0;      // +0x25
    std::uint16_t revisionYear = 0;    // +0x26
    std::uint32_t installedRam = 0;    // +0x28
};

// The first Ethernet interface as the status area reports it.
struct TlvEthernetSettings {
    std::array<std::uint16_t, 3> macWords{};  // +0x2E, +0x30, +0x32
    std::uint32_t ipAddress = 0;              // +0x34
    std::uint32_t subnetMask = 0;             // +0x38
    std::uint32_t gateway = 0;                // +0x3C
};

struct TlvNetworkStatus {
    TlvEthernetSettings ethernet;
    std::uint32_t tcpMinimumRto = 0;          // +0x58
    std::uint32_t tcpInitialRto = 0;          // +0x64
    std::uint32_t tcpRetransmits = 0;         // +0x68
    std::uint32_t tcpIdleSessionTimeout = 0;  // +0x6C
    std::uint32_t lateCollisions = 0;         // +0x70
    std::uint32_t excessiveCollisions = 0;    // +0x74
    std::uint32_t otherErrors = 0;            // +0x78
};

// One serial module port: its 16-byte settings and its end-of-message word.
struct TlvSerialModulePort {
    std::uint32_t portNumber = 0;    // +0
    std::uint32_t baudRate = 0;      // +4
    std::uint8_t parity = 0;         // +8
    std::uint8_t dataBits = 0;       // +9
    std::uint8_t stopBits = 0;       // +10
    std::uint8_t testMessage = 0;    // +12
    std::uint32_t endOfMessage = 0;  // the quadlet of the end-of-message table
};

// One digital output feature entry: three floats (+0x00, +0x04, +0x08), two quadlets (+0x0C,
// +0x10) and three quadlets (+0x1C, +0x20, +0x24).
struct TlvDigitalOutputFeature {
    std::array<float, 3> floats{};
    std::array<std::uint32_t, 5> words{};
};

// A serial event record as written whole: 116 bytes at 0xF1540000 + 116 * index.
struct TlvSerialEventRecord {
    std::int32_t index = 0;
    std::uint32_t portsMask = 0;             // +0x00, then a zero quadlet
    std::uint32_t trapType = 0;              // +0x08
    std::uint32_t trapPeriod = 0;            // +0x0C
    std::string pattern;                     // +0x10, 40 bytes
    std::string result;                      // +0x38, 40 bytes
    std::array<std::uint32_t, 5> words{};    // +0x60 .. +0x73
};

// One scratch-pad string slot: a 16-bit length and 128 characters (130 bytes on the device).
struct TlvScratchPadStringSlot {
    std::uint16_t length = 0;
    std::array<std::uint8_t, 128> text{};

    // The text as far as the length says (at most 128 bytes).
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(text.data()), length < 128 ? length : 128);
    }
};

// One data-log sample: 20 bytes on the device.
struct TlvDataLogSample {
    std::int16_t year = 0;           // bytes 0-1, big-endian
    std::uint8_t month = 0;          // bytes 2-7 as stored
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
    std::uint32_t sourceAddress = 0;  // bytes 8-11
    std::uint32_t typeCode = 0;       // bytes 12-15
    std::uint32_t data = 0;           // bytes 16-19
};
