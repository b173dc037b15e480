/*
 * Implements the field declarations and display texts of the module information block, and the
 * helpers each module area calls from Layout. These helpers declare the area's type quadlet and,
 * where the area has one, its information block at this position's record.
 */
#include "memmap/areas/CMM_ModuleBase.h"

#include <cstdio>

#include "framework/util/FirmwareVersion.h"

namespace {

std::string VersionText(std::uint32_t version) {
    return version == 0 ? std::string("N/A") : FormatFirmwareVersion(version);
}

}  // namespace

void MMModuleInfo::Declare(MMFields& f, std::uint32_t a) {
    // The block is packed tightly: four bytes, a 2-byte year at 0x04, then quadlets at 0x06 and
    // 0x0A, ending at 0x0E inside the 16-byte stride.
    f.Byte(a + 0x00, "Module Information", firstByte, mm::Ro);
    f.Byte(a + 0x01, "Module Subtype", subtype, mm::Ro);
    f.Byte(a + 0x02, "Hardware Revision Date: Month", hardwareMonth, mm::Ro);
    f.Byte(a + 0x03, "Hardware Revision Date: Day", hardwareDay, mm::Ro);
    f.Word(a + 0x04, "Hardware Revision Date: Year", hardwareYear, mm::Ro);
    f.Dword(a + 0x06, "Loader Version", loaderVersion, mm::Ro | mm::Hex);
    f.Dword(a + 0x0A, "Firmware Version", firmwareVersion, mm::Ro | mm::Hex);
}

std::string MMModuleInfo::GetSubtypeText() const {
    char text[32];
    const unsigned s = subtype.value;
    if (s == 0) {
        std::snprintf(text, sizeof text, "%u", s);
    } else {
        // The revision letter is a byte like any text byte, also past 'Z'.
        std::snprintf(text, sizeof text, "%u (Revision %c)", s,
                      static_cast<char>(static_cast<unsigned char>('A' - 1 + s)));
    }
    return text;
}

std::string MMModuleInfo::GetHardwareDateText() const {
    if (hardwareYear.value == 0) return "N/A";
    char text[32];
    // %2.2u pads the month and day to two digits: year 2021, month 3, day 9 give 2021-03-09.
    std::snprintf(text, sizeof text, "%u-%2.2u-%2.2u", unsigned{hardwareYear.value},
                  unsigned{hardwareMonth.value}, unsigned{hardwareDay.value});
    return text;
}

std::string MMModuleInfo::GetLoaderVersionText() const { return VersionText(loaderVersion.value); }

std::string MMModuleInfo::GetFirmwareVersionText() const {
    return VersionText(firmwareVersion.value);
}

void CMM_ModuleBase::DeclareModuleType(MMFields& f) {
    // Type quadlets are 256 bytes apart, so position 3 reads kModuleTypeBase + 0x300.
    f.Long(RecordAddress(kModuleTypeBase, 256), "Module Type", moduleType, mm::Ro);
}

void CMM_ModuleBase::DeclareTypeAndInfo(MMFields& f, MMModuleInfo& info, std::uint32_t infoBase) {
    DeclareModuleType(f);
    // The type is declared before the block; position 3's block is at infoBase + 48.
    info.Declare(f, RecordAddress(infoBase, MMModuleInfo::kStride));
}
