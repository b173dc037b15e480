#pragma once
// The row tables of the module-slot pages, per mode, and the verdicts on what module a slot
// holds. Addresses follow the slot on show (PageState::module). No Qt here: tested without a
// window.

#include "inspect/feature/FeatureRows.h"

namespace moduleslot {

// A slot holds a CAN module (type 252), a HART module (171 or 42), a motion or Profibus module
// (the area's verdict: its type with a subtype other than 0), a PID module (208).
bool IsCanModule(const CMM_Base& area);
bool IsHartModule(const CMM_Base& area);
bool IsMotionOrProfibusModule(const CMM_Base& area);
bool IsPidModule(const CMM_Base& area);

// configuration: the rows of the configuration dialog (every row, information section where the
// page has it); else those of the pane, shown by what the device answered.
feature::FeatureRowTable CanModuleRows(bool configuration);
feature::FeatureRowTable HartModuleRows(bool configuration);
feature::FeatureRowTable MotionModuleRows(bool configuration);
feature::FeatureRowTable ProfibusModuleRows(bool configuration);
feature::FeatureRowTable PidModuleRows(bool configuration);

}  // namespace moduleslot
