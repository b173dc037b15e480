#pragma once
// One I/O unit type of "morvboards.def". The file starts with the interface-name header (a
// count, then that many words), then the record count, then three ';'-separated lines per
// record (blank lines may separate records):
//
//   line 1: type key (64-bit hex, one bit per unit type) ; code (hex: the type code the
//           device reports) ; name (shown as the unit's type; "IOUNIT2" records name it) ;
//           first text (the unit's family) ; second text (its connection)
//   line 2: interface mask (decimal, low 8 bits: bit i = interface i of the header) ; then one
//           text per set bit, in bit order (what the unit offers on that interface)
//   line 3: point count ; module count (points spread evenly over the modules on modular
//           types) ; input-position mask (hex: bit m = module position m takes input points;
//           also where form-2 digital modules go) ; output-position mask (hex: outputs) ;
//           module-position mask (hex: where form-1 digital modules go) ; digital feature mask
//           (hex: the feature bits the unit supports, ANDed with a module's) ; fifth word
//           (hex, not interpreted) ; event/reaction count (0: none; one group per 16) ;
//           PID loop count (low 8 bits) ; last byte (low 8 bits, not interpreted)

#include <array>
#include <cstdint>

#include "definitions/TlvDefinition.h"

class TlvIoUnitAddressDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvIoUnitAddressDefinition)

public:
    // Interface texts for as many interfaces as the header names.
    explicit TlvIoUnitAddressDefinition(int interfaceCount = 0);

    std::uint64_t GetTypeMask64() const noexcept { return m_typeKey; }
    const TlvTalvaneString& GetFirstText() const noexcept { return m_firstText; }
    const TlvTalvaneString& GetSecondText() const noexcept { return m_secondText; }
    std::uint8_t GetInterfaceMask() const noexcept { return m_interfaceMask; }
    int GetInterfaceCount() const noexcept { return m_interfaceCount; }
    // Empty outside the interface list and for interfaces the 8-bit mask cannot name.
    TlvTalvaneString GetInterfaceText(int index) const;
    int GetPointCount() const noexcept { return m_pointCount; }
    int GetModuleCount() const noexcept { return m_moduleCount; }
    std::uint32_t GetInputPositionMask() const noexcept { return m_positionMask1; }
    std::uint32_t GetOutputPositionMask() const noexcept { return m_positionMask2; }
    std::uint32_t GetModulePositionMask() const noexcept { return m_positionMask3; }
    std::uint32_t GetDigitalFeatureMask() const noexcept { return m_featureMask; }
    std::uint32_t GetFifthWord() const noexcept { return m_fifthWord; }
    int GetEventReactionCount() const noexcept { return m_eventReactionCount; }
    std::uint8_t GetPidLoopCount() const noexcept { return m_pidLoopCount; }
    std::uint8_t GetLastByte() const noexcept { return m_lastByte; }

    // The module position that holds a point: point / (points per module); -1 for a point
    // outside the unit or when the counts give no points per module.
    int GetModuleOfPoint(int point) const noexcept;

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    TlvTalvaneString m_firstText;
    TlvTalvaneString m_secondText;
    std::uint8_t m_interfaceMask = 0;
    int m_interfaceCount = 0;
    // Texts of interfaces 0 to 7; the mask cannot name the later ones, which stay empty.
    std::array<TlvTalvaneString, 8> m_interfaceTexts;
    std::int32_t m_pointCount = 0;
    std::int32_t m_moduleCount = 0;
    std::uint32_t m_positionMask1 = 0;
    std::uint32_t m_positionMask2 = 0;
    std::uint32_t m_positionMask3 = 0;
    std::uint32_t m_featureMask = 0;
    std::uint32_t m_fifthWord = 0;
    std::int32_t m_eventReactionCount = 0;
    std::uint8_t m_pidLoopCount = 0;
    std::uint8_t m_lastByte = 0;
    std::uint64_t m_typeKey = 0;
};

class TlvIoUnitDefinitionList : public TlvDefinitionList<TlvIoUnitAddressDefinition> {
public:
    // The number of interface names of the header; new definitions get that many texts.
    void SetInterfaceCount(int count) noexcept { m_interfaceCount = count; }
    int GetInterfaceCount() const noexcept { return m_interfaceCount; }

    // The first unit type whose 64-bit key has exactly these halves, or null. The index, when
    // given, becomes the hit's position (0 first; on a miss the position of the last one).
    TlvIoUnitAddressDefinition* FindByMask64(std::uint32_t low, std::uint32_t high, int* index = nullptr) const;

protected:
    std::unique_ptr<TlvIoUnitAddressDefinition> NewDefinition() const override {
        return std::make_unique<TlvIoUnitAddressDefinition>(m_interfaceCount);
    }

private:
    int m_interfaceCount = 0;
};
