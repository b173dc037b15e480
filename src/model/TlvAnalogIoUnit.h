#pragma once
// An analog I/O unit (UnitFamily::kAnalog). Module definitions are looked up on
// the modular analog type (word 2 bit 0x4000); a module group is a pair of positions.
// Temperatures are shown in Fahrenheit or Celsius; a new unit is in Celsius until its creator
// says otherwise.

#include "model/TlvIoUnit.h"

class TlvAnalogIoUnit : public TlvIoUnit {
    TLV_DECLARE_CLASS(TlvAnalogIoUnit)

public:
    // The object the archive reader makes: (1, 0, 0, 0, 0.5, 1, 1).
    TlvAnalogIoUnit();
    TlvAnalogIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress, bool watchdogEnabled,
                    float watchdogSeconds, bool enabled, bool hasEventReactionGroups,
                    const TlvAppContext* context = nullptr);
    TlvAnalogIoUnit(const TlvAnalogIoUnit& other) = default;
    TlvAnalogIoUnit& operator=(const TlvAnalogIoUnit& other) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    bool GetFahrenheit() const noexcept { return m_fahrenheit; }
    void SetFahrenheit(bool fahrenheit) noexcept { m_fahrenheit = fahrenheit; }

    const TlvIoModuleDefinition* GetModuleDefinition(int pointPosition) const override;
    int ModuleDirectionMatches(bool wantOutput, int pointPosition) const override;

    // Schema 3: fahrenheit (from schema 3 on), then the unit part.
    void Serialize(TlvArchive& ar) override;

private:
    bool m_fahrenheit = false;
};
