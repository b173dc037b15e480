/*
 * Declares the 32-bit integer scratch-pad page as data for the shared table page, with a combo box
 * as its view control. The chosen view lives in the Inspect host, and only a pane that has a host
 * reads or writes it.
 */
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"

#include "app/DialogServices.h"

const DialogDefinition TlvDlgConfigureScratchPadIntegers::kSpec{
    7501, 7502, "Configure Scratch Pad Integers", "Configure Scratchpad Integer 32",
    {"Scratchpad 32-Bit Integers Settings List"}, 0, true};

const ScratchPadPageDeclaration TlvDlgConfigureScratchPadIntegers::kPage{
    scratchpad::Kind::Integers,
    "Scratch Pad Integers",
    "Scratch Pad Integers",
    "Scratch Pad Integer",
    "The following Scratch Pad Integers have been modified but not marked as used. "
    "Unused elements will not be saved."
    "\n\n%s)\n\nAre you sure you want to continue?",
    {55, 110, 200},
    ScratchPadPageDeclaration::ViewControl::Combo,
    ScratchPadIdsFrom(7510)};

TlvDlgConfigureScratchPadIntegers::TlvDlgConfigureScratchPadIntegers(DialogServices& app, DialogMode mode,
                                                                     QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvScratchPadTablePage(app, kSpec, kPage, mode, parent, host, unitId) {}

int TlvDlgConfigureScratchPadIntegers::InitialView() const {
    // Either a configuration dialog or a pane without a host starts in kDecimal.
    return IsPane() && Host() ? Host()->GetDisplayFormat() : scratchpad::kDecimal;
}

void TlvDlgConfigureScratchPadIntegers::ViewChanged(int view) {
    // Outside a pane with a host the change is not kept anywhere, so the next open starts in
    // decimal again.
    if (IsPane() && Host()) Host()->SetDisplayFormat(view);
}
