/*
 * Declares the floats scratch-pad page as data for the shared table page: a dialog definition, a
 * page declaration with no view control, three column widths, and control ids that start at 7560.
 * The class adds no behaviour of its own.
 */
#include "dialogs/network/TlvDlgConfigureScratchPadFloats.h"

#include "app/DialogServices.h"

const DialogDefinition TlvDlgConfigureScratchPadFloats::kSpec{
    7551, 7552, "Configure Scratch Pad Floats", "Configure Scratchpad Float",
    {"Scratchpad Floats Settings List"}, 0, true};

const ScratchPadPageDeclaration TlvDlgConfigureScratchPadFloats::kPage{
    scratchpad::Kind::Floats,
    "Scratch Pad Floats",
    "Scratch Pad Float",
    "Scratch Pad Float",
    "The following Scratch Pad Floats have been modified but not marked as used. "
    "Unused elements will not be saved."
    "\n\n%s)\n\nAre you sure you want to continue?",
    {75, 150, 200},
    ScratchPadPageDeclaration::ViewControl::None,
    ScratchPadIdsFrom(7560)};

// All behaviour comes from TlvScratchPadTablePage, driven by kSpec and kPage.
TlvDlgConfigureScratchPadFloats::TlvDlgConfigureScratchPadFloats(DialogServices& app, DialogMode mode, QWidget* parent,
                                                                 TlvInspectHost* host, int unitId)
    : TlvScratchPadTablePage(app, kSpec, kPage, mode, parent, host, unitId) {}
