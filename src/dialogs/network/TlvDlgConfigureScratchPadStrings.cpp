/*
 * Declares the scratch-pad strings page as data for the shared table page. It has four column
 * widths where the numeric pages have three, no view control, and control ids that start at 7360.
 * Its unused-element warning speaks of strings.
 */
#include "dialogs/network/TlvDlgConfigureScratchPadStrings.h"

#include "app/DialogServices.h"

const DialogDefinition TlvDlgConfigureScratchPadStrings::kSpec{
    7351, 7352, "Configure Scratch Pad Strings", "Configure Scratchpad String",
    {"Scratchpad Strings Settings List"}, 0, true};

const ScratchPadPageDeclaration TlvDlgConfigureScratchPadStrings::kPage{
    scratchpad::Kind::Strings,
    "Scratch Pad Strings",
    "Scratch Pad String",
    "Scratch Pad String",
    "The following Scratch Pad Strings have been modified but not marked as used. "
    "Unused strings will not be saved."
    "\n\n%s)\n\nAre you sure you want to continue?",
    {45, 110, 45, 200},
    ScratchPadPageDeclaration::ViewControl::None,
    ScratchPadIdsFrom(7360)};

// All behaviour comes from TlvScratchPadTablePage, driven by kSpec and kPage.
TlvDlgConfigureScratchPadStrings::TlvDlgConfigureScratchPadStrings(DialogServices& app, DialogMode mode,
                                                                   QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvScratchPadTablePage(app, kSpec, kPage, mode, parent, host, unitId) {}
