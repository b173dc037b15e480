/*
 * Builds the fixed streaming pane: a STREAMING block, one row per target and an I/O MIRROR row,
 * each bound to a memory-map address and a field of CMM_Stream. The constructor hands this table
 * and a TlvInspectStreaming work for the unit to TlvFeaturePage, which accepts only a full success
 * code.
 */
#include "inspect/TlvDlgInspectStreaming.h"

#include "inspect/engine/TlvInspectAreaObject.h"

const DialogDefinition TlvDlgInspectStreaming::kSpec{7051, 7052, "Configure Streaming", nullptr,
                                                     {"Streaming Settings List"}, 0, true};

namespace {

using S = CMM_Stream;

feature::FeatureRowTable StreamingRows() {
    using namespace feature;
    // One codec serves both enable rows; its choice list is reordered so that Disabled comes
    // before Enabled in the editor.
    auto enable = Flag("Enabled", "Disabled");
    enable.choices = {"Disabled", "Enabled"};
    FeatureRowTable rows;
    // The size is not checked against the configuration dialog's 0 .. 1480 here.
    rows.Heading("STREAMING")
        .Value<S>("    Enable Streaming", S::kStreamingAddress, &S::streaming, enable, Always())
        .Value<S>("    Stream Interval (milliseconds)", S::kIntervalAddress, &S::interval, Decimal(), Always())
        .Value<S>("    Address of data to stream", S::kDataAddressAddress, &S::dataAddress, Hex32(), Always())
        .Value<S>("    Size of data to stream", S::kSizeAddress, &S::dataSize, Decimal(), Always())
        .Value<S>("    Streaming Port #", S::kPortAddress, &S::port, Decimal(), Always())
        .Heading("TARGET IP ADDRESSES");
    for (int k = 0; k < S::kTargets; ++k) {
        // Targets are consecutive 4-byte words: target k sits at kTargetAddress + 4*k, so
        // "Streaming Target #3" (k = 2) is at kTargetAddress + 8.
        rows.Value<S>("    Streaming Target #" + FormatDecimal(k + 1),
                      S::kTargetAddress + 4u * static_cast<std::uint32_t>(k),
                      [k](S& a) -> MMValue<std::uint32_t>& { return a.targets[static_cast<std::size_t>(k)]; },
                      Ipv4OrHostName(), Always());
    }
    // The mirror row reuses the enable codec, with its reordered choices.
    rows.Heading("I/O MIRROR").Value<S>("    Enable I/O Mirror", S::kMirrorAddress, &S::ioMirror, enable, Always());
    return rows;
}

}  // namespace

TlvDlgInspectStreaming::TlvDlgInspectStreaming(CTalvaneMorvApp& app, QWidget* parent, TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}) {
    SetTable(StreamingRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectStreaming>>(TlvInspectStreaming(unitId)));
    Flow().areaName = "Streaming";
    // A partly supported area counts as a failure of the read, the write and the read-back.
    Flow().success = {kMemMapSuccess};
    // The write has its own success set, also limited to a full success.
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
}
