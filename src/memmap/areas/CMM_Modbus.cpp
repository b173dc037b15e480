/*
 * Declares the float-format setting and converts between Modbus unit and register pairs and
 * memory-map addresses.
 */
#include "memmap/areas/CMM_Modbus.h"

const char* CMM_Modbus::FloatFormatText(std::int32_t format) {
    return format == kBigEndian ? "Big Endian" : "Word Swapped";
}

int CMM_Modbus::ModbusToMemMapAddress(std::uint32_t unitId, std::uint32_t registerAddress,
                                      std::uint32_t* address) {
    if (unitId < kFirstUnitId || unitId > kLastUnitId || registerAddress > kLastRegister) return -1;
    // Unit 3, register 0x10 gives 0xF0000000 | 1 << 17 | 0x20 = 0xF0020020.
    if (address) *address = kWindowBase | ((unitId - kFirstUnitId) << 17) | (registerAddress << 1);
    return 1;
}

int CMM_Modbus::MemMapToModbusAddress(std::uint32_t address, std::uint32_t* unitId,
                                      std::uint32_t* registerAddress) {
    // The mask keeps eight bits, 0 .. 255; adding 2 gives 2 .. 257, so only 248 .. 257 fail.
    // 0xF0020020 gives unit 3 and register 0x10.
    const std::uint32_t unit = ((address & 0x01FE0000u) >> 17) + kFirstUnitId;
    if (unit > kLastUnitId) return -1;
    if (unitId) *unitId = unit;
    if (registerAddress) *registerAddress = (address & 0x0001FFFEu) >> 1;
    return 1;
}

void CMM_Modbus::Layout(MMFields& f) {
    f.Long(kFloatFormatAddress, "Modbus 32-bit Float Format", floatFormat);
}
