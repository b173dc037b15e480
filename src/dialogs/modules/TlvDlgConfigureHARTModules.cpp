/*
 * Defines the HART module page on TlvModuleSlotPage. Declaration fills the page's labels, area
 * name, unused-modules prompt and kind texts, and sets the kind test to IsHartModule. The
 * constructor passes that declaration, one TlvHARTModule object per slot (kSlots of them) and the
 * HART row table to the base page. The row table is built for configuration or pane use depending
 * on the mode.
 */
#include "dialogs/modules/TlvDlgConfigureHARTModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureHARTModules::kSpec{9551, 9552, "Configure HART Module", "Configure HART Module", {"HART Module Settings List"}, 0, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureHARTModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "HART Module Number:";
    d.page.areaName = "HART Module";
    d.page.unusedQuestion =
        "The following HART Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    // The %d takes a module number; isKind decides whether the slot gets this text or the NOT
    // text.
    d.kindText = "Module %d is a HART Module";
    d.notKindText = "Module %d is NOT a HART Module";
    d.isKind = &moduleslot::IsHartModule;
    return d;
}

}  // namespace

TlvDlgConfigureHARTModules::TlvDlgConfigureHARTModules(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                                       int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvHARTModule>>(unitId, kSlots),
                        moduleslot::HartModuleRows(mode == DialogMode::Configuration)) {}
