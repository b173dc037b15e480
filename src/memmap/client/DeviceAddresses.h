#pragma once
// Device memory-map addresses that both the client's own accessors and the area classes use,
// each named once. Addresses only one side uses stay with that side as named constants (the
// area classes keep theirs in their headers). The unit type quadlet is kUnitTypeAddress
// (UnitTypes.h).

#include <cstdint>

namespace mmaddr {

// --- status area (read only) -------------------------------------------------------------------
inline constexpr std::uint32_t kStatusArea = 0xF0300000;
inline constexpr std::uint32_t kPowerUpFlag = kStatusArea + 0x04;  // non-zero: clear needed
inline constexpr std::uint32_t kLoaderVersion = kStatusArea + 0x18;
inline constexpr std::uint32_t kFirmwareVersion = kStatusArea + 0x1C;
inline constexpr std::uint32_t kHardwareDate = kStatusArea + 0x24;  // month, day, year
inline constexpr std::uint32_t kInstalledRam = kStatusArea + 0x28;
inline constexpr std::uint32_t kEthernet1Ip = kStatusArea + 0x34;
inline constexpr std::uint32_t kEthernet1Mask = kStatusArea + 0x38;
inline constexpr std::uint32_t kEthernet1Gateway = kStatusArea + 0x3C;
inline constexpr std::uint32_t kEthernet1Dns = kStatusArea + 0x40;
inline constexpr std::uint32_t kBootpAlwaysFlag = kStatusArea + 0x48;
inline constexpr std::uint32_t kTemperatureUnits = kStatusArea + 0x4C;  // 1 = Fahrenheit
inline constexpr std::uint32_t kWatchdogTime = kStatusArea + 0x54;
inline constexpr std::uint32_t kUnitDescription = kStatusArea + 0x80;  // 32 bytes of text
inline constexpr std::uint32_t kUptime = kStatusArea + 0x10C;  // ms since the device powered up
inline constexpr std::uint32_t kPidLoopsSupported = kStatusArea + 0x11C;

// --- status write area -------------------------------------------------------------------------
inline constexpr std::uint32_t kStatusWriteArea = 0xF0380000;
inline constexpr std::uint32_t kCommandWord = kStatusWriteArea;  // 1 clears the power-up flag ...
inline constexpr std::uint32_t kBootpAlwaysWrite = kStatusWriteArea + 0x04;
inline constexpr std::uint32_t kTemperatureUnitsWrite = kStatusWriteArea + 0x08;
inline constexpr std::uint32_t kWatchdogTimeWrite = kStatusWriteArea + 0x10;

inline constexpr std::uint32_t kDateTime = 0xF0350000;  // "YYYY-MM-DD HH:MM:SS.hh"
inline constexpr std::uint32_t kLoginUser = 0xF03D0000;  // 64 bytes each
inline constexpr std::uint32_t kLoginPassword = 0xF03D0040;
inline constexpr std::uint32_t kRedundancyMode = 0xF4080004;  // also the download method word

// --- IP settings, written as value and complement ----------------------------------------------
inline constexpr std::uint32_t kEthernet1IpSetting = 0xFFFFF008;
inline constexpr std::uint32_t kEthernet1MaskSetting = 0xFFFFF010;
inline constexpr std::uint32_t kEthernet1GatewaySetting = 0xFFFFF018;
inline constexpr std::uint32_t kEthernet1DnsSetting = 0xFFFFF020;
inline constexpr std::uint32_t kEthernet2Ip = 0xFFFFF050;
inline constexpr std::uint32_t kEthernet2Mask = 0xFFFFF058;
inline constexpr std::uint32_t kEthernet2Gateway = 0xFFFFF068;
inline constexpr std::uint32_t kEthernet2Dns = 0xFFFFF070;

// --- points --------------------------------------------------------------------------------------
// The 4096-point layout: 192-byte configuration records; the 64-point layout: 64-byte records.
inline constexpr std::uint32_t kPointRecords4096 = 0xF0100000;
inline constexpr std::uint32_t kPointRecords64 = 0xF0C00000;  // also the module type table
inline constexpr std::uint32_t kPointFloats64 = 0xF0C01000;    // clamps, 8 bytes a point
inline constexpr std::uint32_t kAnalogPointArea4096 = 0xF0260000;
inline constexpr std::uint32_t kAnalogPointArea64 = 0xF0A00000;
inline constexpr std::uint32_t kAnalogPointWrite4096 = 0xF02A0000;
inline constexpr std::uint32_t kAnalogPointWrite64 = 0xF0B00000;
inline constexpr std::uint32_t kDigitalPointArea64 = 0xF0800000;
inline constexpr std::uint32_t kDigitalPointWrite64 = 0xF0900000;
inline constexpr std::uint32_t kCalibration4096 = 0xF01C0000;    // offset, gain: 8 bytes a point
inline constexpr std::uint32_t kAnalogClears4096 = 0xF01D4000;   // minimum, maximum: 12 bytes a point
// The 64-point layout's analog commands, 4 bytes a point, and its digital clears.
inline constexpr std::uint32_t kAnalogCalculateOffset64 = 0xF0E00000;
inline constexpr std::uint32_t kAnalogCalculateGain64 = 0xF0E00100;
inline constexpr std::uint32_t kDigitalClears64 = 0xF0F00000;
inline constexpr std::uint32_t kAnalogClearMinimum64 = 0xF0F80000;
inline constexpr std::uint32_t kAnalogClearMaximum64 = 0xF0F80100;
// Digital outputs of the 64-point layout: a feature entry each (48 bytes), and one word a module
// of the outputs that run time-proportional output (TPO) or another feature.
inline constexpr std::uint32_t kOutputFeatures = 0xF08C4000;
inline constexpr std::uint32_t kTpoOutputBits = 0xF08C0040;
inline constexpr std::uint32_t kOtherOutputBits = 0xF08C0080;
inline constexpr std::uint32_t kDigitalBank = 0xF0400000;  // states, on and off latches, ...
// 64 bytes a high-density module; also the digital read area of the 4096-point layout.
inline constexpr std::uint32_t kHddArea = 0xF1808000;
inline constexpr std::uint32_t kHddCounters = 0xF1809000;  // 256 bytes a high-density module
inline constexpr std::uint32_t kHddLatchClears = 0xF180A000;    // 32 bytes a module: on, then off
inline constexpr std::uint32_t kHddCounterClears = 0xF180B000;  // 256 bytes a module
inline constexpr std::uint32_t kHddCommands = 0xF180C000;       // 64 bytes a module: on, then off

// --- scratch pad, events, tables -----------------------------------------------------------------
inline constexpr std::uint32_t kScratchPadBits = 0xF0D80000;
inline constexpr std::uint32_t kScratchPad64 = 0xF0DE0000;
// 32-bit elements 0..1023, then 1024..10239 from the second block's start.
inline constexpr std::uint32_t kScratchPadIntegers = 0xF0D81000;
inline constexpr std::uint32_t kScratchPadIntegersHigh = 0xF0DA0000;
inline constexpr std::uint32_t kScratchPadFloats = 0xF0D82000;
inline constexpr std::uint32_t kScratchPadFloatsHigh = 0xF0DC0000;
// The third blocks of both tables (elements 3072 on).
inline constexpr std::uint32_t kScratchPadIntegersThird = 0xF0DA2000;
inline constexpr std::uint32_t kScratchPadFloatsThird = 0xF0DC2000;
inline constexpr std::uint32_t kDigitalEvents = 0xF0D00000;
inline constexpr std::uint32_t kTimers = 0xF0D40000;
inline constexpr std::uint32_t kAlarmEvents = 0xF1100000;
inline constexpr std::uint32_t kEventMessages = 0xF1200000;
inline constexpr std::uint32_t kSerialEvents = 0xF1540000;
inline constexpr std::uint32_t kPidConfigs = 0xF2100000;
inline constexpr std::uint32_t kScratchPadStrings = 0xF0D83000;
inline constexpr std::uint32_t kDataLogSamples = 0xF3020000;  // 20 bytes a sample
inline constexpr std::uint32_t kDataLogSampleBytes = 20;
inline constexpr std::uint32_t kStreamArea = 0xF03FFFC4;  // mirror flag, address, size, ...
inline constexpr std::uint32_t kSerialModulePorts = 0xF03A8000;
inline constexpr std::uint32_t kSerialModuleEom = 0xF03A8200;
inline constexpr std::uint32_t kModuleVersions = 0xF03A7F06;  // loader, firmware +4; 16 bytes a module

// --- images, transfers -------------------------------------------------------------------------
inline constexpr std::uint32_t kAssemblyImages = 0xF1900000;  // 0x10000 bytes an image
// Where a configuration image may lie, in the order they are tried.
inline constexpr std::uint32_t kConfigurationImageAreas[] = {0xF2200000, 0xF0360000, 0xF0370000};
inline constexpr std::uint32_t kWebSecurity = 0xF03B0000;

}  // namespace mmaddr
