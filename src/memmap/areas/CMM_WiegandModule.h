#pragma once
// The Wiegand card reader module area of module position N (0 .. 15): the module type, the
// module information block at 0xF03A8500 + 16 * N and the record at 0xF03A8600 + 128 * N with
// ten words for each of the ports A (offset 0x00) and B (offset 0x40). The three parity words
// of a port are read and copied but never written or compared.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_ModuleBase.h"

class CMM_WiegandModule : public CMM_ModuleBase {
public:
    static constexpr std::int32_t kModuleTypeCode = 249;
    static constexpr std::uint32_t kInfoBase = 0xF03A8500;    // + 16 * N
    static constexpr std::uint32_t kRecordBase = 0xF03A8600;  // + 128 * N
    static constexpr std::uint32_t kRecordStride = 128;
    static constexpr std::uint32_t kPortStride = 0x40;
    // Formats given as letter codes instead of a bit count.
    static constexpr std::int32_t kFormatO = 79;
    static constexpr std::int32_t kFormatN = 78;
    static constexpr std::int32_t kFormatC = 67;
    static constexpr std::int32_t kParityCheckNo = 78;

    // Module kinds (moduleKind): the position holds a Wiegand module when it is not kNone.
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kSubtype0 = 1;
    static constexpr std::int32_t kSubtypeOther = 2;
    static std::int32_t KindOf(std::int32_t moduleType, std::uint8_t subtype);

    // SetFormat's port choices.
    static constexpr int kPortA = 0;
    static constexpr int kPortB = 1;
    static constexpr int kBothPorts = 2;

    struct Port {
        MMValue<std::int32_t> portNumber;
        MMValue<std::int32_t> format;
        MMValue<std::int32_t> dataLength;
        MMValue<std::int32_t> sitePosition;
        MMValue<std::int32_t> siteLength;
        MMValue<std::int32_t> badgePosition;
        MMValue<std::int32_t> badgeLength;
        MMValue<std::int32_t> parityCheck;         // read only
        MMValue<std::int32_t> evenParityPosition;  // read only
        MMValue<std::int32_t> oddParityPosition;   // read only
    };

    std::int32_t moduleKind = kNone;  // set by Read from the module type and subtype
    MMModuleInfo info;
    std::array<Port, 2> ports;  // A, B

    CMM_WiegandModule() { Clear(); }
    explicit CMM_WiegandModule(int index) : CMM_ModuleBase(index) { Clear(); }
    // Compare: the seven written words of each port. Copy: index, kind, type, block, all values.
    CMM_AREA_COPY_FROM(CMM_WiegandModule, CMM_ModuleBase)

    // Fills the settings of a known format into port A (0), port B (1) or both (2): Format,
    // Data Length, site and badge positions and lengths, the parity positions; Parity Check is
    // left alone. False (nothing changed) for a format without settings; any other port
    // changes nothing and gives true.
    bool SetFormat(int port, unsigned format);

    // "O", "N" or "C" for the letter codes, else the bit count.
    static std::string GetFormatText(std::int32_t format);
    // "No" for 78, "Yes" for any other value.
    static std::string GetParityCheckText(std::int32_t value);

protected:
    void Layout(MMFields& f) override;
};
