#include "memmap/areas/CMM_MotionModule.h"

namespace {

constexpr CMM_SerialPortModuleBase::PortSettings kMotionPort{
    /*baudRate*/ 115200, /*parity*/ 'E', /*stopBits*/ 2,
    /*readsBaudRate*/ false, /*readsFraming*/ false, /*readsFlowControl*/ false};

}  // namespace

void CMM_MotionModule::Layout(MMFields& f) {
    DeclareModuleCommon(f);
    DeclarePortRecord(f, portA, 0, kMotionPort);
    DeclareEom(f, portA, 0);
    f.OnRead([this] { moduleKind = KindOf(moduleType.value, info.subtype.value); });
}
