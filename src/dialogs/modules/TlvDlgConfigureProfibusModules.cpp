/*
 * Builds the Profibus module page entirely from the shared module slot page. It passes that page
 * four things: a declaration of the page's texts and kind check, one indexed TlvProfibusModule
 * object per slot of the unit, the Profibus row set, and whether the page runs in configuration
 * mode. The page's own ids come from the class enum through DeclarationOfPage.
 */
#include "dialogs/modules/TlvDlgConfigureProfibusModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

// Unlike the SSI page, this gives a nonzero value after the list name. The declaration below also
// turns on helpButton.
const DialogDefinition TlvDlgConfigureProfibusModules::kSpec{8351, 8352, "Configure Profibus Modules", "Configure Profibus Module", {"Profibus Module Settings List"}, 91001, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureProfibusModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "Profibus Module Number:";
    d.page.areaName = "Profibus Module";
    d.page.unusedQuestion =
        "The following Profibus Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    d.kindText = "Module %d is a Profibus Module";
    d.notKindText = "Module %d is NOT a Profibus Module";
    // The kind text of a slot is decided by this check, which is shared by name with motion
    // modules.
    d.isKind = &moduleslot::IsMotionOrProfibusModule;
    d.helpButton = true;
    return d;
}

}  // namespace

// The same mode test picks both the row set and how the page is run: the unit's objects in
// configuration mode, one device slot otherwise.
TlvDlgConfigureProfibusModules::TlvDlgConfigureProfibusModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                               int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvProfibusModule>>(unitId, kSlots),
                        moduleslot::ProfibusModuleRows(mode == DialogMode::Configuration)) {}
