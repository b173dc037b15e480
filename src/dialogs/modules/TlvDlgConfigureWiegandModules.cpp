/*
 * Builds the Wiegand module page on the shared module-slot page from three parts: a declaration of
 * labels, questions and the kind check, a set of kSlots TlvWiegandModule objects for the unit, and
 * the row table chosen by configuration mode. OnNotifiedValue runs after a row's value changes.
 * When that row is one of the two port format fields of the current module, it puts the chosen
 * format's preset into that port, and it marks the working object modified only if the preset
 * changed any value.
 */
#include "dialogs/modules/TlvDlgConfigureWiegandModules.h"

#include "inspect/engine/pages/ModuleSlotRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureWiegandModules::kSpec{6901, 6902, "Configure Wiegand Modules", "Configure Wiegand Module", {"Wiegand Module Settings List"}, 1501, true};

namespace {

ModuleSlotDeclaration Declaration() {
    using P = TlvDlgConfigureWiegandModules;
    ModuleSlotDeclaration d;
    d.page = DeclarationOfPage<P>(TlvModuleSlotPage::kSlots);
    d.page.paneNumberLabel = "Wiegand Module Number:";
    d.page.areaName = "Wiegand Module";
    d.page.unusedQuestion =
        "The following Wiegand Modules have been modified but not marked as used. Unused modules will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    d.kindTextId = P::kKindTextId;
    d.kindText = "Module %d is a Wiegand Module";
    d.notKindText = "Module %d is NOT a Wiegand Module";
    // Decides for each slot whether the module there counts as a Wiegand module, which picks
    // between kindText and notKindText.
    d.isKind = &moduleslot::IsWiegandModule;
    d.helpButton = true;
    d.storesPastSelection = false;
    return d;
}

}  // namespace

TlvDlgConfigureWiegandModules::TlvDlgConfigureWiegandModules(DialogServices& app, DialogMode mode, QWidget* parent,
                                                             TlvInspectHost* host, int unitId)
    : TlvModuleSlotPage(app, kSpec, mode, parent, host, unitId, Declaration(),
                        std::make_unique<IndexedEventObjectsOf<TlvWiegandModule>>(unitId, kSlots),
                        moduleslot::WiegandModuleRows(mode == DialogMode::Configuration)) {}

void TlvDlgConfigureWiegandModules::OnNotifiedValue(int row) {
    using Wg = CMM_WiegandModule;
    // A row of -1 or one equal to the number of shown rows returns before indexing ShownRows().
    if (row < 0 || static_cast<std::size_t>(row) >= ShownRows().size()) return;
    const std::string& address = ShownRows()[static_cast<std::size_t>(row)].address;
    auto& area = static_cast<Wg&>(WorkingArea());
    // Both ports are tried because the changed row can belong to either one. A row that matches
    // neither port is not a format row, so nothing happens.
    for (int port = Wg::kPortA; port <= Wg::kPortB; ++port) {
        // Gives the address of the format field, 4 past the start of the port's record. For module
        // 2, port B, it is kRecordBase + 2 * kRecordStride + kPortStride * kPortB + 4.
        const std::uint32_t format = Wg::kRecordBase + Wg::kRecordStride * static_cast<std::uint32_t>(CurrentNumber()) +
                                     Wg::kPortStride * static_cast<std::uint32_t>(port) + 4;
        if (address != feature::AddressText(format)) continue;
        const std::int32_t code = area.ports[static_cast<std::size_t>(port)].format.value;
        if (code == Wg::kFormatC) return;  // the custom format keeps the positions on show
        // The snapshot is taken before SetFormat so that a preset equal to the values already
        // shown leaves the modified flag unset.
        const auto before = Working().Clone();
        area.SetFormat(port, static_cast<unsigned>(code));
        if (!Working().SameValues(*before)) Working().SetModified();
    }
}
