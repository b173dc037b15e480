#pragma once
// The scratch-pad bits page: the 64-bit bit word ("DIRECT ACCESS") and the ON and OFF masks through
// which the device sets and clears bits ("MOMO ACCESS"), five rows of a feature page.
// Configuration (7601) edits the unit's TlvScratchPadBitsObject; OK asks nothing ("Used" unticked
// removes the object). The pane (7602) reads the bit word; Apply writes the bit word only when
// its row was edited, then both masks as one 16-byte write, waits, shows the masks as 0 again
// and reads the bit word back, so a bit the device changed meanwhile survives. Enter presses
// "&Refresh".

#include "inspect/pages/TlvFeaturePage.h"
#include "memmap/areas/CMM_ScratchPadBits.h"

class TlvDlgConfigureScratchPadBits : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kListId = 7610,
        kRefreshId = 7611,
        kApplyId = 7612,
        kUsedId = 7613,
    };
    static constexpr const char* kBitsCaption = "    Scratch Pad Bits";

    TlvDlgConfigureScratchPadBits(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                  int unitId);

protected:
    bool CheckBeforeWrite(CMM_Base& gathered, std::string& text) override;
};
