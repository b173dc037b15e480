/*
 * Adds the read-only module information rows for an area whose record sits at an address given by
 * the caller. Each row pairs an address function of the page state with a validity test and a text
 * maker built from the module and info accessors. The type row uses the module record address, the
 * subtype row uses the address passed in, and the date and version rows use fixed offsets from
 * infoBase.
 */
#include "inspect/feature/ModuleRows.h"

#include "definitions/ModuleCatalogue.h"

namespace feature {

void AddModuleInformation(FeatureRowTable& rows, std::function<const CMM_ModuleBase&(const CMM_Base&)> module,
                          std::function<const MMModuleInfo&(const CMM_Base&)> info, ModuleAddress infoBase,
                          ModuleAddress subtypeAddress) {
    // at(offset) yields an address function that adds offset to infoBase for the current page
    // state; a base of 0x100 puts the loader version row at 0x106.
    const auto at = [infoBase](std::uint32_t offset) {
        return [infoBase, offset](const PageState& s) { return infoBase(s) + offset; };
    };
    rows.Heading("MODULE INFORMATION")
        .Getter(
            "    Module Type", ModuleRecord(CMM_ModuleBase::kModuleTypeBase, 256),
            [module](const CMM_Base& a) { return module(a).moduleType.valid; },
            [module](const CMM_Base& a) {
                std::string name;
                // The catalogue name for the stored type number is written into name, which
                // becomes the row's text.
                GetModuleTypeName(module(a).moduleType.value, &name);
                return name;
            })
        .Getter(
            "    Module Subtype", std::move(subtypeAddress),
            [info](const CMM_Base& a) { return info(a).subtype.valid; },
            [info](const CMM_Base& a) { return info(a).GetSubtypeText(); })
        .Getter(
            "    Hardware Revision Date", at(2),
            [info](const CMM_Base& a) {
                // The date row counts as answered only when month, day and year all are.
                const MMModuleInfo& i = info(a);
                return i.hardwareMonth.valid && i.hardwareDay.valid && i.hardwareYear.valid;
            },
            [info](const CMM_Base& a) { return info(a).GetHardwareDateText(); })
        .Getter(
            "    Loader Version", at(6), [info](const CMM_Base& a) { return info(a).loaderVersion.valid; },
            [info](const CMM_Base& a) { return info(a).GetLoaderVersionText(); })
        .Getter(
            "    Firmware Version", at(10), [info](const CMM_Base& a) { return info(a).firmwareVersion.valid; },
            [info](const CMM_Base& a) { return info(a).GetFirmwareVersionText(); });
}

}  // namespace feature
