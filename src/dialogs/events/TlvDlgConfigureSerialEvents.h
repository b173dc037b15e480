#pragma once
// The serial events page (6451 "Configure Serial Events" / pane 6452): the unit's 32
// TlvSerialEvent objects, or the device's serial event area (CMM_SerialEvent), whose records
// are shorter on some unit types, without the e-mail flag and the trap words.

#include "dialogs/events/TlvPortEventsPage.h"

class CMM_SerialEvent;

class TlvDlgConfigureSerialEvents : public TlvPortEventsPage, public PortEventsPageIds<6453> {
public:
    static const DialogDefinition kSpec;
    static const PortEventKind kKind;

    TlvDlgConfigureSerialEvents(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                int unitId);

    CMM_SerialEvent& Event();
};
