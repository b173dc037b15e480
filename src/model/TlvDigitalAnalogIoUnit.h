#pragma once
// A mixed I/O unit (UnitFamily::kMixedClass) holding analog and digital points.
// Temperatures are shown in Fahrenheit (the default) or Celsius.

#include "model/TlvIoUnit.h"

class TlvDigitalAnalogIoUnit : public TlvIoUnit {
    TLV_DECLARE_CLASS(TlvDigitalAnalogIoUnit)

public:
    // The object the archive reader makes: (1, 0, 0, 0, 0.5, 1, 0), Fahrenheit.
    TlvDigitalAnalogIoUnit();
    TlvDigitalAnalogIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress, bool watchdogEnabled,
                           float watchdogSeconds, bool enabled, bool hasEventReactionGroups,
                           const TlvAppContext* context = nullptr);
    TlvDigitalAnalogIoUnit(const TlvDigitalAnalogIoUnit& other) = default;
    TlvDigitalAnalogIoUnit& operator=(const TlvDigitalAnalogIoUnit& other) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    bool GetFahrenheit() const noexcept { return m_fahrenheit; }
    void SetFahrenheit(bool fahrenheit) noexcept { m_fahrenheit = fahrenheit; }

    // The tree offers the unit's values to watch (1); no attribute is listed.
    int GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) override;
    const TlvIoModuleDefinition* GetModuleDefinition(int pointPosition) const override;
    int ModuleDirectionMatches(bool wantOutput, int pointPosition) const override;

    // Schema 3: fahrenheit (from schema 3 on), then the unit part.
    void Serialize(TlvArchive& ar) override;

private:
    bool m_fahrenheit = true;
};
