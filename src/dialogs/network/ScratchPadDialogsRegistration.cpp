/*
 * Registers the five scratch-pad pages in both modes through the shared helper, each under its own
 * definition.
 */
#include "dialogs/network/ScratchPadDialogsRegistration.h"

#include "dialogs/FormRegistration.h"
#include "dialogs/network/TlvDlgConfigureScratchPad64BitIntegers.h"
#include "dialogs/network/TlvDlgConfigureScratchPadBits.h"
#include "dialogs/network/TlvDlgConfigureScratchPadFloats.h"
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"
#include "dialogs/network/TlvDlgConfigureScratchPadStrings.h"

void RegisterScratchPadDialogs(DialogServices& app) {
    // RegisterBothModes gives each page its configuration dialog and its Inspect pane.
    pageregistration::RegisterBothModes<TlvDlgConfigureScratchPadBits>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureScratchPadIntegers>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureScratchPad64BitIntegers>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureScratchPadFloats>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureScratchPadStrings>(app);
}
