/*
 * Describes the old digital events page as data for TlvIndexedEventPage, in the same way as the
 * alarm page. Each event has four 64-bit hex trigger masks and four reaction masks. The pane adds
 * a display-only "Is Event Occurring?" row. The declaration adds a consecutive-use question to the
 * unused-event question, and the object store builds each TlvDigitalEvent with the page's count of
 * 128.
 */
#include "dialogs/events/TlvDlgConfigureDigitalEvents.h"

#include "inspect/engine/pages/IndexedEventRows.h"
#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureDigitalEvents::kSpec{6401,
                                                           6402,
                                                           "Configure Digital Events - Old",
                                                           "Configure Digital Events",
                                                           {"Digital Events - Old Settings List"},
                                                           0,
                                                           true};

namespace {

using M = CMM_DigitalEvent;

feature::FeatureRowTable DigitalEventRows(bool configuration) {
    using namespace feature;
    FeatureRowTable rows;
    rows.Heading("EVENT");
    // Whether an event is occurring exists only on the device, so configuration mode has no such
    // row.
    if (!configuration) {
        Codec<std::uint8_t> occurring;
        // With EditKind::None the cell cannot be edited; any non-zero byte shows "Yes".
        occurring.kind = EditKind::None;
        occurring.format = [](const std::uint8_t& v) { return std::string(v != 0 ? "Yes" : "No"); };
        // Parsing accepts any text and writes nothing, so the byte is never changed from this row.
        occurring.parse = [](const std::string&, std::uint8_t&, std::string&) { return true; };
        rows.Value<M>("    Is Event Occurring?", &M::eventOccurring, occurring);
    }
    rows.Value<M>("    Digital ON", &M::eventDigitalOn, Hex64())
        .Value<M>("    Digital OFF", &M::eventDigitalOff, Hex64())
        .Value<M>("    Scratch Pad Bits ON", &M::eventScratchPadOn, Hex64())
        .Value<M>("    Scratch Pad Bits OFF", &M::eventScratchPadOff, Hex64())
        .Heading("REACTION")
        .Value<M>("    Digital ON", &M::reactionDigitalOn, Hex64())
        .Value<M>("    Digital OFF", &M::reactionDigitalOff, Hex64())
        .Value<M>("    Scratch Pad Bits ON", &M::reactionScratchPadOn, Hex64())
        .Value<M>("    Scratch Pad Bits OFF", &M::reactionScratchPadOff, Hex64());
    return rows;
}

IndexedEventDeclaration DigitalEventDeclaration() {
    using P = TlvDlgConfigureDigitalEvents;
    // 128 events, the page's own kCount.
    IndexedEventDeclaration d = DeclarationOfPage<P>(P::kCount);
    d.paneNumberLabel = "Digital Event &Number:";
    d.areaName = "Digital Event";
    d.unusedQuestion =
        "The following Digital Events have been modified but not marked as used. Unused events will not be "
        "saved.\n\n%s)\n\nAre you sure you want to continue?";
    // The text explains why: the device stops scanning digital events at the first unused one, so
    // gaps hide later events.
    d.consecutiveQuestion =
        "The following Digital Events are not consecutive.\n\n%s)\n\nTo reduce scanning time, scanning of digital "
        "events stops when an unused event is reached. Make sure to use event numbers in order, starting with the "
        "lowest.\n\nAre you sure you want to continue?";
    return d;
}

}  // namespace

TlvDlgConfigureDigitalEvents::TlvDlgConfigureDigitalEvents(DialogServices& app, DialogMode mode, QWidget* parent,
                                                           TlvInspectHost* host, int unitId)
    : TlvIndexedEventPage(app, kSpec, mode, parent, host, unitId, DigitalEventDeclaration(),
                          std::make_unique<IndexedEventObjectsOf<TlvDigitalEvent>>(
                              unitId, kCount, [](int unit, int n) { return TlvDigitalEvent(unit, n, kCount); }),
                          DigitalEventRows(mode == DialogMode::Configuration)) {}

// Assumes the working area is a CMM_DigitalEvent, as the rows declared for M require.
CMM_DigitalEvent& TlvDlgConfigureDigitalEvents::Event() { return static_cast<CMM_DigitalEvent&>(WorkingArea()); }
