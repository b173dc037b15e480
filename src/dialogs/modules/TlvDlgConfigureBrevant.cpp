/*
 * Builds the page that edits one unit's single configuration area for this feature. BrevantRows
 * makes a fixed table of two headed sections, with nine value rows that each bind a member of
 * CMM_BrevantConfig to a codec. The constructor hands that table and a FeatureObjectWork over
 * TlvBrevantConfig to TlvFeaturePage, then sets the flow's area names, status text and success
 * codes. UnusedQuestion supplies the prompt shown when edits were not marked Used.
 */
#include "dialogs/modules/TlvDlgConfigureBrevant.h"

#include "memmap/client/DeviceErrorText.h"

// The first two numbers are the configuration template (7901) and the pane (7902) under which this
// dialog is registered.
const DialogDefinition TlvDlgConfigureBrevant::kSpec{7901, 7902, "Configure Brevant", nullptr, {}, 0, false, false};

namespace {

using Brevant = CMM_BrevantConfig;

feature::FeatureRowTable BrevantRows() {
    using namespace feature;
    // Flag supplies the texts for true and false. The choices assignment then fixes the drop-down
    // order as Disabled, Enabled.
    Codec<bool> enable = Flag("Enabled", "Disabled");
    enable.choices = {"Disabled", "Enabled"};
    // The list order is not the address order.
    FeatureRowTable rows;
    // Every value row carries Always(), so no row here depends on which words the device answered,
    // and the rows need not be rebuilt after a read.
    rows.Heading("COMMUNICATION")
        .Value<Brevant>("    Enable Interface", &Brevant::enableInterface, enable, Always())
        .Value<Brevant>("    Serial Port", &Brevant::serialPort, Decimal(), Always())
        .Value<Brevant>("    Pass-through Timeout (seconds)", &Brevant::passThroughTimeout, Decimal(), Always())
        .Value<Brevant>("    Intercharacter Delay (milliseconds)", &Brevant::intercharacterDelay, Decimal(), Always())
        .Value<Brevant>("    Keep-alive Timeout (seconds)", &Brevant::keepAliveTimeout, Decimal(), Always())
        .Value<Brevant>("    Alarm Limit For Retries", &Brevant::alarmLimitForRetries, Decimal(), Always())
        .Heading("FILTER LOGIC")
        .Value<Brevant>("    Max # Cycles", &Brevant::maxCycles, Decimal(), Always())
        .Value<Brevant>("    Delay Between Commands (seconds)", &Brevant::delayBetweenCommands, Decimal(), Always())
        .Value<Brevant>("    Stabilize Time (seconds)", &Brevant::stabilizeTime, Decimal(), Always());
    return rows;
}

}  // namespace

TlvDlgConfigureBrevant::TlvDlgConfigureBrevant(DialogServices& app, DialogMode mode, QWidget* parent,
                                               TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(BrevantRows());
    // The table must be set before the work; the work is bound to this unit's TlvBrevantConfig.
    SetWork(std::make_unique<FeatureObjectWork<TlvBrevantConfig>>(unitId));
    Flow().areaName = "Brevant Config";
    Flow().writtenAreaName = "Brevant";
    Flow().attemptingText = "Attempting to read the area...";
    // Only a complete answer counts, for the read and for the write with its read-back.
    Flow().success = {kMemMapSuccess};
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
    // Only the stand-alone dialog is resized, to 340 by 172 dialog units; a pane is left at its
    // size.
    if (!IsPane()) ResizeInDialogUnits(340, 172);
}

std::string TlvDlgConfigureBrevant::UnusedQuestion() const {
    return "The Brevant configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}
