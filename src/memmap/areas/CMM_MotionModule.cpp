/*
 * Declares the motion module area through the port A module layout, with 115200 baud, even parity,
 * 2 stop bits and KindOf.
 */
#include "memmap/areas/CMM_MotionModule.h"

namespace {

constexpr CMM_SerialPortModuleBase::PortSettings kMotionPort{
    /*baudRate*/ 115200, /*parity*/ 'E', /*stopBits*/ 2};

}  // namespace

void CMM_MotionModule::Layout(MMFields& f) {
    DeclarePortAModule(f, kMotionPort, &KindOf);
}
