/*
 * Declares the 64-bit integer scratch-pad page as data for the shared table page: a dialog
 * definition and a page declaration with a hex check box as its view control. The constructor
 * hands both to TlvScratchPadTablePage. The view is tied to one application setting: InitialView
 * reads it and ViewChanged writes it back.
 */
#include "dialogs/network/TlvDlgConfigureScratchPad64BitIntegers.h"

#include "app/DialogServices.h"

const DialogDefinition TlvDlgConfigureScratchPad64BitIntegers::kSpec{
    8701, 8702, "Configure Scratch Pad 64-Bit Integers", "Configure Scratchpad Integer 64",
    {"Scratchpad 64-Bit Integers Settings List"}, 0, true};

const ScratchPadPageDeclaration TlvDlgConfigureScratchPad64BitIntegers::kPage{
    scratchpad::Kind::Integers64,
    "Scratch Pad 64-Bit Integers",
    "Scratch Pad 64-Bit Integer",
    "Scratch Pad 64-Bit Integer",
    "The following Scratch Pad Integers have been modified but not marked as used. "
    "Unused elements will not be saved."
    "\n\n%s)\n\nAre you sure you want to continue?",
    {55, 110, 200},
    ScratchPadPageDeclaration::ViewControl::HexCheck,
    ScratchPadIdsFrom(8710)};

TlvDlgConfigureScratchPad64BitIntegers::TlvDlgConfigureScratchPad64BitIntegers(DialogServices& app, DialogMode mode,
                                                                               QWidget* parent, TlvInspectHost* host,
                                                                               int unitId)
    : TlvScratchPadTablePage(app, kSpec, kPage, mode, parent, host, unitId) {}

int TlvDlgConfigureScratchPad64BitIntegers::InitialView() const {
    // Any nonzero stored mode counts as hexadecimal; for example a stored 2 also opens in kHex.
    return App().GetScratchPad64DisplayMode() != 0 ? scratchpad::kHex : scratchpad::kDecimal;
}

void TlvDlgConfigureScratchPad64BitIntegers::ViewChanged(int view) {
    // Only kHex stores 1 and every other view stores 0, so the next InitialView gives kHex or
    // kDecimal and nothing else.
    App().SetScratchPad64DisplayMode(view == scratchpad::kHex ? 1 : 0);
}
