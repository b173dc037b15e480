#pragma once
// The "MODULE INFORMATION" rows of a page on a module position: the module type by its catalogue
// name, the subtype with its revision letter, the hardware revision date and the loader and
// firmware versions ("N/A" where the device keeps 0). Read-only, each shown when the device
// answered its fields. The information record's base and the subtype row's address are the
// page's own (pages of different module families keep the record at different places).
//
// No Qt here.

#include <array>
#include <cstdint>
#include <functional>

#include "inspect/engine/pages/FeatureRows.h"
#include "memmap/areas/CMM_ModuleBase.h"

namespace feature {

using ModuleAddress = std::function<std::uint32_t(const PageState&)>;

// How the subtype row reads: "1 (Revision A)", or the bare number (pages of modules whose
// subtype is no revision).
enum class SubtypeShown { WithRevision, Number };

void AddModuleInformation(FeatureRowTable& rows, std::function<const CMM_ModuleBase&(const CMM_Base&)> module,
                          std::function<const MMModuleInfo&(const CMM_Base&)> info, ModuleAddress infoBase,
                          ModuleAddress subtypeAddress, SubtypeShown subtype = SubtypeShown::WithRevision);

// The same for an area class that keeps its information record in the member info.
template <class Area>
void AddModuleInformation(FeatureRowTable& rows, MMModuleInfo Area::*info, ModuleAddress infoBase,
                          ModuleAddress subtypeAddress, SubtypeShown subtype = SubtypeShown::WithRevision) {
    AddModuleInformation(
        rows, [](const CMM_Base& a) -> const CMM_ModuleBase& { return static_cast<const Area&>(a); },
        [info](const CMM_Base& a) -> const MMModuleInfo& { return static_cast<const Area&>(a).*info; },
        std::move(infoBase), std::move(subtypeAddress), subtype);
}

// The end-of-message list of a serial port as "0x 0D0A0000" (four bytes, edited as eight digits),
// or as its first byte "0x 0D" (the other three kept as read: modules that take one character).
using EomBytes = std::array<std::uint8_t, 4>;
Codec<EomBytes> EomCodec();
Codec<EomBytes> FirstEomByteCodec();

// The address of a record of the module on show: base + stride * module.
inline ModuleAddress ModuleRecord(std::uint32_t base, std::uint32_t stride, std::uint32_t offset = 0) {
    return [=](const PageState& s) { return base + stride * static_cast<std::uint32_t>(s.module) + offset; };
}

}  // namespace feature
