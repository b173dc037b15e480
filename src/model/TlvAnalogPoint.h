/*
 * Declares an analog point as a TlvIoPoint with a get/set pair for each stored value, plus
 * overrides for cloning, assignment, the module-group hooks and archiving. The accessors do no
 * checks or conversions: any value set is stored, copied and archived as given, so the rules of
 * range and scaling are kept by whoever computes the values. The defaulted copy operations carry
 * every field, which CloneItem relies on to duplicate a point whole.
 */
#pragma once
// An analog point: default and watchdog values, engineering units, scaling, the point type's
// coefficients and three option groups that the system stores, copies, archives and writes
// without giving them behaviour. Its module group is the pair of positions from the even
// position at or below it.

#include <array>

#include "model/TlvIoPoint.h"

class TlvAnalogPoint : public TlvIoPoint {
    TLV_DECLARE_CLASS(TlvAnalogPoint)

public:
    // explicit, so a bare int is never taken as a point. The defaults (mode 1, no context) also
    // let the archive machinery create an empty point.
    explicit TlvAnalogPoint(int mode = 1, const TlvAppContext* context = nullptr);
    TlvAnalogPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex, const TlvIoModuleDefinition* module,
                   int mode, const TlvAppContext* context = nullptr);
    // Member-wise copy of every field including the arrays; CloneItem builds on it.
    TlvAnalogPoint(const TlvAnalogPoint& other) = default;
    TlvAnalogPoint& operator=(const TlvAnalogPoint& other) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    bool GetDefaultEnabled() const noexcept { return m_defaultEnabled; }
    void SetDefaultEnabled(bool enabled) noexcept { m_defaultEnabled = enabled; }
    float GetDefaultValue() const noexcept { return m_defaultValue; }
    void SetDefaultValue(float value) noexcept { m_defaultValue = value; }
    float GetWatchdogValue() const noexcept { return m_watchdogValue; }
    void SetWatchdogValue(float value) noexcept { m_watchdogValue = value; }
    bool GetCustomScaling() const noexcept { return m_customScaling; }
    void SetCustomScaling(bool custom) noexcept { m_customScaling = custom; }
    // The reference stays valid only as long as the point lives and its units are not set again.
    const TlvTalvaneString& GetUnits() const noexcept { return m_units; }
    void SetUnits(const TlvTalvaneString& units) { m_units = units; }
    const std::array<float, 4>& GetCustomScalingValues() const noexcept { return m_customScalingValues; }
    void SetCustomScalingValues(const std::array<float, 4>& values) noexcept { m_customScalingValues = values; }
    float GetZeroScale() const noexcept { return m_zeroScale; }
    void SetZeroScale(float value) noexcept { m_zeroScale = value; }
    float GetFullScale() const noexcept { return m_fullScale; }
    void SetFullScale(float value) noexcept { m_fullScale = value; }
    // Archived from schema 3 on; older archives leave it at 0.
    std::int32_t GetReservedInt() const noexcept { return m_reservedInt; }
    void SetReservedInt(std::int32_t value) noexcept { m_reservedInt = value; }
    // Archived from schema 3 on with index 1 first; older archives leave both at 0.
    const std::array<float, 2>& GetReservedFloats() const noexcept { return m_reservedFloats; }
    void SetReservedFloats(const std::array<float, 2>& values) noexcept { m_reservedFloats = values; }
    bool GetOptionAEnabled() const noexcept { return m_optionAEnabled; }
    void SetOptionAEnabled(bool enabled) noexcept { m_optionAEnabled = enabled; }
    float GetOptionAValue1() const noexcept { return m_optionAValue1; }
    void SetOptionAValue1(float value) noexcept { m_optionAValue1 = value; }
    float GetOptionAValue2() const noexcept { return m_optionAValue2; }
    void SetOptionAValue2(float value) noexcept { m_optionAValue2 = value; }
    bool GetOptionBEnabled() const noexcept { return m_optionBEnabled; }
    void SetOptionBEnabled(bool enabled) noexcept { m_optionBEnabled = enabled; }
    float GetOptionBValue() const noexcept { return m_optionBValue; }
    void SetOptionBValue(float value) noexcept { m_optionBValue = value; }
    bool GetOptionCEnabled() const noexcept { return m_optionCEnabled; }
    void SetOptionCEnabled(bool enabled) noexcept { m_optionCEnabled = enabled; }
    std::int32_t GetOptionCValue() const noexcept { return m_optionCValue; }
    void SetOptionCValue(std::int32_t value) noexcept { m_optionCValue = value; }
    // The point type's four coefficients as the catalogue gives them.
    const std::array<float, 4>& GetCoefficients() const noexcept { return m_coefficients; }
    // All four start at zero until set; they are archived from schema 4 on.
    void SetCoefficients(const std::array<float, 4>& values) noexcept { m_coefficients = values; }

    int ReservedStateQuery() override;
    int FillModuleChannels() override;
    int ShareModuleSetting() override;

    // Schema 6 (see the .cpp for the groups of each schema), then the point part.
    void Serialize(TlvArchive& ar) override;

private:
    // Grouped by size, so that no field leaves a hole before the next.
    TlvTalvaneString m_units{" "};
    float m_defaultValue = 0;
    float m_watchdogValue = 0;
    std::array<float, 4> m_customScalingValues{};
    float m_zeroScale = 0;
    float m_fullScale = 0;
    std::int32_t m_reservedInt = 0;
    std::array<float, 2> m_reservedFloats{};
    float m_optionAValue1 = 0;
    // Starts at 1 while every other option value starts at 0, so a point from an older archive
    // (before schema 5) keeps 1 here.
    float m_optionAValue2 = 1.0f;
    float m_optionBValue = 0;
    std::int32_t m_optionCValue = 0;
    // Zero-filled until SetCoefficients is called or schema 4 data is read.
    std::array<float, 4> m_coefficients{};
    bool m_defaultEnabled = false;
    bool m_customScaling = false;
    bool m_optionAEnabled = false;
    bool m_optionBEnabled = false;
    bool m_optionCEnabled = false;
};
