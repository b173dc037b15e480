/*
 * Gives the generic port events page its serial wording through kKind: the spec, the first control
 * id, the mask caption, the number label, the area name and the two confirmation texts, each with
 * one %s placeholder.
 */
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"

#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureSerialEvents::kSpec{
    6451, 6452, "Configure Serial Events", "Configure Serial Events", {"Serial Events Settings List"}, 0, true};

const PortEventKind TlvDlgConfigureSerialEvents::kKind{
    &TlvDlgConfigureSerialEvents::kSpec,
    TlvDlgConfigureSerialEvents::kFirstId,
    "    Serial Ports Mask",
    "Serial Event &Number:",
    "Serial Event",
    "The following Serial Events have been modified but not marked as used. Unused events will not be "
    "saved.\n\n%s)\n\nAre you sure you want to continue?",
    "The following Serial Events are not consecutive.\n\n%s)\n\nTo reduce scanning time, scanning of serial events "
    "stops when an unused event is reached. Make sure to use event numbers in order, starting with the "
    "lowest.\n\nAre you sure you want to continue?",
};

// The page works on the unit's TlvSerialEvent objects, kCount of them, one per event number.
TlvDlgConfigureSerialEvents::TlvDlgConfigureSerialEvents(DialogServices& app, DialogMode mode, QWidget* parent,
                                                         TlvInspectHost* host, int unitId)
    : TlvPortEventsPage(app, kKind, mode, parent, host, unitId,
                        std::make_unique<IndexedEventObjectsOf<TlvSerialEvent>>(unitId, kCount)) {}

// The cast holds only while the page's working area is a CMM_SerialEvent.
CMM_SerialEvent& TlvDlgConfigureSerialEvents::Event() { return static_cast<CMM_SerialEvent&>(WorkingArea()); }
