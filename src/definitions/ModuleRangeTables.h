#pragma once
// Built-in knowledge of each module type: which point types its channels accept, over which
// engineering range, and how many channels it has; and the words that describe a point type on
// a given module and channel (load-cell and power-monitor modules lay their channels out in
// their own way). All tables are searched in row order; the first match wins.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TlvAnalogModuleDefinitionList;

struct AnalogInputRangeRow {
    int pointType;
    int moduleType;
    double minimum;
    double maximum;
    int channels;
    std::uint32_t channelMask;  // bit c: channel c of the module may use the point type
};

// Thermocouple, RTD and digital module rows: the point types a module offers, without a range.
struct TypeChannelRow {
    int pointType;
    int moduleType;
    int channels;
};

struct AnalogOutputRangeRow {
    int pointType;
    int moduleType;
    float minimum;
    float maximum;
    int channels;
};

struct SpecialModuleRow {
    int moduleType;
    int channels;
};

struct LegacyRangeRow {
    int pointType;
    float minimum;
    float maximum;
    bool temperature;  // degrees C
};

std::span<const AnalogInputRangeRow> AnalogInputRangeTable();
std::span<const TypeChannelRow> ThermocoupleTable();
std::span<const TypeChannelRow> RtdTable();
std::span<const AnalogOutputRangeRow> AnalogOutputRangeTable();
std::span<const TypeChannelRow> DigitalModuleTable();
std::span<const SpecialModuleRow> SpecialModuleTable();
std::span<const LegacyRangeRow> LegacyRangeTable();

// 16 for the power monitors (0x48, 0x49, 0x52, 0x53) when asked; else the channels of the
// module's first row in the analog input, thermocouple, RTD, analog output, digital and special
// tables, in that order; else defaultCount.
int GetModuleChannelCount(int moduleType, int defaultCount, bool sixteenForPowerMonitors);

// Replaces the list by the descriptions of the point types that the channel of the module
// accepts; channelCount receives the module's channel count (0 when nothing is known).
void FillPointTypeCombo(int moduleType, int channel, std::vector<std::string>& list,
                        int* channelCount);

// The words for a point type on a module and channel, normally followed by " (0x%02X)".
void GetPointTypeDescription(int moduleType, int channel, int pointType, std::string* text);

// The point type of a description that FillPointTypeCombo produced, or -1.
int GetPointTypeFromLabel(int moduleType, const std::string& label);

// The engineering range of a point type on a module. Thermocouple and RTD modules take it from
// the analog input definitions; their temperature ranges (degrees C) are converted when
// fahrenheit is set, their resistance ranges never. False, with the outputs untouched, when
// nothing is known.
bool GetPointTypeRange(int moduleType, int pointType, bool fahrenheit,
                       const TlvAnalogModuleDefinitionList* analogInputDefinitions,
                       float* minimum, float* maximum);

// The range of a legacy point type (0x202 to 0x288); temperatures converted when asked.
bool GetLegacyPointTypeRange(int pointType, bool fahrenheit, float* minimum, float* maximum);
