#pragma once
// The device's Modbus setting (the word order of 32-bit floats its Modbus server presents) and
// the conversions between a Modbus address and a memory-map address: unit IDs 2 to 247 each
// open a 128 KB window of the memory map from 0xF0000000, and a 16-bit register is two bytes
// of that window. Single instance.

#include <cstdint>

#include "memmap/areas/CMM_Base.h"

class CMM_Modbus : public CMM_Base {
public:
    static constexpr std::uint32_t kFloatFormatAddress = 0xF0390000;
    static constexpr std::int32_t kBigEndian = 0;
    static constexpr std::int32_t kWordSwapped = 1;

    static constexpr std::uint32_t kWindowBase = 0xF0000000;
    static constexpr std::uint32_t kFirstUnitId = 2;
    static constexpr std::uint32_t kLastUnitId = 247;
    static constexpr std::uint32_t kLastRegister = 0xFFFF;
    static constexpr std::uint32_t kLastMemMapAddress = 0xF1EBFFFE;  // unit 247, register 65535

    MMValue<std::int32_t> floatFormat;

    CMM_Modbus() { Clear(); }
    CMM_AREA_COPY(CMM_Modbus)

    // "Big Endian" for 0, "Word Swapped" for any other value.
    static const char* FloatFormatText(std::int32_t format);

    // 1 and *address = 0xF0000000 | (unitId - 2) << 17 | registerAddress << 1; -1 (address
    // untouched) when unitId is outside 2..247 or registerAddress above 0xFFFF.
    static int ModbusToMemMapAddress(std::uint32_t unitId, std::uint32_t registerAddress,
                                     std::uint32_t* address);
    // 1 with the unit ID from bits 17..24 (+ 2) and the register from bits 1..16; -1 (outputs
    // untouched) when that unit ID would be above 247. Bits 25..31 and bit 0 are not examined,
    // so addresses outside the window, and odd ones, still convert: callers check ranges first.
    static int MemMapToModbusAddress(std::uint32_t address, std::uint32_t* unitId,
                                     std::uint32_t* registerAddress);

protected:
    void Layout(MMFields& f) override;
};
