/*
 * Lays out one Wiegand module position: a local module kind, the type and info block, and ten
 * words for each port in the position's record. After a Read, the kind is derived from the type
 * and subtype. SetFormat copies a port's bit layout from the kFormats table, and the text helpers
 * render the format and parity codes for display.
 */
#include "memmap/areas/CMM_WiegandModule.h"

#include <cstddef>

namespace {

struct FormatSettings {
    unsigned format;
    std::int32_t dataLength, sitePosition, siteLength, badgePosition, badgeLength;
    std::int32_t evenParityPosition, oddParityPosition;
};

// Each row holds: format, data length, site position and length, badge position and length, then
// the even and odd parity positions. For example, format 26 has 26 bits, the site at bit 2 for 8
// bits, the badge at bit 10 for 16 bits, and parity bits 1 and 26. The letter codes 78 (N) and 79
// (O) share Layout's default 37-bit layout.
constexpr FormatSettings kFormats[] = {
    {26, 26, 2, 8, 10, 16, 1, 26},  {30, 30, 2, 12, 14, 16, 1, 30},
    {32, 32, 2, 14, 16, 16, 1, 32}, {34, 34, 2, 16, 18, 16, 1, 34},
    {35, 35, 3, 12, 15, 20, 1, 2},  {36, 36, 2, 16, 18, 16, 1, 36},
    {37, 37, 3, 14, 17, 20, 1, 2},  {40, 40, 1, 12, 13, 20, 0, 0},
    {78, 37, 9, 9, 18, 19, 0, 0},   {79, 37, 9, 9, 18, 19, 0, 0},
};

// Only the values are set, not their valid flags. Parity Check and the port number are left
// untouched.
void Apply(CMM_WiegandModule::Port& p, const FormatSettings& s) {
    p.format.value = static_cast<std::int32_t>(s.format);
    p.dataLength.value = s.dataLength;
    p.sitePosition.value = s.sitePosition;
    p.siteLength.value = s.siteLength;
    p.badgePosition.value = s.badgePosition;
    p.badgeLength.value = s.badgeLength;
    p.evenParityPosition.value = s.evenParityPosition;
    p.oddParityPosition.value = s.oddParityPosition;
}

}  // namespace

std::int32_t CMM_WiegandModule::KindOf(std::int32_t moduleType, std::uint8_t subtype) {
    if (moduleType != kModuleTypeCode) return kNone;
    // A type other than 249 always gives kNone. Subtype 0 gives kSubtype0; any other subtype gives
    // kSubtypeOther.
    return subtype == 0 ? kSubtype0 : kSubtypeOther;
}

void CMM_WiegandModule::Layout(MMFields& f) {
    f.Local("Module Kind", moduleKind, mm::Cpy, kNone);
    DeclareTypeAndInfo(f, info, kInfoBase);

    // Port B lies 0x40 past port A. For N = 2, the record is at 0xF03A8700 and port B starts at
    // 0xF03A8740.
    const std::uint32_t r = RecordAddress(kRecordBase, kRecordStride);
    for (int k = 0; k < 2; ++k) {
        Port& p = ports[static_cast<std::size_t>(k)];
        const std::uint32_t a = r + kPortStride * static_cast<std::uint32_t>(k);
        f.Long(a + 0x00, "Port Number", p.portNumber, mm::Rw, DefaultPortNumber(k));
        f.Long(a + 0x04, "Format", p.format, mm::Rw, kFormatO);
        f.Long(a + 0x08, "Data Length", p.dataLength, mm::Rw, 37);
        f.Long(a + 0x0C, "Site Position", p.sitePosition, mm::Rw, 9);
        f.Long(a + 0x10, "Site Length", p.siteLength, mm::Rw, 9);
        f.Long(a + 0x14, "Badge Position", p.badgePosition, mm::Rw, 18);
        f.Long(a + 0x18, "Badge Length", p.badgeLength, mm::Rw, 19);
        f.Long(a + 0x1C, "Parity Check", p.parityCheck, mm::Ro, kParityCheckNo);
        f.Long(a + 0x20, "Even Parity Position", p.evenParityPosition, mm::Ro);
        f.Long(a + 0x24, "Odd Parity Position", p.oddParityPosition, mm::Ro);
    }
    // The kind is recomputed from the freshly read type and subtype after each Read.
    f.OnRead([this] { moduleKind = KindOf(moduleType.value, info.subtype.value); });
}

bool CMM_WiegandModule::SetFormat(int port, unsigned format) {
    const FormatSettings* settings = nullptr;
    for (const auto& s : kFormats) {
        // There is no break, so the last matching row wins. The formats in the table are distinct,
        // so at most one row matches.
        if (s.format == format) settings = &s;
    }
    if (settings == nullptr) return false;
    if (port == kPortA || port == kBothPorts) Apply(ports[0], *settings);
    // A port value of 3 or above matches neither test: nothing changes and the result is still
    // true.
    if (port == kPortB || port == kBothPorts) Apply(ports[1], *settings);
    return true;
}

std::string CMM_WiegandModule::GetFormatText(std::int32_t format) {
    switch (format) {
    case kFormatO: return "O";
    case kFormatN: return "N";
    case kFormatC: return "C";
    // Any other code is shown as its number, for example 26 gives "26".
    default: return std::to_string(format);
    }
}

std::string CMM_WiegandModule::GetParityCheckText(std::int32_t value) {
    return value == kParityCheckNo ? "No" : "Yes";
}
