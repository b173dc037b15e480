#pragma once
// The security, clock, module and data-area records of the tag database file: "PIDMODULE",
// "IPSECURITY" (service ports, IP filters, FTP login), "CLOCK", "WIEGANDMODULE", "MODBUS" and
// "WIRELESSCFG", one line per feature object of the unit.

#include "model/TlvClockObject.h"
#include "model/TlvFeatureObjects.h"
#include "storage/TagRecordDescription.h"

extern const TagRecordDescription<TlvPIDModule> kPidModuleRecord;
extern const TagRecordDescription<TlvIPSecurity> kIpSecurityRecord;
extern const TagRecordDescription<TlvClockObject> kClockRecord;
extern const TagRecordDescription<TlvWiegandModule> kWiegandModuleRecord;
extern const TagRecordDescription<TlvModbusObject> kModbusRecord;
extern const TagRecordDescription<TlvWirelessConfigObject> kWirelessConfigRecord;
