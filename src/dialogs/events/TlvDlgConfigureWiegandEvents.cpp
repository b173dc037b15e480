/*
 * Supplies the Wiegand events page's fixed data to the shared port-events page: kSpec holds the
 * dialog and pane ids and titles, kKind the first control id, the captions and the two
 * confirmation texts, and the constructor an object set of kCount TlvWiegandEvent entries for the
 * unit. Event() reads the base page's working area back as the Wiegand area.
 */
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"

#include "model/TlvFeatureObjects.h"

const DialogDefinition TlvDlgConfigureWiegandEvents::kSpec{
    6951, 6952, "Configure Wiegand Events", "Configure Wiegand Events", {"Wiegand Events Settings List"}, 0, true};

const PortEventKind TlvDlgConfigureWiegandEvents::kKind{
    &TlvDlgConfigureWiegandEvents::kSpec,
    TlvDlgConfigureWiegandEvents::kFirstId,
    "    Wiegand Ports Mask",
    "Wiegand Event Number:",
    "Wiegand Event",
    "The following Wiegand Events have been modified but not marked as used. Unused events will not be "
    "saved.\n\n%s)\n\nAre you sure you want to continue?",
    "The following Wiegand Events are not consecutive.\n\n%s)\n\nTo reduce scanning time, scanning of Wiegand Events "
    "stops when an unused event is reached. Make sure to use event numbers in order, starting with the "
    "lowest.\n\nAre you sure you want to continue?",
};

TlvDlgConfigureWiegandEvents::TlvDlgConfigureWiegandEvents(DialogServices& app, DialogMode mode, QWidget* parent,
                                                           TlvInspectHost* host, int unitId)
    : TlvPortEventsPage(app, kKind, mode, parent, host, unitId,
                        std::make_unique<IndexedEventObjectsOf<TlvWiegandEvent>>(unitId, kCount)) {}

// The static_cast does no runtime check; it relies on the base page's working area being a
// CMM_WiegandEvent.
CMM_WiegandEvent& TlvDlgConfigureWiegandEvents::Event() { return static_cast<CMM_WiegandEvent&>(WorkingArea()); }
