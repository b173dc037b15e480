/*
 * Lays out a two-port serial module, including each port's end-of-message list and the mode byte,
 * and derives the module kind from the type and subtype.
 */
#include "memmap/areas/CMM_SerialModule.h"

namespace {

constexpr CMM_SerialPortModuleBase::PortSettings kSerialPort{
    /*baudRate*/ 9600, /*parity*/ 'N', /*stopBits*/ 1};

}  // namespace

std::int32_t CMM_SerialModule::KindOf(std::int32_t moduleType, std::uint8_t subtype) {
    switch (moduleType) {
    case 240:
    case 243:
        // For example, type 243 gives kind 1 with subtype 0 and kind 3 with subtype 5; type 242
        // falls to default and gives 0.
        return subtype == 0 ? 1 : 3;
    case 241:
        return subtype == 0 ? 2 : 4;
    default:
        return 0;
    }
}

void CMM_SerialModule::Layout(MMFields& f) {
    DeclareModuleCommon(f);
    DeclarePortRecord(f, portA, 0, kSerialPort);
    DeclarePortRecord(f, portB, 1, kSerialPort);
    DeclareEom(f, portA, 0);
    DeclareEom(f, portB, 1);
    f.Byte(RecordAddress(kModeBase, 1), "Mode of Operation", modeOfOperation,
           mm::Rd | mm::Wr | mm::Cpy);
    // The kind is declared last, so its hook sees the type and subtype values this read has just
    // stored.
    DeclareModuleKind(f, &KindOf);
}

std::string CMM_SerialModule::GetModeOfOperationText(std::uint8_t mode) {
    return mode == 0 ? "2-Wire" : "4-Wire";
}
