#pragma once
// One port ("A" or "B") of a serial communication module of a unit: the object name is the
// port name and the object id the owner unit id.

#include <string>

#include "framework/objects/TlvSelkinObject.h"

class TlvSerialModule : public TlvSelkinObject {
public:
    TlvSerialModule(int ownerUnitId, int moduleNumber, const TlvTalvaneString& portName, int used);

    int used;
    int sendTestMessage = 1;
    int tcpPort = 0;
    int baudRate = 9600;
    int dataBits = 8;                         // 7 or 8
    int moduleNumber;                         // the module's slot on the unit
    int stopBits = 1;                         // 1 or 2
    std::string parity = "None";              // "None", "Odd", "Even", "Mark", "Space"
    std::string endOfMessage = "0D0A0000";    // 4 bytes as 8 hex digits, first byte first
};
