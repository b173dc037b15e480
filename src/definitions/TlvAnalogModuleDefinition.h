#pragma once
// One range of one analog module ("morvains.def" for inputs, "morvaouts.def" for outputs):
// a record count line, then one line of 18 comma-separated fields per record, all required:
//
//   1 point type code (decimal): the point type written to the device; output files hold it
//     less 0x80; records with the same code are the same range on other unit families
//   2 id (decimal): the point's module definition id; unique within the file
//   3 module type code (hex): as the device reports it; inputs 1 to 127, outputs 128 to 207
//   4 unit mask (64-bit hex): the unit types that accept the module
//   5 range code (hex): the kind of channel the range needs; equal for every range that one
//     channel of the module can take
//   6 name: "module: range" (the part before the colon names the module)
//   7 units text: the engineering units, "Degrees C" for temperatures
//   8-11 four floats: lower limit, minimum (zero scale), maximum (full scale), upper limit
//   12 channel count (decimal, low 8 bits)
//   13 channel mask (hex): bit c = channel c of the module may use the range
//   14 scalable flag (decimal): 0 for temperatures, whose units follow the unit's setting and
//      whose scaling cannot change; 1 otherwise
//   15-18 four floats: extended parameters written with the point type 0xBC (Steinhart-Hart
//      coefficients A, B, K, C of a thermistor)

#include <array>
#include <cstdint>

#include "definitions/TlvIoModuleDefinition.h"

class TlvAnalogModuleDefinition : public TlvIoModuleDefinition {
    TLV_DECLARE_CLASS(TlvAnalogModuleDefinition)

public:
    TlvAnalogModuleDefinition() = default;

    std::int32_t GetPointTypeCode() const noexcept { return m_pointTypeCode; }
    std::uint32_t GetModuleTypeCode() const noexcept { return m_moduleTypeCode; }
    const TlvTypeMask& GetUnitTypeMask() const noexcept { return m_unitTypeMask; }
    std::uint32_t GetRangeCode() const noexcept { return m_rangeCode; }
    const TlvTalvaneString& GetUnitsText() const noexcept { return m_unitsText; }
    // A temperature range ("Degrees C"), which follows the unit's Fahrenheit setting.
    bool InDegreesC() const noexcept { return m_unitsText == "Degrees C"; }
    // Lower limit, minimum, maximum, upper limit.
    const std::array<float, 4>& GetRangeValues() const noexcept { return m_rangeValues; }
    float GetMinimum() const noexcept { return m_rangeValues[1]; }
    float GetMaximum() const noexcept { return m_rangeValues[2]; }
    std::uint32_t GetChannelMask() const noexcept { return m_channelMask; }
    std::int32_t GetScalableFlag() const noexcept { return m_scalableFlag; }
    const std::array<float, 4>& GetExtendedParameters() const noexcept { return m_extendedParameters; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    std::int32_t m_pointTypeCode = 0;
    std::uint32_t m_moduleTypeCode = 0;
    TlvTypeMask m_unitTypeMask;
    std::uint32_t m_rangeCode = 0;
    TlvTalvaneString m_unitsText;
    std::array<float, 4> m_rangeValues{};
    std::uint32_t m_channelMask = 0;
    std::int32_t m_scalableFlag = 0;
    std::array<float, 4> m_extendedParameters{};
};

class TlvAnalogModuleDefinitionList : public TlvDefinitionList<TlvAnalogModuleDefinition> {};
