/*
 * Builds the read-only module information rows and two codecs for a serial port's end-of-message
 * bytes. AddModuleInformation takes one accessor for the area's module base and one for its
 * information record, so the same five rows serve any area class. Each row gets lambdas for its
 * address, its validity and its text, all taking the area. EomCodec edits all four bytes, while
 * FirstEomByteCodec edits byte 0 and leaves the other three as read.
 */
#include "inspect/engine/pages/ModuleRows.h"

#include <cstdio>

#include "definitions/ModuleCatalogue.h"
#include "model/SerialPortSettings.h"

namespace feature {

void AddModuleInformation(FeatureRowTable& rows, std::function<const CMM_ModuleBase&(const CMM_Base&)> module,
                          std::function<const MMModuleInfo&(const CMM_Base&)> info, SubtypeShown subtype,
                          SubtypeWord word) {
    // The field whose address a row shows.
    const auto field = [info](auto MMModuleInfo::*member) {
        return [info, member](CMM_Base& a) -> const void* { return &(info(a).*member).value; };
    };
    rows.Heading("MODULE INFORMATION")
        .Getter(
            "    Module Type", [module](CMM_Base& a) -> const void* { return &module(a).moduleType.value; },
            [module](const CMM_Base& a) { return module(a).moduleType.valid; },
            [module](const CMM_Base& a) {
                std::string name;
                // GetModuleTypeName writes the catalogue name for the stored type number into
                // name, which becomes the row's text.
                GetModuleTypeName(module(a).moduleType.value, &name);
                return name;
            })
        .Getter(
            "    Module Subtype",
            word == SubtypeWord::Subtype ? field(&MMModuleInfo::subtype) : field(&MMModuleInfo::firstByte),
            [info](const CMM_Base& a) { return info(a).subtype.valid; },
            [info, subtype](const CMM_Base& a) {
                // With SubtypeWord::RecordStart the address is the record's firstByte, but
                // validity and text still come from subtype. WithRevision shows the record's
                // subtype text, and Number shows the bare value in decimal.
                return subtype == SubtypeShown::WithRevision ? info(a).GetSubtypeText()
                                                             : FormatDecimal(info(a).subtype.value);
            })
        .Getter(
            "    Hardware Revision Date", field(&MMModuleInfo::hardwareMonth),
            [info](const CMM_Base& a) {
                // The date row's address is the month's, but it counts as answered only when
                // month, day and year all are.
                const MMModuleInfo& i = info(a);
                return i.hardwareMonth.valid && i.hardwareDay.valid && i.hardwareYear.valid;
            },
            [info](const CMM_Base& a) { return info(a).GetHardwareDateText(); })
        .Getter(
            "    Loader Version", field(&MMModuleInfo::loaderVersion),
            [info](const CMM_Base& a) { return info(a).loaderVersion.valid; },
            [info](const CMM_Base& a) { return info(a).GetLoaderVersionText(); })
        .Getter(
            "    Firmware Version", field(&MMModuleInfo::firmwareVersion),
            [info](const CMM_Base& a) { return info(a).firmwareVersion.valid; },
            [info](const CMM_Base& a) { return info(a).GetFirmwareVersionText(); });
}

Codec<EomBytes> EomCodec() {
    Codec<EomBytes> c;
    c.kind = EditKind::Hex;
    c.format = [](const EomBytes& eom) { return serial_port::EomText(eom); };
    c.parse = [](const std::string& text, EomBytes& eom, std::string& reason) {
        // ParseEom decides whether the text is acceptable; any text it rejects is reported as
        // kNotANumber.
        if (serial_port::ParseEom(text, eom)) return true;
        reason = kNotANumber;
        return false;
    };
    return c;
}

Codec<EomBytes> FirstEomByteCodec() {
    const Codec<std::uint32_t> hex = Hex32();
    Codec<EomBytes> c;
    c.kind = EditKind::Hex;
    c.format = [](const EomBytes& eom) {
        char text[16];
        // Shows byte 0 as two upper-case hex digits after "0x ", so 0x0D gives "0x 0D".
        std::snprintf(text, sizeof text, "0x %2.2X", unsigned{eom[0]});
        return std::string(text);
    };
    c.parse = [parse = hex.parse](const std::string& text, EomBytes& eom, std::string& reason) {
        std::uint32_t value = 0;
        if (!parse(text, value, reason)) return false;
        // Hex32 accepts 32-bit values, so anything above one byte, such as 0x100, is rejected
        // rather than truncated.
        if (value > 0xFF) {
            reason = kOutOfRange;
            return false;
        }
        // Only byte 0 is written; bytes 1 to 3 keep what was read.
        eom[0] = static_cast<std::uint8_t>(value);
        return true;
    };
    return c;
}

}  // namespace feature
