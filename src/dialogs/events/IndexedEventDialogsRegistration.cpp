/*
 * Registers five indexed event pages, including the timers page, in both modes through
 * RegisterBothModes. Each page class supplies its own definition, so adding a page takes one line
 * here and its include.
 */
#include "dialogs/events/IndexedEventDialogsRegistration.h"

#include "dialogs/FormRegistration.h"
#include "dialogs/events/TlvDlgConfigureAlarms.h"
#include "dialogs/events/TlvDlgConfigureDigitalEvents.h"
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"
#include "dialogs/events/TlvDlgConfigureTimers.h"
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"

void RegisterIndexedEventDialogs(DialogServices& app) {
    pageregistration::RegisterBothModes<TlvDlgConfigureAlarms>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureDigitalEvents>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureTimers>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureSerialEvents>(app);
    pageregistration::RegisterBothModes<TlvDlgConfigureWiegandEvents>(app);
}
