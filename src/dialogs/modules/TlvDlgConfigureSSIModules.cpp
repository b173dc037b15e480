/*
 * Builds the SSI module page from the shared module slot page. It passes a declaration of texts,
 * the SSI kind check, one indexed TlvSSIModule object per slot of the unit and the SSI row set.
 * The one step beyond the base page is restricting the redraw after an edit to the edited row,
 * which keeps the delay's figure as it was.
 */
#include "dialogs/modules/TlvDlgConfigureSSIModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

// Here the value after the list name is 0. The declaration sets no helpButton, so only the
// Profibus page turns it on.
const DialogDefinition TlvDlgConfigureSSIModules::kSpec{9401, 9402, "Configure SSI Modules", "Configure SSI Module", {"SSI Module Settings List"}, 0, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureSSIModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "SSI Module Number:";
    d.page.areaName = "SSI Module";
    d.page.unusedQuestion =
        "The following SSI Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    d.kindText = "Module %d is an SSI Module";
    d.notKindText = "Module %d is NOT an SSI Module";
    d.isKind = &moduleslot::IsSsiModule;
    return d;
}

}  // namespace

// The rows are built for configuration mode or for the device pane by the same mode test that the
// base page receives.
TlvDlgConfigureSSIModules::TlvDlgConfigureSSIModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                     int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvSSIModule>>(unitId, kSlots),
                        moduleslot::SsiModuleRows(mode == DialogMode::Configuration)) {
    // After a divider edit the delay keeps its figure until the values are shown again.
    SetNotifyShowsEditedRowOnly(true);
}
