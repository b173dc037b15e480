#pragma once
// The Wiegand events page (6951 "Configure Wiegand Events" / pane 6952): the unit's 32
// TlvWiegandEvent objects, or the device's Wiegand event area (CMM_WiegandEvent), 116-byte
// records on every unit type.

#include "dialogs/events/TlvPortEventsPage.h"

class CMM_WiegandEvent;

class TlvDlgConfigureWiegandEvents : public TlvPortEventsPage, public PortEventsPageIds<6953> {
public:
    static const DialogDefinition kSpec;
    static const PortEventKind kKind;

    TlvDlgConfigureWiegandEvents(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                 int unitId);

    CMM_WiegandEvent& Event();
};
