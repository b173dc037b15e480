#pragma once
// The "MODULE INFORMATION" rows of a page on a module position: the module type by its catalogue
// name, the subtype with its revision letter, the hardware revision date and the loader and
// firmware versions ("N/A" where the device keeps 0). Read-only, each shown when the device
// answered its fields, at the address the area's layout declares for its first field (the area
// on show puts the record of its module position where its module family keeps it).
//
// No Qt here.

#include <array>
#include <cstdint>
#include <functional>

#include "inspect/engine/pages/FeatureRows.h"
#include "memmap/areas/CMM_ModuleBase.h"

namespace feature {

// How the subtype row reads: "1 (Revision A)", or the bare number (pages of modules whose
// subtype is no revision).
enum class SubtypeShown { WithRevision, Number };
// The word the subtype row shows: the subtype byte's own, or the information record's first
// word (a row at another word than its field's: the pages of some module families show the
// record there, the value still being the subtype byte).
enum class SubtypeWord { Subtype, RecordStart };

void AddModuleInformation(FeatureRowTable& rows, std::function<const CMM_ModuleBase&(const CMM_Base&)> module,
                          std::function<const MMModuleInfo&(const CMM_Base&)> info,
                          SubtypeShown subtype = SubtypeShown::WithRevision, SubtypeWord word = SubtypeWord::Subtype);

// The same for an area class that keeps its information record in the member info.
template <class Area>
void AddModuleInformation(FeatureRowTable& rows, MMModuleInfo Area::*info,
                          SubtypeShown subtype = SubtypeShown::WithRevision, SubtypeWord word = SubtypeWord::Subtype) {
    AddModuleInformation(
        rows, [](const CMM_Base& a) -> const CMM_ModuleBase& { return static_cast<const Area&>(a); },
        [info](const CMM_Base& a) -> const MMModuleInfo& { return static_cast<const Area&>(a).*info; }, subtype, word);
}

// The end-of-message list of a serial port as "0x 0D0A0000" (four bytes, edited as eight digits),
// or as its first byte "0x 0D" (the other three kept as read: modules that take one character).
using EomBytes = std::array<std::uint8_t, 4>;
Codec<EomBytes> EomCodec();
Codec<EomBytes> FirstEomByteCodec();

}  // namespace feature
