/*
 * Defines the motion module page on TlvModuleSlotPage. Declaration fills the page's labels, area
 * name, unused-modules prompt and kind texts. The constructor passes that declaration, one
 * TlvMotionModule per slot (kSlots of them) and the motion row table, built for configuration or
 * pane use by mode.
 */
#include "dialogs/modules/TlvDlgConfigureMotionModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

// The fourth text differs from the dialog title, so the page's stored window placement is kept
// under that other name.
const DialogDefinition TlvDlgConfigureMotionModules::kSpec{8601, 8602, "Configure Motion Modules", "Configure Profibus Module", {"Motion Module Settings List"}, 0, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureMotionModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "Motion Module Number:";
    d.page.areaName = "Motion Module";
    d.page.unusedQuestion =
        "The following Motion Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    d.kindText = "Module %d is a Motion Module";
    d.notKindText = "Module %d is NOT a Motion Module";
    // The kind test accepts either of two module kinds, so a slot of either kind gets the "is a
    // Motion Module" text.
    d.isKind = &moduleslot::IsMotionOrProfibusModule;
    return d;
}

}  // namespace

TlvDlgConfigureMotionModules::TlvDlgConfigureMotionModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                           int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvMotionModule>>(unitId, kSlots),
                        moduleslot::MotionModuleRows(mode == DialogMode::Configuration)) {}
