/*
 * Defines the PID module page on TlvModuleSlotPage. Declaration fills the page's labels, area
 * name, unused-modules prompt and kind texts, and sets the kind test to IsPidModule. It also
 * narrows the read-back success codes. The constructor passes that declaration, one TlvPIDModule
 * per slot (kSlots of them) and the PID row table, built for configuration or pane use by mode.
 */
#include "dialogs/modules/TlvDlgConfigurePIDModule.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigurePIDModule::kSpec{6601, 6602, "Configure PID Modules", nullptr, {"PID Module Settings List"}, 0, false, false};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigurePIDModule;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "PID Module &Number:";
    d.page.areaName = "PID Module";
    d.page.unusedQuestion =
        "The following PID Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    d.kindText = "Module %d is a PID Module";
    d.notKindText = "Module %d is NOT a PID Module";
    d.isKind = &moduleslot::IsPidModule;
    // After a write, only a complete read-back counts as success. A partly answered read-back is
    // reported as an error.
    d.readBackSuccess = {kMemMapSuccess};
    return d;
}

}  // namespace

TlvDlgConfigurePIDModule::TlvDlgConfigurePIDModule(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                   int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvPIDModule>>(unitId, kSlots),
                        moduleslot::PidModuleRows(mode == DialogMode::Configuration)) {}
