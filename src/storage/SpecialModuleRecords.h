#pragma once
// The special module records of the tag database file: "PROFIBUSMODULE", "MOTIONMODULE",
// "SSIMODULE", "CANMODULE" and "HARTMODULE", one line per module object, its module position
// first. The Profibus and motion modules keep fixed serial settings whatever the file says.

#include "model/TlvFeatureObjects.h"
#include "storage/TagRecordDescription.h"

extern const TagRecordDescription<TlvProfibusModule> kProfibusModuleRecord;
extern const TagRecordDescription<TlvMotionModule> kMotionModuleRecord;
extern const TagRecordDescription<TlvSSIModule> kSsiModuleRecord;
extern const TagRecordDescription<TlvCANModule> kCanModuleRecord;
extern const TagRecordDescription<TlvHARTModule> kHartModuleRecord;
