#pragma once
// A digital I/O unit (UnitFamily::kDigital). Module definitions are looked up on
// the modular digital types (word 2 bits 0x2000, 0x20000); the module direction test also
// serves the types of word 2 0x140000. A module group is four positions.

#include "model/TlvIoUnit.h"

class TlvDigitalIoUnit : public TlvIoUnit {
    TLV_DECLARE_CLASS(TlvDigitalIoUnit)

public:
    // The object the archive reader makes: (1, 0, 0, 0, 0.5, 1, 1).
    TlvDigitalIoUnit();
    TlvDigitalIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress, bool watchdogEnabled,
                     float watchdogSeconds, bool enabled, bool hasEventReactionGroups,
                     const TlvAppContext* context = nullptr);
    TlvDigitalIoUnit(const TlvDigitalIoUnit& other) = default;
    TlvDigitalIoUnit& operator=(const TlvDigitalIoUnit& other) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    const TlvIoModuleDefinition* GetModuleDefinition(int pointPosition) const override;
    int ModuleDirectionMatches(bool wantOutput, int pointPosition) const override;

    // Schema 2: nothing of its own, then the unit part.
    void Serialize(TlvArchive& ar) override;
};
