/*
 * Builds the Ethernet physical link pane as a feature page over the device's link area. It shows a
 * settable negotiation choice and a read-only report of the link type in use, both read and
 * written by a plain area work. A whole answer and a partly supported one both count as a
 * successful read.
 */
#include "inspect/TlvDlgInspectEnetPhy.h"

#include "memmap/areas/CMM_EnetPhy.h"

const DialogDefinition TlvDlgInspectEnetPhy::kSpec{7951, 7951, "Ethernet Physical Link", nullptr, {}, 0, false};

namespace {

feature::FeatureRowTable EnetPhyRows() {
    using namespace feature;
    // The codes run 0 to 4 in order. The current-type row takes entries 1 to 4 by slicing past the
    // first, and an unlisted negotiation code shows as "Auto Negotiate".
    const std::vector<ChoiceEntry<std::int32_t>> links = {{0, "Auto Negotiate"},
                                                          {1, "10 Mbps Half Duplex"},
                                                          {2, "10 Mbps Full Duplex"},
                                                          {3, "100 Mbps Half Duplex"},
                                                          {4, "100 Mbps Full Duplex"}};
    FeatureRowTable rows;
    rows.Heading("ETHERNET PHYSICAL LINK")
        .Value<CMM_EnetPhy>("    Ethernet Link Negotiation", &CMM_EnetPhy::linkNegotiation,
                            Choice(links, {}, "Auto Negotiate"), Always())
        // The device reports 1 .. 4; another code shows as "<n>".
        .Value<CMM_EnetPhy>("    Current Ethernet Link Type", &CMM_EnetPhy::currentLinkType,
                            Choice(std::vector<ChoiceEntry<std::int32_t>>(links.begin() + 1, links.end()), {}, "<%d>"),
                            Always().ReadOnly());
    return rows;
}

}  // namespace

TlvDlgInspectEnetPhy::TlvDlgInspectEnetPhy(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(EnetPhyRows());
    SetWork(std::make_unique<FeatureAreaWork<CMM_EnetPhy>>());
    Flow().areaName = "Ethernet Physical Link";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 200, 140);
}
