/*
 * Defines the CAN module page on TlvModuleSlotPage. Declaration fills the page's labels, area
 * name, unused-modules prompt and kind texts, and sets the kind test to IsCanModule. The
 * constructor passes that declaration, one TlvCANModule per slot (kSlots of them) and the CAN row
 * table to the base page. The row table is built for configuration or pane use depending on the
 * mode.
 */
#include "dialogs/modules/TlvDlgConfigureCANModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureCANModules::kSpec{9451, 9452, "Configure CAN Modules", "Configure CAN Module", {"CAN Module Settings List"}, 0, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureCANModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "CAN Module Number:";
    d.page.areaName = "CAN Module";
    d.page.unusedQuestion =
        "The following CAN Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    // The %d takes a module number; isKind decides which of the two texts applies to the slot.
    d.kindText = "Module %d is a CAN Module";
    d.notKindText = "Module %d is NOT a CAN Module";
    d.isKind = &moduleslot::IsCanModule;
    return d;
}

}  // namespace

TlvDlgConfigureCANModules::TlvDlgConfigureCANModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                     int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvCANModule>>(unitId, kSlots),
                        moduleslot::CanModuleRows(mode == DialogMode::Configuration)) {}
