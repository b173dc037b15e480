/*
 * Lays out a Profibus module that has port A only, defaulting to 19200 baud, even parity and 1
 * stop bit.
 */
#include "memmap/areas/CMM_ProfibusModule.h"

namespace {

constexpr CMM_SerialPortModuleBase::PortSettings kProfibusPort{
    /*baudRate*/ 19200, /*parity*/ 'E', /*stopBits*/ 1};

}  // namespace

void CMM_ProfibusModule::Layout(MMFields& f) {
    DeclarePortAModule(f, kProfibusPort, &KindOf);
}
