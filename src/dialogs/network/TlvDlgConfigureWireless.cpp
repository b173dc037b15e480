/*
 * Shows the legacy wireless settings as a pane with two rows, the mode choice and the ESS ID text,
 * over the unit's TlvWirelessConfigObject, which the base page reads and writes.
 */
#include "dialogs/network/TlvDlgConfigureWireless.h"

#include "memmap/areas/CMM_WirelessConfig.h"
#include "memmap/client/DeviceErrorText.h"
#include "model/TlvFeatureObjects.h"

// Both dialog ids are 7752 and no list name is given; the constructor opens the page only as a
// pane.
const DialogDefinition TlvDlgConfigureWireless::kSpec{7752, 7752, "Wireless Configuration (Legacy)", nullptr, {}, 0,
                                                      false};

namespace {

using Legacy = CMM_WirelessConfig;

feature::FeatureRowTable WirelessRows() {
    using namespace feature;
    const std::vector<ChoiceEntry<std::int32_t>> modes = {
        {Legacy::kModeRemoteStation, Legacy::ModeText(Legacy::kModeRemoteStation)},
        {Legacy::kModeAccessPoint, Legacy::ModeText(Legacy::kModeAccessPoint)}};
    FeatureRowTable rows;
    // The ESS ID editor takes at most kEssIdBytes characters.
    rows.Value<Legacy>("Mode", &Legacy::mode, Choice(modes, {}, "Unknown"), Always())
        .Value<Legacy>("ESS ID", &Legacy::essId, Text(Legacy::kEssIdBytes), Always());
    return rows;
}

}  // namespace

TlvDlgConfigureWireless::TlvDlgConfigureWireless(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                                 int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(WirelessRows());
    SetWork(std::make_unique<FeatureObjectWork<TlvWirelessConfigObject>>(unitId));
    Flow().areaName = "Wireless Configuration";
    // Reads and writes count only full success; unlike the WiFi page, a partly supported answer is
    // not accepted.
    Flow().success = {kMemMapSuccess};
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
}
