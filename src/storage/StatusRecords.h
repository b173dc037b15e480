#pragma once
// The status, serial-port and terminal records of the tag database file: "STATUSWRITE",
// "BREVANT", "COMMPORTCONTROL", "NOKIATERMINALCOMM" and "NOKIATERMINALCONNECTION" (one of the
// terminal's five bearer connections, its index first), one line per feature object.

#include "model/TlvFeatureObjects.h"
#include "storage/TagRecordDescription.h"

// "always BootP/DHCP at power-up" spelled neither "Yes" nor "No" (read as Yes).
extern const TagMessage kTagUnknownBootpWord;

extern const TagRecordDescription<TlvStatusWriteObject> kStatusWriteRecord;
extern const TagRecordDescription<TlvBrevantConfig> kBrevantRecord;
extern const TagRecordDescription<TlvCommPortControl> kCommPortControlRecord;
extern const TagRecordDescription<TlvNokiaTerminalComm> kTerminalCommRecord;
extern const TagRecordDescription<TlvNokiaTerminalConnection> kTerminalConnectionRecord;
