/*
 * Constructs a serial port object whose id is the owner unit.
 */
#include "model/TlvSerialModule.h"

TlvSerialModule::TlvSerialModule(int ownerUnitId, int moduleNumber, const TlvTalvaneString& portName, int used)
    : used(used), moduleNumber(moduleNumber) {
    SetId(ownerUnitId);
    SetName(portName);
}
