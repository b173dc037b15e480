/*
 * Adds the serial-port feature pages to the dialog registry. The PPP and serial-module pages go in
 * through RegisterForm, and the remaining four page classes through RegisterBothModes. The calls
 * do not depend on each other's order.
 */
#include "dialogs/modules/SerialPortDialogsRegistration.h"

#include "dialogs/FormRegistration.h"
#include "dialogs/modules/TlvDlgConfigureBrevant.h"
#include "dialogs/modules/TlvDlgConfigureCommPortControl.h"
#include "dialogs/modules/TlvDlgConfigureNokiaTerminalCommunication.h"
#include "dialogs/modules/TlvDlgConfigureNokiaTerminalConnection.h"
#include "dialogs/modules/TlvDlgConfigurePPP.h"
#include "dialogs/modules/TlvDlgConfigureSerialModules.h"

void RegisterSerialPortDialogs(DialogServices& app) {
    using namespace pageregistration;
    // RegisterForm is used for these two classes alone.
    RegisterForm<TlvDlgConfigurePPP>(app);
    RegisterForm<TlvDlgConfigureSerialModules>(app);
    RegisterBothModes<TlvDlgConfigureNokiaTerminalCommunication>(app);
    RegisterBothModes<TlvDlgConfigureNokiaTerminalConnection>(app);
    RegisterBothModes<TlvDlgConfigureBrevant>(app);
    RegisterBothModes<TlvDlgConfigureCommPortControl>(app);
}
